// The default hook and procedure table of new engine globals.
#pragma once

#include <cstdint>

struct TeGlobals;
struct TeMemGlobals;

// Fills the globals, installs the default procedures, lets the platform set
// its part and makes the caches. Answers 0 or the failure's code.
std::int32_t TeInitGlobals(TeGlobals& globals, TeMemGlobals& memory);
// The engine's default hooks, style and paragraph procedures, then the
// platform's (TePlatform::InstallDefaultProcs) over them.
void TeInstallDefaultProcs(TeGlobals& globals);
