// Platform fonts: the fonts shipped with the application, the installed
// families, and the platform font for a font specification.
#pragma once

#include <string>
#include <vector>

class MQFontSpec;
class QFont;
class QString;

class MCFont {
public:
    // The family the screenplay font files carry.
    static const char* const kScreenplayFamily;

    // Registers the fonts of the resources folder's "Fonts" folder with the
    // font database once per process; later calls do nothing. Answers
    // whether the screenplay family is available.
    static bool RegisterShippedFonts();
    // The folder the shipped fonts were looked for in; empty when none was found.
    static QString ShippedFontsFolder();

    // The installed families (the shipped ones included), in Mac Roman, in
    // the font database's order.
    static std::vector<std::string> InstalledFamilies();

    // The platform font for a font spec: the system interface font for the
    // default-GUI-font spec (unscaled); otherwise the family the font
    // mapping manager substitutes, bold and italic from the style bits, at
    // the size times the scale, truncated, in pixels (one pixel a point).
    static QFont FontWithFontSpec(const MQFontSpec& spec, double scale);
};
