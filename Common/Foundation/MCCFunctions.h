// Free helpers of the platform layer: the system version and a
// case-insensitive comparison.
#pragma once

#include <cstdint>

class MQString;

// A fixed, current version: this platform has no numbering that the
// callers' version tests could use.
uint32_t GetSystemVersion();
uint32_t GetSystemVersionMajor();
uint32_t GetSystemVersionMinor();
bool IsSystemVersionTenOrLater();

// Same length and equal when ASCII letters are compared without case.
bool EqualsIgnoringCase(const MQString& a, const MQString& b);
