// Canvas ports and the scroll arithmetic shared by canvases.
#include "TelaText/Engine/Measure/TeCanvas.h"

#include "TelaText/Engine/Base/TeIdRegistry.h"

// Supplies the fallbacks for a canvas without caret or ink support, works out what a scroll leaves
// bare, and maps port numbers to canvases through one shared registry.
TeCanvas::~TeCanvas() = default;

void TeCanvas::DrawCaret(TeCanvasPoint from, TeCanvasPoint to, const TeCanvasColor& color)
{
    StrokeLine(from, to, color, 1.0f, {}, false);
}

// The default DrawCaret keeps nothing of what it covers, so there is nothing to put back.
bool TeCanvas::EraseCaret()
{
    return false;
}

bool TeCanvas::PutCaret(TeCanvasPoint, TeCanvasPoint, const TeCanvasColor&, const TeRegion&)
{
    return false;
}

bool TeCanvas::SwapInkTally(TeRect*&)
{
    return false;
}

TeRegion TeUncoveredByScroll(const TeRect& area, std::int32_t dh, std::int32_t dv)
{
    TeRegion whole;
    TeMacSetRegionRect(whole, area);
    TeRect moved = area;
    TeOffsetRect(moved, dh, dv);
    TeRegion covered;
    TeRect kept;
    // A 100-wide area moved by dh 10 keeps 10 to 100 and uncovers 0 to 10; moved by 100 it keeps
    // nothing, and the whole area is uncovered.
    if (TeSectRect(&moved, &area, &kept))
        TeMacSetRegionRect(covered, kept);
    TeRegion uncovered;
    TeMacDiffRegions(whole, covered, uncovered);
    return uncovered;
}

// Only the address is handed over, so the canvas must outlive its port.
std::uint32_t TeRegisterCanvasPort(TeCanvas& canvas)
{
    return TeIdRegistry<TeCanvas>::Add(&canvas);
}

void TeUnregisterCanvasPort(std::uint32_t port)
{
    TeIdRegistry<TeCanvas>::Remove(port);
}

TeCanvas* TeCanvasOfPort(std::uint32_t port)
{
    return TeIdRegistry<TeCanvas>::Find(port);
}
