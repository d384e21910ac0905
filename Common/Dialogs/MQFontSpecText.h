// A font's one-line description in the dialogs: the family, a blank and the
// point size, then ", " and the name of each style that is set.
#pragma once

#include <string>

class MQFontSpec;

std::string FormatFontSpecText(const MQFontSpec& font);
