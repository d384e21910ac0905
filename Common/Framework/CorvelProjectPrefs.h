// The cloud project record of a local file, kept in the preferences under
// the file's name: which project on the service the file is a copy of.
// Only the reading side the framework needs lives here.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class CorvelProjectPrefs {
public:
    // FileID "0" (no project), version 0, not modified.
    CorvelProjectPrefs() = default;
    // Loads the record stored under the file name.
    explicit CorvelProjectPrefs(const MQString& fileName);

    // "0" when the file is no cloud project.
    const MQString& GetFileID() const { return mFileID; }
    std::uint32_t GetVersion() const { return mVersion; }
    bool IsModified() const { return mModified; }
    const MQString& GetDraftName() const { return mDraftName; }

private:
    void Load();

    MQString mFileID = "0";
    std::uint32_t mVersion = 0;
    MQString mKey;
    bool mModified = false;
    MQString mDraftName;
};
