// Automatic backups.
#include "Common/Formats/MQAutoBackup.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQChooseDirectoryDialog.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <system_error>
#include <vector>

namespace {

// String resource numbers; each is passed to Resource together with a fallback text.
constexpr int kCopyFailedText = 121;
constexpr int kFolderMissingText = 122;
constexpr int kChooseFolderButton = 125;
constexpr int kTurnOffButton = 127;
constexpr int kChooseFolderPrompt = 131;
// The digits of year, month, day, hour and minute: 4 + 2 + 2 + 2 + 2.
constexpr std::size_t kStampLength = 12;
constexpr const char* kBackupExtension = ".mqx";
constexpr const char* kBackupFolderName = "Backup";

// A count and not a flag, so that guards can nest: backups come back only when the last one has
// gone.
int sDisabled = 0;

// Made on first use and returned by reference, so SetBackupDeleter can replace it. While it is
// empty, DeleteOldestBackup removes the file itself.
MQBackupDeleter& Deleter()
{
    static MQBackupDeleter deleter;
    return deleter;
}

std::string Resource(int id, const char* fallback)
{
    const std::string text = MQStringResource(id).GetString();
    return text.empty() ? std::string(fallback) : text;
}

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so counting the other
// bytes counts characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Characters of native (UTF-8) text.
std::size_t CountCharacters(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuation(static_cast<unsigned char>(c)); }));
}

// Cuts only in front of a character's first byte, so no character is split. For "aéb" and a count
// of 2 the loop passes a at byte 0 and é at bytes 1 and 2, then stops at b with seen equal to 2
// and returns 3 bytes. A shorter text comes back whole.
std::string FirstCharacters(const std::string& text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if (!IsContinuation(static_cast<unsigned char>(text[at])) && seen++ == count)
            break;
    }
    return text.substr(0, at);
}

std::int32_t Clamp(std::int32_t count) { return std::clamp(count, kMinimumBackupCount, kMaximumBackupCount); }

std::filesystem::path FolderPath(const MQDirectorySpec& folder) { return folder.GetNativePath(); }

// The backups of the folder in listing order: regular files with backup
// names, never followed through a link or descended into.
std::vector<std::string> ListBackups()
{
    std::vector<std::string> names;
    // With an error code a folder that is missing or can't be read gives an empty list instead of
    // an exception. An error on the way ends the listing with the names found so far.
    std::error_code error;
    const std::filesystem::path folder = FolderPath(GetBackupFolder());
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from the iterator's error, so that one entry whose status can't be read is
        // skipped without ending the loop.
        std::error_code statusError;
        // is_regular_file follows links and is true for a link to a file, so links need a test of
        // their own.
        if (!it->is_regular_file(statusError) || it->is_symlink(statusError))
            continue;
        const std::string name = it->path().filename().native();
        if (IsBackupFileName(name))
            names.push_back(name);
    }
    return names;
}

void ShowInfo(const std::string& message)
{
    ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(1), nullptr, MQString(),
              MQString());
}

} // namespace

bool IsBackupEnabled()
{
    if (sDisabled > 0)
        return false;
    bool enabled = true;
    MQPreference().GetBool(kPrefBackupActive, enabled);
    return enabled;
}

void SetBackupEnabled(bool enabled) { MQPreference().SetBool(kPrefBackupActive, enabled); }

std::int32_t GetBackupCount()
{
    std::int32_t count = kDefaultBackupCount;
    MQPreference().GetInt(kPrefBackupMaximumFiles, count);
    // Clamped on reading too, because the stored preference may hold a number that did not come
    // through SetBackupCount.
    return Clamp(count);
}

void SetBackupCount(std::int32_t count) { MQPreference().SetInt(kPrefBackupMaximumFiles, Clamp(count)); }

MQDirectorySpec GetDefaultBackupFolder()
{
    const MQDirectory product = MQDirectoryFactory::GetInstance()->GetApplicationSupportSubdirectory();
    return GetOrCreateSubdirectory(product, kBackupFolderName).GetDirectorySpec();
}

MQDirectorySpec GetBackupFolder()
{
    // The default folder is worked out first and so gets created even when the preference names
    // another one.
    MQDirectorySpec folder = GetDefaultBackupFolder();
    MQPreference().GetDirectory(kPrefBackupDirectory, folder);
    return folder;
}

void SetBackupFolder(const MQDirectorySpec& folder) { MQPreference().SetDirectory(kPrefBackupDirectory, folder); }

bool CheckBackupCount(std::int32_t value, std::int32_t minimum, std::int32_t maximum)
{
    if (minimum <= value && value <= maximum)
        return true;
    ShowAlert(MQString("Enter a number of backups between " + std::to_string(minimum) + " and " +
                       std::to_string(maximum) + "."),
              MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    return false;
}

std::string BackupBaseName(const std::string& savedName)
{
    // Only the last period counts: "draft.v2.mqx" gives "draft.v2". A name that begins with its
    // only period gives an empty base, which still makes a valid backup name.
    const std::size_t period = savedName.rfind('.');
    return period == std::string::npos ? savedName : savedName.substr(0, period);
}

std::string FormatBackupTimestamp(const std::string& name)
{
    const std::time_t now = static_cast<std::time_t>(MQClock::CurrentSeconds());
    // localtime_r need not set up the time zone as localtime does, hence the tzset call before it.
    std::tm local{};
    ::tzset();
    ::localtime_r(&now, &local);
    char stamp[20] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
    return std::string(stamp, kStampLength) + name;
}

std::string MakeBackupFileName(const std::string& base)
{
    // The cut counts characters, not bytes, as IsBackupFileName does. "My Long Screenplay" saved
    // on 2 January 2018 at 09:05 becomes "201801020905My Long Screenp.mqx". Saves of one name
    // within the same minute get the same backup name.
    const std::string cut = CountCharacters(base) > kBackupBaseLength ? FirstCharacters(base, kBackupBaseLength) : base;
    return FormatBackupTimestamp(cut) + kBackupExtension;
}

// Decides which files pruning may delete, so it has to stay as strict as MakeBackupFileName is in
// making names. Loosening it would put the user's other files in a chosen folder at risk.
bool IsBackupFileName(const std::string& name)
{
    const std::size_t extension = std::char_traits<char>::length(kBackupExtension);
    // The length check also keeps the subtraction in the last line from wrapping below zero.
    // Sixteen bytes, a stamp and the extension with an empty base, is the shortest name accepted.
    if (name.size() < kStampLength + extension || !MQFilePaths::IsSingleComponent(name))
        return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    if (name.compare(name.size() - extension, extension, kBackupExtension) != 0)
        return false;
    return CountCharacters(name.substr(kStampLength, name.size() - kStampLength - extension)) <= kBackupBaseLength;
}

std::int32_t CountBackups() { return static_cast<std::int32_t>(ListBackups().size()); }

// A folder holding exactly the preferred number is not over it.
bool HasTooManyBackups() { return GetBackupCount() < CountBackups(); }

std::optional<std::string> FindOldestBackup()
{
    std::optional<std::string> oldest;
    // Stamps have a fixed width and run from year to minute, so comparing them as text orders them
    // by time.
    std::string lowest(kStampLength, '9');
    for (const std::string& name : ListBackups()) {
        if (name.compare(0, kStampLength, lowest) < 0) {
            lowest = name.substr(0, kStampLength);
            oldest = name;
        }
    }
    return oldest;
}

bool DeleteOldestBackup()
{
    const std::optional<std::string> oldest = FindOldestBackup();
    if (!oldest)
        return false;
    const std::filesystem::path file = FolderPath(GetBackupFolder()) / *oldest;
    if (const MQBackupDeleter& deleter = Deleter())
        return deleter(file);
    std::error_code error;
    // remove also returns false when there was no such file, so true means that this call deleted
    // it.
    return std::filesystem::remove(file, error) && !error;
}

void PruneBackups()
{
    // The folder is listed again on each pass, so 103 backups with a limit of 100 take three
    // deletions. Leaving at the first failure keeps a file that can't be deleted from holding the
    // loop forever.
    while (CountBackups() > GetBackupCount()) {
        if (!DeleteOldestBackup())
            return;
    }
}

// A deleter that returns true must really have removed the file, since PruneBackups goes on until
// the count falls. An empty one brings back the default.
void SetBackupDeleter(MQBackupDeleter deleter) { Deleter() = std::move(deleter); }

void CreateBackupFolder(const MQDirectorySpec& missing)
{
    std::string path = missing.GetPath();
    if (path.empty() || path.back() != '/')
        path += '/';
    std::string message = Resource(kFolderMissingText, "The backup folder \xD2%s\xD3 cannot be found.");
    message = ReplaceAllExact(message, "%s", path);
    const int answer = ShowAlert(MQString(message), MQString(), kMQButtonsOKCancel, MQDialogType::GetConstant(1),
                                 nullptr, MQString(Resource(kChooseFolderButton, "Choose Folder\xC9")),
                                 MQString(Resource(kTurnOffButton, "Turn Off Backups")));
    // The cancel button carries the "Turn Off Backups" label. The folder preference is reset as
    // well, so that backups turned on again later do not start from the missing folder.
    if (answer == kMQAnswerCancel) {
        SetBackupEnabled(false);
        SetBackupFolder(GetDefaultBackupFolder());
        return;
    }
    const MQDirectorySpec fallback = GetDefaultBackupFolder();
    MQChooseDirectoryDialog dialog(MQDirectory(fallback),
                                   MQString(Resource(kChooseFolderPrompt, "Choose a folder for backups")));
    // Zero means a folder was chosen. Leaving the chooser without one keeps backups on and uses
    // the default folder.
    if (dialog.Run() == 0)
        SetBackupFolder(dialog.GetDirectory().GetDirectorySpec());
    else
        SetBackupFolder(fallback);
}

void EnsureBackupFolder(const MQDirectorySpec& folder)
{
    if (!folder.Exists())
        CreateBackupFolder(folder);
}

void BackupOnSave(MQDocument& document, const std::string& savedName)
{
    if (!IsBackupEnabled())
        return;
    // Lives until the function returns, so a save that writing the document might set off finds
    // backups disabled and does not start another one.
    const StDisableBackups guard;
    try {
        // The folder may change here; this save's backup goes where the
        // preference names afterwards, also when backups were turned off.
        EnsureBackupFolder(GetBackupFolder());
        const std::string name = MakeBackupFileName(BackupBaseName(savedName));
        // A name with a path separator could lead out of the backup folder; the exception ends in
        // the catch below like any other failure.
        if (!MQFilePaths::IsSingleComponent(name))
            throw MQException("The backup has no valid name.");
        const std::filesystem::path target = FolderPath(GetBackupFolder()) / name;
        document.WriteToFileSpec(MQFileSpec::FromNativePath(target.native()));
        // Pruning comes after the write, so the new backup is counted, and a write that throws
        // costs no older backup.
        PruneBackups();
    } catch (const std::exception&) {
        ShowInfo(Resource(kCopyFailedText, "The backup copy of the document could not be written."));
    }
}

StDisableBackups::StDisableBackups() { ++sDisabled; }

StDisableBackups::~StDisableBackups() { --sDisabled; }
