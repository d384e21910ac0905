// Automatic backups: on every save a copy of the document in the native
// format goes into the backup folder under a time-stamped name, and the
// oldest copies are deleted down to the preferred number. Main thread only.
#pragma once

#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class MQDocument;

inline constexpr std::int32_t kMinimumBackupCount = 1;
inline constexpr std::int32_t kMaximumBackupCount = 1000;
inline constexpr std::int32_t kDefaultBackupCount = 100;
// Characters of the saved name a backup name keeps.
inline constexpr std::size_t kBackupBaseLength = 15;

// "Backup Active", true when absent; false while a StDisableBackups lives.
bool IsBackupEnabled();
void SetBackupEnabled(bool enabled);
// "Backup Maximum Files", 100 when absent; both clamp to 1 .. 1000, so no
// count deletes every backup.
std::int32_t GetBackupCount();
void SetBackupCount(std::int32_t count);
// Marrowquill/Marrowquill 10/Backup in the per-user data folder, made when
// missing.
MQDirectorySpec GetDefaultBackupFolder();
// "Backup Directory" over the default folder.
MQDirectorySpec GetBackupFolder();
void SetBackupFolder(const MQDirectorySpec& folder);

// True when minimum <= value <= maximum; otherwise a warning names the
// bounds.
bool CheckBackupCount(std::int32_t value, std::int32_t minimum, std::int32_t maximum);

// Writes one backup of the document, saved as savedName (a native file
// name), and prunes. A failure is told (alert 121) and goes no further: the
// user's save stands.
void BackupOnSave(MQDocument& document, const std::string& savedName);

// A missing folder: the user chooses another, or turns backups off.
void EnsureBackupFolder(const MQDirectorySpec& folder);
void CreateBackupFolder(const MQDirectorySpec& missing);

// The saved name without everything from its last period.
std::string BackupBaseName(const std::string& savedName);
// The local time stamp "%Y%m%d%H%M", the base cut to 15 characters, ".mqx".
std::string MakeBackupFileName(const std::string& base);
std::string FormatBackupTimestamp(const std::string& name);

// Only names the backup makes: 12 ASCII digits, at most 15 characters,
// ".mqx". A photo named 201801021530.jpg is no backup.
bool IsBackupFileName(const std::string& name);
// Regular files of the backup folder with backup names; never a folder,
// a link or anything below the folder.
std::int32_t CountBackups();
bool HasTooManyBackups();
// The backup of the lowest stamp (the first listed among equals); none
// when no stamp is below "999999999999".
std::optional<std::string> FindOldestBackup();
// True when a backup was deleted.
bool DeleteOldestBackup();
// Deletes the oldest down to the preferred number; stops quietly at a
// deletion that fails or finds nothing to delete.
void PruneBackups();

// How a backup is deleted (std::filesystem::remove by default); tests put
// in one that fails.
using MQBackupDeleter = std::function<bool(const std::filesystem::path& file)>;
void SetBackupDeleter(MQBackupDeleter deleter);

// Backups are off for the guard's life, in memory only: a crash meanwhile
// leaves the preference as the user set it.
class StDisableBackups {
public:
    StDisableBackups();
    ~StDisableBackups();
    StDisableBackups(const StDisableBackups&) = delete;
    StDisableBackups& operator=(const StDisableBackups&) = delete;
};
