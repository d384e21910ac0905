// One character attribute at a time through the engine's masked style calls.
#include "TelaText/Common/MQTextAttributeAccess.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Format/TeStyleShortcuts.h"

#include <algorithm>

namespace {

// Reads and changes character attributes over a range by passing the engine a style record with a
// mask beside it. In a reading, a nonzero mask field says that the value holds over the whole
// range, and the getters return it next to the value. In a change, the mask selects what is
// written, so the setters clear both records, fill in their own fields and hand them to
// ApplyStyle, leaving other attributes alone. Font names take separate engine calls, and
// GetCaretReadings answers for a plain caret straight from the engine's records. This constant
// limits style bits and their mask to the low 28 bits.
constexpr std::uint32_t kStyleBitsMask = 0x0FFFFFFF;

// The pair to ask the engine about, or null for the selection itself: a
// caret range at a caret selection, so that the insertion style answers.
const TeSelectPair* EngineRange(const MQTelaText& text, const MQRangeSpec& range, TeSelectPair& pair)
{
    const MQRange r = text.ResolveRange(range);
    std::int32_t low = 0;
    std::int32_t high = 0;
    TeGetSelection(text.GetEngineRef(), &low, &high);
    // The crossed comparison holds only when both ranges are the same caret: selection {7, 7} with
    // range {7, 7} gives null, but selection {3, 7} with range {3, 7} fails because 3 is not 7,
    // and is passed as a pair.
    if (r.start == high && r.end == low)
        return nullptr;
    // The result points into the caller's pair, which must outlive the engine call.
    pair = TeSelectPair{r.start, r.end};
    return &pair;
}

void ReadStyle(const MQTelaText& text, const MQRangeSpec& range, TeStyleRecord& style, TeStyleRecord& mask)
{
    TeSelectPair pair{};
    TeGetStyleRecord(text.GetEngineRef(), EngineRange(text, range, pair), 0, style, mask);
}

// Passes an explicit pair even at a caret, unlike ReadStyle, which passes null there.
void ApplyStyle(MQTelaText& text, const MQRangeSpec& range, const TeStyleRecord& style, const TeStyleRecord& mask,
                std::int16_t drawMode)
{
    const MQRange r = text.ResolveRange(range);
    const TeSelectPair pair{r.start, r.end};
    TeSetStyleRecord(text.GetEngineRef(), &pair, style, mask, drawMode);
}

bool ColorAgrees(const TeColor& mask)
{
    // The three channels must all agree; the fourth field of the color is not consulted.
    return mask.red != 0 && mask.green != 0 && mask.blue != 0;
}

// maskBits: the mask's style bits, as TeMaskFromFlags reads them.
MQTextAttributeAccess::StyleReadings ReadingsOf(const TeStyleRecord& style, const TeStyleRecord& mask,
                                                std::uint32_t maskBits)
{
    MQTextAttributeAccess::StyleReadings readings;
    // Value and mask are cut to the same bits, so the two can be compared bit for bit.
    readings.bits = {TeMaskFromFlags(style) & kStyleBitsMask, maskBits & kStyleBitsMask};
    readings.custom = {style.attributes[kTeAttrCustom], mask.attributes[kTeAttrCustom] != 0};
    readings.adornment = {style.attributes[kTeAttrAdornment], mask.attributes[kTeAttrAdornment] != 0};
    // The size sits in the high 16 bits of the word: 12 is stored as 0xC0000 and shifted back to
    // 12. The low half is dropped.
    readings.size = {style.style_words[1] >> 16, mask.style_words[1] != 0};
    readings.text = {EngineColorToRGB(style.foreground), ColorAgrees(mask.foreground)};
    readings.background = {EngineColorToRGB(style.background), ColorAgrees(mask.background)};
    return readings;
}

std::string FontNameOf(const TeFontRecord& font)
{
    // The length is given explicitly, so the name needs no terminating zero.
    return std::string(reinterpret_cast<const char*>(TeFontNameChars(font, 0)),
                       static_cast<std::size_t>(TeFontNameLength(font, 0)));
}

} // namespace

MQTextAttributeAccess::StyleBits MQTextAttributeAccess::GetStyleBits(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    // A bit in the second word tells whether the matching bit in the first holds for the whole
    // range.
    return StyleBits{TeMaskFromFlags(style) & kStyleBitsMask, TeMaskFromFlags(mask) & kStyleBitsMask};
}

MQTextAttributeAccess::Reading<std::int32_t> MQTextAttributeAccess::GetCustomStyle(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    return {style.attributes[kTeAttrCustom], mask.attributes[kTeAttrCustom] != 0};
}

MQTextAttributeAccess::Reading<std::int32_t> MQTextAttributeAccess::GetAdornmentStyle(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    return {style.attributes[kTeAttrAdornment], mask.attributes[kTeAttrAdornment] != 0};
}

MQTextAttributeAccess::Reading<std::string> MQTextAttributeAccess::GetFontName(const MQRangeSpec& range) const
{
    TeFontRecord font;
    TeFontRecord mask;
    TeSelectPair pair{};
    TeGetFontInfo(mText.GetEngineRef(), EngineRange(mText, range, pair), 0, font, mask);
    // The name is returned even when the range mixes fonts, so callers must check the flag beside
    // it.
    return {FontNameOf(font), mask.name[0] != 0};
}

MQTextAttributeAccess::Reading<std::int32_t> MQTextAttributeAccess::GetPointSize(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    return {style.style_words[1] >> 16, mask.style_words[1] != 0};
}

MQTextAttributeAccess::Reading<MQColor> MQTextAttributeAccess::GetTextColor(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    return {EngineColorToRGB(style.foreground), ColorAgrees(mask.foreground)};
}

MQTextAttributeAccess::Reading<MQColor> MQTextAttributeAccess::GetBackgroundColor(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    return {EngineColorToRGB(style.background), ColorAgrees(mask.background)};
}

// One engine query serves all the readings, where calling the getters in turn would query once for
// each.
MQTextAttributeAccess::StyleReadings MQTextAttributeAccess::GetStyleReadings(const MQRangeSpec& range) const
{
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    return ReadingsOf(style, mask, TeMaskFromFlags(mask));
}

// Answers without the style and font queries, but only for the selection's own caret. On false,
// name and readings are untouched and the caller has to use the other getters.
bool MQTextAttributeAccess::GetCaretReadings(const MQRangeSpec& range, Reading<std::string>& name,
                                             StyleReadings& readings) const
{
    const TeMemRef record = mText.GetEngineRef();
    TeSelectPair pair{};
    if (TeRecordOf(record).selection_count != 0 || EngineRange(mText, range, pair) != nullptr)
        return false;
    // What the queries answer for the selection's caret: its style whole,
    // every field agreeing.
    static const TeStyleRecord agreeing = [] {
        TeStyleRecord all;
        TeFillStyle(all, 0xFF);
        return all;
    }();
    static const std::uint32_t agreeingBits = TeMaskFromFlags(agreeing);
    // This refers directly into the engine's style records; ReadingsOf copies the values out
    // before the next engine call.
    const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(record).style_records, TeCaretStyleIndex(record));
    readings = ReadingsOf(style, agreeing, agreeingBits);
    TeFontRecord font;
    TeGetCaretFont(record, font);
    name = {FontNameOf(font), true};
    return true;
}

// Attributes whose mask bit is clear keep their present value; a set mask bit with a clear style
// bit turns the attribute off.
void MQTextAttributeAccess::SetStyleBits(const StyleBits& bits, std::int16_t drawMode, const MQRangeSpec& range)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeClearWithMask(style, mask);
    TeFlagsFromMask(bits.bits, style);
    TeFlagsFromMask(bits.mask, mask);
    // Style bits must not overwrite these two attributes, so their masks are cleared again after
    // the flags were expanded.
    mask.attributes[kTeAttrTwelfths] = 0;
    mask.attributes[kTeAttrMergeSheet] = 0;
    // A bit says only on or off, while this attribute holds an amount, so on is replaced by a
    // fixed one. Zero stays zero and means off.
    if (style.attributes[kTeAttrSmallCaps] != 0)
        style.attributes[kTeAttrSmallCaps] = 75;
    // Both shifts hold amounts as well and are treated the same way.
    for (int shifted : {kTeAttrSuperscript, kTeAttrSubscript}) {
        if (style.attributes[shifted] != 0)
            style.attributes[shifted] = 3;
    }
    ApplyStyle(mText, range, style, mask, drawMode);
}

// Answers true only if a change was sent to the engine, so false covers both a missing value and
// one already in place.
bool MQTextAttributeAccess::SetStyleWord(int attribute, const OptionalValue& value, std::int16_t drawMode,
                                         const MQRangeSpec& range)
{
    if (!value.valid)
        return false;
    TeStyleRecord style;
    TeStyleRecord mask;
    ReadStyle(mText, range, style, mask);
    // Skips the change only if the whole range already has the value. A range that is half 3 and
    // half 0 has a zero mask, so setting 3 still goes through.
    if (mask.attributes[attribute] != 0 && style.attributes[attribute] == value.value)
        return false;
    // Both records still hold the reading; without clearing them, every attribute the range agrees
    // on would be written back too.
    TeClearWithMask(style, mask);
    style.attributes[attribute] = static_cast<std::int16_t>(value.value);
    mask.attributes[attribute] = -1;
    ApplyStyle(mText, range, style, mask, drawMode);
    return true;
}

bool MQTextAttributeAccess::SetCustomStyle(const OptionalValue& value, std::int16_t drawMode,
                                           const MQRangeSpec& range)
{
    return SetStyleWord(kTeAttrCustom, value, drawMode, range);
}

bool MQTextAttributeAccess::SetAdornmentStyle(const OptionalValue& value, std::int16_t drawMode,
                                              const MQRangeSpec& range)
{
    return SetStyleWord(kTeAttrAdornment, value, drawMode, range);
}

void MQTextAttributeAccess::SetFontName(const std::string& name, std::int16_t drawMode, const MQRangeSpec& range)
{
    std::uint8_t pascal[256] = {};
    // The name is passed as a length byte followed by its characters, so it is cut at 255: "Times"
    // becomes 5 and then its five bytes.
    const std::size_t length = std::min<std::size_t>(name.size(), 255);
    pascal[0] = static_cast<std::uint8_t>(length);
    std::copy_n(name.begin(), length, pascal + 1);
    const MQRange r = mText.ResolveRange(range);
    const TeSelectPair pair{r.start, r.end};
    TeSetFontByName(mText.GetEngineRef(), pascal, &pair, drawMode);
}

void MQTextAttributeAccess::SetPointSize(std::int32_t size, std::int16_t drawMode, const MQRangeSpec& range)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeClearWithMask(style, mask);
    // Shifted as unsigned, since shifting a negative signed value is not defined in older C++. It
    // is the inverse of the shift in GetPointSize.
    style.style_words[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(size) << 16);
    mask.style_words[1] = -1;
    ApplyStyle(mText, range, style, mask, drawMode);
}

void MQTextAttributeAccess::SetTextColor(const MQColor& color, std::int16_t drawMode, const MQRangeSpec& range)
{
    SetColor(color, true, drawMode, range);
}

void MQTextAttributeAccess::SetBackgroundColor(const MQColor& color, std::int16_t drawMode, const MQRangeSpec& range)
{
    SetColor(color, false, drawMode, range);
}

// Text and background colors share this path; the flag picks the same field in style and mask, so
// the other color is left as it is.
void MQTextAttributeAccess::SetColor(const MQColor& color, bool foreground, std::int16_t drawMode,
                                     const MQRangeSpec& range)
{
    TeStyleRecord style;
    TeStyleRecord mask;
    TeClearWithMask(style, mask);
    (foreground ? style.foreground : style.background) = RGBToEngineColor(color);
    (foreground ? mask.foreground : mask.background) = TeColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    ApplyStyle(mText, range, style, mask, drawMode);
}
