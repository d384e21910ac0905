// The recording canvas.
#include "TeRecordingCanvas.h"

#include "TelaText/Engine/Measure/TeFontService.h"

#include <sstream>

namespace {

// Stands in for a drawing surface without painting anything. Calls that draw or change state are
// kept as lines of text in calls, and fills, lines and glyph runs also as an Op in ops, so a test
// can check the order of calls or the arguments alone. The clip passes through SetClip, Save and
// Restore, and StrokeLine copies the one in force into its Op. Rectangles are written as top,
// left, bottom, right.
std::string Rect(const TeRect& r)
{
    std::ostringstream out;
    out << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    return out.str();
}

} // namespace

// The bounds take top, left, bottom, right, so width 100 and height 50 give 0,0,50,100. The clip
// starts as that whole area.
TeRecordingCanvas::TeRecordingCanvas(std::int32_t width, std::int32_t height) : mBounds{0, 0, height, width}
{
    TeMacSetRegionRect(mClip, mBounds);
}

void TeRecordingCanvas::Save()
{
    calls.push_back("save");
    mSaved.push_back(mClip);
}

void TeRecordingCanvas::Restore()
{
    calls.push_back("restore");
    // A Restore without a Save is still written to calls but leaves the clip as it is.
    if (!mSaved.empty()) {
        mClip = mSaved.back();
        mSaved.pop_back();
    }
}

void TeRecordingCanvas::SetClip(const TeRegion& region)
{
    // The text holds the bounds of the region asked for, not of the clip that results. The clip
    // can only shrink here; Restore brings back a wider one.
    calls.push_back("clip " + Rect(TeMacRegionBounds(region)));
    TeMacSectRegions(mClip, region, mClip);
}

TeRegion TeRecordingCanvas::Clip() const
{
    return mClip;
}

void TeRecordingCanvas::FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode)
{
    calls.push_back("fill " + Rect(rect) + " " + std::to_string(static_cast<int>(mode)));
    Op op{};
    op.kind = Op::kFill;
    op.color = color;
    op.rect = rect;
    op.mode = mode;
    ops.push_back(op);
}

void TeRecordingCanvas::StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                                   const std::vector<float>& dash, bool antialias)
{
    (void)antialias;
    Op op{};
    op.kind = Op::kLine;
    op.color = color;
    op.from = from;
    op.to = to;
    op.width = width;
    op.dash = dash;
    op.clip = mClip;
    ops.push_back(op);
    std::ostringstream out;
    out << "line " << from.x << "," << from.y << " " << to.x << "," << to.y << " " << width;
    calls.push_back(out.str());
}

void TeRecordingCanvas::DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                                   std::int32_t count, const TeCanvasColor& color)
{
    calls.push_back("glyphs " + std::to_string(count));
    Op op{};
    op.kind = Op::kGlyphs;
    op.color = color;
    // The caller's arrays are copied, so the Op outlives them.
    op.glyphs.assign(glyphs, glyphs + count);
    op.positions.assign(positions, positions + count);
    op.family = font.FamilyName();
    op.size = font.PixelSize();
    ops.push_back(op);
}

void TeRecordingCanvas::ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered)
{
    calls.push_back("scroll " + Rect(area));
    uncovered = TeUncoveredByScroll(area, dh, dv);
}

TeRect TeRecordingCanvas::Bounds() const
{
    return mBounds;
}

std::vector<TeRecordingCanvas::Op> TeRecordingCanvas::OpsOf(Op::Kind kind) const
{
    std::vector<Op> out;
    for (const Op& op : ops) {
        if (op.kind == kind)
            out.push_back(op);
    }
    return out;
}
