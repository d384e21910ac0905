// Measuring through the font service: positions accumulate whole-unit
// advances, one glyph per byte; the screenplay font's are rounded whole from
// the paragraph's start.
#include "TelaText/Engine/Measure/TeMacMeasuring.h"

#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include "Common/Foundation/MQMacRoman.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Family names compare without regard to ASCII case.
bool SameFamily(const std::string& a, const char* b)
{
    // Only A to Z are folded, by adding 32; other bytes, those of UTF-8 sequences included, must
    // match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; };
    std::size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Equal only if both ended together, so a name that is merely the start of the other does not
    // match.
    return i == a.size() && b[i] == 0;
}

// The font measuring uses: the current slot's, else the fallback.
std::shared_ptr<TeFont> CurrentFont(TeCanvasPlatform& platform)
{
    // The fallback is stored in the slot, so later calls reuse it. The slot's id is left as it
    // was; while that is 0, the next TeMacSelectFont empties the slot again.
    TeCanvasPlatform::FontSlot& slot = platform.CurrentFont();
    if (slot.font == nullptr)
        slot.font = platform.Fonts().Fallback(12, 0);
    return slot.font;
}

// Turns the style's attributes into the font service's trait bits; any nonzero attribute counts as
// on.
std::uint32_t TraitsOf(const TeStyleRecord& style)
{
    return (style.attributes[kTeAttrItalic] != 0 ? kTeFontItalic : 0)
           | (style.attributes[kTeAttrBold] != 0 ? kTeFontBold : 0);
}

// The value of a special-character pair: its byte, or both bytes.
std::uint32_t PairValue(const TeCharString& pair)
{
    // The first byte is the high one: 0x12 and 0x34 give 0x1234. A value above 255 cannot equal a
    // single text byte, so the comparisons in TeMacStyleCharInfo then simply fail.
    return pair.length > 1 ? (static_cast<std::uint32_t>(pair.bytes[0]) << 8) | pair.bytes[1] : pair.bytes[0];
}

// No font counts as script 0. A negative code marks right-to-left text, as the callers test it.
std::int16_t ScriptOf(const TeFontRecord* font)
{
    return font != nullptr ? font->script_code : 0;
}

// The classes a measured piece of single-byte text gets.
std::uint16_t MeasuredClass(const TeMachinePart& m, std::uint8_t c)
{
    // Special characters are looked for below 0x20 only, which settles ordinary text in two
    // comparisons. Each control character carries 0x0040, with a further bit telling which break
    // it is: a tab gives 0x0440.
    if (c == 0x20)
        return 0x0001;
    if (c >= 0x20)
        return 0;
    if (c == m.chars[kTeCharParagraph])
        return 0x0140;
    if (c == m.chars[kTeCharLineBreak])
        return 0x0240;
    if (c == m.chars[kTeCharTab])
        return 0x0440;
    if (c == m.chars[kTeCharAreaBreak])
        return 0x4040;
    if (c == m.chars[kTeCharPageBreak])
        return 0x8040;
    if (c == m.chars[kTeCharOptionalHyphen])
        return 0x0048;
    return 0x0040;
}

// Goes through the style's own procedure, which may not be TeMacStyleInstall. The style that
// results is written to the walker's effective style.
void Install(TeMemRef record, TeWalker& w, TeStyleRecord* style)
{
    TeCallProc<TeStyleInstallProc>(style->Proc(kTeStyleInstall), record, style, w.font, &w.effective_style,
                                   static_cast<std::int32_t>(w.sheet_number), 0);
}

} // namespace

bool TeIsFixedPitch(std::int32_t fontId, const std::string& family)
{
    // Asked for every run measured or drawn: the family as the screenplay
    // font spells it is the common case, compared in one go.
    static const std::string kScreenplay(kTeScreenplayFamily);
    // One unsigned comparison covers ids 1000 to 1499999: a smaller id wraps to a huge number and
    // fails. Id 0, an uncached font, is thus judged by its name.
    return static_cast<std::uint32_t>(fontId - 1000) <= 1498999u || family == kScreenplay
           || SameFamily(family, kTeScreenplayFamily);
}

// Answers for the font installed at this moment, so it must be asked after the style is installed.
// With none installed it judges the fallback.
bool TeMacFixedPitchNow(TeMemRef record)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    return TeIsFixedPitch(platform.CurrentFont().id, CurrentFont(platform)->FamilyName());
}

// Counts the characters between the last paragraph mark before the offset and the offset itself.
// In "ab", mark, "cde" with offset 5, the mark is at 2 and the result is 5 - 1 - 2 = 2. An offset
// outside the text gives 0.
std::int32_t TeCharsIntoParagraph(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (offset <= 0 || offset > r.text_size)
        return 0;
    const auto mark = static_cast<std::uint8_t>(TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph]);
    // A paragraph going on from the blocks before counts their characters
    // too: a block measured from anywhere in it rounds from the same start.
    std::int32_t chars = 0;
    // Looks up offset - 1, the last character before the offset, so that an offset on a block
    // boundary starts in the earlier block.
    for (std::int32_t b = TeFindTextBlock(record, offset - 1, false, false); b >= 0; --b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
        const std::int32_t at = std::clamp(offset - block.start, 0, block.end - block.start);
        // Without enough text to search, the block's characters are counted and the search ends
        // there.
        if (block.text == kTeNoBlock || TeBlockCount(block.text) < at)
            return chars + at;
        const std::uint8_t* text = TeBlockPtr<std::uint8_t>(block.text);
        // A key at the end of a long paragraph asks for it each time it is
        // measured: searched for in one go.
        const void* hit = at > 0 ? memrchr(text, mark, static_cast<std::size_t>(at)) : nullptr;
        if (hit != nullptr)
            return chars + at - 1 - static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - text);
        chars += at;
        // Makes the next round take the preceding block up to its end.
        offset = block.start;
    }
    return chars;
}

// Cuts the size to a whole number, scales it when asked and keeps it at 1 or more, so that a
// strong reduction still yields a font. The current slot is left untouched.
std::shared_ptr<TeFont> TeMacCopyCurrentFont(TeMemRef record, bool scaled)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    const std::shared_ptr<TeFont> font = CurrentFont(platform);
    std::int32_t size = static_cast<std::int32_t>(font->PixelSize());
    if (scaled)
        TeScaleValue(TeRecordOf(record).scale.scale, 0, size);
    return font->AtSize(std::max(size, 1));
}

// Fills count + 1 positions, the first of them 0 even when there is no text. The lead, the
// characters of the paragraph before this text, matters to fixed-pitch fonts alone.
void TeMacMeasureText(TeMemRef record, const std::uint8_t* text, std::int32_t count, std::int32_t extra,
                      std::int32_t* positions, bool scaled, std::int32_t lead)
{
    (void)extra;
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    const std::shared_ptr<TeFont> font = CurrentFont(platform);
    positions[0] = 0;
    if (count <= 0)
        return;
    if (TeIsFixedPitch(platform.CurrentFont().id, font->FamilyName())) {
        // A character takes 0.6 of the size: 7.2 at size 12. When scaled, the advance of the
        // text's first character in the scaled font replaces this and serves for all.
        double pitch = font->PixelSize() * 0.6;
        if (scaled)
            TeMacCopyCurrentFont(record, true)->Advances(text, 1, &pitch);
        // Ten characters an inch take a fraction of a unit each: positions
        // are rounded from the paragraph's start, not advance by advance, so
        // that text measured in pieces lands where measured whole.
        const double origin = lead * pitch;
        // With pitch 7.2 and lead 3 the origin is 21.6, rounded to 22. The next characters end at
        // 28.8 and 36, rounded to 29 and 36, so the positions are 7 and 14. Measured from the
        // paragraph's start they are 29 and 36 as well: 22 + 7 and 22 + 14.
        const double first = std::nearbyint(origin);
        for (std::int32_t i = 1; i <= count; ++i)
            positions[i] = static_cast<std::int32_t>(std::nearbyint(origin + i * pitch) - first);
        return;
    }
    const std::shared_ptr<TeFont> measuring = scaled ? TeMacCopyCurrentFont(record, true) : font;
    std::vector<double> advances(static_cast<std::size_t>(count));
    measuring->Advances(text, count, advances.data());
    double previous = 0;
    double offset = 0;
    for (std::int32_t i = 1; i <= count; ++i) {
        offset += advances[static_cast<std::size_t>(i - 1)];
        // Each advance is rounded by itself and then added: three of 7.2 give 7, 14 and 21, not
        // the 22 that rounding the total of 21.6 would give. Widths therefore do not depend on
        // where the text is cut.
        positions[i] = positions[i - 1] + static_cast<std::int32_t>(offset - previous + 0.5);
        previous = offset;
    }
}

// The last position is the width; text that is empty has width 0.
std::int32_t TeMacTextWidth(TeMemRef record, const std::uint8_t* text, std::int32_t count, bool scaled)
{
    if (count <= 0)
        return 0;
    std::vector<std::int32_t> positions(static_cast<std::size_t>(count) + 1);
    TeMacMeasureText(record, text, count, 0, positions.data(), scaled);
    return positions[static_cast<std::size_t>(count)];
}

// Fills four values in the order ascent, descent, widest glyph, leading. All but the widest glyph
// are rounded to the nearest: 9.6 becomes 10, 9.4 becomes 9.
void TeMacFontMetrics(TeMemRef record, std::int16_t* out, bool scaled)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    const std::shared_ptr<TeFont> font = scaled ? TeMacCopyCurrentFont(record, true) : CurrentFont(platform);
    const TeFontMetrics m = font->Metrics();
    // Metrics of a font at a size no 16-bit field holds (a stored document
    // may ask for any size) are held at the field's limits.
    auto field = [](double value) {
        // Clamped before the cast, because converting a double beyond the 16-bit range is
        // undefined.
        return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
    };
    out[0] = field(m.ascent + 0.5);
    out[1] = field(m.descent + 0.5);
    out[2] = field(m.max_width);
    out[3] = field(m.leading + 0.5);
}

// The rows below the baseline that ink can reach, so a part of a row counts as a whole one: a
// descent of 2.25 takes 3 rows, where TeMacFontMetrics would say 2. At size 12 a descent of 3
// scaled to size 18 is 4.5, hence 5 rows.
std::int32_t TeMacDescentRows(TeMemRef record, bool scaled)
{
    const std::shared_ptr<TeFont> font = CurrentFont(TeCanvasPlatformOf(record));
    double descent = font->Metrics().descent;
    // The metrics follow the size: the scaled copy's whole size over this one's.
    const double size = font->PixelSize();
    if (scaled && size > 0) {
        std::int32_t to = static_cast<std::int32_t>(size);
        TeScaleValue(TeRecordOf(record).scale.scale, 0, to);
        descent = descent * std::max(to, 1) / size;
    }
    // A hair over a whole row is rounding, not ink.
    return static_cast<std::int32_t>(std::clamp(std::ceil(descent - 1e-6), 0.0, 32767.0));
}

// Works out the style's line heights and class bits from its font. The result is the extra room a
// double underline needs, already added to the style.
std::int32_t TeMacStyleInit(TeMemRef record, TeStyleRecord* style, TeFontRecord* font)
{
    std::uint32_t mask = TeMaskFromFlags(*style) & ~0x78u;
    if (TeLineDecorations(*style) != 0)
        mask &= ~0x04u;
    style->attribute_mask = mask;
    // The style must be installed before the metrics are read, since TeMacFontMetrics measures
    // whatever font is current. Sheet mode 0 installs the style as it stands.
    TeCallProc<TeStyleInstallProc>(style->Proc(kTeStyleInstall), record, style, font,
                                   static_cast<TeStyleRecord*>(nullptr), 0, 0);
    std::int16_t metrics[4];
    TeMacFontMetrics(record, metrics, false);
    const std::uint32_t attributes = TeRecordOf(record).attributes;
    style->ascent = metrics[0];
    style->descent = metrics[1];
    style->leading = (attributes & kTeAttrNoLeading) != 0 ? 0 : metrics[3];
    const std::int16_t script = ScriptOf(font);
    // Cleared first, so that a style initialised again with another font does not keep the bits of
    // the old one.
    style->class_bits &= ~(kTeClassScriptFont | kTeClassRightToLeft);
    if (script != 0)
        style->class_bits |= kTeClassScriptFont;
    if (script < 0)
        style->class_bits |= kTeClassRightToLeft;
    style->style_words[3] = 0;
    const std::int32_t super = style->attributes[kTeAttrSuperscript];
    // In shift mode 1 the attribute is a percentage of ascent plus descent: 33 with 9 and 3 adds
    // 33 * 12 / 100 = 3, for an ascent of 12. In other modes it is added as it is.
    if (super != 0)
        style->ascent = static_cast<std::int16_t>(
            style->ascent + (style->shift_mode == 1 ? super * (style->ascent + style->descent) / 100 : super));
    const std::int32_t sub = style->attributes[kTeAttrSubscript];
    if (sub != 0)
        style->descent = static_cast<std::int16_t>(
            style->descent + (style->shift_mode == 1 ? sub * (style->ascent + style->descent) / 100 : sub));
    // Two units for a double underline, unless the record keeps its line height fixed. They go
    // above the text when the style has an overline, else into the leading.
    std::int16_t extra = 0;
    if ((attributes & kTeAttrFixedHeight) == 0 && style->attributes[kTeAttrDoubleUnderline] != 0)
        extra = 2;
    if (style->attributes[kTeAttrOverline] != 0)
        style->ascent = static_cast<std::int16_t>(style->ascent + extra);
    else
        style->leading = static_cast<std::int16_t>(style->leading + extra);
    return extra;
}

// Selects the font of a style, first combined with its sheet when the sheet mode is not 0. The
// combined style and font live in locals, so a caller who wants the style gets a copy of it.
void TeMacStyleInstall(TeMemRef record, TeStyleRecord* style, TeFontRecord* font, TeStyleRecord* styleCopy,
                       std::int32_t sheetMode, std::int32_t reserved)
{
    (void)reserved;
    const TeStyleRecord* used = style;
    TeStyleRecord effective;
    TeFontRecord effectiveFont;
    if (sheetMode != 0) {
        TeEffectiveStyle(record, *style, effective, &effectiveFont, sheetMode);
        used = &effective;
        font = &effectiveFont;
    }
    // A null font becomes a zeroed record, because TeMacSelectFont takes a reference.
    TeFontRecord none{};
    TeMacSelectFont(record, *used, font != nullptr ? *font : none);
    if (styleCopy != nullptr)
        *styleCopy = *used;
}

// Measures the text in pieces, each with one font and within one paragraph, and chains them: every
// piece starts from the position the one before ended at. The caller supplies positions[0] and
// room for count + 1 positions. Classes may be null.
void TeMacStyleMeasure(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t count,
                       std::int32_t extra, std::int32_t* positions, std::uint16_t* classes, std::int16_t direction,
                       std::int32_t textOffset, std::int16_t scaleMode, std::int32_t lastPiece)
{
    TeWalker& w = *walker;
    TeStyleRecord* style = w.style;
    // With both bits set the text is hidden and takes no room.
    if ((style->class_bits & 0x120) == 0x120) {
        TeFillHiddenPositions(classes, positions, count);
        return;
    }
    // The converted text has one byte for each source byte, so offsets serve both. Widths come
    // from the converted text; classes and paragraph marks are read from the source.
    const TeMemRef scratch = TeCaseConvertedText(record, *style, text, count);
    const std::uint8_t* measured = scratch != kTeNoBlock ? TeBlockPtr<std::uint8_t>(scratch) : text;
    TeStyleRecord* companion = TeSmallCapsCompanion(w, *style);
    const bool smallCaps = style->attributes[kTeAttrSmallCaps] != 0 && companion != nullptr;
    const bool rightToLeft = ScriptOf(w.font) < 0;
    const TeMachinePart& machine = TeGlobalsOfRecord(record).machine;
    // A keystroke's few characters are measured on the stack: no allocation.
    constexpr std::size_t kOnStack = 16;
    std::array<std::int32_t, kOnStack + 1> shortWidths{};
    std::vector<std::int32_t> longWidths;
    const auto mark = static_cast<std::uint8_t>(machine.chars[kTeCharParagraph]);
    // Characters of the paragraph before the piece; -1 until asked.
    std::int32_t lead = -1;
    std::int32_t done = 0;
    while (done < count) {
        std::int32_t n = count - done;
        if (smallCaps) {
            std::uint32_t bits = 0;
            // At least one character, so that the loop moves on even if the run comes back empty.
            n = std::max(TeSameClassRun(record, style, text + done, count - done, &bits), 1);
            // Bit 0x100000 marks capitals, as in TeMacStyleCharInfo: they keep the full style, the
            // rest takes the small-caps companion.
            TeStyleRecord* pieceStyle = (bits & 0x100000) != 0 ? style : companion;
            Install(record, w, pieceStyle);
        }
        // A piece ends with its paragraph: the next one's fixed-pitch
        // positions round from that paragraph's start.
        const void* end = style->char_size == 0 ? std::memchr(text + done, mark, static_cast<std::size_t>(n)) : nullptr;
        // The mark itself belongs to the piece it ends, hence the 1 added.
        if (end != nullptr)
            n = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(end) - (text + done)) + 1;
        // Asked for each piece, since a small-caps install above may have changed the font.
        const bool fixed = TeMacFixedPitchNow(record);
        // Searched for once at most; afterwards the count is carried along from piece to piece.
        if (fixed && lead < 0)
            lead = TeCharsIntoParagraph(record, textOffset + done);
        const auto slots = static_cast<std::size_t>(n) + 1;
        std::int32_t* widths = shortWidths.data();
        // Up to 16 characters fit, as the widths need one slot more than the text.
        if (slots <= shortWidths.size()) {
            std::fill_n(widths, slots, 0);
        } else {
            longWidths.assign(slots, 0);
            widths = longWidths.data();
        }
        // Scale modes 0 and 2 both measure at the unscaled size.
        TeMacMeasureText(record, measured + done, n, extra, widths, scaleMode != 0 && scaleMode != 2,
                         fixed ? lead : 0);
        // A piece that ended its paragraph starts the next at 0, otherwise its characters are
        // added: after "ab" and a mark the lead is 0, after "abc" it has grown by 3.
        if (lead >= 0)
            lead = end != nullptr ? 0 : lead + n;
        const std::int32_t width = widths[n];
        // Turns the inner positions round to count from the other edge: 0, 5, 12, 20 becomes 0,
        // 15, 8, 20. Both ends stay, and so does an inner position that already equals the width.
        if (rightToLeft && direction == 0 && n >= 2) {
            for (std::int32_t i = 1; i < n; ++i) {
                std::int32_t& p = widths[i];
                if (p != width)
                    p = width - p;
            }
        }
        // The slot at the piece's start is shared with the end of the piece before, so it is read
        // here and the loop writes from the next slot on.
        const std::int32_t base = positions[done];
        for (std::int32_t i = n; i >= 1; --i)
            positions[done + i] = widths[i] + base;
        if (style->char_size == 0) {
            for (std::int32_t i = 0; i < n; ++i) {
                const std::uint8_t c = text[done + i];
                const std::uint16_t cls = MeasuredClass(machine, c);
                if (classes != nullptr)
                    classes[done + i] = cls;
                if (cls == 0x0048) {
                    // An optional hyphen takes no room in the line.
                    const std::int32_t hyphen = positions[done + i + 1] - positions[done + i];
                    // Pulls back everything after the hyphen, the piece's end included, so the
                    // next piece starts from the shortened width: 0, 7, 14, 21 with a hyphen
                    // second becomes 0, 7, 7, 14.
                    for (std::int32_t k = i + 1; k <= n; ++k)
                        positions[done + k] -= hyphen;
                }
            }
        } else if (classes != nullptr) {
            std::fill(classes + done, classes + done + n, std::uint16_t{0});
        }
        // The start takes the right-hand edge: a piece from 0 to 20 has 20 in its first slot. When
        // the low half of lastPiece is 0xFFFF the two ends change places, so the last slot then
        // holds 0.
        if (rightToLeft && direction != 0) {
            if ((lastPiece & 0xFFFF) == 0xFFFF)
                std::swap(positions[done], positions[done + n]);
            else
                positions[done] = positions[done + n];
        }
        done += n;
    }
    // The last piece may have left the companion installed; the caller gets its own style back.
    if (smallCaps)
        Install(record, w, style);
    // Unlocked at the end because the measured text was read from this block throughout the loop.
    if (scratch != kTeNoBlock && TeBlockLockCount(scratch) > 0)
        TeUnlockBlock(scratch);
}

// Collects the class bits of one character and returns those the mask asks for. The mask also
// steers the work: tests whose bits are not wanted are skipped, so a value cannot be reused for a
// wider mask.
std::uint32_t TeMacStyleCharInfo(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t textOffset,
                                 std::int32_t reserved, std::int32_t length, std::int32_t index, std::uint32_t mask)
{
    (void)reserved;
    (void)length;
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    const TeMachinePart& m = globals.machine;
    const TeStyleRecord* style = walker != nullptr ? walker->style : nullptr;
    const TeFontRecord* font = walker != nullptr ? walker->font : nullptr;
    const std::uint8_t c = text[index];
    const std::int16_t script = ScriptOf(font);
    // Hidden text has no class at all when the record hides it and the style says hidden.
    if (style != nullptr && (TeRecordOf(record).attributes & kTeAttrHiddenText) != 0
        && style->attributes[kTeAttrHidden] != 0)
        return 0;
    if ((mask & ~0x1800u) == 0 && (script == 0 || (mask & ~0x0700u) == 0))
        return 0;
    const std::uint32_t decimal = PairValue(m.strings[kTeStrDecimal]);
    const std::uint32_t hyphen = PairValue(m.strings[kTeStrHyphen]);
    const std::uint32_t apostrophe = PairValue(m.strings[kTeStrApostrophe]);
    const bool isDecimal = (mask & 0x80000) != 0 && c == decimal;
    const bool isHyphen = (mask & 0x02) != 0 && c == hyphen;
    std::uint32_t value = 0;
    const bool multiByte = style != nullptr && style->char_size > 0;
    const bool hidden = style != nullptr && (style->class_bits & 0x120) == 0x120;
    if (multiByte || hidden) {
        // The place within the style run tells which byte of a character this is. With two-byte
        // characters, distance 4 is a first byte and 5 a last one; with three bytes, 4 is a middle
        // one. Hidden single-byte text has size 1 and gets the first value.
        const std::int32_t d = walker->offset - walker->style_run->start;
        const std::int32_t size = style->char_size + 1;
        if ((d & 0xFFFF) == 0 || d % size == 0)
            value = 0x2000806;
        else if (d % size == size - 1)
            value = 0x2001036;
        else
            value = 0x2002000;
    } else if (script == 0 || (mask & ~0x0700u) == 0 || c <= 0x20) {
        // A blank is a blank, and a word break, in every script.
        if (mask == 1)
            return c <= 0x20 ? 1 : 0;
        if ((mask & ~0x3800u) != 0) {
            if (c <= 0x20) {
                if (c == 0x20) {
                    value = 1;
                } else if ((mask & 0xC780) == 0) {
                    // When no particular break is asked for, the general control bit answers
                    // without comparing the special characters.
                    value = 0x40;
                } else if (c == m.chars[kTeCharParagraph]) {
                    // These values carry the blank bit 1 as well, which MeasuredClass leaves off
                    // for the same characters.
                    value = 0x141;
                } else if (c == m.chars[kTeCharLineBreak]) {
                    value = 0x241;
                } else if (c == m.chars[kTeCharTab]) {
                    value = 0x441;
                } else if (c == m.chars[kTeCharAreaBreak]) {
                    value = 0x4041;
                } else if (c == m.chars[kTeCharPageBreak]) {
                    value = 0x8041;
                } else {
                    value = 0xC0;
                }
                // An optional hyphen takes a set of its own; a space ends up as 1 | 6 = 7.
                value |= c == m.chars[kTeCharOptionalHyphen] ? 0x39 : 6;
            } else if (c == 127) {
                value = 0x80;
            } else if (textOffset != -1 && walker != nullptr && TeMacIsBeforeFormatChange(*walker, textOffset + index)) {
                value = 0x36;
            } else if (c < '0' && c != apostrophe && !isDecimal && !isHyphen) {
                value = 0x14;
            } else if (c == PairValue(m.strings[kTeStrLeftDoubleQuote]) || c == PairValue(m.strings[kTeStrRightDoubleQuote])) {
                value = 0x14;
            } else if ((mask & 0x36) != 0) {
                // A letter or digit gets 0x30, a hyphen 0x32, and a decimal sign or one of the
                // characters from colon to at sign 0x14.
                value = 0x10 | (isHyphen ? 0x02 : 0);
                value |= isDecimal || (c >= ':' && c <= '@') ? 0x04 : 0x20;
            }
        }
        if ((mask & 0x100000) != 0 && TeMacCharCaseClass(c) == 0x4001)
            value |= 0x100000;
    } else {
        // Characters above the blank in a font of another script: no punctuation is told apart,
        // and bit 0x1000000 marks them.
        value = (mask & 0x26) != 0 ? 0x30 : 0;
        if ((mask & 6) != 0 && textOffset != -1 && walker != nullptr
            && TeMacIsBeforeFormatChange(*walker, textOffset + index))
            value |= 0x36;
        if (TeMacCharCaseClass(c) == 0x4001 && (mask & 0xC0F40000u) != 0)
            value |= 0x100000;
        value |= 0x1000000;
    }
    if (isDecimal)
        value |= 0x80000;
    if ((mask & 0x3C000000u) != 0) {
        // The order decides where two roles share a character: one that is both apostrophe and
        // right single quote counts as the apostrophe.
        if (c == apostrophe)
            value |= 0x0C000000;
        else if (c == PairValue(m.strings[kTeStrDoubleQuote]))
            value |= 0x04000000;
        else if (c == PairValue(m.strings[kTeStrLeftSingleQuote]))
            value |= 0x18000000;
        else if (c == PairValue(m.strings[kTeStrRightSingleQuote]))
            value |= 0x28000000;
        else if (c == PairValue(m.strings[kTeStrLeftDoubleQuote]))
            value |= 0x10000000;
        else if (c == PairValue(m.strings[kTeStrRightDoubleQuote]))
            value |= 0x20000000;
    }
    // Given to characters that got no capital or quote bit above, so it must come after those
    // tests.
    if ((value & 0x7C540000u) == 0 && (mask & 0x200000) != 0)
        value |= 0x200000;
    // The hook sees the whole value before it is masked and may replace it. Bytes of multi-byte
    // and hidden characters carry 0x2000000 and do not reach it.
    if ((mask & 0x30006) != 0 && (value & 0x2003000) == 0) {
        const std::int32_t size = style != nullptr ? style->char_size + 1 : 1;
        value = TeCallProc<TeMeasureFilterHook>(TeRecordOf(record).hooks.procs[kTeHookMeasureFilter], record,
                                                text + index, size, style, font, value);
    }
    return value & mask;
}

// Makes the style's font current by the shortest way: the slot as it is, then the list by id, then
// the cache by name. A hit by id compares neither name nor size, so one id must stand for one
// font, size and set of traits.
void TeMacSelectFont(TeMemRef record, const TeStyleRecord& style, const TeFontRecord& font)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    TeCanvasPlatform::FontSlot& slot = platform.CurrentFont();
    // A font without an id cannot be recognised again, so it is dropped before the next is chosen.
    if (slot.id == 0)
        TeMacReleaseCurrentFont(platform);
    TeDevice& device = TeRecordOf(record).device;
    // Cleared first and set again on success; TeMacCloseDevice relies on it to know whether there
    // is a font to release.
    device.current_font = 0;
    const std::int32_t id = style.style_words[8];
    const bool named = TeFontNameLength(font, 0) > 0;
    TeCanvasColor color;
    TeMacRGBToColor(style.foreground, color);
    if (id > 0 && named) {
        // The colour is the style's own, whichever style first used the id.
        if (id == slot.id && slot.font != nullptr) {
            slot.color = color;
            device.current_font = 1;
            return;
        }
        for (const TeCanvasPlatform::FontSlot& entry : platform.FontList()) {
            if (entry.id == id) {
                // Copies the entry, so the colour set next changes the slot and not the list.
                slot = entry;
                slot.color = color;
                device.current_font = 1;
                return;
            }
        }
    }
    bool created = false;
    std::shared_ptr<TeFont> made = TeMacFontFromCache(record, font, style, created);
    if (made == nullptr)
        return;
    slot.font = made;
    slot.color = color;
    slot.id = id;
    device.current_font = 1;
    // Listed under its id, so the next style with it need not build a name key.
    if (id > 0 && named)
        platform.FontList().push_back(slot);
}

// Needs the flag, the platform code and an alternate name together; a flag by itself does not make
// a substitute.
bool TeMacIsSubstitutedFont(const TeFontRecord& font)
{
    return (font.font_flags & kTeFontSubstituted) != 0 && font.platform_id == kTePlatformCode
           && TeFontNameLength(font, 1) > 0;
}

// Joins name, size and traits with blanks, as in "Sample 12 3". The key is written into the
// caller's string, whose storage is used again.
void TeMacFontCacheKey(const TeFontRecord& font, std::int32_t points, std::uint32_t traits, std::string& key)
{
    // The name opened, as stored: up to its terminator, a length byte
    // included. A substitute is keyed apart from the missing family, whose
    // key stands for the fallback.
    const std::uint8_t* name = TeMacIsSubstitutedFont(font) ? font.alternate_name : font.name;
    int length = 0;
    while (length < kTeFontNameBytes - 1 && name[length] != 0)
        ++length;
    key.assign(reinterpret_cast<const char*>(name), static_cast<std::size_t>(length));
    char digits[24];
    key += ' ';
    // to_chars writes no terminator; the pointer it returns marks the end.
    key.append(digits, std::to_chars(std::begin(digits), std::end(digits), points).ptr);
    key += ' ';
    key.append(digits, std::to_chars(std::begin(digits), std::end(digits), traits).ptr);
}

std::string TeMacFontCacheKey(const TeFontRecord& font, std::int32_t points, std::uint32_t traits)
{
    std::string key;
    TeMacFontCacheKey(font, points, traits, key);
    return key;
}

// Finds or makes the font for a name, size and traits. Colour is not part of the key, so fonts are
// shared between styles that differ in colour alone.
std::shared_ptr<TeFont> TeMacFontFromCache(TeMemRef record, const TeFontRecord& font, const TeStyleRecord& style,
                                           bool& created)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    const std::int32_t points = TeStylePointSize(record, style);
    const std::uint32_t traits = TraitsOf(style);
    // Every style change looks its font up: the key's buffer is kept.
    std::string& looked = platform.NameCacheKey();
    TeMacFontCacheKey(font, points, traits, looked);
    auto& cache = platform.NameCache();
    const auto found = cache.find(looked);
    if (found != cache.end()) {
        created = false;
        return found->second;
    }
    // A copy is moved into the cache, which leaves the platform's buffer with its storage for the
    // next lookup.
    std::string key = looked;
    const int which = TeMacIsSubstitutedFont(font) ? 1 : 0;
    const std::string name(reinterpret_cast<const char*>(TeFontNameChars(font, which)),
                           static_cast<std::size_t>(TeFontNameLength(font, which)));
    std::shared_ptr<TeFont> made;
    if (!name.empty())
        made = platform.Fonts().Open(MQMacRoman::ToUtf8(name), points, traits);
    if (made == nullptr)
        made = platform.Fonts().Fallback(points, traits);
    // A fallback is kept under the name asked for, so a family that cannot be opened is tried once
    // for each size and set of traits.
    cache.emplace(std::move(key), made);
    created = true;
    return made;
}

// Empties the slot only; fonts in the name cache or the font list live on there.
void TeMacReleaseCurrentFont(TeCanvasPlatform& platform)
{
    platform.CurrentFont() = TeCanvasPlatform::FontSlot{};
}

// Brings a named font record to one form, so that equal names have equal bytes. A record without a
// name is left as it is.
void TeMacNormalizeFontRecord(TeMemRef record, TeFontRecord* font)
{
    (void)record;
    if (TeFontNameLength(*font, 0) == 0)
        return;
    // A substitution stays with the record as it is copied and pooled;
    // reading decides it anew.
    if (!TeMacIsSubstitutedFont(*font))
        font->font_flags = static_cast<std::uint16_t>(font->font_flags & ~kTeFontSubstituted);
    if (font->platform_id == 0)
        font->platform_id = 3;
    TeFontNamesToPascal(*font);
    // The length byte is capped at 63 and the bytes past the name cleared, so no remains of a
    // longer name stay behind.
    if (font->name[0] > 63)
        font->name[0] = 63;
    for (int i = font->name[0] + 1; i < kTeFontNameBytes; ++i)
        font->name[i] = 0;
    // Clears bits 1 to 3 and sets bit 2 again, the flag value 4 that TeMacInitGlobals gives the
    // default font.
    font->font_flags = static_cast<std::uint16_t>((font->font_flags & 0xFFF1) | 0x04);
}

// One byte in, one byte out: the length does not change, so positions in the result are positions
// in the text.
void TeMacChangeCase(const std::uint8_t* text, std::int32_t count, std::uint8_t* out, bool upper)
{
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = upper ? MQMacRoman::ToUpper(text[i]) : MQMacRoman::ToLower(text[i]);
}

// True when the next style run starts right after this character and its font is of another
// script; a change of size or weight alone does not count.
bool TeMacIsBeforeFormatChange(const TeWalker& walker, std::int32_t offset)
{
    if (offset == 0)
        return false;
    const TeRunEntry* next = walker.style_run + 1;
    // The last entry of the table is not taken as a run that follows, so the character before it
    // gives false.
    if (next >= walker.style_runs + walker.style_run_count - 1 || next->start != offset + 1)
        return false;
    const TeStyleRecord& style = walker.style_table[next->index];
    // A font index outside the table falls back to font 0.
    std::int32_t index = style.font_index < 0 ? 0 : style.font_index;
    if (index >= walker.font_count)
        index = 0;
    return walker.font_table[index].script_code != ScriptOf(walker.font);
}

// Capitals give 0x4001; everything else, digits and punctuation included, gives 1.
std::uint32_t TeMacCharCaseClass(std::uint8_t c)
{
    if (MQMacRoman::IsLower(c))
        return 1;
    return MQMacRoman::IsUpper(c) ? 0x4001 : 1;
}

// Returns the record's byte block, locked, or no block when the text can be used as it is. The
// caller must unlock it when done reading. The block is shared by the record, so another call
// overwrites the text of the last.
TeMemRef TeCaseConvertedText(TeMemRef record, const TeStyleRecord& style, const std::uint8_t* text,
                             std::int32_t count)
{
    const bool converts = style.attributes[kTeAttrAllCaps] != 0 || style.attributes[kTeAttrLowercase] != 0
                          || style.attributes[kTeAttrSmallCaps] != 0;
    if (!converts || (style.class_bits & 0x2000) != 0 || count <= 0)
        return kTeNoBlock;
    const TeMemRef scratch = TeRecordOf(record).byte_block;
    TeSetBlockCount(scratch, count);
    auto* out = static_cast<std::uint8_t*>(TeLockBlock(scratch));
    // Lowercase wins when it is set together with a capitals attribute. Small caps become capitals
    // here; their smaller size comes from the companion style.
    TeMacChangeCase(text, count, out, style.attributes[kTeAttrLowercase] == 0);
    return scratch;
}

// The size is the high half of a 16.16 value, its fraction dropped, and 0 stands for 12. Twelfths
// reduce it in whole numbers: 10 points at 7 twelfths is 70 / 12 = 5.
std::int32_t TeStylePointSize(TeMemRef record, const TeStyleRecord& style)
{
    (void)record;
    std::int32_t points = style.style_words[1] >> 16;
    if (points == 0)
        points = 12;
    if (style.attributes[kTeAttrTwelfths] != 0)
        return points * style.attributes[kTeAttrTwelfths] / 12;
    return points;
}

// Puts all count + 1 positions at the first one, which gives the text no width; positions[0] must
// be set beforehand.
void TeFillHiddenPositions(std::uint16_t* classes, std::int32_t* positions, std::int32_t count)
{
    for (std::int32_t i = 1; i <= count; ++i)
        positions[i] = positions[0];
    if (classes != nullptr)
        std::fill(classes, classes + count, std::uint16_t{0});
}
