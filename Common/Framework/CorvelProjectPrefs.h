// The cloud project record of a local file, kept in the preferences under
// the file's name: which project on the service the file is a copy of, the
// version it was last in step with, and whether it changed since.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <string_view>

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

    // Each stores the record at once, but only once it has both a FileID
    // and a version.
    void SetFileID(const MQString& fileID);
    void SetVersion(std::uint32_t version);
    void SetModified(bool modified);
    void SetDraftName(const MQString& draftName);
    // The copy is in step with that version of the service's: FileID,
    // version and draft name taken, not modified, stored in one write.
    void SetInStep(const MQString& fileID, std::uint32_t version, const MQString& draftName);

    // Whether a name from the service may name a local copy: one path
    // component, no control bytes, no leading dot, at most 255 bytes,
    // ending ".mqx". Records are kept only under such names.
    static bool IsProjectFileName(std::string_view name);

private:
    void Load();
    void Store() const;

    MQString mFileID = "0";
    std::uint32_t mVersion = 0;
    MQString mKey;
    bool mModified = false;
    MQString mDraftName;
};
