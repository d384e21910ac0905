// Drawing on the canvas platform: glyphs at the laid-out positions, lines,
// leaders, marks, the highlight and the caret.
#include "TelaText/Engine/Draw/TeMacDrawing.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Draw/TeClipRegions.h"
#include "TelaText/Engine/Base/TeClock.h"
#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drawing goes to the device the globals name as current, which can differ from the record's own
// r.device; TeMacTakeCaretOff and TeMacPutCaretOn work on the record's device instead.
TeDevice* CurrentDevice(TeMemRef record)
{
    return TeGlobalsOfRecord(record).current_device;
}

// The answer can be null, so a caller tests it before drawing and leaves quietly when there is no
// canvas.
TeCanvas* CurrentCanvas(TeMemRef record)
{
    return TeMacDeviceContext(CurrentDevice(record));
}

// Saves the canvas state for a scope.
class SavedState {
public:
    // The restore runs on every way out of the scope, early returns included, so a clip set while
    // a SavedState lives ends with it.
    explicit SavedState(TeCanvas& canvas) : mCanvas(canvas) { mCanvas.Save(); }
    ~SavedState() { mCanvas.Restore(); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    // Held by reference, so the canvas has to outlive the scope.
    TeCanvas& mCanvas;
};

// Room for n values: a line's worth on the stack, more on the heap.
template <typename T>
class LineScratch {
public:
    // 256 values still fit on the stack; 257 go to the heap and leave the stack array unused.
    explicit LineScratch(std::size_t n) : mHeap(n > kOnStack ? n : 0) {}
    // The stack array is not filled in beforehand, so plain integers hold anything until written;
    // a caller writes a value before reading it. The pointer is good only while this object lives.
    T* Data() { return mHeap.empty() ? mStack.data() : mHeap.data(); }

private:
    static constexpr std::size_t kOnStack = 256;
    std::array<T, kOnStack> mStack;
    std::vector<T> mHeap;
};

// TeScaleValue changes its argument in place; here that is the by-value copy, so the caller's
// number stays as it was.
std::int32_t Scaled(TeMemRef record, std::int32_t value)
{
    TeScaleValue(TeRecordOf(record).scale.scale, 0, value);
    return value;
}

TeCanvasColor ColorOf(const TeColor& rgb)
{
    TeCanvasColor color;
    TeMacRGBToColor(rgb, color);
    return color;
}

void Stroke(TeCanvas& canvas, float x0, float y0, float x1, float y1, const TeCanvasColor& color,
            const std::vector<float>& dash = {})
{
    canvas.StrokeLine(TeCanvasPoint{x0, y0}, TeCanvasPoint{x1, y1}, color, 1.0f, dash, false);
}

// Runs the style's install procedure, which sets up the walker's font and effective style. Glyph
// drawing and font metrics read the platform's current font, so code that installs another style
// or measures text installs the walker's style again afterwards.
void Install(TeMemRef record, TeWalker& walker, TeStyleRecord* style)
{
    TeCallProc<TeStyleInstallProc>(style->Proc(kTeStyleInstall), record, style, walker.font, &walker.effective_style,
                                   static_cast<std::int32_t>(walker.sheet_number), 0);
}

// Reads the font installed at the moment of the call, so the style in question has to be installed
// first.
std::int16_t ScaledAscent(TeMemRef record)
{
    std::int16_t metrics[4];
    TeMacFontMetrics(record, metrics, true);
    return metrics[0];
}

// The font the marks are drawn in at a size, kept with the platform's fonts.
std::shared_ptr<TeFont> MarksFont(TeMemRef record, std::int32_t size)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    // Stored names start with a length byte below 64, so this key is apart.
    const std::string key = std::string("marks:") + kTeMarksFamily + " " + std::to_string(size);
    auto& cache = platform.NameCache();
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    std::shared_ptr<TeFont> font = platform.Fonts().Open(kTeMarksFamily, size, 0);
    // The fallback is stored under the marks key as well, so a missing marks font is looked for
    // once per size and not at each drawing.
    if (font == nullptr)
        font = platform.Fonts().Fallback(size, 0);
    cache.emplace(key, font);
    return font;
}

// The Unicode form of each mark of the globals' strings.
char32_t MarkCodePoint(int which)
{
    switch (which) {
    case kTeStrMarkParagraph:
        return U'\u00B6';
    case kTeStrMarkLineBreak:
        return U'\u21B5';
    case kTeStrMarkTab:
        return U'\u2192';
    case kTeStrMarkTextEnd:
        return U'\u220E';
    case kTeStrMarkAreaBreak:
        return U'\u2193';
    // The mark for blanks has no case of its own and lands here, as a middle dot.
    default:
        return U'\u00B7';
    }
}

} // namespace

// Draws count bytes with the pen at point, in the font and colour installed on the platform. With
// a text offset the advances come from the positions the layout already worked out, so the glyphs
// stand where the line was measured; with -1, for text that is not the record's, they are measured
// here. origin is the unscaled distance the scaling counts from.
void TeMacDrawGlyphs(const std::uint8_t* text, TeMemRef record, std::int32_t count, const TePoint& point,
                     std::int32_t textOffset, const TeTextBlock* block, std::int32_t origin)
{
    TeCanvas* canvas = CurrentCanvas(record);
    if (canvas == nullptr || count <= 0)
        return;
    TeCanvasPlatform& platform = TeCanvasPlatformOf(record);
    // Unscaled text draws in the installed font itself.
    std::shared_ptr<TeFont> font = platform.CurrentFont().font;
    const std::int32_t scale = TeRecordOf(record).scale.scale;
    if (font == nullptr || scale != 0)
        font = TeMacCopyCurrentFont(record, true);
    const TeCanvasColor color = platform.CurrentFont().color;
    // A line's glyphs are drawn without allocating.
    LineScratch<std::uint32_t> glyphIds(static_cast<std::size_t>(count));
    std::uint32_t* glyphs = glyphIds.Data();
    font->GlyphIds(text, count, glyphs);
    // One more than the glyphs, because the positions include the right edge of the last one.
    LineScratch<std::int32_t> advances(static_cast<std::size_t>(count) + 1);
    std::int32_t* positions = advances.Data();
    std::fill_n(positions, count + 1, 0);
    if (textOffset != -1) {
        // Declared outside the inner test, so that block can go on pointing at it through the rest
        // of this branch.
        TeTextBlock found{};
        if (block == nullptr) {
            found = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks,
                                             TeFindTextBlock(record, textOffset, false, false));
            block = &found;
        }
        // Receives whatever block the positions are held in; laid may be read only until
        // TeReleasePositions is given it back.
        TeMemRef held = kTeNoBlock;
        const std::int32_t* laid = TeGetBlockPositions(record, *block, held, nullptr);
        const std::int32_t at = textOffset - block->start;
        // Bytes left in the block from the segment's start. For a block of 40 to 50 and text
        // offset 45, at is 5 and available is 5; with a count of 8 the positions 6 to 8 repeat the
        // fifth, so nothing is read beyond the block's end.
        const std::int32_t available = std::max(block->end - block->start - at, 0);
        // The advance is scaled together with the origin and the scaled origin is taken off
        // afterwards. Rounding is thus that of the place counted from the origin, and does not
        // start anew at the segment.
        std::int32_t scaledOrigin = origin;
        TeScaleValue(scale, 0, scaledOrigin);
        for (std::int32_t i = 0; i <= count; ++i) {
            const std::int32_t k = std::min(i, available);
            std::int32_t advance = origin + laid[at + k] - laid[at];
            // Unscaled, the advance is its own.
            if (scale != 0)
                TeScaleValue(scale, 0, advance);
            positions[i] = advance - scaledOrigin;
        }
        // Only after the last read of laid, since the release may let the positions go.
        TeReleasePositions(record, held);
    } else {
        // The text has no offset in the record, so there are no laid-out positions to look up; the
        // measuring is done at the drawing scale, and no further scaling follows.
        TeMacMeasureText(record, text, count, 0, positions, true);
    }
    LineScratch<TeCanvasPoint> placed(static_cast<std::size_t>(count));
    TeCanvasPoint* places = placed.Data();
    for (std::int32_t i = 0; i < count; ++i)
        places[i] = TeCanvasPoint{static_cast<float>(point.h + positions[i]), static_cast<float>(point.v)};
    SavedState saved(*canvas);
    canvas->DrawGlyphs(*font, glyphs, places, count, color);
}

// Draws one or two horizontal lines below the baseline at point, or above the text with bit 0x10.
// With ascent 12 and the baseline at 100, y is 12 / 3 + 1 + 100 - 2 = 103; bit 0x10 takes off 13
// and gives 90. The ascent is used as the style holds it, without scaling here.
void TeMacDrawLines(TeMemRef record, const TePoint& point, std::int32_t width, const TeStyleRecord& style,
                    std::uint32_t kind)
{
    TeCanvas* canvas = CurrentCanvas(record);
    if (canvas == nullptr)
        return;
    SavedState saved(*canvas);
    const TeCanvasColor color = ColorOf(style.foreground);
    std::int32_t y = style.ascent / 3 + 1 + point.v - 2;
    if ((kind & 0x10) != 0)
        y -= style.ascent + 1;
    std::vector<float> dash;
    // Two units on and two off; the second line, when there is one, uses the same pattern.
    if ((kind & 0x02) != 0)
        dash = {2.0f, 2.0f};
    const auto x0 = static_cast<float>(point.h);
    const auto x1 = static_cast<float>(point.h + width);
    Stroke(*canvas, x0, static_cast<float>(y), x1, static_cast<float>(y), color, dash);
    // Bit 0x01 adds a second line three units lower, so 103 is joined by 106.
    if ((kind & 0x01) != 0)
        Stroke(*canvas, x0, static_cast<float>(y + 3), x1, static_cast<float>(y + 3), color, dash);
}

// Draws a segment in layers: the background and glyphs piece by piece, then the lines under or
// over it, then the line through it. Without small capitals there is a single piece. The walker's
// style is expected to be installed on entry and is installed again on return.
void TeMacStyleDraw(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                    std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    (void)drawMode;
    TeStyleRecord* style = walker->style;
    // Both bits of 0x0120 have to be set for the segment to be left out; one of them alone does
    // not stop the drawing.
    if ((style->class_bits & 0x0120) == 0x0120 || CurrentCanvas(record) == nullptr)
        return;
    TeCanvas& canvas = *CurrentCanvas(record);
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    TePoint pen = position->pen;
    // Only the glyphs and their background move left by half of this word. The decorations further
    // down still use position->pen.
    pen.h -= style->style_words[3] / 2;
    // No block comes back when the style converts nothing, and the caller's bytes are drawn.
    // Converted bytes are indexed by the same offsets as the source, so both texts have to run in
    // step.
    const TeMemRef scratch = TeCaseConvertedText(record, *style, text, count);
    const std::uint8_t* drawn = scratch != kTeNoBlock ? TeBlockPtr<std::uint8_t>(scratch) : text;
    TeStyleRecord* companion = TeSmallCapsCompanion(*walker, *style);
    const bool smallCaps = style->attributes[kTeAttrSmallCaps] != 0 && companion != nullptr;
    for (std::int32_t done = 0; done < count;) {
        std::int32_t n = count - done;
        const TeStyleRecord* pieceStyle = style;
        if (smallCaps) {
            // The runs are found in the unconverted text, where the letter cases can still be told
            // apart. At least one byte is taken, so that the loop moves on even when no run is
            // found.
            std::uint32_t bits = 0;
            n = std::max(TeSameClassRun(record, style, text + done, count - done, &bits), 1);
            // A run with bit 0x100000 is drawn in the style itself, the others in its companion.
            // Installing it first makes the metrics, glyphs and width below those of the chosen
            // record.
            TeStyleRecord* chosen = (bits & 0x100000) != 0 ? style : companion;
            Install(record, *walker, chosen);
            pieceStyle = chosen;
        }
        if (!TeIsDefaultColor(globals, pieceStyle->background)) {
            std::int16_t metrics[4];
            TeMacFontMetrics(record, metrics, true);
            // The rectangle starts at the font's ascent above the baseline: with the pen at 100
            // and metrics of 12, 3 and 2 in entries 0, 1 and 3 it runs from 88 to 105. It reaches
            // the segment's right edge, and a later piece with a background paints its own part
            // again before its glyphs.
            const std::int32_t top = pen.v - metrics[0];
            const TeRect back{top, pen.h, top + metrics[0] + metrics[1] + metrics[3], position->end.h};
            SavedState saved(canvas);
            canvas.FillRect(back, ColorOf(pieceStyle->background), TeBlendMode::kNormal);
        }
        // Only the first piece counts its scaling from the line's left edge; later ones start at a
        // pen moved on by scaled widths. A text offset of -1 has to stay -1 and not become -1 +
        // done, or the glyphs would be looked up in the record.
        TeMacDrawGlyphs(drawn + done, record, n, pen, position->text_offset == -1 ? -1 : offset + done,
                        position->block, done == 0 && position->line != nullptr ? position->line->bounds.left : 0);
        done += n;
        // done has already moved on, hence the step back by n. The width has to be taken before
        // the next turn installs another style, and after the last piece nobody needs it.
        if (done < count)
            pen.h += TeMacTextWidth(record, drawn + done - n, n, true);
    }
    // The last piece may have left the companion installed; the line through the text below takes
    // its height from the current font.
    if (smallCaps)
        Install(record, *walker, style);
    if (scratch != kTeNoBlock && TeBlockLockCount(scratch) > 0)
        TeUnlockBlock(scratch);
    const std::uint32_t kind = TeLineDecorations(*style);
    // The span comes from the laid-out ends of the segment and not from the summed widths of the
    // pieces, so the lines of neighbouring segments meet.
    const std::int32_t width = position->end.h - position->pen.h;
    if (kind != 0 || style->attributes[kTeAttrUnderline] != 0) {
        // Bit 0x04 asks for lines under the words only, which needs the place of each character. A
        // plain underline with kind 0 goes the other way and gets one solid line.
        if ((kind & 0x04) != 0) {
            TeDrawWordLines(record, walker, kind, text, offset, count, extra, position);
        } else {
            TeStyleRecord effective;
            // The style's own sheet: a sheet id of 1 here would merge sheet 1.
            TeEffectiveStyle(record, *style, effective, nullptr, 0);
            TeMacDrawLines(record, position->pen, width, effective, kind);
        }
    }
    // Either attribute gives the same single line, a third of the scaled ascent above the
    // baseline: ascent 12 and baseline 100 put it at 96.
    if (style->attributes[kTeAttrHidden] != 0 || style->attributes[kTeAttrStrike] != 0) {
        const std::int32_t y = position->pen.v - ScaledAscent(record) / 3;
        SavedState saved(canvas);
        Stroke(canvas, static_cast<float>(position->pen.h), static_cast<float>(y), static_cast<float>(position->end.h),
               static_cast<float>(y), ColorOf(style->foreground));
    }
}

// Draws the segment's lines word by word: it takes the position and class bits of each byte, finds
// the runs that count as words, and has TeMacDrawLines draw each run on its own. Text without a
// block and a line has no such positions and gets no lines.
void TeDrawWordLines(TeMemRef record, TeWalker* walker, std::uint32_t kind, const std::uint8_t* text,
                     std::int32_t offset, std::int32_t count, std::int32_t extra, const TeDrawPosition* position)
{
    if (count <= 0 || position->block == nullptr || position->line == nullptr)
        return;
    const TeMemRef measured = TePositionsForRange(record, *position->block, position->line, count, extra, 2);
    // Copied out, count + 1 values with the final right edge, so that the measured block can be
    // disposed before anything else is called.
    std::vector<std::int32_t> positions(TeBlockPtr<std::int32_t>(measured),
                                        TeBlockPtr<std::int32_t>(measured) + count + 1);
    TeDisposeBlock(measured);
    std::vector<std::uint32_t> classes(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        classes[static_cast<std::size_t>(i)] = TeWalkerCharInfo(*walker, text, offset, count, i, 0x3061);
    // Reading the character classes may have moved the walker through the segment; the style below
    // is the one at the segment's start.
    TeWalkTo(*walker, offset);
    TeStyleRecord effective;
    TeEffectiveStyle(record, *walker->style, effective, nullptr, 0);
    std::int32_t i = 0;
    while (i < count) {
        // A run begins at a character with bit 0x20 and neither 0x1000 nor 0x2000. Characters
        // before it, such as leading blanks, get no line.
        while (i < count && (classes[static_cast<std::size_t>(i)] & 0x3020) != 0x0020)
            ++i;
        const std::int32_t start = i;
        // Once begun, a run goes on until bit 0x40 or 0x01 turns up, so characters that could not
        // begin a run may still be inside one.
        while (i < count && (classes[static_cast<std::size_t>(i)] & 0x41) == 0)
            ++i;
        if (i > start) {
            const std::int32_t from = positions[static_cast<std::size_t>(start)] - positions[0];
            const std::int32_t to = positions[static_cast<std::size_t>(i)] - positions[0];
            TeMacDrawLines(record, TePoint{position->pen.v, position->pen.h + from}, to - from, effective,
                           kind & ~0x04u);
        } else if (i < count) {
            // This character passes the test for a beginning and the test for an end at once.
            // Without the step the loop would stay on it for ever.
            ++i;
        }
    }
}

// Fills a tab's span with a repeated leader character, set against the right edge, so that leaders
// of tabs ending at the same place line up whatever their left edges are. The lines of the style
// are then drawn across the full span.
void TeMacTabLeader(TeMemRef record, TeWalker* walker, const TeTabStop* tab, const TeDrawPosition* position)
{
    const auto leader = static_cast<std::uint8_t>(tab->leader & 0xFF);
    if (leader == 0 || CurrentCanvas(record) == nullptr)
        return;
    const std::uint8_t four[4] = {leader, leader, leader, leader};
    // Four characters are measured for a finer average than one gives, and at least 1 keeps the
    // division below from dividing by zero.
    const std::int32_t perChar = std::max(TeMacTextWidth(record, four, 4, true) / 4, 1);
    const std::int32_t available = std::max(position->end.h - position->pen.h, 1);
    // As many as the width asks for: a wide tab in a narrow leader needs far
    // more characters than any fixed buffer would hold.
    const std::int32_t n = available / perChar + 2;
    // With four leaders 13 wide, perChar is 3; a tab of 50 then asks for 50 / 3 + 2 = 18
    // characters. The average is rounded down, so the estimate leans to too many, and the loop
    // below cuts it back.
    const std::vector<std::uint8_t> leaders(static_cast<std::size_t>(n), leader);
    std::vector<std::int32_t> widths(static_cast<std::size_t>(n) + 1);
    TeMacMeasureText(record, leaders.data(), n, 0, widths.data(), true);
    // From the longest row down, the first one that fits is drawn. The room left over, less than a
    // leader's width as a rule, falls at the left of the tab; when not even one fits, none is
    // drawn.
    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t d = widths[static_cast<std::size_t>(i)];
        if (d <= available) {
            TeMacDrawGlyphs(leaders.data(), record, i, TePoint{position->end.v, position->end.h - d}, -1);
            break;
        }
    }
    const TeStyleRecord& style = *walker->style;
    // An underline sets bit 0x08 only to make kind nonzero. TeMacDrawLines does not look at that
    // bit and draws the plain line.
    const std::uint32_t kind = TeLineDecorations(style) | (style.attributes[kTeAttrUnderline] != 0 ? 0x08u : 0u);
    if (kind != 0)
        TeMacDrawLines(record, position->pen, position->end.h - position->pen.h, style, kind);
}

// Collects the marks of a segment first and draws them all at the end in the marks font, in the
// colour of the installed text font. The measuring for blanks in between may change the installed
// font, which is why the colour is read before it.
void TeMacDrawMarks(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                    std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    (void)drawMode;
    TeCanvas* canvas = CurrentCanvas(record);
    if (canvas == nullptr || position->line == nullptr)
        return;
    const TeGlobals& globals = TeGlobalsOfRecord(record);
    const TeCharString* strings = globals.machine.strings;
    // Marks are 12 units high whatever the size of the text beside them, scaled with the record
    // and never below 1.
    const std::shared_ptr<TeFont> font = MarksFont(record, std::max(Scaled(record, 12), 1));
    const TeCanvasColor color = TeCanvasPlatformOf(record).CurrentFont().color;
    std::vector<std::pair<int, TePoint>> marks;
    const TePoint end{position->pen.v, position->end.h};
    const std::uint16_t flags = position->line->flags;
    // An empty string in the globals turns its mark off. The string only switches; the sign drawn
    // comes from MarkCodePoint.
    auto add = [&](int which, const TePoint& at) {
        if (strings[which].length != 0)
            marks.emplace_back(which, at);
    };
    // Line-end marks belong to the line's last segment only.
    const bool lineEnd = (flags & kTeLineEnd) != 0;
    if (lineEnd && (flags & 0x4000) != 0)
        add(kTeStrMarkParagraph, end);
    if (lineEnd && (flags & 0x2000) != 0)
        add(kTeStrMarkLineBreak, end);
    // Not tied to the line's end, as a segment that ends in a tab can stand anywhere in the line.
    if ((flags & 0x0080) != 0)
        add(kTeStrMarkTab, position->end);
    if (lineEnd && (flags & 0x0008) != 0)
        add(kTeStrMarkAreaBreak, end);
    // The segment reaches the end of the text, as with offset 110, count 10 and a size of 120.
    // When the line ends in a paragraph or line break the text-end mark is left out, so the two do
    // not land on the same spot.
    if (offset + count == TeRecordOf(record).text_size && (flags & 0x6000) == 0)
        add(kTeStrMarkTextEnd, end);
    if (strings[kTeStrMarkBlank].length != 0 && count != 0 && position->block != nullptr) {
        std::vector<std::int32_t> blanks;
        for (std::int32_t i = 0; i < count; ++i) {
            // Bit 0x01 without bit 0x40 makes a blank here; a character with both bits gets no
            // mark.
            if (TeWalkerCharInfo(*walker, text, offset, count, i, 0x41) == 1)
                blanks.push_back(i);
        }
        // Asking for the classes can move the walker, and its style is installed again below, so
        // it goes back to the segment's start first.
        TeWalkTo(*walker, offset);
        if (!blanks.empty()) {
            // Measured only when there is a blank to mark. The values are read straight from the
            // block, so it is disposed after the loop.
            const TeMemRef measured = TePositionsForRange(record, *position->block, position->line, count, extra, 1);
            const std::int32_t* p = TeBlockPtr<std::int32_t>(measured);
            for (std::int32_t i : blanks)
                add(kTeStrMarkBlank, TePoint{position->pen.v,
                                             position->pen.h + static_cast<std::int16_t>(p[i] - p[0])});
            TeDisposeBlock(measured);
            Install(record, *walker, walker->style);
        }
    }
    if (marks.empty())
        return;
    SavedState saved(*canvas);
    for (const auto& [which, at] : marks) {
        const char32_t code = MarkCodePoint(which);
        std::uint32_t glyph = 0;
        font->GlyphIdsForCodePoints(&code, 1, &glyph);
        const TeCanvasPoint place{static_cast<float>(at.h), static_cast<float>(at.v)};
        canvas->DrawGlyphs(*font, &glyph, &place, 1, color);
    }
}

// Paints the highlight over the shape, or takes it off: when the shape still meets the record's
// highlight its rectangles are filled and outlined, otherwise they are erased and the text in them
// is drawn again. One answer holds for the whole shape. Parts outside the view are skipped.
void TeMacHighlightHook(TeMemRef record, TeMemRef shape)
{
    TeCanvas* canvas = CurrentCanvas(record);
    if (canvas == nullptr || shape == kTeNoBlock)
        return;
    TeDocRecord& r = TeRecordOf(record);
    const TeColor back = r.record_color;
    constexpr std::uint16_t kDark = 13107; // 0.2 of full scale
    // Multiplying can only darken, so on a background that is nearly black the highlight would not
    // show; exclusion lightens there. All three components have to be at or below the limit:
    // 13107, 13107, 13108 still multiplies.
    TeBlendMode mode = back.red <= kDark && back.green <= kDark && back.blue <= kDark ? TeBlendMode::kExclusion
                                                                                       : TeBlendMode::kMultiply;
    // Printers and PDF have no blend modes: the highlight is painted over.
    if (CurrentDevice(record)->target != kTeTargetRaster)
        mode = TeBlendMode::kNormal;
    // The rectangles are numbered 1 to n; entry 0 of the block is not one of them.
    const std::int32_t n = TeShapeRectCount(shape);
    if (n <= 0)
        return;
    TeMemGlobals& memory = TeGlobalsOf(record);
    // Whether the shape meets the highlight at all: the first overlap
    // tells, with no intersection of two shapes of a page each made.
    bool highlighted = false;
    for (std::int32_t i = 1; i <= n && !highlighted; ++i)
        highlighted = TeFindRectMeeting(r.highlight_shape, TeBlockPtr<TeRect>(shape)[i], nullptr) != 0;
    // What is added to a text coordinate to reach the canvas: a device origin of 20 scrolled by
    // 300 gives -280, so the text at 350 lands at 70 when unscaled.
    const TePoint origin{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    const TeScale* scale = r.scale.scale != 0 ? &r.scale : nullptr;
    const TeRect view = TeGetShapeBounds(r.view_area);
    const std::optional<TeCanvasColor> fill = TeMacHighlightFill();
    const std::optional<TeCanvasColor> stroke = TeMacHighlightStroke();
    // No page has been begun yet. Each page begun with verbs 0 and 3 has to be ended with verb 1,
    // either when the next one starts or after the loop.
    std::int32_t page = -1;
    SavedState saved(*canvas);
    for (std::int32_t i = 1; i <= n; ++i) {
        // Copied out of the block afresh each turn, because the page hook and the layout called
        // below may move memory.
        const TeRect rect = TeBlockPtr<TeRect>(shape)[i];
        // Only what the view shows is drawn, and only its pages announced:
        // a highlight over the whole text costs what the view holds.
        TeRect mapped;
        TeMapRect(scale, rect, mapped, &origin);
        if (!TeSectRect(&mapped, &view, nullptr))
            continue;
        // Pages are announced by their first area rectangle.
        const std::int32_t rectPage =
            TePageOfPoint(record, TePoint{rect.top, rect.left}, nullptr, nullptr, nullptr, nullptr, false)
            * std::max(TeShapeRectCount(r.page_area), 1);
        // Rectangles of one page in a row are drawn between a single begin and end. On page 2 of a
        // page area of three rectangles the number announced is 6.
        if (rectPage != page) {
            if (page != -1)
                TeDrawPage(record, page, &origin, 1, scale, nullptr);
            page = rectPage;
            TeDrawPage(record, page, &origin, 0, scale, nullptr);
            TeDrawPage(record, page, &origin, 3, scale, nullptr);
        }
        if (highlighted) {
            if (fill)
                canvas->FillRect(mapped, *fill, mode);
            if (stroke && TeMacHighlightLineWidth() > 0) {
                const auto l = static_cast<float>(mapped.left);
                const auto t = static_cast<float>(mapped.top);
                const auto rr = static_cast<float>(mapped.right);
                const auto b = static_cast<float>(mapped.bottom);
                const float w = TeMacHighlightLineWidth();
                canvas->StrokeLine({l, t}, {rr, t}, *stroke, w, {}, true);
                canvas->StrokeLine({rr, t}, {rr, b}, *stroke, w, {}, true);
                canvas->StrokeLine({rr, b}, {l, b}, *stroke, w, {}, true);
                canvas->StrokeLine({l, b}, {l, t}, *stroke, w, {}, true);
            }
        } else {
            // The shape left the highlight: the text there is drawn afresh.
            TeRect cleared = mapped;
            // Cut to the view before erasing, so that the background is not painted over what lies
            // beside the text.
            TeSectRect(&cleared, &view, &cleared);
            TeMacEraseWithRecordColor(record, cleared, nullptr, nullptr);
            // The cleared rectangle is the clip of the redraw and covers the whole text range, so
            // just the lines that meet it come back. The shape belongs to this code and is
            // disposed right after.
            const TeMemRef clip = TeNewShape(memory, &cleared);
            TeLayoutRange(record, nullptr, 0, -1, clip, nullptr, kTeDrawEraseLines, 0);
            TeDisposeShape(clip);
        }
    }
    if (page != -1)
        TeDrawPage(record, page, &origin, 1, scale, nullptr);
}

namespace {

// A caret coming off where it was drawn needs no place worked out when
// the canvas kept the pixels under it: they go back as they were.
bool EraseKeptCaret(TeDocRecord& r, TeCanvas* canvas)
{
    if (canvas == nullptr || !canvas->EraseCaret())
        return false;
    // With no drawn place left, a later erase does not go back to where this caret stood.
    r.caret_drawn_top = TePoint{};
    r.caret_drawn_height = 0;
    return true;
}

// Where the caret of the point stands on the canvas: its top and height,
// and the area (page) of its line.
struct CaretPlace {
    // In canvas units, with scrolling, device origin and scale already applied.
    TePoint top;
    std::int32_t height;
    // The line's area index, which is handed to the page hook when the caret is drawn.
    std::int32_t area;
};

// Works out the caret from the line that holds the point and the style before it. A point flagged
// for locating is brought up to date first, so the point itself may change here.
CaretPlace PlaceOfCaret(TeMemRef record, TeSelectPoint& point)
{
    if ((point.flags & kTeSelectLocate) != 0)
        TeLocateSelectPoint(record, point);
    const TeDocRecord& r = TeRecordOf(record);
    const TeTextBlock block =
        *TeBlockPtr<TeTextBlock>(r.text_blocks, TeFindTextBlock(record, point.offset, false, false));
    const std::int32_t records = TeBlockCount(block.lines);
    // The last entry of the lines closes the list and is not a line: with four records the index
    // is held to 0 to 2, so an index gone stale still finds a line.
    const std::int32_t index = std::clamp<std::int32_t>(point.line_index, 0, std::max(records - 2, 0));
    const TeLineRecord line = *TeBlockPtr<TeLineRecord>(block.lines, index);
    const TePoint origin{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    const TeScale* scale = r.scale.scale != 0 ? &r.scale : nullptr;
    // The height of the style before the caret: the record a walk there
    // would stand on.
    const TeStyleRecord* style = TeGetStyleRecordAt(record, std::max(point.offset - 1, 0));
    // Both values are copied before the style records are unlocked, after which the pointer must
    // not be used.
    const std::int32_t ascent = style->ascent;
    const std::int32_t descent = style->descent;
    TeUnlockBlock(TeRecordOf(record).style_records);
    // The line's baseline is its bottom less its descent. With bottom 200, line descent 5 and a
    // style of ascent 12 and descent 3, the top is 183 and the height 15, so the caret stands on
    // the baseline at 195 and not at the top of a taller line.
    CaretPlace place{TePoint{line.bounds.bottom - line.descent - ascent, point.horizontal + line.bounds.left},
                     ascent + descent, static_cast<std::int32_t>(line.area_index)};
    // Held within the block, at most one unit short of its right edge, so that a caret after
    // trailing blanks stays visible.
    place.top.h = std::max(std::min(place.top.h, block.bounds.right - 1), block.bounds.left);
    place.top.v += origin.v;
    place.top.h += origin.h;
    if (scale != nullptr) {
        // Built from the unscaled top, so it has to come before that is scaled. Both ends are
        // scaled as points and the height is their difference, which keeps the bottom on the same
        // rounding as the rest of the drawing.
        TePoint bottom{place.top.v + place.height, place.top.h};
        TeScalePoint(*scale, &origin, place.top);
        TeScalePoint(*scale, &origin, bottom);
        place.height = bottom.v - place.top.v;
    }
    return place;
}

// The clip TeMacClipToView sets on the device's canvas, or only its part
// within near when given; false when it sets none.
bool ViewClip(TeMemRef record, std::int16_t mode, TeMemRef shape, const TeDevice& device, const TeCanvas& canvas,
              TeRegion& region, const TeRect* near = nullptr)
{
    // Builds the clip in steps: the view or the given shape, then in mode 0 the pages' part of it,
    // less the exclusion area, and last the device's extra region. On false the caller leaves the
    // canvas's clip alone, and region may be half built.
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & kTeAttrCounting) != 0 || (r.doc_info.flags & kTeInfoNoClip) != 0)
        return false;
    // Other modes keep the bounds of the clip in force (modes 0 and 1 set
    // their own, and the canvas's clip is not copied for them).
    region.rects.clear();
    if (mode != 0 && mode != 1)
        TeMacSetRegionRect(region, TeMacRegionBounds(canvas.Clip()));
    TeRect area = TeGetShapeBounds(shape != kTeNoBlock ? shape : r.view_area);
    // The area is brought to the display scale before it meets near or the pages, which are in
    // canvas units.
    if ((r.attributes & kTeAttrScaledView) != 0)
        TeScaleRect(r.device.display_scale, nullptr, area);
    // The pages wholly outside are left out before their margins are asked.
    if (near != nullptr && !TeSectRect(&area, near, &area))
        area = TeRect{};
    if (mode == 1) {
        // The area alone, with neither the page areas nor the exclusion area taken into account.
        TeMacSetRegionRect(region, area);
    } else if (mode == 0) {
        // The region is built every time: the canvas state that held the
        // last clip was restored when the last drawing ended (a scope keeps
        // the pages' part while nothing it depends on changes).
        const bool changed = TeClipChanged(record, true);
        TeMacSetRegionRect(region, area);
        const TeScale* scale = r.scale.scale != 0 ? &r.scale : nullptr;
        if ((r.doc_info.flags & kTeInfoNoStretchLastPage) != 0 && (r.doc_info.flags & kTeInfoLayoutBelowArea) == 0) {
            TeScratchRegion<1> pages;
            TeMacSectRegions(region, TeDrawingPageClipRegion(record, scale, changed, area, *pages), region);
        }
        // Taken away after the cut to the pages, so the excluded part stays out whichever pages
        // are shown.
        TeRegion excluded;
        if (!TeIsEmptyShape(r.exclusion_area) && TeExclusionClipRegion(record, scale, excluded))
            TeMacDiffRegions(region, excluded, region);
    }
    // An extra region of the device is applied in every mode and makes the clip count even when
    // the record asks to keep the clip in force.
    if (device.extra_clip_region != 0) {
        TeMacSectRegions(region, TeRegionOf(device.extra_clip_region), region);
        return true;
    }
    return (r.attributes & kTeAttrKeepClip) == 0;
}

} // namespace

// The short way to take off a caret whose pixels the canvas kept, without going through the cursor
// hook. False means nothing was changed and the usual way is still to be taken.
bool TeMacTakeCaretOff(TeMemRef record, std::int16_t verb)
{
    TeDocRecord& r = TeRecordOf(record);
    const bool shown = (r.attributes & kTeAttrCaretShown) != 0;
    // The erasing stands last in the chain because it acts on the canvas: it is reached only when
    // all the other conditions hold. Another cursor hook in place has to be called itself, so that
    // rules out the short way.
    if (!TeProcTable::Is<TeCursorHook>(r.hooks.procs[kTeHookCursor], TeMacCursorHook)
        || (r.attributes & kTeAttrCaretOff) != 0 || (r.scroll_flags & kTeScrollNoCaret) != 0
        || r.selection_list == kTeNoBlock || r.caret_drawn_height <= 0 || (verb == kTeCaretHideIfShown && !shown)
        || !EraseKeptCaret(r, TeMacDeviceContext(&r.device)))
        return false;
    // As the cursor hook leaves a caret it took off.
    r.attributes &= ~kTeAttrCaretShown;
    r.last_blink_tick = TeTickCount();
    return true;
}

// The matching short way to show the caret. True means it is on, also when it was shown before;
// false leaves the record's caret state as it was, for the caller to go through the hook.
bool TeMacPutCaretOn(TeMemRef record, std::int16_t verb)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeHookSet& hooks = r.hooks;
    // The drawing and page hooks are not called on this way, so it is open only while both are the
    // standard ones and no replacement would miss a call.
    if ((verb != kTeCaretShow && verb != kTeCaretShowAfterChange)
        || !TeProcTable::Is<TeCursorHook>(hooks.procs[kTeHookCursor], TeMacCursorHook)
        || !TeProcTable::Is<TeDrawingHook>(hooks.procs[kTeHookDrawing], TeMacPortHook)
        || !TeProcTable::Is<TePageHook>(hooks.procs[kTeHookPage], TeDefaultPageHook)
        || (r.attributes & kTeAttrCaretOff) != 0 || (r.scroll_flags & kTeScrollNoCaret) != 0
        || r.selection_list == kTeNoBlock)
        return false;
    // Shown already, the cursor hook draws nothing.
    if ((r.attributes & kTeAttrCaretShown) != 0)
        return true;
    TeCanvas* canvas = TeMacDeviceContext(&r.device);
    if (canvas == nullptr)
        return false;
    const CaretPlace place = PlaceOfCaret(record, *TeBlockPtr<TeSelectPoint>(r.selection_list));
    // The clip's parts cut to a few units round the caret decide as the
    // whole clip would: each part is only cut, no pixel the caret may
    // write reaches their new edges.
    constexpr std::int32_t kAround = 4;
    // For a caret at 100, 50 with height 15 this is 96 to 119 down and 46 to 54 across.
    const TeRect near{place.top.v - kAround, place.top.h - kAround, place.top.v + place.height + kAround,
                      place.top.h + kAround};
    TeRegion clip;
    if (!ViewClip(record, 0, kTeNoBlock, TeRecordOf(record).device, *canvas, clip, &near))
        return false;
    TeDocRecord& now = TeRecordOf(record);
    TeCanvasColor inverted;
    TeMacInvertedColor(now.record_color, inverted);
    const TeCanvasPoint from{static_cast<float>(place.top.h), static_cast<float>(place.top.v)};
    const TeCanvasPoint to{static_cast<float>(place.top.h), static_cast<float>(place.top.v + place.height)};
    if (!canvas->PutCaret(from, to, inverted, clip))
        return false;
    // As the cursor hook leaves a caret it drew.
    now.caret_drawn_top = place.top;
    now.caret_drawn_height = place.height;
    now.attributes |= kTeAttrCaretShown;
    now.last_blink_tick = TeTickCount();
    return true;
}

// Turns a verb into a drawing and then the shown flag. The order matters: TeMacDrawCaret reads the
// flag to tell drawing from erasing, so it has to see the state from before the change.
void TeMacCursorHook(TeMemRef record, TeSelectPoint* points, std::int16_t verb)
{
    TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & kTeAttrCaretOff) != 0 || (r.scroll_flags & kTeScrollNoCaret) != 0 || points == nullptr)
        return;
    const bool shown = (r.attributes & kTeAttrCaretShown) != 0;
    // Set when the blink interval is to start again, so that a caret just shown or hidden keeps
    // that state for a full interval.
    bool markTick = false;
    switch (verb) {
    // The tick is not restarted here, unlike when showing or hiding.
    case kTeCaretToggle:
        TeMacDrawCaret(*points, record, verb);
        TeRecordOf(record).attributes ^= kTeAttrCaretShown;
        break;
    case kTeCaretShow:
    case kTeCaretShowAfterChange:
        // Drawing a second time would gain nothing, and the blink interval is left running as it
        // is.
        if (shown)
            return;
        TeMacDrawCaret(*points, record, verb);
        TeRecordOf(record).attributes |= kTeAttrCaretShown;
        markTick = true;
        break;
    case kTeCaretHide:
    case kTeCaretHideIfShown:
        TeMacDrawCaret(*points, record, verb);
        TeRecordOf(record).attributes &= ~kTeAttrCaretShown;
        markTick = true;
        break;
    // Draws the caret anew without touching the shown flag; the blink interval starts again only
    // when it was not shown.
    case kTeCaretRedrawAfterView:
        TeMacDrawCaret(*points, record, verb);
        markTick = !shown;
        break;
    case kTeCaretRedrawIfShown:
        if (shown)
            TeMacDrawCaret(*points, record, verb);
        break;
    case kTeCaretLocate:
        TeMacDrawCaret(*points, record, verb);
        break;
    default:
        break;
    }
    if (markTick)
        TeRecordOf(record).last_blink_tick = TeTickCount();
}

// Draws, erases or only locates the caret, depending on the verb and the shown flag. The drawn
// place is kept in the record, and the erase relies on it.
void TeMacDrawCaret(TeSelectPoint& point, TeMemRef record, std::int16_t verb)
{
    const bool shown = (TeRecordOf(record).attributes & kTeAttrCaretShown) != 0;
    if (verb == kTeCaretHideIfShown && !shown)
        return;
    if (verb == kTeCaretHide || verb == kTeCaretHideIfShown || (verb == kTeCaretToggle && shown)) {
        TeDocRecord& r = TeRecordOf(record);
        if (r.caret_drawn_height > 0 && EraseKeptCaret(r, CurrentCanvas(record)))
            return;
    }
    const CaretPlace place = PlaceOfCaret(record, point);
    TeDocRecord& r = TeRecordOf(record);
    const TePoint origin{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
    const TeScale* scale = r.scale.scale != 0 ? &r.scale : nullptr;
    // Begins the caret's page with the hook; both ways out from here on, the locating one
    // included, end it with verb 1.
    TeDrawPage(record, place.area, &origin, 0, scale, nullptr);
    TePoint top = place.top;
    std::int32_t height = place.height;
    if (verb == kTeCaretLocate) {
        TeDocRecord& now = TeRecordOf(record);
        // The foot of the caret, not its top: a top of 183 and a height of 15 store 198. A
        // horizontal place of 0 is stored as 1, so the stored one is never 0.
        now.caret_point = TePoint{top.v + height, top.h != 0 ? top.h : 1};
        TeDrawPage(record, place.area, &origin, 1, scale, nullptr);
        return;
    }
    TeCanvas* canvas = CurrentCanvas(record);
    if (canvas != nullptr) {
        TeCanvasColor background;
        TeCanvasColor inverted;
        TeMacRGBToColor(r.record_color, background);
        TeMacInvertedColor(r.record_color, inverted);
        // Hiding erases, and showing, redrawing after a view change and the like draw. A toggle
        // erases when the caret was shown; a redraw-if-shown draws in that case.
        bool erasing = verb == kTeCaretHide || verb == kTeCaretHideIfShown;
        if (verb == kTeCaretToggle || verb == kTeCaretRedrawIfShown)
            erasing = verb == kTeCaretToggle ? shown : !shown;
        const TeCanvasColor color = erasing ? background : inverted;
        // Also bounds the clip that the erase below may set, which must not outlast the caret.
        SavedState saved(*canvas);
        TeDocRecord& now = TeRecordOf(record);
        if (erasing && now.caret_drawn_height > 0) {
            // The caret is erased where it was drawn: a selection moved
            // while it was shown would leave it standing on the old line.
            top = now.caret_drawn_top;
            height = now.caret_drawn_height;
        }
        // Noted only after the old place has been read above; an erase leaves no drawn place
        // behind.
        now.caret_drawn_top = erasing ? TePoint{} : top;
        now.caret_drawn_height = erasing ? 0 : height;
        const TeCanvasPoint from{static_cast<float>(top.h), static_cast<float>(top.v)};
        const TeCanvasPoint to{static_cast<float>(top.h), static_cast<float>(top.v + height)};
        // Painting the background over it would chip the glyph beside it:
        // a canvas that kept the pixels under the caret puts them back.
        if (!erasing) {
            canvas->DrawCaret(from, to, color);
        } else if (!canvas->EraseCaret()) {
            // Painted over within the pages' clip it was drawn in; taking
            // it off may have begun with the view's clip alone.
            TeMacClipToView(record, 0, kTeNoBlock);
            Stroke(*canvas, from.x, from.y, to.x, to.y, color);
        }
    }
    TeDrawPage(record, place.area, &origin, 1, scale, nullptr);
}

// Answers whether the blink interval has passed and, if so, starts the next, so a second call
// right after a true one gets false.
bool TeMacBlinkTick(TeMemRef record)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t now = TeTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // is 32 ticks.
    if (now - r.last_blink_tick < kTeBlinkTicks)
        return false;
    r.last_blink_tick = now;
    return true;
}

// Redraws the text in blinking styles. The styles are looked through first, so a text without any
// ends there and its runs are not walked.
void TeMacBlinkHook(TeMemRef record, std::int16_t verb)
{
    if (verb != 1)
        return;
    const TeDocRecord& r = TeRecordOf(record);
    const bool inactive = (r.attributes & (kTeAttrInactive | kTeAttrInactive2)) != 0;
    if (inactive && (r.scroll_flags & kTeScrollBlinkWhenInactive) == 0)
        return;
    const std::int32_t styles = TeBlockCount(r.style_records);
    std::vector<bool> blinking(static_cast<std::size_t>(styles), false);
    bool any = false;
    for (std::int32_t i = 0; i < styles; ++i) {
        if (TeBlockPtr<TeStyleRecord>(r.style_records, i)->attributes[kTeAttrBlinking] != 0) {
            blinking[static_cast<std::size_t>(i)] = true;
            any = true;
        }
    }
    if (!any)
        return;
    // The ranges are gathered in full before anything is drawn, since the layout may move or
    // change the runs being read.
    std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
    const std::int32_t runs = TeBlockCount(r.style_runs);
    // The last run only closes the list and lends its start as the end of the one before it, so it
    // is not looked at as a run.
    for (std::int32_t i = 0; i + 1 < runs; ++i) {
        const TeRunEntry run = *TeBlockPtr<TeRunEntry>(r.style_runs, i);
        // The end is held to the text: with runs at 0, 10 and 25 and a size of 24, a blinking
        // second run gives 10 to 24.
        if (run.index < styles && blinking[run.index])
            ranges.emplace_back(run.start, std::min(TeBlockPtr<TeRunEntry>(r.style_runs, i + 1)->start, r.text_size));
    }
    for (const auto& [start, end] : ranges)
        TeLayoutRange(record, nullptr, start, end, kTeNoBlock, nullptr, TeMacDefaultRedrawMode(), 0);
}

// Sets the clip on the current device's canvas. It replaces the clip in force, so a caller that
// needs the old one back saves the canvas state around it.
void TeMacClipToView(TeMemRef record, std::int16_t mode, TeMemRef shape)
{
    TeDevice* device = CurrentDevice(record);
    TeCanvas* canvas = TeMacDeviceContext(device);
    TeScratchRegion<0> region;
    if (canvas != nullptr && ViewClip(record, mode, shape, *device, *canvas, *region))
        canvas->SetClip(*region);
}

// Fills the rectangle, mapped by scale and offset, with the background of the current device. An
// empty rectangle is dropped before the mapping.
void TeMacEraseRect(TeMemRef record, const TeRect& rect, const TePoint* offset, const TeScale* scale)
{
    TeCanvas* canvas = CurrentCanvas(record);
    if (canvas == nullptr || TeEmptyRect(rect))
        return;
    TeRect mapped;
    TeMapRect(scale, rect, mapped, offset);
    SavedState saved(*canvas);
    canvas->FillRect(mapped, ColorOf(CurrentDevice(record)->background), TeBlendMode::kNormal);
}

// Lends the device the record's colour for one erase, because TeMacEraseRect takes its colour from
// the device, and puts the old one back so that later drawing on the device does not see it.
void TeMacEraseWithRecordColor(TeMemRef record, const TeRect& rect, const TePoint* offset, const TeScale* scale)
{
    TeDevice* device = CurrentDevice(record);
    if (device == nullptr)
        return;
    const TeColor saved = device->background;
    device->background = TeRecordOf(record).record_color;
    TeMacEraseRect(record, rect, offset, scale);
    device->background = saved;
}

std::int32_t TeMacEraseDone()
{
    return 1;
}

// The canvas platform draws page backgrounds with the record colour.
void TeCanvasPlatform::DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset)
{
    TeMacEraseWithRecordColor(record, page, offset, scale);
}

bool TeCanvasPlatform::DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode)
{
    (void)drawMode;
    // The area is taken as it stands, with no offset or scale, so it has to be in canvas units
    // already.
    TeMacEraseWithRecordColor(record, area, nullptr, nullptr);
    // TeMacEraseDone answers 1, so the area is reported as drawn even when there was no canvas or
    // the area was empty.
    return TeMacEraseDone() != 0;
}
