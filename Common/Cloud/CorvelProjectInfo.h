// One cloud project as the list shows it: the service's identifier, its
// current version there, the local copy's name, the last save date in
// display form and the draft name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CorvelProjectInfo {
public:
    // No server version is known: a project read from the local folder, or
    // none found.
    static constexpr std::int32_t kNoServerVersion = -1565;

    CorvelProjectInfo() = default;
    // A project known only by its local copy.
    explicit CorvelProjectInfo(std::string fileName);
    // From a line of the service's list: FileID, file name, version, save
    // date (UTC), draft name, separated by runs of TABs. A version that is
    // no number ends the reading.
    static CorvelProjectInfo FromListLine(std::string_view line);

    const std::string& GetFileID() const { return mFileID; }
    std::int32_t GetServerVersion() const { return mServerVersion; }
    const std::string& GetFileName() const { return mFileName; }
    const std::string& GetSaveDate() const { return mSaveDate; }
    const std::string& GetDraftName() const { return mDraftName; }

    // "yyyy-MM-dd HH:mm:ss" in UTC, kept in the local display form; empty
    // when unreadable or before 1970.
    void SetSaveDate(std::string_view utcText);
    void SetDraftName(std::string draftName) { mDraftName = std::move(draftName); }

private:
    std::string mFileID;
    std::int32_t mServerVersion = kNoServerVersion;
    std::string mFileName;
    std::string mSaveDate;
    std::string mDraftName;
};
