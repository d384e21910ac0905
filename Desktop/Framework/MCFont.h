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
    // Qt keeps glyph advances in 1/64 pixel, which turns the screenplay
    // font's 7.2 pixels at 12 into 7.1875. Text is therefore measured at this
    // size, where every design unit of a 1000- or 2048-unit font is a whole
    // number of 1/64 pixels, and the result scaled back: widths are exact.
    static constexpr int kReferencePixels = 16000;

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
