// The script text's pages: what each page reserves for the header, footer
// and continuation lines, the deferred redraw of those areas after edits,
// page labels through the locked pages, and the revision marks that are
// the characters' custom style.
#include "Common/ScriptDocuments/MQPageDecorations.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQDrawPrepGuard.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontMetrics.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Framework/MQPaintSurface.h"
#include "Common/Framework/MQRectUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>
#include <utility>
#include <vector>

namespace {

bool IsEmptyRect(const MQRect& rect)
{
    return rect.size.width <= 0 || rect.size.height <= 0;
}

} // namespace

// ---- The refresh handler

void MQHeaderFooterTimeHandler::Request()
{
    if (mScheduled)
        return;
    mScheduled = true;
    ScheduleOnce(MQClock::CurrentTicks());
}

void MQHeaderFooterTimeHandler::HandleTime()
{
    MQTelaText::RunGuarded([&] { mText.RunHeaderFooterRefresh(); });
    mScheduled = false;
}

void MQSPText::ScheduleHeaderFooterRefresh(std::uint32_t flags)
{
    if ((flags & (1u | 4u)) == 0)
        return;
    if (!mHeaderFooterHandler)
        mHeaderFooterHandler = std::make_unique<MQHeaderFooterTimeHandler>(*this);
    mHeaderFooterHandler->Request();
}

void MQSPText::RunHeaderFooterRefresh()
{
    // An inactive text keeps its positions for the run after it is active.
    if (!IsActive())
        return;
    if (mDecorationRefreshPosition != -1) {
        const std::int32_t at = std::exchange(mDecorationRefreshPosition, -1);
        RefreshPageDecorations(0, at);
    }
    if (mLineRefreshPosition != -1) {
        const std::int32_t at = std::exchange(mLineRefreshPosition, -1);
        RefreshPageDecorations(1, at);
        RefreshPageDecorations(2, at);
    }
}

void MQSPText::RefreshPageDecorations(int kind, std::int32_t position)
{
    if (!HasPaintSurface() || GetTextLength() == 0)
        return;
    const MQDrawPrepGuard guard(GetDisplay());
    const std::int32_t page = GetPageIndexAt(MQTextPosition(std::clamp(position, 0, GetTextLength())), true);
    const MQRect view = GetPaintSurfaceRect();
    const std::int32_t first = GetFirstVisiblePage();
    const std::int32_t last = GetLastVisiblePage();
    if (last < page)
        return;
    MQPaintSurface surface = GetPaintSurface();
    const TeMemRef record = GetEngineRef();
    // Zoomed, a key draws without the view shift, which tells the pages'
    // keys before an edit: the keys this pass told stand for what the view
    // shows, where the page stands now.
    const bool zoomed = TeRecordOf(record).scale.scale != 0;
    // The view's image keeps its pixels when the screen is invalidated: a
    // page whose decorations draw otherwise than when it was last drawn
    // has its marks drawn into it, within the rows their glyphs may ink
    // (on the canvas, so scaled, and a pixel more for the rounding).
    const std::int32_t line = GetMoreContinuedLineHeight();
    const std::int32_t overhang = zoomed ? EngineScaleValue(record, line) + 1 : line;
    std::vector<MQRect> stale;
    const auto invalidate = [&](const MQRect& area) {
        if (!IsEmptyRect(area) && RectsOverlap(area, view))
            surface.InvalidateRect(IntersectRects(area, view));
    };
    // Zoomed, a page whose key is told anew has every decoration row of it
    // in view drawn, whatever this pass is for: the key this pass tells
    // stands for what the view shows of the whole page, and a later pass
    // (or a later edit's) finding it fresh draws nothing there. Unzoomed,
    // the view shift tells the keys and draws what they changed: the
    // pass's own rows are drawn.
    const auto drawPage = [&](const MQPageDecorationRects& rects) {
        const bool own[] = {kind != 2, kind != 2, kind != 2, kind == 2, kind == 1};
        std::size_t n = 0;
        for (const MQRect* area : {&rects.header, &rects.sceneTop, &rects.dialogueTop, &rects.bottom, &rects.footer}) {
            if (!zoomed && !own[n++])
                continue;
            if (IsEmptyRect(*area) || !RectsOverlap(*area, view))
                continue;
            invalidate(*area);
            const MQRect inked(area->origin.x, area->origin.y - overhang, area->size.width,
                               area->size.height + 2 * overhang);
            stale.push_back(IntersectRects(inked, view));
        }
    };
    // Whether the page draws otherwise than by the key last told for it;
    // the key is told again for the page as it is now. Unzoomed, a page
    // never told draws nothing more than the invalidation.
    const auto pageStale = [&](std::int32_t i) {
        std::string key;
        MQRect inked;
        const ToldPageKey* told = FindToldPageKey(i);
        if (zoomed) {
            // A page told elsewhere in the view, or never, is drawn (and
            // told where it stands).
            MQRect pageRect;
            bool lastPage = false;
            const bool wasTold = told != nullptr;
            const ToldPageKey before = wasTold ? *told : ToldPageKey{};
            return !GetPageInView(i, pageRect, lastPage) || !GetPageDrawingKey(i, pageRect, lastPage, key, inked)
                   || !wasTold || pageRect != before.pageRect || lastPage != before.lastPage || key != before.key;
        }
        if (told == nullptr)
            return false;
        const ToldPageKey before = *told;
        return GetPageDrawingKey(i, before.pageRect, before.lastPage, key, inked) && key != before.key;
    };
    for (std::int32_t i = first; i <= last; ++i) {
        const bool changed = pageStale(i);
        const MQPageDecorationRects rects = GetPageDecorationRects(i);
        if (changed)
            drawPage(rects);
        if (kind == 2) {
            invalidate(rects.bottom);
            break;
        }
        invalidate(rects.header);
        invalidate(rects.sceneTop);
        invalidate(rects.dialogueTop);
        // Pages further down lie below the view too. (A footer of no
        // height meets nothing, so its place is compared, not its area.)
        if (rects.footer.origin.y >= view.origin.y + view.size.height)
            break;
        if (kind == 1)
            invalidate(rects.footer);
    }
    if (stale.empty())
        return;
    // Drawn as a fresh drawing draws those rows: the lines there, then the
    // pages' decorations over them.
    const TePoint origin = TeRecordOf(record).device.origin;
    // Drawing the lines takes the caret off, wherever it stands, and does
    // not put it back: it goes back here, or it would be missing until
    // the next blink.
    const bool caretShown = TeIsCaretShown(record);
    // Rows that meet or touch are drawn in one go: a page's header and top
    // marks, each with its glyphs' reach, overlap.
    stale.erase(std::remove_if(stale.begin(), stale.end(), IsEmptyRect), stale.end());
    std::sort(stale.begin(), stale.end(),
              [](const MQRect& a, const MQRect& b) { return a.origin.y < b.origin.y; });
    std::vector<MQRect> bands;
    for (const MQRect& area : stale) {
        if (!bands.empty() && area.origin.y <= bands.back().origin.y + bands.back().size.height)
            bands.back() = UnionRects(bands.back(), area);
        else
            bands.push_back(area);
    }
    for (const MQRect& area : bands) {
        const TeRect rect{area.origin.y + origin.v, area.origin.x + origin.h,
                          area.origin.y + area.size.height + origin.v, area.origin.x + area.size.width + origin.h};
        TeDrawTextWithin(record, rect, kTeDrawEraseLines);
    }
    if (caretShown)
        ShowCaret();
}

// ---- Reservation

std::int32_t MQSPText::GetMoreContinuedLineHeight()
{
    if (mMoreContinuedLineHeight < 0) {
        const MQFontSpec& font = GetMoreContinued().GetFontSpec();
        std::int32_t height = font.GetSize();
        // Asked from inside the engine's layout: nothing may be thrown, and
        // without a platform to measure with the point size stands in.
        if (MQGraphicsFactory::GetInstance() != nullptr) {
            if (const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateMeasuringGraphics()) {
                const MQFontMetrics metrics = graphics->GetFontMetrics(font);
                if (metrics.GetAscent() + metrics.GetDescent() > 0)
                    height = metrics.GetAscent() + metrics.GetDescent();
            }
        }
        mMoreContinuedLineHeight = height;
    }
    return mMoreContinuedLineHeight;
}

MQPageDecorationExtents MQSPText::GetPageDecorationExtents()
{
    MQPageDecorationExtents e;
    const auto [header, footer] = GetHeaderFooterHeights();
    e.header = header;
    e.footer = footer;
    const MQMoreContinued& more = GetMoreContinued();
    const std::int32_t line = GetMoreContinuedLineHeight();
    e.dialogueTop = more.GetBreakFlag(MQMoreContinued::kDialogueTop) ? line : 0;
    e.sceneTop = more.GetBreakFlag(MQMoreContinued::kSceneTop) ? line : 0;
    e.bottom = more.GetBreakFlag(MQMoreContinued::kDialogueBottom) || more.GetBreakFlag(MQMoreContinued::kSceneBottom)
                   ? line
                   : 0;
    const MQMultiPageData& data = GetMultiPageData();
    e.topReserve = std::max(data.GetTopMargin(), e.header + e.dialogueTop + e.sceneTop + data.GetHeaderMargin());
    e.bottomReserve = std::max(data.GetBottomMargin(), e.footer + e.bottom + data.GetFooterMargin());
    return e;
}

std::int32_t MQSPText::GetTopReserve()
{
    return GetPageDecorationExtents().topReserve;
}

std::int32_t MQSPText::GetBottomReserve()
{
    return GetPageDecorationExtents().bottomReserve;
}

std::pair<std::int32_t, std::int32_t> MQSPText::GetTopAndBottomMargins()
{
    const MQPageDecorationExtents e = GetPageDecorationExtents();
    return {e.topReserve, e.bottomReserve};
}

bool MQSPText::ZoomedScrollMovesPixels()
{
    // A line carries a mark only for revised text (a run of a set's id;
    // unrevised text carries 0), a deletion or a comparison's change.
    if (IsComparisonResult() || !GetDeletionMgr().GetDeletionRuns().empty())
        return false;
    MQTelaRunIterator runs(*this, MQRangeSpec(DocumentRange()), 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        if (run.GetCustomStyle() != 0)
            return false;
    }
    return true;
}

MQPageDecorationRects MQSPText::GetPageDecorationRects(std::int32_t pageIndex)
{
    MQPageDecorationRects r;
    if (!HasPaintSurface())
        return r;
    const TeMemRef record = GetEngineRef();
    const TeRect area = TeAreaRectOf(record, std::max(pageIndex, 0));
    const MQPoint scroll = GetViewOrigin();
    const std::int32_t left = area.left - scroll.x;
    const std::int32_t top = area.top - scroll.y;
    const std::int32_t width = area.right - area.left;
    const std::int32_t height = area.bottom - area.top;
    const MQPageDecorationExtents e = GetPageDecorationExtents();
    const MQMultiPageData& data = GetMultiPageData();

    const std::int32_t bodyTop = top + e.header + e.dialogueTop + e.sceneTop;
    r.body = MQRect(left, bodyTop, width, height - e.header - e.dialogueTop - e.sceneTop - e.footer);
    r.header = MQRect(left, top + data.GetHeaderMargin(), width, e.header);
    const std::int32_t footerTop = top + height - data.GetFooterMargin() - e.footer;
    r.footer = MQRect(left, footerTop, width, e.footer);
    r.dialogueTop = MQRect(left, top + e.topReserve - e.dialogueTop, width, e.dialogueTop);
    r.sceneTop = MQRect(left, r.header.origin.y + r.header.size.height, width, e.sceneTop);
    // From under the page's last line down to the footer.
    std::int32_t textBottom = top + height - e.bottomReserve;
    const MQRange page = ResolveRange(MQPageRangeSpec(pageIndex));
    if (page.end > page.start) {
        const MQRect line = GetLineRect(false, false, MQTextPosition(page.end - 1));
        textBottom = line.origin.y + line.size.height - scroll.y;
    }
    r.bottom = MQRect(left, textBottom, width, std::max(footerTop - textBottom, 0));
    for (MQRect* rect : {&r.body, &r.header, &r.footer, &r.dialogueTop, &r.sceneTop, &r.bottom})
        *rect = EngineScaleRect(record, *rect);
    return r;
}

// ---- Labels

std::string MQSPText::PageLabelAt(const MQTextPosition& position, int mode) const
{
    // The locked-page manager labels runs lazily, so asking may change it.
    auto& self = const_cast<MQSPText&>(*this);
    MQLockedPageMgr& locked = self.GetLockedPageMgr();
    if (locked.HasLockedPages())
        return locked.GetPageNumberText(ResolvePosition(position), mode == 1);
    return GetPageNumberText(position, mode == 1);
}

std::string MQSPText::PageLabelOf(std::int32_t pageIndex, int mode)
{
    if (GetLockedPageMgr().HasLockedPages())
        return PageLabelAt(MQTextPosition(ResolveRange(MQPageRangeSpec(pageIndex)).start), mode);
    return FormatPageNumber(pageIndex);
}

bool MQSPText::IsAPage(std::int32_t pageIndex)
{
    if (!GetLockedPageMgr().HasLockedPages())
        return false;
    const std::string label = PageLabelOf(pageIndex, 1);
    std::size_t digits = 0;
    while (digits < label.size() && std::isdigit(static_cast<unsigned char>(label[digits])) != 0)
        ++digits;
    return digits > 0 && digits < label.size();
}

std::int32_t MQSPText::PageIndexFromLabel(const std::string& label)
{
    MQLockedPageMgr& locked = GetLockedPageMgr();
    if (locked.HasLockedPages()) {
        // The manager answers the nearest page: only a page of that label counts.
        const std::int32_t start = locked.FindPageByNumberText(label);
        if (start < 0 || !EqualsIgnoringCase(locked.GetPageNumberText(start, false), label))
            return CountPages(true);
        return GetPageIndexAt(MQTextPosition(start), true);
    }
    // The label is the user's text: a whole number and nothing after it.
    const char* begin = label.data();
    const char* end = begin + label.size();
    while (begin != end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    std::int32_t number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end)
        return -1;
    const std::int64_t firstNumber = std::int64_t{GetHeaderMgr().GetPageNumberOffset()} + 1;
    const std::int64_t index = std::max<std::int64_t>(std::int64_t{number} - firstNumber, 0);
    return index < CountPages(true) ? static_cast<std::int32_t>(index) : -1;
}

std::int32_t MQSPText::ParsePageNumber(const std::string& label) const
{
    // The locked-page manager labels runs lazily, so asking may change it.
    return const_cast<MQSPText&>(*this).PageIndexFromLabel(label);
}

// ---- Layout rule

bool MQSPText::GetBreakDialogueAndActionAtSentences() const
{
    return mTextData.GetBreakDialogueAndActionAtSentences();
}

void MQSPText::SetBreakDialogueAndActionAtSentences(bool on)
{
    if (mTextData.GetBreakDialogueAndActionAtSentences() == on)
        return;
    mTextData.SetBreakDialogueAndActionAtSentences(on);
    RelayoutDocument();
}

void MQSPText::PageWidthChanged()
{
    MQMultiPageText::PageWidthChanged();
    if (mScript)
        mScript->UpdateElementSheets(!IsDrawingSuppressed());
}

// ---- Revision marks

bool MQSPText::GetRevisionAt(const MQRangeSpec& range, std::int32_t& id) const
{
    MQTelaRunIterator runs(*this, range, 0);
    bool first = true;
    bool same = true;
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        const std::int32_t runId = run.GetCustomStyle();
        if (first)
            id = runId;
        else if (runId != id)
            same = false;
        first = false;
    }
    if (first) {
        // A caret: the style typing would use.
        const MQFontDesc desc = GetFontDesc(range);
        id = desc.IsCustomStyleValid() ? desc.GetCustomStyle() : 0;
    }
    return same;
}

void MQSPText::SetRevisionAt(std::int32_t id, const MQRangeSpec& range)
{
    std::int32_t current = 0;
    if (GetRevisionAt(range, current) && current == id)
        return;
    const MQDrawPrepGuard guard(GetDisplay());
    ApplyFontDesc(MQFontDesc::FromCustomStyle(id), range, true);
}

bool MQSPText::RangeHasRevision(std::int32_t id, const MQRangeSpec& range) const
{
    MQTelaRunIterator runs(*this, range, 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        if (run.GetCustomStyle() == id)
            return true;
    }
    return false;
}

void MQSPText::ClearStaleRevisionMarks()
{
    MQRevisionMgr& revisions = GetRevisionMgr();
    std::vector<MQRange> stale;
    {
        MQTelaRunIterator runs(*this, MQRangeSpec(DocumentRange()), 0);
        for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
            const std::int32_t id = run.GetCustomStyle();
            if (id != 0 && revisions.FindRevisionByID(id) == nullptr)
                stale.push_back(run.GetRange());
        }
    }
    for (const MQRange& range : stale)
        SetRevisionAt(0, MQRangeSpec(range));
}

bool MQSPText::HasRevisionLevel(std::int32_t setIndex)
{
    const MQRevisionMgr& revisions = GetRevisionMgr();
    MQTelaRunIterator runs(*this, MQRangeSpec(DocumentRange()), 0);
    for (MQTelaRun run = runs.Next(); run; run = runs.Next()) {
        const std::int32_t id = run.GetCustomStyle();
        if (id != 0 && revisions.GetIndexOfID(id) == setIndex)
            return true;
    }
    return false;
}

bool MQSPText::PageHasRevision(std::int32_t pageIndex, std::int32_t revisionId)
{
    const MQRange page = ResolveRange(MQPageRangeSpec(pageIndex));
    if (page.end > page.start && RangeHasRevision(revisionId, MQRangeSpec(page)))
        return true;
    MQLockedPageMgr& locked = GetLockedPageMgr();
    if (!locked.HasLockedPages())
        return false;
    const std::int32_t index = locked.IsLockedPageStart(page.start) ? locked.GetCreationRevisionIndex(page.start)
                                                                     : locked.GetPageRevisionIndex(pageIndex);
    // Set ids have gaps: the index names its set through the manager.
    const std::int32_t id = GetRevisionMgr().GetIDAtIndex(index);
    return id > 0 && id == revisionId;
}

bool MQSPText::PageHasAnyRevision(std::int32_t pageIndex)
{
    std::vector<std::int32_t> ids;
    for (const MQRevisionObject& set : GetRevisionMgr().GetRevisions())
        ids.push_back(set.GetID());
    return std::any_of(ids.begin(), ids.end(), [&](std::int32_t id) { return PageHasRevision(pageIndex, id); });
}
