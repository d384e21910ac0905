/*
 * Derives the font of each part of a scene item from one base font, by copying it and setting a
 * style and text colour on the copy. Heading, title and summary also have a placeholder form in a
 * shared granite colour; the remaining parts have a single form.
 */
#include "Common/XMLFormat/MQSceneItemFonts.h"

#include "Common/Framework/MQColor.h"

namespace {

constexpr std::uint32_t kBold = 0x1;
constexpr std::uint32_t kItalic = 0x2;
constexpr std::uint32_t kAllCaps = 0x8000;

MQFontSpec Styled(const MQFontSpec& base, std::uint32_t style, const MQColor& color)
{
    MQFontSpec font(base);
    font.SetStyle(style);
    font.SetTextColor(color);
    return font;
}

// A placeholder keeps nothing of the part's own style.
MQFontSpec Placeholder(const MQFontSpec& font, std::uint32_t style)
{
    return Styled(font, style, MQColor::kGranite);
}

} // namespace

MQFontSpec GetSceneHeadingFont(const MQFontSpec& base, bool placeholder)
{
    // A placeholder heading is restyled from this font, ending bold italic in granite without the
    // capitals or the dark blue.
    const MQFontSpec font = Styled(base, kBold | kAllCaps, MQColor::kDarkBlue);
    return placeholder ? Placeholder(font, kBold | kItalic) : font;
}

MQFontSpec GetSceneTitleFont(const MQFontSpec& base, bool placeholder)
{
    // Passing the base's own colour back keeps it, so a title differs from the base only in style,
    // while a heading also changes colour.
    const MQFontSpec font = Styled(base, kBold, base.GetTextColor());
    return placeholder ? Placeholder(font, kBold | kItalic) : font;
}

MQFontSpec GetSceneSummaryFont(const MQFontSpec& base, bool placeholder)
{
    // A real summary is the base font untouched, so any style the base carries shows through.
    return placeholder ? Placeholder(base, kItalic) : MQFontSpec(base);
}

MQFontSpec GetSceneNumberFont(const MQFontSpec& base)
{
    return Styled(base, kBold, MQColor::kDarkRed);
}

MQFontSpec GetScenePageFont(const MQFontSpec& base)
{
    return Styled(base, kBold, MQColor::kDarkBlue);
}

MQFontSpec GetSceneTextFont(const MQFontSpec& base)
{
    return base;
}

MQFontSpec GetSceneActionFont(const MQFontSpec& base)
{
    return base;
}

MQFontSpec GetCardFont(const MQFontSpec& base)
{
    return base;
}

MQFontSpec DefaultSceneItemFont()
{
    return MQFontSpec("Verdana", 11, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
}
