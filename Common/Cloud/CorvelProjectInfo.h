// One cloud project as the list shows it: the service's identifier, its
// current version there, the local copy's name, the last save date in
// display form and the draft name. Opening a project reconciles the local
// copy with the service's current version.
#pragma once

#include "Common/Foundation/MQFileSpec.h"

#include <cstdint>
#include <string>
#include <string_view>

class MQTelaDocument;

// "yyyy-MM-dd HH:mm:ss" in UTC as the local display form; empty when
// unreadable or before 1970.
std::string CorvelDisplayDate(std::string_view utcText);

class CorvelProjectInfo {
public:
    // No server version is known: a project read from the local folder, or
    // none found.
    static constexpr std::int32_t kNoServerVersion = -1565;

    CorvelProjectInfo() = default;
    // A project known only by its local copy; the save date is the copy's.
    explicit CorvelProjectInfo(std::string fileName);
    // From a line of the service's list: FileID, file name, version, save
    // date (UTC), draft name, separated by runs of TABs. A version that is
    // no number ends the reading.
    static CorvelProjectInfo FromListLine(std::string_view line);

    const std::string& GetFileID() const { return mFileID; }
    std::int32_t GetServerVersion() const { return mServerVersion; }
    const std::string& GetFileName() const { return mFileName; }
    // The local copy in the Corvel folder; empty without a usable name.
    MQFileSpec GetFile() const;
    const std::string& GetSaveDate() const { return mSaveDate; }
    const std::string& GetDraftName() const { return mDraftName; }

    void SetSaveDate(std::string_view utcText) { mSaveDate = CorvelDisplayDate(utcText); }
    void SetDraftName(std::string draftName) { mDraftName = std::move(draftName); }

    // Signed in with a server version: the local copy when it is at least
    // as new (uploaded first when it changed here), the server's when only
    // that changed, the user's choice when both did. Otherwise the local
    // copy.
    void Open() const;
    // Fetches the current version into the local copy and opens it; when the
    // service cannot be reached, falls back on the local copy.
    void Download() const;

private:
    std::string mFileID;
    std::int32_t mServerVersion = kNoServerVersion;
    std::string mFileName;
    std::string mSaveDate;
    std::string mDraftName;
};

// After a sign-in: every open project copy that the service has a newer
// version of is brought up to date, asking when it changed here too.
void CheckOpenCorvelProjects();

namespace MQCorvel {

inline constexpr const char* kProjectsDiffer = "Your local copy and the server copy of the project are different.";
inline constexpr const char* kKeepLocal = "Keep Local";
inline constexpr const char* kKeepServer = "Keep Server";
inline constexpr const char* kUpdateAvailable = "An updated version of your project is available and will be downloaded.";
inline constexpr const char* kConnectionLost = "Connection Lost";
inline constexpr const char* kCannotOpenProject =
    "Marrowquill could not connect to Marrowquill Connect. The project could not be opened.";

// Opens a local file through the application; the script document that
// opened, or null.
MQTelaDocument* OpenProjectFile(const MQFileSpec& file);
// Asks which copy to keep; true for the server's.
bool AskKeepServer();

} // namespace MQCorvel
