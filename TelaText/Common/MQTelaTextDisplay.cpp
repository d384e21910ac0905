// The text object's side of showing a text: page and view areas, scale,
// paint surface, invalidation, the rectangles of characters, carets and
// lines, pagination and page numbers.
#include "TelaText/Common/MQTelaText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaGraphics.h"
#include "TelaText/Common/MQTelaTextScroller.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeTrack.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>

namespace {

// The scroll units and the extra room below the text a view gets.
constexpr std::int16_t kViewScrollUnit = 32;

// Wraps the rectangle in a temporary engine shape and hands it over as page area, view area or
// both. A slot given kTeNoBlock is an area the caller wants left alone. The shape belongs to this
// function, which disposes it once the areas are set.
void ReplaceArea(TeMemRef record, const MQRect& rect, bool page, bool view)
{
    const TeRect bounds = ToEngineRect(rect);
    const TeMemRef shape = TeNewShape(MQTextEngine::Memory(), &bounds);
    TeSetAreas(record, view ? shape : kTeNoBlock, page ? shape : kTeNoBlock, kTeNoBlock);
    TeDisposeShape(shape);
}

bool HasAttribute(TeMemRef record, std::uint32_t bit)
{
    return (TeGetAttributes(record) & bit) != 0;
}

// Reads the whole attribute word, changes one bit and writes it back, so the other attributes keep
// their values.
void SetAttribute(TeMemRef record, std::uint32_t bit, bool on)
{
    const std::uint32_t attributes = TeGetAttributes(record);
    TeSetAttributes(record, on ? attributes | bit : attributes & ~bit);
}

// The index is not checked here. The reference points into the engine's block array, so fetch it
// again after a call that can change the blocks, as RelayoutAll does after each rebuild.
const TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

// The page of the block's last segment; a block without lines counts as
// page 0.
std::int32_t LastPageOf(const TeTextBlock& block)
{
    return std::max<std::int32_t>(TeLastLinePage(block), 0);
}

} // namespace

// ---- Page and view areas.

MQRect MQTelaText::GetPageRect() const
{
    TeRect page{};
    TeGetAreaBounds(GetEngineRef(), &page, nullptr);
    return FromEngineRect(page);
}

// Takes the cheapest of three ways: an unchanged page at most corrects the view area, a page of
// the same size is moved with its lines, and any other page is replaced. Without a paint surface
// the view area goes along in each case.
void MQTelaText::SetPageRect(const MQRect& rect)
{
    const TeMemRef record = GetEngineRef();
    const MQRect current = GetPageRect();
    // Until a view gives the text its surface, the text is seen whole
    // through its page.
    const bool viewFollows = !HasPaintSurface();
    // The page can be equal while the view area still differs, for example after SetVisibleRect on
    // a text without a surface.
    if (current == rect) {
        if (viewFollows && GetVisibleRect() != rect)
            ReplaceArea(record, rect, false, true);
        return;
    }
    if (current.size == rect.size) {
        // Only the difference is passed on: a page going from x 0 to x 50 at the same size shifts
        // the areas by 50 across and 0 down.
        TeOffsetAreas(record, rect.origin.x - current.origin.x, rect.origin.y - current.origin.y, true, viewFollows,
                      false);
        // The selection is placed again on the moved lines.
        const MQRange selection = SelectionRange();
        // The selection is first collapsed to its start with drawing held back, then set to its
        // full range after EndNoDraw, so the caret in between is not shown.
        BeginNoDraw();
        SetSelectionRange(MQRangeSpec(selection.start), 0);
        EndNoDraw(0);
        SetSelectionRange(MQRangeSpec(selection.start, selection.end), 0);
        return;
    }
    ReplaceArea(record, rect, true, viewFollows);
    // Lines break by the width, so a page that only grows or shrinks in height does not go through
    // PageWidthChanged.
    if (current.size.width != rect.size.width)
        PageWidthChanged();
}

void MQTelaText::SetVisibleRect(const MQRect& rect)
{
    ReplaceArea(GetEngineRef(), rect, false, true);
}

// Tells the view area last given to the engine, not the size of the surface. SetPaintSurface
// relies on that difference to notice a resized widget.
MQRect MQTelaText::GetVisibleRect() const
{
    TeRect view{};
    TeGetAreaBounds(GetEngineRef(), nullptr, &view);
    return FromEngineRect(view);
}

std::int32_t MQTelaText::GetPageGap() const
{
    TeDocInfo info{};
    TeGetDocInfo(GetEngineRef(), info);
    return info.page_gap_v;
}

// The document information is read whole and written back with one field changed, so the other
// settings survive. An equal gap returns early and leaves the engine untouched.
void MQTelaText::SetPageGap(std::int32_t gap)
{
    TeDocInfo info{};
    TeGetDocInfo(GetEngineRef(), info);
    if (info.page_gap_v == gap)
        return;
    info.page_gap_v = gap;
    TeSetDocInfo(GetEngineRef(), info, false, kTeDrawNone);
}

// ---- Scale.

std::int32_t MQTelaText::GetScale() const
{
    TeScale scale{};
    TeGetScale(GetEngineRef(), scale);
    // A scale word of 0 means that no scale has been set, which counts as 1000, or full size.
    return scale.scale == 0 ? 1000 : ScaleToPerThousand(scale.scale);
}

void MQTelaText::SetScale(std::int32_t permille)
{
    MQDrawPrepGuard guard(mDisplay);
    // The scale word holds 16-bit halves.
    const auto numerator = static_cast<std::int16_t>(std::clamp(permille, 1, 32767));
    // The scale is kept as a fraction over 1000, so 1500 becomes 1500/1000. The clamp turns 0 and
    // negative values into 1 and cuts 40000 down to 32767.
    const TeScale scale{0, 0, TeMakeScaleWord(numerator, 1000)};
    // The new scale has to be in the record before FitPageToView runs, because that method reads
    // it back through GetScale.
    TeSetScale(GetEngineRef(), scale, kTeDrawNone);
    // The view's width in page units changes with the scale.
    FitPageToView();
    // The view's height in page units too: a view at the text's end is
    // pinned into the new limits before the scroll bars are told.
    PostNotification(MQNotificationNames::kCheckMaxScrollChanged);
    PostNotification(MQNotificationNames::kAppearanceChanged);
    NotifyTextChanged(kMQTextAppearance, 0);
}

// Zoom is the scale with the screen's own scale divided out: a scale of 1500 on a screen scale of
// 1250 is a zoom of 1200. SetZoom does the reverse, and both round to the nearest whole number.
std::int32_t MQTelaText::GetZoom() const
{
    return static_cast<std::int32_t>(std::lround(GetScale() * 1000.0 / mScreenScale));
}

void MQTelaText::SetZoom(std::int32_t permille)
{
    SetScale(static_cast<std::int32_t>(std::lround(permille * static_cast<double>(mScreenScale) / 1000.0)));
}

void MQTelaText::SetScreenScale(std::int32_t permille)
{
    // GetZoom divides by the screen scale, so it must not fall to 0.
    permille = std::max(permille, 1);
    if (permille == mScreenScale)
        return;
    // The zoom has to be read under the old screen scale and set again under the new one. Going
    // from 1000 to 2000 with a scale of 1500 keeps the zoom at 1500 and makes the scale 3000.
    const std::int32_t zoom = GetZoom();
    mScreenScale = permille;
    SetZoom(zoom);
}

MQRect MQTelaText::UnscaleRect(const MQRect& rect) const
{
    return EngineUnscaleRect(GetEngineRef(), rect);
}

// ---- Paint surface.

MQPaintSurface MQTelaText::GetPaintSurface()
{
    // The first call creates a default surface, so asking for the surface also fills
    // mPaintSurface. The caller gets a copy, and changes to it count only after SetPaintSurface.
    if (!mPaintSurface)
        mPaintSurface.emplace();
    return *mPaintSurface;
}

void MQTelaText::SetPaintSurface(const MQPaintSurface& surface, bool force)
{
    // An equal surface is skipped unless forced. Force is for a surface that compares equal while
    // what lies behind it has changed.
    if (!force && mPaintSurface && *mPaintSurface == surface)
        return;
    const TeMemRef record = GetEngineRef();
    // The scale read here is written back at the end, so nothing done in between can leave a
    // different one in the record.
    TeScale saved{};
    TeGetScale(record, saved);
    // An invalid surface is only stored. The engine keeps the view area and scroll values it had.
    if (surface.IsValid()) {
        const MQRect frame = surface.GetBounds();
        // A surface over a widget tells its size as it is now, so the old
        // surface would tell the new size too: the text's view area says
        // what the engine was last given.
        if (!mPaintSurface || GetVisibleRect() != frame) {
            SetVisibleRect(frame);
            // The room below the text is a third of the view's height, so a view 900 high gets
            // 300. It is clamped because the engine takes a 16-bit value.
            TeSetScrollValues(record, kViewScrollUnit, kViewScrollUnit, 0,
                              static_cast<std::int16_t>(std::clamp(frame.size.height / 3, 0, 32767)));
        }
        const MQPoint origin = surface.GetOrigin();
        // The scroll bar values are sent only when they differ from the scroller's, and without
        // drawing.
        if (mScroller->GetScrollValues() != origin)
            TeSetScrollBarValues(record, static_cast<std::int16_t>(origin.x), static_cast<std::int16_t>(origin.y),
                                 false, kTeDrawNone);
    }
    // The surface must be stored before FitPageToView, which takes the width to fit from
    // GetPaintSurfaceRect.
    mPaintSurface = surface;
    if (surface.IsValid())
        FitPageToView();
    TeSetScale(record, saved, kTeDrawNone);
}

// Hands over a default surface through SetPaintSurface, so mPaintSurface then holds that surface
// and is not reset to empty.
void MQTelaText::DetachPaintSurface()
{
    SetPaintSurface(MQPaintSurface(), false);
}

void MQTelaText::CloseDevice()
{
    TeUseDefaultDevice(GetEngineRef());
}

// The caller owns the graphics and must be ready for null, which is the answer when there is no
// factory.
std::unique_ptr<MQTelaGraphics> MQTelaText::GetGraphics() const
{
    MQTelaFactory* factory = MQTelaFactory::GetInstance();
    return factory != nullptr ? factory->MakeGraphics(GetEngineRef()) : nullptr;
}

void MQTelaText::DrawInto(MQGraphics& graphics)
{
    // Only graphics with a MQTelaGraphicsImp behind them can be drawn into. With others nothing is
    // drawn and AfterDrawInto is not called.
    auto* imp = dynamic_cast<MQTelaGraphicsImp*>(graphics.GetImp());
    if (imp == nullptr)
        return;
    {
        // The guard lives in this inner scope so that it has ended before AfterDrawInto runs.
        MQDrawPrepGuard guard(GetDisplay());
        const TeMemRef record = GetEngineRef();
        imp->DrawBound(record, [record] {
            // The update runs before the drawing, inside the bound call, and the drawing then
            // covers the whole text from 0 to its size rather than just the visible part.
            TeUpdateShape(record, kTeNoBlock);
            const TeSelectPair whole{0, TeGetTextSize(record)};
            TeDrawRangeInto(record, &whole, nullptr, kTeNoBlock, kTeNoBlock, kTeDrawEraseLines);
        });
    }
    AfterDrawInto();
}

MQRect MQTelaText::GetPaintSurfaceRect() const
{
    return mPaintSurface ? mPaintSurface->GetBounds() : kZeroRect;
}

// This and the three conversions below return the point unchanged when there is no surface, so
// callers need no test of their own.
MQPoint MQTelaText::SurfaceToScreen(const MQPoint& point) const
{
    return mPaintSurface ? mPaintSurface->ViewToScreen(point) : point;
}

MQPoint MQTelaText::ScreenToSurface(const MQPoint& point) const
{
    return mPaintSurface ? mPaintSurface->ScreenToView(point) : point;
}

MQPoint MQTelaText::SurfaceToWindow(const MQPoint& point) const
{
    return mPaintSurface ? mPaintSurface->ViewToWindow(point) : point;
}

MQPoint MQTelaText::WindowToSurface(const MQPoint& point) const
{
    return mPaintSurface ? mPaintSurface->WindowToView(point) : point;
}

// Mixes two sources: left edge and width come from the scaled page, top and height from the
// surface. A page at x 40 and 600 wide gives x 60 and width 900 at a scale of 1500. The products
// are 64-bit so that a wide page does not overflow.
MQRect MQTelaText::GetPageRectInView() const
{
    const MQRect page = GetPageRect();
    const std::int64_t scale = GetScale();
    const MQRect surface = GetPaintSurfaceRect();
    return MQRect(static_cast<int>(page.origin.x * scale / 1000), surface.origin.y,
                  static_cast<int>(page.size.width * scale / 1000), surface.size.height);
}

void MQTelaText::FitPageToView()
{
    // A text without a view has no width to fit or centre in.
    if (!HasPaintSurface())
        return;
    const MQRect surface = GetPaintSurfaceRect();
    // A floating window's text takes the surface as its page whatever the fit-width setting says.
    if (mFloatingWindowText) {
        // Following the window is no change to the text.
        const std::int32_t changes = TeGetChangeCount(GetEngineRef());
        SetPageRect(surface);
        // SetPageRect can raise the change count, so the count from before is put back and
        // resizing the window does not mark the text as changed.
        TeSetChangeCount(GetEngineRef(), changes);
    } else if (mData.IsFitPageWidth()) {
        SetPageRect(surface);
    }
    if (!mData.IsCenterPage())
        return;
    const std::int32_t scale = GetScale();
    // The scale is the divisor below.
    if (scale <= 0)
        return;
    // The surface's width in unscaled page units.
    const std::int64_t width = std::int64_t{1000} * surface.size.width / scale;
    // The page is read again because the fitting above may just have replaced it. With a surface
    // 1200 wide and a scale of 1500 the view holds 800 units, so a page of 600 is placed at x 100.
    // A page as wide as the view or wider goes back to x 0.
    MQRect page = GetPageRect();
    if (page.size.width < width)
        page.origin.x = static_cast<std::int32_t>((width - page.size.width) / 2);
    else if (page.origin.x != 0)
        page.origin.x = 0;
    else
        return;
    // Only the origin differs here, so this takes the moving branch of SetPageRect and the lines
    // are not broken again.
    SetPageRect(page);
}

void MQTelaText::SetFloatingWindowText(bool floating)
{
    mFloatingWindowText = floating;
    FitPageToView();
}

// ---- Drawing and invalidation.

void MQTelaText::InvalidateView()
{
    // The guard is told whether drawing is suppressed. Without a surface there is nothing to
    // invalidate.
    MQDrawPrepGuard guard(mDisplay, !IsDrawingSuppressed());
    if (mPaintSurface)
        mPaintSurface->InvalidateRect(mPaintSurface->GetBounds());
}

void MQTelaText::InvalidateRange(const MQRangeSpec& range)
{
    const MQRange r = ResolveRange(range);
    TeInvalidateText(GetEngineRef(), r.start, r.end);
}

void MQTelaText::PostTextAboutToDraw()
{
    PostNotification(MQNotificationNames::kTextAboutToDraw);
}

void MQTelaText::LocateSelection()
{
    const TeMemRef list = TeRecordOf(GetEngineRef()).selection_list;
    // The list can be absent or empty, and then there is no first point to look at.
    if (list == kTeNoBlock || TeBlockCount(list) == 0)
        return;
    TeSelectPoint& first = *TeBlockPtr<TeSelectPoint>(list, 0);
    // Only the first point is looked at, and only when its flag asks for it. It is passed by
    // reference, straight from the engine's list.
    if ((first.flags & kTeSelectLocate) != 0)
        TeLocateSelectPoint(GetEngineRef(), first);
}

void MQTelaText::BlinkCaret()
{
    // The active test is made inside the guarded call, right before the blink, so an inactive text
    // does not blink.
    RunGuarded([this] {
        if (IsActive())
            TeBlinkCaret(GetEngineRef());
    });
}

// ---- Display attributes.

bool MQTelaText::IsShowInvisibles() const
{
    return HasAttribute(GetEngineRef(), kTeAttrShowMarks);
}

// Marks change how the text looks, so listeners are told. The setters for smart quotes and the
// caret below only change their bit.
void MQTelaText::SetShowInvisibles(bool show)
{
    SetAttribute(GetEngineRef(), kTeAttrShowMarks, show);
    NotifyTextChanged(kMQTextAppearance, 0);
}

bool MQTelaText::IsSmartQuotes() const
{
    return HasAttribute(GetEngineRef(), kTeAttrSmartQuotes);
}

void MQTelaText::SetSmartQuotes(bool smart)
{
    SetAttribute(GetEngineRef(), kTeAttrSmartQuotes, smart);
}

bool MQTelaText::IsCaretOff() const
{
    return HasAttribute(GetEngineRef(), kTeAttrCaretOff);
}

void MQTelaText::SetCaretOff(bool off)
{
    SetAttribute(GetEngineRef(), kTeAttrCaretOff, off);
}

bool MQTelaText::IsBackgroundSuppressed() const
{
    return HasAttribute(GetEngineRef(), kTeAttrPrintStyle);
}

// ---- Geometry.

MQRect MQTelaText::GetRangeRect(const MQRangeSpec& range, bool relative, bool scaled) const
{
    MQRange r = ResolveRange(range);
    // The engine call takes the last character, not the offset after it: the range 5 to 8 is
    // passed as 5 to 7. An empty range stays as it is.
    if (r.end > r.start)
        --r.end;
    TeRect bounds{};
    TeGetRangeBounds(GetEngineRef(), TeSelectPair{r.start, r.end}, relative, scaled, bounds);
    return FromEngineRect(bounds);
}

// Gives one rectangle for each piece of the highlight, where GetRangeRect gives a single one
// around the range. An empty range gives an empty list.
std::vector<MQRect> MQTelaText::GetRangeRects(const MQRangeSpec& range) const
{
    const MQRange r = ResolveRange(range);
    std::vector<MQRect> rects;
    if (r.end <= r.start)
        return rects;
    const TeMemRef record = GetEngineRef();
    // The guard disposes the shape on every way out, also when growing the vector throws.
    struct ShapeGuard {
        TeMemRef shape;
        ~ShapeGuard() { TeDisposeShape(shape); }
    } guard{TeNewShape(TeGlobalsOf(record), nullptr)};
    const TeSelectPair pair{r.start, r.end};
    TeBuildHighlightShape(record, &pair, 1, guard.shape);
    // The pointer is taken only after the highlight has been built into the shape, since building
    // it can change the block.
    const TeRect* all = TeBlockPtr<TeRect>(guard.shape);
    // The pieces start at index 1: with a count of 3, entries 1, 2 and 3 are read and entry 0 is
    // passed over.
    for (std::int32_t i = 1; i <= TeShapeRectCount(guard.shape); ++i) {
        const MQRect rect = FromEngineRect(all[i]);
        if (!rect.IsEmpty())
            rects.push_back(rect);
    }
    return rects;
}

MQRect MQTelaText::GetCharRect(bool viewRelative, bool scaled, const MQTextPosition& position) const
{
    TeRect bounds{};
    TeCharRect(GetEngineRef(), ResolvePosition(position), viewRelative, scaled, bounds);
    return FromEngineRect(bounds);
}

MQRect MQTelaText::GetDefaultCharRect(const MQTextPosition& position) const
{
    return GetCharRect(true, true, position);
}

MQRect MQTelaText::GetCaretRect(const MQTextPosition& position) const
{
    TeRect caret{};
    TeGetCaretRect(GetEngineRef(), ResolvePosition(position), caret);
    // The caret rectangle arrives in unscaled units, so the scale is applied here.
    return EngineScaleRect(GetEngineRef(), FromEngineRect(caret));
}

// Finds the line by pinning the offset into the text, finding its block and then the line inside
// that block. A block without lines gives an empty rectangle at 0, which is still made one unit
// wide below.
MQRect MQTelaText::GetLineRect(bool relative, bool scaled, const MQTextPosition& position) const
{
    const TeMemRef record = GetEngineRef();
    const std::int32_t offset = TePinOffset(record, ResolvePosition(position));
    // The block is looked up with rebuilding allowed, so the reference to it is taken only
    // afterwards.
    const std::int32_t index = TeFindTextBlock(record, offset, true, false);
    const TeTextBlock& block = BlockAt(record, index);
    // Lines are found by their offset within the block: offset 120 in a block starting at 100 is
    // looked up as 20.
    const std::int32_t segment = TeLineRecordOf(block, offset - block.start, false);
    TeRect bounds = segment < 0 ? TeRect{} : TeBlockPtr<TeLineRecord>(block.lines)[segment].bounds;
    // Callers divide by the width and draw the caret in it.
    if (bounds.right - bounds.left < 1)
        bounds.right = bounds.left + 1;
    if (relative) {
        // The view origin is in unscaled units like the line's bounds, so it has to be subtracted
        // before scaling.
        const MQPoint origin = GetViewOrigin();
        TeOffsetRect(bounds, -origin.x, -origin.y);
    }
    const MQRect rect = FromEngineRect(bounds);
    return scaled ? EngineScaleRect(record, rect) : rect;
}

MQPoint MQTelaText::GetViewOrigin() const
{
    TePoint position{};
    TeGetScrollPosition(GetEngineRef(), position);
    return MQPoint(position.h, position.v);
}

// ---- Pagination and layout.

std::int32_t MQTelaText::CountPages(bool paginate) const
{
    const TeMemRef record = GetEngineRef();
    // Without this step the answer covers only what is laid out so far, so it can be lower than
    // the final number of pages.
    if (paginate)
        TeRebuildLinesAt(record, GetTextLength(), true);
    // The blocks past the layout hold no lines or lines not yet on pages (all
    // on the first): the furthest page any block reaches ends those laid out.
    // The settled blocks at the start run down the pages in order, so the
    // last of them stands for all: the placard counts after every key.
    const std::int32_t settled = TeCountSettledBlocks(record);
    // With 3 settled blocks, block 2 supplies the starting page and the loop goes on from block 3.
    // With none, the loop looks at every block.
    std::int32_t last = settled > 0 ? LastPageOf(BlockAt(record, settled - 1)) : 0;
    for (std::int32_t b = settled, blocks = TeCountBlocks(record); b < blocks; ++b)
        last = std::max(last, LastPageOf(BlockAt(record, b)));
    // Pages count from 0, so a text whose furthest page is 0 has one page.
    return last + 1;
}

void MQTelaText::PaginateTo(const MQTextPosition& position)
{
    TeRebuildLinesAt(GetEngineRef(), ResolvePosition(position), true);
}

// Rebuilds block by block and stops as soon as one reaches pageLimit, a page index counted from 0.
// True means the page was reached, false that the text ended before it.
bool MQTelaText::RelayoutAll(std::int32_t pageLimit)
{
    const TeMemRef record = GetEngineRef();
    const std::int32_t blocks = TeCountBlocks(record);
    // The blocks laid out wholly before the page need no rebuild.
    for (std::int32_t b = TeFirstBlockReachingPage(record, pageLimit); b < blocks; ++b) {
        TeRebuildBlockLines(record, b, nullptr, true);
        if (LastPageOf(BlockAt(record, b)) >= pageLimit)
            return true;
    }
    return false;
}

// Rebuilds no blocks itself. It writes the document information back with the third argument true,
// where SetPageGap passes false.
void MQTelaText::RelayoutDocument()
{
    TeDocInfo info{};
    TeGetDocInfo(GetEngineRef(), info);
    info.store_word = 1;
    TeSetDocInfo(GetEngineRef(), info, true, kTeDrawNone);
}

std::int32_t MQTelaText::CountParagraphs()
{
    const TeMemRef record = GetEngineRef();
    const std::uint32_t attributes = TeGetAttributes(record);
    // The counting attribute is on only while the text is invalidated and counted. The saved word
    // is put back on both ways out, also when the engine throws.
    TeSetAttributes(record, attributes | kTeAttrCounting);
    std::int32_t count = 0;
    try {
        TeInvalidateText(record, 0, GetTextLength());
        count = TeCountParagraphs(record);
    } catch (...) {
        TeSetAttributes(record, attributes);
        throw;
    }
    TeSetAttributes(record, attributes);
    return count;
}

std::int32_t MQTelaText::GetDocumentHeight() const
{
    return TeGetTextHeight(GetEngineRef(), true);
}

// Returns the end of the first block flagged for rebuilding or as moved, or -1 when no block
// carries either flag.
std::int32_t MQTelaText::GetFirstDirtyBlockEnd() const
{
    const TeMemRef record = GetEngineRef();
    const std::int32_t blocks = TeCountBlocks(record);
    for (std::int32_t b = 0; b < blocks; ++b) {
        const TeTextBlock& block = BlockAt(record, b);
        if ((block.flags & (kTeBlockRebuild | kTeBlockMoved)) != 0)
            return block.end;
    }
    return -1;
}

namespace {

// The page under a point of the view, its top or its bottom, in unscaled
// text coordinates.
std::int32_t PageAtViewEdge(TeMemRef record, const MQRect& view, bool bottom)
{
    const MQRect unscaled = EngineUnscaleRect(record, view);
    TePoint scroll{};
    TeGetScrollPosition(record, scroll);
    // The bottom edge is the last row inside the view: a view from 0 with height 600 asks for row
    // 599, so a page starting at 600 does not count as visible. A height of 0 falls back to the
    // top row.
    const std::int32_t y = bottom ? unscaled.origin.y + std::max(unscaled.size.height - 1, 0) : unscaled.origin.y;
    // The engine's point takes the vertical value first. The scroll position turns the view's row
    // into a row of the text.
    const TePoint point{y + scroll.v, 0};
    return TePageOfPoint(record, point, nullptr, nullptr, nullptr, nullptr, false);
}

} // namespace

std::int32_t MQTelaText::GetFirstVisiblePage() const
{
    // A text without a surface is measured by its view area instead.
    return PageAtViewEdge(GetEngineRef(), HasPaintSurface() ? GetPaintSurfaceRect() : GetVisibleRect(), false);
}

std::int32_t MQTelaText::GetLastVisiblePage() const
{
    return PageAtViewEdge(GetEngineRef(), HasPaintSurface() ? GetPaintSurfaceRect() : GetVisibleRect(), true);
}

// The index counts from 0, and a block without lines answers 0. The rebuild argument goes to the
// block look-up, so a caller can choose to read the layout as it stands.
std::int32_t MQTelaText::GetPageIndexAt(const MQTextPosition& position, bool rebuild) const
{
    const TeMemRef record = GetEngineRef();
    const std::int32_t offset = TePinOffset(record, ResolvePosition(position));
    const TeTextBlock& block = BlockAt(record, TeFindTextBlock(record, offset, rebuild, false));
    const std::int32_t segment = TeLineRecordOf(block, offset - block.start, false);
    return segment < 0 ? 0 : static_cast<std::int32_t>(TeBlockPtr<TeLineRecord>(block.lines)[segment].area_index);
}

std::string MQTelaText::GetPageNumberText(const MQTextPosition& position, bool rebuild) const
{
    return FormatPageNumber(GetPageIndexAt(position, rebuild));
}

std::string MQTelaText::FormatPageNumber(std::int32_t index) const
{
    // Index 0 is shown as "1". The sum is made in 64 bits so that the highest index does not
    // overflow.
    return std::to_string(static_cast<std::int64_t>(index) + 1);
}

std::int32_t MQTelaText::ParsePageNumber(const std::string& text) const
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise reject
    // a good number.
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    // "2x" is a label of its own, not page 2.
    if (end == start || *end != '\0' || errno == ERANGE || value < -2147483647L || value > 2147483647L)
        return -2;
    // The reverse of FormatPageNumber: "7" gives 6 and "0" gives -1. The lower limit above leaves
    // room for this subtraction, while empty text and text with trailing characters have already
    // returned -2.
    return static_cast<std::int32_t>(value - 1);
}

// ---- Page layout: flags 0x1 and 0x4 of the engine document information.

namespace {
// The two flags are set and cleared together, and IsPageView answers true only when both are set.
constexpr std::uint32_t kPageLayoutFlags = kTeInfoRepeatVertical | kTeInfoNoStretchLastPage;
} // namespace

void MQTelaText::SetPageLayout(bool on)
{
    TeDocInfo info{};
    TeGetDocInfo(GetEngineRef(), info);
    if (on)
        info.flags |= kPageLayoutFlags;
    else
        info.flags &= ~kPageLayoutFlags;
    // This flag is cleared whether page layout goes on or off.
    info.flags &= ~kTeInfoLayoutBelowArea;
    TeSetDocInfo(GetEngineRef(), info, true, GetDrawMode(1));
    // Posted after the engine has the new layout, so observers work out the scroll limit from it.
    // The sender is given as the MQTextInterface base, whose address observers may compare.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kCheckMaxScrollChanged,
                                                         static_cast<MQTextInterface*>(this));
}

bool MQTelaText::IsPageView() const
{
    TeDocInfo info{};
    TeGetDocInfo(GetEngineRef(), info);
    return (info.flags & kPageLayoutFlags) == kPageLayoutFlags;
}
