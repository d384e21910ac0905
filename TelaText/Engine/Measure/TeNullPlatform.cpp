// The null platform: canvases keep only their state.
#include "TelaText/Engine/Measure/TeNullPlatform.h"

// Lets text be measured without drawing: one shared platform hands out its own font service and
// new canvases that hold only bounds, a clip and a stack of saved clips. A canvas starts clipped
// to its full bounds, SetClip narrows that clip, and Restore brings back the one last saved.
// Fills, lines and glyphs leave no trace, while scrolling still reports the area it uncovers.
TeNullPlatform& TeNullPlatform::Instance()
{
    static TeNullPlatform platform;
    return platform;
}

TeFontService& TeNullPlatform::Fonts()
{
    return mFonts;
}

std::unique_ptr<TeCanvas> TeNullPlatform::NewBitmapCanvas(std::int32_t width, std::int32_t height)
{
    return std::make_unique<TeNullCanvas>(width, height);
}

TeNullCanvas::TeNullCanvas(std::int32_t width, std::int32_t height) : mBounds{0, 0, height, width}
{
    TeMacSetRegionRect(mClip, mBounds);
}

void TeNullCanvas::Save()
{
    mSaved.push_back(mClip);
}

void TeNullCanvas::Restore()
{
    // A Restore without a matching Save leaves the clip as it is.
    if (mSaved.empty())
        return;
    mClip = std::move(mSaved.back());
    mSaved.pop_back();
}

void TeNullCanvas::SetClip(const TeRegion& region)
{
    // Intersects instead of replacing, so a larger region cannot widen the clip. mClip can be
    // input and output because the overlaps are gathered before the result is written.
    TeMacSectRegions(mClip, region, mClip);
}

TeRegion TeNullCanvas::Clip() const
{
    return mClip;
}

void TeNullCanvas::FillRect(const TeRect& rect, const TeCanvasColor& color, TeBlendMode mode)
{
    (void)rect;
    (void)color;
    (void)mode;
}

void TeNullCanvas::StrokeLine(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color, float width,
                              const std::vector<float>& dash, bool antialias)
{
    (void)from;
    (void)to;
    (void)color;
    (void)width;
    (void)dash;
    (void)antialias;
}

void TeNullCanvas::DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                              std::int32_t count, const TeCanvasColor& color)
{
    (void)font;
    (void)glyphs;
    (void)positions;
    (void)count;
    (void)color;
}

void TeNullCanvas::ScrollPixels(const TeRect& area, std::int32_t dh, std::int32_t dv, TeRegion& uncovered)
{
    uncovered = TeUncoveredByScroll(area, dh, dv);
}

TeRect TeNullCanvas::Bounds() const
{
    return mBounds;
}
