// Drawing calls noted as bytes instead of drawn.
#include "TelaText/Common/MQDrawingKey.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRegion.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// A glyph's ink may reach past its line box by a share of its size.
std::int32_t TextSpill(const MQFontSpec& font, const MQRect& rect)
{
    // The larger of font size and box height, never below 0, plus 2: size 12 in a box 40 high
    // gives 42, and size 12 in a box of no height gives 14.
    return std::max({font.GetSize(), rect.size.height, 0}) + 2;
}

} // namespace

MQDrawingKeyImp::MQDrawingKeyImp(const MQRect& clip, MeasuringSource measuring)
    : mMeasuringSource(std::move(measuring))
{
    // The starting clip is taken as device units, the same units SetClipRegion stores;
    // GetClipBounds converts it back for the drawing.
    mState.clip = clip;
    mKey.reserve(512);
}

MQDrawingKeyImp::~MQDrawingKeyImp() = default;

// The letter opens every entry, so two calls with equal arguments but of different kinds still
// give different keys. Case counts: 'R' is a region and 'r' a rectangle, so a new call needs a
// letter not yet in use.
void MQDrawingKeyImp::Op(char op)
{
    mKey.push_back(op);
}

// The bytes go in as they lie in memory, byte order included, so a key is meant for comparing with
// other keys of the running program and not for storing or exchanging.
void MQDrawingKeyImp::Bytes(const void* data, std::size_t size)
{
    mKey.append(static_cast<const char*>(data), size);
}

// Every integer is widened to eight bytes. Fixed widths keep neighbouring values from running into
// each other, and an argument's type can change without changing the key.
void MQDrawingKeyImp::Int(std::int64_t value)
{
    Bytes(&value, sizeof value);
}

// The four fields are copied to a plain array first, so that nothing but their values reaches the
// key, whatever the layout of MQRect.
void MQDrawingKeyImp::Rect(const MQRect& rect)
{
    const std::int32_t values[4] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    Bytes(values, sizeof values);
}

void MQDrawingKeyImp::Color(const MQColor& color)
{
    const std::int32_t values[3] = {color.Red(), color.Green(), color.Blue()};
    Bytes(values, sizeof values);
}

void MQDrawingKeyImp::Pen(const MQPen& pen)
{
    Int(pen.GetSize().width);
    Int(pen.GetSize().height);
    Color(pen.GetColor());
    Int(pen.GetStyle());
}

void MQDrawingKeyImp::Brush(const MQBrush& brush)
{
    Color(brush.GetColor());
    Int(brush.IsNoFill() ? 1 : 0);
    Int(brush.GetStyle());
}

void MQDrawingKeyImp::Font(const MQFontSpec& font)
{
    String(font.GetName());
    Int(font.GetSize());
    Int(font.GetStyle());
    Color(font.GetTextColor());
    Color(font.GetBackgroundColor());
    Int(font.GetCustomStyle());
    Int(font.GetAdornmentStyle());
}

// The length goes before the characters. Without it, "ab" followed by "c" and "a" followed by "bc"
// would leave the same bytes.
void MQDrawingKeyImp::String(const std::string& text)
{
    Int(static_cast<std::int64_t>(text.size()));
    mKey += text;
}

// Scales by the zoom, adds the origin, then grows by spill, rounding outwards so that partly
// covered pixels count. At zoom 500, with origin x 10, a rectangle at x 3 of width 4 and a spill
// of 2 gives left 1 + 10 - 2 = 9 and right 4 + 10 + 2 + 1 = 17. A zoom of 0 counts as 1000, and a
// negative size as 0. The result is not cut to the clip.
void MQDrawingKeyImp::Ink(const MQRect& rect, std::int32_t spill)
{
    // The zoom scales what is drawn; the origin moves it.
    const double zoom = (mState.zoom == 0 ? 1000 : mState.zoom) / 1000.0;
    const auto scaled = [&](std::int32_t v) { return static_cast<std::int32_t>(std::floor(v * zoom)); };
    const std::int32_t left = scaled(rect.origin.x) + mState.origin.x - spill;
    const std::int32_t top = scaled(rect.origin.y) + mState.origin.y - spill;
    const std::int32_t right =
        static_cast<std::int32_t>(std::ceil((rect.origin.x + std::max(rect.size.width, 0)) * zoom)) + mState.origin.x
        + spill + 1;
    const std::int32_t bottom =
        static_cast<std::int32_t>(std::ceil((rect.origin.y + std::max(rect.size.height, 0)) * zoom))
        + mState.origin.y + spill + 1;
    // The first ink replaces the empty rectangle instead of joining it; a union with it would
    // stretch the result to wherever the empty one lies.
    if (mInked.IsEmpty()) {
        mInked = MQRect{left, top, right - left, bottom - top};
        return;
    }
    const std::int32_t l = std::min(left, mInked.origin.x);
    const std::int32_t t = std::min(top, mInked.origin.y);
    const std::int32_t r = std::max(right, mInked.origin.x + mInked.size.width);
    const std::int32_t b = std::max(bottom, mInked.origin.y + mInked.size.height);
    mInked = MQRect{l, t, r - l, b - t};
}

MQGraphics& MQDrawingKeyImp::Measuring()
{
    // Made at the first measuring call and kept for later ones. The source may be unset or may
    // answer null; the standard measuring graphics then step in.
    if (!mMeasuring && mMeasuringSource)
        mMeasuring = mMeasuringSource();
    if (!mMeasuring)
        mMeasuring = MQGraphics::CreateMeasuringGraphics();
    // Set before every use, because SetZoomPermille and RestoreState change only mState and do not
    // tell the measuring graphics.
    mMeasuring->SetZoomPermille(mState.zoom);
    return *mMeasuring;
}

// The request is noted, but no bitmap is made, so the answer is false.
bool MQDrawingKeyImp::CreateBitmap(const MQRect& rect)
{
    Op('B');
    Rect(rect);
    return false;
}

void MQDrawingKeyImp::DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen)
{
    Op('L');
    Int(from.x);
    Int(from.y);
    Int(to.x);
    Int(to.y);
    Pen(pen);
    // The smaller coordinate becomes the origin and the distance the size, so direction does not
    // matter here: a line from x 30 to x 10 gives x 10 and width 20. The key itself keeps the
    // direction.
    const MQRect box{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y)};
    Ink(box, pen.GetSize().width + 2);
}

void MQDrawingKeyImp::DrawOval(const MQRect& rect, const MQPen& pen, const MQBrush& brush)
{
    Op('O');
    Rect(rect);
    Pen(pen);
    Brush(brush);
    Ink(rect, pen.GetSize().width + 2);
}

void MQDrawingKeyImp::DrawImage(int image, const MQRect& rect)
{
    Op('I');
    Int(image);
    Rect(rect);
    Ink(rect, 2);
}

void MQDrawingKeyImp::DrawImageMask(int image, const MQRect& rect, const MQColor& color)
{
    Op('M');
    Int(image);
    Rect(rect);
    Color(color);
    Ink(rect, 2);
}

void MQDrawingKeyImp::DrawGraphics(const MQGraphics&, const MQRect& sourceRect, const MQRect& destRect)
{
    // Another drawing's pixels cannot be told from here: no two keys with
    // them are equal.
    static std::atomic<std::int64_t> sDrawings{0};
    Op('G');
    // One counter serves all keys, and it is atomic, so keys built on different threads also get
    // different numbers.
    Int(++sDrawings);
    Rect(sourceRect);
    Rect(destRect);
    Ink(destRect, 2);
}

void MQDrawingKeyImp::DrawRegion(const MQRegion& region, const MQPen& pen, const MQBrush& brush)
{
    Op('R');
    const std::vector<MQFloatRect> rects = region.GetRects();
    // The count goes first, so the pen's bytes after the list cannot pass for one more rectangle.
    Int(static_cast<std::int64_t>(rects.size()));
    for (const MQFloatRect& r : rects) {
        // Kept as doubles: regions that differ only by a fraction of a unit get different keys.
        const double values[4] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
        Bytes(values, sizeof values);
    }
    Pen(pen);
    Brush(brush);
    // A region without rectangles is still noted in the key but adds no ink.
    if (!rects.empty())
        Ink(region.GetBounds(), pen.GetSize().width + 3);
}

void MQDrawingKeyImp::DrawRect(const MQRect& rect, const MQPen& pen, const MQBrush& brush)
{
    Op('r');
    Rect(rect);
    Pen(pen);
    Brush(brush);
    Ink(rect, pen.GetSize().width + 2);
}

void MQDrawingKeyImp::FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                                   const MQColor& second)
{
    Op('g');
    Rect(rect);
    Int(start.x);
    Int(start.y);
    Int(end.x);
    Int(end.y);
    Color(first);
    Color(second);
    Ink(rect, 2);
}

void MQDrawingKeyImp::DrawRoundRect(const MQRect& rect, const MQDimension& corner, const MQPen& pen,
                                    const MQBrush& brush)
{
    Op('o');
    Rect(rect);
    Int(corner.width);
    Int(corner.height);
    Pen(pen);
    Brush(brush);
    Ink(rect, pen.GetSize().width + 2);
}

void MQDrawingKeyImp::FillRect(const MQRect& rect, const MQColor& color)
{
    Op('F');
    Rect(rect);
    Color(color);
    Ink(rect, 1);
}

void MQDrawingKeyImp::DrawBevelFrame(const MQRect& rect, bool flag)
{
    Op('b');
    Rect(rect);
    Int(flag ? 1 : 0);
    Ink(rect, 2);
}

void MQDrawingKeyImp::DrawText(const std::string& text, const MQPoint& point, const MQFontSpec& font, bool truncate)
{
    Op('T');
    String(text);
    Int(point.x);
    Int(point.y);
    Font(font);
    Int(truncate ? 1 : 0);
    // Unbounded to the right: the whole row band the glyphs can reach.
    const MQRect box{point.x, point.y, MeasureText(text, font).width, 0};
    // The box has no height, so the spill comes from the font size alone: size 12 gives 14,
    // doubled to 28 on every side of the point and the measured width.
    Ink(box, TextSpill(font, box) * 2);
}

void MQDrawingKeyImp::DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment,
                                     const MQFontSpec& font, bool truncate)
{
    Op('t');
    String(text);
    Rect(rect);
    Int(alignment);
    Font(font);
    Int(truncate ? 1 : 0);
    Ink(rect, TextSpill(font, rect));
}

void MQDrawingKeyImp::DrawRotatedText(const std::string& text, const MQRect& rect, int32_t alignment,
                                      const MQFontSpec& font, int32_t angle)
{
    Op('x');
    String(text);
    Rect(rect);
    Int(alignment);
    Font(font);
    Int(angle);
    // The angle does not enter the ink. Adding the longer side leaves room for the text to swing
    // out of its rectangle: for 100 by 20 at size 12 the spill is 22 + 100 = 122.
    Ink(rect, TextSpill(font, rect) + std::max(rect.size.width, rect.size.height));
}

// The clip is kept in device units, as the ink is; it is answered in the
// drawing's units, as a painter's graphics answer theirs: what a drawing
// finds within the clip at a zoom is what it draws on screen there.
MQRect MQDrawingKeyImp::GetClipRect()
{
    MQGenericRect<double> bounds;
    GetClipBounds(bounds);
    // Outwards: a key that notes a call the screen's drawing leaves out
    // costs a redraw, one that leaves out a call it makes, stale pixels.
    const auto left = static_cast<std::int32_t>(std::floor(bounds.origin.x));
    const auto top = static_cast<std::int32_t>(std::floor(bounds.origin.y));
    const auto right = static_cast<std::int32_t>(std::ceil(bounds.origin.x + bounds.size.width));
    const auto bottom = static_cast<std::int32_t>(std::ceil(bounds.origin.y + bounds.size.height));
    return MQRect{left, top, right - left, bottom - top};
}

// The reverse of the step in Ink: take off the origin, then divide by the zoom. A device clip at x
// 110 of width 50, with origin x 10 and zoom 500, is answered as x 200 and width 100. Negative
// sizes become 0, and there is always a clip to answer.
bool MQDrawingKeyImp::GetClipBounds(MQGenericRect<double>& bounds)
{
    const MQRect& c = mState.clip;
    const double zoom = (mState.zoom == 0 ? 1000 : mState.zoom) / 1000.0;
    bounds = MQGenericRect<double>((c.origin.x - mState.origin.x) / zoom, (c.origin.y - mState.origin.y) / zoom,
                                   std::max(c.size.width, 0) / zoom, std::max(c.size.height, 0) / zoom);
    return true;
}

MQFontMetrics MQDrawingKeyImp::GetFontMetrics(const MQFontSpec& font)
{
    return Measuring().GetFontMetrics(font);
}

// The key gets the bounds in the drawing's units, while the state gets them in device units under
// the zoom and origin now set. The new clip replaces the old one and is not intersected with it. A
// later change of origin or zoom leaves it at its place on the device, so GetClipBounds then
// answers other numbers for it.
void MQDrawingKeyImp::SetClipRegion(const MQRegion& region)
{
    Op('C');
    const MQRect bounds = region.GetBounds();
    Rect(bounds);
    const double zoom = (mState.zoom == 0 ? 1000 : mState.zoom) / 1000.0;
    const auto left = static_cast<std::int32_t>(std::floor(bounds.origin.x * zoom)) + mState.origin.x;
    const auto top = static_cast<std::int32_t>(std::floor(bounds.origin.y * zoom)) + mState.origin.y;
    const auto right =
        static_cast<std::int32_t>(std::ceil((bounds.origin.x + bounds.size.width) * zoom)) + mState.origin.x;
    const auto bottom =
        static_cast<std::int32_t>(std::ceil((bounds.origin.y + bounds.size.height) * zoom)) + mState.origin.y;
    mState.clip = MQRect{left, top, right - left, bottom - top};
}

void MQDrawingKeyImp::SetMode(int32_t mode)
{
    Op('m');
    Int(mode);
    mState.mode = mode;
}

void MQDrawingKeyImp::SetOrigin(const MQPoint& point)
{
    Op('p');
    Int(point.x);
    Int(point.y);
    // The point replaces the former origin and is in device units: Ink adds it after scaling, so
    // the zoom does not affect it.
    mState.origin = point;
}

// Only noted: neither the clip nor the ink depends on this size.
void MQDrawingKeyImp::SetSize(const MQRect& rect)
{
    Op('s');
    Rect(rect);
}

void MQDrawingKeyImp::SetAlternateOrigin(const MQPoint& point)
{
    Op('a');
    Int(point.x);
    Int(point.y);
    mState.alternate = point;
}

// A 0 is stored and answered as 0; the conversions in Ink, GetClipBounds and SetClipRegion read it
// as 1000.
void MQDrawingKeyImp::SetZoomPermille(int permille)
{
    Op('z');
    Int(permille);
    mState.zoom = permille;
}

// Saves clip, both origins, zoom, mode and antialiasing together. The key and the ink are not part
// of the state, so a restore takes back nothing already noted.
void MQDrawingKeyImp::SaveState()
{
    Op('(');
    mSaved.push_back(mState);
}

void MQDrawingKeyImp::RestoreState()
{
    Op(')');
    // A restore without a matching save is noted but leaves the state as it is.
    if (!mSaved.empty()) {
        mState = mSaved.back();
        mSaved.pop_back();
    }
}

void MQDrawingKeyImp::SetAntialias(bool antialias)
{
    Op('A');
    Int(antialias ? 1 : 0);
    mState.antialias = antialias;
}

void MQDrawingKeyImp::SetFlipped(bool flipped)
{
    Op('f');
    Int(flipped ? 1 : 0);
}

// Measuring adds no bytes to the key. What it answers shows in the key only through the arguments
// of the calls the drawing then makes.
MQDimension MQDrawingKeyImp::MeasureText(const std::string& text, const MQFontSpec& font)
{
    return Measuring().MeasureText(text, font);
}

MQDimension MQDrawingKeyImp::MeasureTextInRect(const std::string& text, const MQFontSpec& font, const MQRect& rect)
{
    return Measuring().MeasureTextInRect(text, font, rect);
}

std::string MQDrawingKeyImp::TruncateText(const std::string& text, int width, const MQFontSpec& font, bool flag)
{
    return Measuring().TruncateText(text, width, font, flag);
}

// Notes what the record holds rather than the calls its drawing would make: rectangle, colour,
// attributes, text, then style runs and paragraph runs. An attribute bit that comes to affect the
// look must stay out of kBookkeeping, or a change of it would go unnoticed.
bool MQDrawingKeyImp::DrawRecord(TeMemRef record, const MQRect& rect)
{
    Op('D');
    Rect(rect);
    const TeDocRecord& r = TeRecordOf(record);
    Bytes(&r.record_color, sizeof r.record_color);
    // Only what the drawing reads: the marks of a change since the record
    // was last drawn or asked would tell two equal drawings apart.
    constexpr std::uint32_t kBookkeeping =
        kTeAttrChanged | kTeAttrChangedSinceAsked | kTeAttrLayoutChanged | kTeAttrDrawing;
    Int(r.attributes & ~kBookkeeping);
    const std::int32_t size = TeGetTextSize(record);
    Int(size);
    // The text comes in pieces, each call answering a pointer and the count available from there.
    // With 5000 bytes in pieces of 3000 and 2000, the loop runs twice, and the key holds them as
    // one unbroken text, wherever the pieces divide.
    for (std::int32_t at = 0; at < size;) {
        TeMemRef block = kTeNoBlock;
        std::int32_t count = 0;
        const std::uint8_t* text = TeGetTextPointer(record, at, block, &count);
        // Without a piece to step over, the offset would stand still and the loop would not end.
        if (text == nullptr || count <= 0)
            break;
        // A piece may reach beyond the text's end; the surplus must not enter the key.
        count = std::min(count, size - at);
        Bytes(text, static_cast<std::size_t>(count));
        at += count;
    }
    // The formats as the runs use them; their pool's bookkeeping aside.
    const TeRunView styles(TeRecordOf(record).style_runs);
    for (std::int32_t i = 0; i < styles.Count(); ++i) {
        // Start and format contents are noted, not the format's index: two records that hold equal
        // formats at different places in their pools still get equal keys.
        Int(styles.Start(i));
        TeStyleRecord style{};
        if (styles.Index(i) != kTeNoRecord)
            TeGetStyleByIndex(record, styles.Index(i), style);
        style.use_count = 0;
        style.pool_flags = 0;
        style.work_word = 0;
        Bytes(&style, sizeof style);
    }
    const TeRunView paragraphs(TeRecordOf(record).par_runs);
    for (std::int32_t i = 0; i < paragraphs.Count(); ++i) {
        Int(paragraphs.Start(i));
        TeParInfo format{};
        if (paragraphs.Index(i) != kTeNoRecord)
            TeGetParInfoByIndex(record, paragraphs.Index(i), format);
        // Cleared on the local copy only, so the record's own pool is untouched.
        format.use_count = 0;
        format.pool_flags = 0;
        Bytes(&format, sizeof format);
    }
    Ink(rect, 4);
    return true;
}
