// The C library's locale for the whole process.
#pragma once

#include <string>

inline constexpr const char* kAppLocaleKey = "AppLocale";
inline constexpr const char* kFallbackLocale = "C.UTF-8";

// Sets every category to the locale named by the string table entry
// "AppLocale"; when that is empty or not installed, to C.UTF-8 (and to "C"
// when even that is missing). Answers the locale set. The core's own case
// and character classes never follow it: they use the Mac Roman tables.
std::string SetAppLocale();
