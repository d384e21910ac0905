// Text from an archive or the file system made safe for a terminal.
#pragma once

#include <string>
#include <string_view>

// Control bytes (C0, DEL, and C1 as UTF-8) become "\xNN" and a backslash
// becomes "\\", so a name can neither forge a line nor send an escape
// sequence; every other byte, UTF-8 or not, is kept.
std::string MQPrintableText(std::string_view text);
