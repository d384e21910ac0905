// Path texts: normalising, parents, and the crossing between the core's Mac
// Roman paths and the native (byte) paths of the operating system.
#pragma once

#include <filesystem>
#include <string>

// Removes "." and ".." components (the separator after a removed component
// stays, so "/a/b/../c" gives "/a//c"). Leading ".." of a relative path are
// kept: "../x" stays "../x".
std::string NormalizePath(const std::string& path);

// The text before the last "/"; the whole text when it holds none.
std::string ParentPathText(const std::string& path);

namespace MQFilePaths {

// Native names are bytes, normally UTF-8; the core sees them as Mac Roman,
// characters it cannot hold replaced by "?".
std::string NativeToMacRoman(const std::filesystem::path& native);
std::filesystem::path MacRomanToNative(const std::string& macRoman);

// A path text as the core gives it: a "file://" URL or a plain path (made
// absolute). A URL of another host gives an empty path.
std::filesystem::path NativeFromText(const std::string& text);

// The native path without trailing separators (the root stays "/").
std::filesystem::path StripTrailingSeparators(const std::filesystem::path& native);

// True when the name is exactly one path component: not empty, not "." or
// "..", and without "/" or a zero byte.
bool IsSingleComponent(const std::string& name);

// True when the native path lies in a desktop trash (a "files" folder of
// "Trash", ".Trash-<user>" or ".Trash/<user>"), where the file manager
// puts what the user deletes.
bool IsInTrash(const std::filesystem::path& native);

// File Manager style result code for an errno value: the codes the core
// knows (-43 not found, -120 folder not found, -34 disk full, ...), else
// -errno. Every file error of the core is coded through this one table.
int ResultCodeForErrno(int error);

// Raises the file exception for an errno value, coded as above:
// MQDiskFullException for a full disk or quota, MQPathNotFoundException for
// a missing file or folder, MQFileException otherwise. The exception names
// the file; what, when given, starts its message ("Cannot write").
[[noreturn]] void ThrowForErrno(int error, const std::filesystem::path& file, const char* what = nullptr);

// Renames without replacing what is at the destination (a hard link and an
// unlink where the file system cannot refuse); 0 or the errno value, EEXIST
// when something is there.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace MQFilePaths
