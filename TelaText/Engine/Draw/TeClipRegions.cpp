// Clip regions of records and the small conversions the drawing code shares.
#include "TelaText/Engine/Draw/TeClipRegions.h"

#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <algorithm>
#include <vector>

namespace {

// Where document position 0 falls on the device: with a device origin of 20 and a scroll position
// of 100 it is -80, above the view.
TePoint Origin(const TeDocRecord& r)
{
    return TePoint{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
}

// The view's bounds in unscaled units.
TeRect UnscaledView(const TeDocRecord& r, const TeScale* scale)
{
    // The page walk steps in unscaled units, so the view is brought to those units before the two
    // are compared.
    TeRect view = TeGetShapeBounds(r.view_area);
    if (scale != nullptr)
        TeUnscaleRect(*scale, view);
    return view;
}

bool Repeats(const TeDocRecord& r)
{
    return (r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0;
}

// The page clips of the view kept by the live scopes, one per record.
struct KeptPageClip {
    TeMemRef record = kTeNoBlock;
    // Counts the nested scopes of the record; the entry goes when it falls to 0.
    int depth = 0;
    // False until the first drawing in the scope builds or takes over a clip, so opening a scope
    // costs no page walk.
    bool known = false;
    // The scale word the pages were built with, 0 when there was no scale.
    std::int32_t scale = 0;
    TeRegion pages;
};

std::vector<KeptPageClip>& KeptPageClips()
{
    // Each thread has its own list, so a scope is seen only by drawings on the thread that opened
    // it.
    thread_local std::vector<KeptPageClip> kept;
    return kept;
}

// The pointer goes into the vector and holds only until a scope adds or removes an entry.
KeptPageClip* KeptPageClipOf(TeMemRef record)
{
    for (KeptPageClip& kept : KeptPageClips()) {
        if (kept.record == record)
            return &kept;
    }
    return nullptr;
}

// All a view's page clip is built from while the margins hook tells every
// page the same margins: the areas, the origin and scroll position, the
// scale, the pattern of pages and the text's extent (which ends it), and
// the margins.
struct PageClipInputs {
    bool scaled = false;
    TeScale scale{};
    TePoint origin{};
    TePoint scroll{};
    TeRect view{};
    std::uint32_t flags = 0;
    std::int32_t gapV = 0;
    std::int32_t gapH = 0;
    std::int32_t extraExtent = 0;
    TeRect extent{};
    std::int32_t margins[4] = {};
    std::vector<TeRect> pages;

    // A new input of the page clip must be added here and in ReadPageClipInputs, or an outdated
    // clip would be taken for a current one.
    bool operator==(const PageClipInputs& o) const
    {
        return scaled == o.scaled && scale.originV == o.scale.originV && scale.originH == o.scale.originH
               && scale.scale == o.scale.scale && origin == o.origin && scroll == o.scroll && view == o.view
               && flags == o.flags && gapV == o.gapV && gapH == o.gapH && extraExtent == o.extraExtent
               && extent == o.extent && std::equal(std::begin(margins), std::end(margins), std::begin(o.margins))
               && pages == o.pages;
    }
};

// Defined further down, beside the other margin code.
void PageMargins(TeMemRef record, std::int32_t page, std::int32_t* margins);

// False when the hook may tell pages apart: the clip is then not kept.
bool ReadPageClipInputs(TeMemRef record, const TeScale* scale, PageClipInputs& in)
{
    const TeDocRecord& r = TeRecordOf(record);
    // The promise of equal margins belongs to one hook id. If another hook is put in the slot the
    // ids differ, and the promise no longer counts.
    if (r.uniform_margins_hook == 0 || r.hooks.procs[kTeHookNewPage] != r.uniform_margins_hook)
        return false;
    in.scaled = scale != nullptr;
    in.scale = scale != nullptr ? *scale : TeScale{};
    in.origin = r.device.origin;
    in.scroll = r.scroll_position;
    in.view = TeGetShapeBounds(r.view_area);
    in.flags = r.doc_info.flags;
    in.gapV = r.doc_info.page_gap_v;
    in.gapH = r.doc_info.page_gap_h;
    in.extraExtent = r.doc_info.extra_extent;
    in.extent = r.doc_extent;
    // With equal margins on every page, page 1 stands for them all.
    PageMargins(record, 1, in.margins);
    const std::int32_t n = TeBlockCount(r.page_area);
    // Entry 0 is skipped, as TeShapeToRegion does. The min keeps the start at the end for an empty
    // block, so a count of 0 gives an empty list.
    in.pages.assign(TeBlockPtr<TeRect>(r.page_area) + std::min(n, 1), TeBlockPtr<TeRect>(r.page_area) + n);
    return true;
}

// The last page clip each record's scopes built, with what it was built
// from: the next key's scope takes it when none of that changed.
struct LastPageClip {
    // Outlives the scopes: their destructor removes the KeptPageClip but leaves this entry for the
    // next scope.
    TeMemRef record = kTeNoBlock;
    PageClipInputs inputs;
    TeRegion pages;
};

std::vector<LastPageClip>& LastPageClips()
{
    thread_local std::vector<LastPageClip> last;
    return last;
}

} // namespace

TePageClipScope::TePageClipScope(TeMemRef record) : mRecord(record)
{
    // An inner scope shares the outer one's clip and only raises the depth.
    if (KeptPageClip* kept = KeptPageClipOf(record)) {
        ++kept->depth;
        return;
    }
    KeptPageClip made;
    made.record = record;
    made.depth = 1;
    KeptPageClips().push_back(std::move(made));
}

TePageClipScope::~TePageClipScope()
{
    std::vector<KeptPageClip>& all = KeptPageClips();
    const auto kept = std::find_if(all.begin(), all.end(), [&](const KeptPageClip& k) { return k.record == mRecord; });
    // Only the outermost scope drops the entry; inner ones just count down.
    if (kept != all.end() && --kept->depth == 0)
        all.erase(kept);
}

const TeRegion& TeDrawingPageClipRegion(TeMemRef record, const TeScale* scale, bool changed, const TeRect& within,
                                        TeRegion& scratch)
{
    KeptPageClip* kept = KeptPageClipOf(record);
    if (kept == nullptr) {
        TePageClipRegion(record, scale, scratch, &within);
        return scratch;
    }
    const std::int32_t word = scale != nullptr ? scale->scale : 0;
    // A scope builds at its first drawing, when the caller reports a change, or when the scale
    // word differs. Otherwise the kept pages are returned as they are.
    if (changed || !kept->known || kept->scale != word) {
        PageClipInputs inputs;
        const bool readable = ReadPageClipInputs(record, scale, inputs);
        std::vector<LastPageClip>& all = LastPageClips();
        auto last = std::find_if(all.begin(), all.end(), [&](const LastPageClip& l) { return l.record == record; });
        // A reported change always forces a build, even when the inputs compare equal, because
        // change flags can stand for something the inputs do not hold.
        if (!changed && readable && last != all.end() && last->inputs == inputs) {
            kept->pages = last->pages;
        } else {
            // Built for the whole view, not for within, because later drawings in the scope reuse
            // it for other areas.
            TePageClipRegion(record, scale, kept->pages, nullptr);
            if (last == all.end() && readable) {
                // The views open at once, each its record's.
                constexpr std::size_t kKept = 4;
                // At the limit the entry added first goes, however recently it was used. The erase
                // invalidates last, which is set again after the push.
                if (all.size() >= kKept)
                    all.erase(all.begin());
                all.push_back(LastPageClip{record, {}, {}});
                last = all.end() - 1;
            }
            if (last != all.end()) {
                if (readable) {
                    last->inputs = std::move(inputs);
                    last->pages = kept->pages;
                } else {
                    // Without readable inputs there is nothing to compare with later, so the
                    // record's earlier entry is dropped.
                    all.erase(last);
                }
            }
        }
        kept->known = true;
        kept->scale = word;
    }
    // The pages outside the area fall away when the caller cuts it to them.
    return kept->pages;
}

void TeShapeToRegion(TeMemRef shape, std::int32_t h, std::int32_t v, const TeScale* scale, std::int32_t inset,
                     const TeRect* clip, TeRegion& region)
{
    region.rects.clear();
    // Points hold v before h, the reverse of the parameter order.
    const TePoint offset{v, h};
    const std::int32_t n = TeBlockCount(shape);
    // The rectangles start at entry 1, so a block with a count of 0 or 1 gives an empty region.
    for (std::int32_t i = 1; i < n; ++i) {
        TeRect r = TeBlockPtr<TeRect>(shape)[i];
        if (clip != nullptr && !TeSectRect(&r, clip, &r))
            continue;
        TeRect placed;
        if (scale != nullptr && scale->scale != 0)
            TeMapRect(scale, r, placed, &offset);
        else
            TeMapRect(nullptr, r, placed, &offset);
        TeRect converted = TeMacEngineRectToCG(placed, nullptr);
        // Only the left and top edges move: an inset of 1 turns 10..50 into 11..50. A rectangle no
        // wider or higher than the inset comes out empty and is left out below.
        converted.left += inset;
        converted.top += inset;
        if (converted.left < converted.right && converted.top < converted.bottom)
            region.rects.push_back(converted);
    }
}

namespace {

// The page inset hook's margins for the page (1-based).
void PageMargins(TeMemRef record, std::int32_t page, std::int32_t* margins)
{
    // An empty slot or a universal id makes the call do nothing, so the zeros set here are then
    // the answer. The caller's array may be uninitialised.
    std::fill(margins, margins + 4, 0);
    TeCallProc<TeNewPageHook>(TeRecordOf(record).hooks.procs[kTeHookNewPage], record, page, margins);
}

// Narrows the region to the page rectangle at the origin, inset by the
// margins.
void InsetByMargins(TeMemRef record, const TeScale* scale, const TePoint& origin, const std::int32_t* margins,
                    TeRegion& region)
{
    if (margins[0] == 0 && margins[1] == 0 && margins[2] == 0 && margins[3] == 0)
        return;
    // The margins come off in unscaled units, before the mapping, so they scale with the page. A
    // page 0, 0, 800, 600 (top, left, bottom, right) with margins 10, 20, 30, 40 becomes 10, 20,
    // 770, 560.
    TeRect page_rect = TeGetShapeBounds(TeRecordOf(record).page_area);
    page_rect.top += margins[0];
    page_rect.left += margins[1];
    page_rect.bottom -= margins[2];
    page_rect.right -= margins[3];
    TeRect placed;
    TeMapRect(scale != nullptr && scale->scale != 0 ? scale : nullptr, page_rect, placed, &origin);
    TeMacSectRegionRect(region, placed);
}

} // namespace

void TePageClipRegion(TeMemRef record, const TeScale* scale, TeRegion& region, const TeRect* within)
{
    // A page wholly outside within is left out before its margins are asked
    // for: they only narrow it.
    const auto meets = [&](const TeRegion& page) {
        if (within == nullptr)
            return true;
        const TeRect bounds = TeMacRegionBounds(page);
        return TeSectRect(&bounds, within, nullptr);
    };
    const TeDocRecord& r = TeRecordOf(record);
    // A hook that tells every page the same margins is asked once.
    const bool uniform = r.uniform_margins_hook != 0 && r.hooks.procs[kTeHookNewPage] == r.uniform_margins_hook;
    std::int32_t margins[4];
    bool asked = false;
    const auto inset = [&](const TePoint& at, std::int32_t page, TeRegion& into) {
        // A uniform hook is asked for the first page that gets here and its margins serve the
        // rest; any other hook is asked for each page.
        if (!uniform || !asked)
            PageMargins(record, page, margins);
        asked = true;
        InsetByMargins(record, scale, at, margins, into);
    };
    TePoint origin = Origin(r);
    // Without a repeat flag the page area is the whole clip: no margins are asked for and within
    // is not consulted.
    if (!Repeats(r)) {
        TeShapeToRegion(r.page_area, origin.h, origin.v, scale, 0, nullptr, region);
        return;
    }
    const TeRect view = UnscaledView(r, scale);
    // The view's top left corner relative to the document: with a view top of 0 and an origin of
    // -80 it is 80. The page walk starts at the page found there.
    const TePoint corner{view.top - origin.v, view.left - origin.h};
    TePoint pageOffset{};
    std::int32_t hStep = 0;
    std::int32_t vStep = 0;
    std::int32_t page = TePageOfPoint(record, corner, &pageOffset, &hStep, &vStep, nullptr, false);
    origin.v += pageOffset.v;
    origin.h += pageOffset.h;
    TeShapeToRegion(r.page_area, origin.h, origin.v, scale, 0, nullptr, region);
    // Page numbers count from 0 here and from 1 in the hook, hence the page + 1. A first page that
    // misses within is emptied, but the walk goes on, since a later page may meet it.
    if (meets(region))
        inset(origin, page + 1, region);
    else
        region.rects.clear();
    const TeRect bounds = TeGetShapeBounds(r.page_area);
    // Pages while the next one still starts inside the view.
    for (int guard = 0; guard < 10000; ++guard) {
        const std::int32_t nextTop = bounds.top + origin.v + vStep;
        const std::int32_t nextLeft = bounds.left + origin.h + hStep;
        // With page top 0, origin -80, step 820 and view bottom 1000, the next page starts at 740
        // and is added; the one after, at 1560, ends the walk. Two zero steps would stay on the
        // same page, so they end it too.
        if (!(nextTop < view.bottom && nextLeft <= view.right) || (hStep == 0 && vStep == 0))
            break;
        origin.v += vStep;
        origin.h += hStep;
        ++page;
        TeRegion next;
        TeShapeToRegion(r.page_area, origin.h, origin.v, scale, 0, nullptr, next);
        // The origin and page number have already moved on, so skipping a page does not upset the
        // numbering or place of later ones.
        if (!meets(next))
            continue;
        inset(origin, page + 1, next);
        TeMacUnionRegions(region, next, region);
    }
}

bool TeExclusionClipRegion(TeMemRef record, const TeScale* scale, TeRegion& region)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Cleared first, so every false answer leaves an empty region.
    region.rects.clear();
    const TePoint origin = Origin(r);
    TeRect bounds = TeGetShapeBounds(r.exclusion_area);
    TeOffsetRect(bounds, origin.h, origin.v);
    const TeRect view = UnscaledView(r, scale);
    // The bounds are tested before any rectangle is converted, so an exclusion area out of view
    // costs little.
    if (TeIsEmptyShape(r.exclusion_area) || !TeSectRect(&bounds, &view, nullptr))
        return false;
    TeShapeToRegion(r.exclusion_area, origin.h, origin.v, scale, 0, nullptr, region);
    return !TeMacIsEmptyRegion(region);
}

bool TeClipChanged(TeMemRef record, bool update)
{
    TeDocRecord& r = TeRecordOf(record);
    TeDevice& d = r.device;
    const TeRect page = TeGetShapeBounds(r.page_area);
    const TeRect view = TeGetShapeBounds(r.view_area);
    // Pages drawn in the view bounds do not depend on the page area.
    const bool pageCounts = (r.doc_info.flags & kTeInfoDrawInView) == 0;
    // The areas are compared by their bounds alone. A shape that changes inside the same bounds is
    // noticed only through change_flags.
    const bool changed = d.change_flags != 0 || !(d.clip_origin == d.origin) || !(d.clip_scroll == r.scroll_position)
                         || d.clip_scale != r.scale.scale || (pageCounts && !(d.clip_page_bounds == page))
                         || !(d.clip_view_bounds == view);
    // Runs after the comparison, so the answer still describes the state before the update, and a
    // second call with nothing moved answers false. Without update the change stays pending for a
    // later call.
    if (update) {
        d.clip_origin = d.origin;
        d.clip_scroll = r.scroll_position;
        d.clip_view_bounds = view;
        d.clip_page_bounds = page;
        d.clip_scale = r.scale.scale;
        d.change_flags = 0;
    }
    return changed;
}

void TeRectFromShort(const std::int16_t* rect, TeRect& out)
{
    out = TeRect{rect[0], rect[1], rect[2], rect[3]};
}

void TeRectToShort(const TeRect& rect, const TePoint* offset, std::int16_t* out)
{
    TeRect moved = rect;
    if (offset != nullptr)
        TeOffsetRect(moved, offset->h, offset->v);
    // Pinned rather than cut to 16 bits, so a far coordinate keeps its side: 20000 becomes 16380
    // instead of wrapping.
    out[0] = TePinCoordinate(moved.top);
    out[1] = TePinCoordinate(moved.left);
    out[2] = TePinCoordinate(moved.bottom);
    out[3] = TePinCoordinate(moved.right);
}

void TeScaleShortRect(const TeScale& scale, std::int16_t* rect)
{
    TeRect wide;
    TeRectFromShort(rect, wide);
    // Scaled in the wide form, since the 16-bit values are only the input and the result.
    TeScaleRect(scale, nullptr, wide);
    rect[0] = static_cast<std::int16_t>(wide.top);
    rect[1] = static_cast<std::int16_t>(wide.left);
    rect[2] = static_cast<std::int16_t>(wide.bottom);
    rect[3] = static_cast<std::int16_t>(wide.right);
}

bool TeIsDefaultColor(const TeGlobals& globals, const TeColor& color)
{
    return TeEqualRGB(globals.default_colors[1], color);
}

bool TeEqualRGB(const TeColor& a, const TeColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::int32_t TeDeviceResolution(const TeDevice& device)
{
    return device.resolution[1];
}

void TeCToCounted(std::uint8_t* out, const char* text)
{
    std::size_t n = 0;
    // Text past 255 bytes is cut, because the length must fit the first byte. "abc" becomes 3, a,
    // b, c with no closing zero, so out needs room for up to 256 bytes.
    while (text[n] != 0 && n < 255) {
        out[n + 1] = static_cast<std::uint8_t>(text[n]);
        ++n;
    }
    out[0] = static_cast<std::uint8_t>(n);
}

void TeCountedToC(char* out, const std::uint8_t* counted)
{
    // out needs the counted length plus 1 bytes, at most 256. A zero byte within the text is
    // copied too and ends the C string early for its readers.
    const std::size_t n = counted[0];
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(counted[i + 1]);
    out[n] = 0;
}
