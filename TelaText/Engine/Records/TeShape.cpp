// Shape blocks of rectangles with their bounds in element 0.
#include "TelaText/Engine/Records/TeShape.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <vector>

// Keeps areas as blocks of rectangles and does set arithmetic on them, then uses those shapes for
// page, view and exclusion geometry. Element 0 holds the bounds and the rectangles follow from
// element 1, so a loop over rectangles starts at 1 and a search can answer 0 for none. The larger
// set operations load the rectangles into a vector, cut and join them there, and write them back
// through Store, which rebuilds the bounds. The functions that take a record read its page, view,
// exclusion and anchor blocks and turn page repeats into an index and an offset.
TeMemRef TeNewShape(TeMemGlobals& globals, const TeRect* rect)
{
    TeMemRef shape = TeNewBlock(globals, sizeof(TeRect), 2, 8, true);
    if (rect != nullptr) {
        TeRect* r = TeBlockPtr<TeRect>(shape);
        r[0] = *rect;
        r[1] = *rect;
    }
    return shape;
}

// A null rectangle leaves two zero elements, not a block without rectangles: an empty shape is one
// rectangle without area, which FindJoin can later reuse.
void TeSetShapeRect(TeMemRef shape, const TeRect* rect)
{
    TeSetBlockCount(shape, 2);
    TeRect* r = TeBlockPtr<TeRect>(shape);
    r[0] = rect != nullptr ? *rect : TeRect{};
    r[1] = r[0];
}

// Rectangles without area do not count towards the bounds. A block too short to hold a rectangle
// is brought back to the two-element empty form.
void TeRecalcShapeBounds(TeMemRef shape)
{
    const std::int32_t n = TeBlockCount(shape);
    if (n < 2) {
        TeSetShapeRect(shape, nullptr);
        return;
    }
    TeRect* r = TeBlockPtr<TeRect>(shape);
    TeRect bounds{};
    for (std::int32_t i = 1; i < n; ++i) {
        if (!TeEmptyRect(r[i]))
            TeUnionRect(bounds, r[i], bounds);
    }
    r[0] = bounds;
}

// Trusts element 0 rather than looking at the rectangles, so the bounds must be up to date before
// this is asked.
bool TeIsEmptyShape(TeMemRef shape)
{
    return TeBlockCount(shape) < 2 || TeEmptyRect(TeBlockPtr<TeRect>(shape)[0]);
}

void TeDisposeShape(TeMemRef shape)
{
    TeDisposeBlock(shape);
}

TeRect TeGetShapeBounds(TeMemRef shape)
{
    return TeBlockCount(shape) > 0 ? TeBlockPtr<TeRect>(shape)[0] : TeRect{};
}

// Counts a rectangle without area too: a shape emptied by TeSetShapeRect answers 1, so use
// TeIsEmptyShape to test for emptiness.
std::int32_t TeShapeRectCount(TeMemRef shape)
{
    const std::int32_t n = TeBlockCount(shape);
    return n > 0 ? n - 1 : 0;
}

void TeOffsetShape(TeMemRef shape, std::int32_t h, std::int32_t v)
{
    if (h == 0 && v == 0)
        return;
    TeRect* r = TeBlockPtr<TeRect>(shape);
    const std::int32_t n = TeBlockCount(shape);
    // Starts at element 0, so the bounds move along with the rectangles and need no recalculation.
    for (std::int32_t i = 0; i < n; ++i)
        TeOffsetRect(r[i], h, v);
}

namespace {

using RectList = std::vector<TeRect>;

// The rectangles of a shape that have an area.
RectList Load(TeMemRef shape)
{
    // The result is a copy, so callers may store into the same shape afterwards. Because empty
    // rectangles are left out, positions in the list need not match block elements.
    RectList rects;
    const std::int32_t n = TeBlockCount(shape);
    const TeRect* r = TeBlockPtr<TeRect>(shape);
    for (std::int32_t i = 1; i < n; ++i) {
        if (!TeEmptyRect(r[i]))
            rects.push_back(r[i]);
    }
    return rects;
}

void Store(TeMemRef shape, const RectList& rects)
{
    if (rects.empty()) {
        TeSetShapeRect(shape, nullptr);
        return;
    }
    // One element more than there are rectangles, for the bounds. Element 0 is stale until the
    // recalculation at the end.
    TeSetBlockCount(shape, static_cast<std::int32_t>(rects.size()) + 1);
    TeRect* r = TeBlockPtr<TeRect>(shape);
    for (std::size_t i = 0; i < rects.size(); ++i)
        r[i + 1] = rects[i];
    TeRecalcShapeBounds(shape);
}

// True when the union of the two covers nothing that neither covers: one contains r, or both span
// the same width or height and share or touch an edge. Rectangles (top, left, bottom, right)
// 0,0,10,50 and 10,0,20,50 qualify and become 0,0,20,50.
bool Joinable(const TeRect& existing, const TeRect& r)
{
    if (TeRectInRect(existing, r))
        return true;
    if (existing.left == r.left && existing.right == r.right
        && (existing.top == r.top || existing.top == r.bottom || existing.bottom == r.top
            || existing.bottom == r.bottom))
        return true;
    return existing.top == r.top && existing.bottom == r.bottom
           && (existing.left == r.left || existing.left == r.right || existing.right == r.left
               || existing.right == r.right);
}

// The rectangle that r can join (a first one without area is reused), or -1.
std::ptrdiff_t FindJoin(const RectList& rects, const TeRect& r, std::ptrdiff_t skip)
{
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto at = static_cast<std::ptrdiff_t>(i);
        // A rectangle taken from the list would otherwise join itself; callers with a new
        // rectangle pass -1.
        if (at == skip)
            continue;
        if ((i == 0 && TeEmptyRect(rects[0])) || Joinable(rects[i], r))
            return at;
    }
    return -1;
}

void JoinAt(RectList& rects, std::ptrdiff_t at, const TeRect& r)
{
    TeRect& into = rects[static_cast<std::size_t>(at)];
    // The placeholder of an empty shape is replaced, so that its coordinates cannot stretch the
    // result.
    if (TeEmptyRect(into))
        into = r;
    else
        TeUnionRect(into, r, into);
}

void Join(RectList& rects, const TeRect& r)
{
    if (TeEmptyRect(r))
        return;
    const std::ptrdiff_t at = FindJoin(rects, r, -1);
    if (at < 0)
        rects.push_back(r);
    else
        JoinAt(rects, at, r);
}

// Joins each rectangle into another where one qualifies, then orders the
// rectangles by top (stable).
void Normalise(RectList& rects)
{
    // Runs backwards so that erasing element i leaves the positions still to be visited unchanged.
    // The first rectangle can take in others but is not itself moved.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(rects.size()) - 1; i >= 1; --i) {
        const TeRect r = rects[static_cast<std::size_t>(i)];
        const std::ptrdiff_t at = FindJoin(rects, r, i);
        if (at >= 0) {
            // Joins before erasing: at may lie beyond i, and the erase would shift it down by one.
            JoinAt(rects, at, r);
            rects.erase(rects.begin() + i);
        }
    }
    std::stable_sort(rects.begin(), rects.end(), [](const TeRect& a, const TeRect& b) { return a.top < b.top; });
}

bool Meet(const TeRect& a, const TeRect& b)
{
    return TeSectRect(&a, &b, nullptr);
}

// Replaces every rectangle that meets one of the cutters by its pieces
// outside it, until none meets.
void CutAway(RectList& rects, const RectList& cutters)
{
    // Each replacement changes the list, so the scan restarts from the beginning. It ends because
    // the pieces lie outside the cutter that made them and the remaining area shrinks with each
    // cut.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < rects.size() && !again; ++i) {
            for (const TeRect& c : cutters) {
                if (!Meet(rects[i], c))
                    continue;
                TeRect parts[4];
                const int n = TeCutRect(rects[i], c, parts);
                // A rectangle wholly inside the cutter yields no pieces and simply disappears;
                // otherwise up to four take its place.
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                rects.insert(rects.begin() + static_cast<std::ptrdiff_t>(i), parts, parts + n);
                again = true;
                break;
            }
        }
    }
}

} // namespace

// Writes the parts of r outside c to out and returns how many there are, 0 when c covers r.
// Without an overlap r itself is the single piece.
int TeCutRect(const TeRect& r, const TeRect& c, TeRect out[4])
{
    if (TeRectInRect(c, r))
        return 0;
    TeRect s;
    if (!TeSectRect(&r, &c, &s)) {
        out[0] = r;
        return 1;
    }
    int n = 0;
    // The strips above and below take the full width and the side pieces only the height of the
    // overlap, so no two pieces overlap. Cutting 10,10,20,20 out of 0,0,30,30 gives 0,0,10,30,
    // then 10,0,20,10, then 10,20,20,30, then 20,0,30,30.
    const TeRect pieces[4] = {
        {r.top, r.left, s.top, r.right},
        {s.top, r.left, s.bottom, s.left},
        {s.top, s.right, s.bottom, r.right},
        {s.bottom, r.left, r.bottom, r.right},
    };
    for (const TeRect& p : pieces) {
        // A side on which c reaches the edge of r gives a piece without height or width, which is
        // dropped.
        if (p.top < p.bottom && p.left < p.right)
            out[n++] = p;
    }
    return n;
}

// Compares the rectangles one by one in their order, so the same area divided or ordered
// differently counts as unequal. The bounds are not compared.
bool TeEqualShapes(TeMemRef a, TeMemRef b)
{
    const std::int32_t n = TeBlockCount(a);
    if (n != TeBlockCount(b))
        return false;
    const TeRect* ra = TeBlockPtr<TeRect>(a);
    const TeRect* rb = TeBlockPtr<TeRect>(b);
    for (std::int32_t i = 1; i < n; ++i) {
        if (!(ra[i] == rb[i]))
            return false;
    }
    return true;
}

// Extends the shape in place by at most one join, without cutting or sorting: overlaps may remain
// and the rectangles stay in the order they were added. TeUnionRectIntoShape is the one that
// removes overlaps.
void TeAddRectToShape(TeMemRef shape, const TeRect& rect)
{
    if (TeEmptyRect(rect))
        return;
    if (TeIsEmptyShape(shape)) {
        TeSetShapeRect(shape, &rect);
        return;
    }
    const std::int32_t n = TeBlockCount(shape);
    TeRect bounds = TeGetShapeBounds(shape);
    // Apart from the shape's bounds, touching none of its edges, the
    // rectangle joins none of its rectangles: a shape built page by page
    // down the text grows by one at a time.
    const bool apart = rect.top > bounds.bottom || rect.bottom < bounds.top || rect.left > bounds.right
                       || rect.right < bounds.left;
    // An empty first rectangle rules out the short way, since FindJoin would reuse it instead of
    // letting the list grow. The comparisons are strict, so a rectangle starting exactly at the
    // bottom of the bounds takes the long way and can still join.
    if (apart && n > 1 && !TeEmptyRect(TeBlockPtr<TeRect>(shape)[1])) {
        TeRect* added = static_cast<TeRect*>(TeAppendKeepingLocks(shape, 1, false));
        *added = rect;
        TeUnionRect(bounds, rect, bounds);
        TeBlockPtr<TeRect>(shape)[0] = bounds;
        return;
    }
    // Copied without Load's filter for empty rectangles, so that list position at is exactly block
    // element at + 1 below.
    RectList rects;
    for (std::int32_t i = 1; i < n; ++i)
        rects.push_back(TeBlockPtr<TeRect>(shape)[i]);
    const std::ptrdiff_t at = FindJoin(rects, rect, -1);
    if (at < 0) {
        TeRect* added = static_cast<TeRect*>(TeAppendKeepingLocks(shape, 1, false));
        *added = rect;
    } else {
        JoinAt(rects, at, rect);
        TeBlockPtr<TeRect>(shape)[at + 1] = rects[static_cast<std::size_t>(at)];
    }
    TeUnionRect(bounds, rect, bounds);
    TeBlockPtr<TeRect>(shape)[0] = bounds;
}

// Adds the rectangle so that no two stored rectangles overlap: the new one stays whole and the old
// ones are cut around it.
void TeUnionRectIntoShape(TeMemRef shape, const TeRect& rect)
{
    if (TeEmptyRect(rect))
        return;
    RectList rects = Load(shape);
    if (rects.empty()) {
        TeSetShapeRect(shape, &rect);
        return;
    }
    bool touches = false;
    for (const TeRect& r : rects) {
        TeRect ignored;
        if (TeSectRectTouching(r, rect, ignored))
            touches = true;
    }
    if (!touches) {
        Join(rects, rect);
        Normalise(rects);
        Store(shape, rects);
        return;
    }
    RectList built;
    // Goes in first and whole; the pieces cut from the old rectangles may then join it where their
    // edges line up.
    Join(built, rect);
    for (const TeRect& r : rects) {
        TeRect parts[4];
        const int n = TeCutRect(r, rect, parts);
        for (int k = 0; k < n; ++k)
            Join(built, parts[k]);
    }
    // Pieces of different rectangles may still overlap one another.
    for (bool again = true; again;) {
        again = false;
        for (std::size_t j = 1; j < built.size() && !again; ++j) {
            for (std::size_t i = 0; i < j; ++i) {
                if (!Meet(built[i], built[j]))
                    continue;
                TeRect parts[4];
                // The earlier rectangle stays whole and the later one is cut, after which the
                // pairs are compared again from the start.
                const int n = TeCutRect(built[j], built[i], parts);
                built.erase(built.begin() + static_cast<std::ptrdiff_t>(j));
                built.insert(built.begin() + static_cast<std::ptrdiff_t>(j), parts, parts + n);
                again = true;
                break;
            }
        }
    }
    Normalise(built);
    Store(shape, built);
}

// Tells whether the shapes overlap and, when out is a block, stores the common area there. Both
// inputs are copied before anything is written, so out may be a or b.
bool TeSectShapes(TeMemRef a, TeMemRef b, TeMemRef out)
{
    const RectList ra = Load(a);
    const RectList rb = Load(b);
    RectList overlaps;
    bool found = false;
    for (const TeRect& x : ra) {
        for (const TeRect& y : rb) {
            TeRect o;
            if (TeSectRect(&x, &y, &o)) {
                found = true;
                // Overlaps are merged as they are found, so the stored list can be shorter than
                // the number of overlapping pairs.
                Join(overlaps, o);
            }
        }
    }
    if (out != kTeNoBlock) {
        Normalise(overlaps);
        Store(out, overlaps);
    }
    return found;
}

// Stores in out what b has outside a, so the order of the arguments matters. The rectangles of
// both are copied before the result is stored, and out may be either input.
void TeDiffShapes(TeMemRef a, TeMemRef b, TeMemRef out)
{
    const TeRect boundsA = TeGetShapeBounds(a);
    const TeRect boundsB = TeGetShapeBounds(b);
    // Nothing can be cut away, so the answer is b itself; when out already is b it is left alone.
    if (TeIsEmptyShape(a) || TeIsEmptyShape(b) || !Meet(boundsA, boundsB)) {
        if (out != b)
            TeCopyBlockInto(b, out);
        return;
    }
    const RectList cutters = Load(a);
    RectList rest;
    for (const TeRect& r : Load(b)) {
        // A shortcut: a rectangle inside a single cutter leaves nothing. One covered only by
        // several cutters together is removed by CutAway.
        const bool covered = std::any_of(cutters.begin(), cutters.end(), [&](const TeRect& c) { return TeRectInRect(c, r); });
        if (!covered)
            rest.push_back(r);
    }
    RectList result;
    for (const TeRect& r : rest) {
        RectList pieces{r};
        CutAway(pieces, cutters);
        for (const TeRect& p : pieces)
            Join(result, p);
    }
    // Cuts once more after the pieces have been joined, so that the list being normalised meets no
    // cutter.
    CutAway(result, cutters);
    Normalise(result);
    Store(out, result);
}

void TeInsetShape(TeMemRef shape, std::int32_t h, std::int32_t v)
{
    const std::int32_t n = TeBlockCount(shape);
    // The edges are compared at their values before the inset; reading them back from the shape
    // during the loop would miss neighbours already moved.
    RectList original;
    for (std::int32_t i = 1; i < n; ++i)
        original.push_back(TeBlockPtr<TeRect>(shape)[i]);
    // Each edge's values sorted once: a shape of a rectangle a page is
    // inset in n log n, not n squared.
    auto edges = [&](std::int32_t TeRect::*edge) {
        std::vector<std::int32_t> values;
        values.reserve(original.size());
        for (const TeRect& r : original)
            values.push_back(r.*edge);
        std::sort(values.begin(), values.end());
        return values;
    };
    const std::vector<std::int32_t> tops = edges(&TeRect::top);
    const std::vector<std::int32_t> lefts = edges(&TeRect::left);
    const std::vector<std::int32_t> bottoms = edges(&TeRect::bottom);
    const std::vector<std::int32_t> rights = edges(&TeRect::right);
    auto onAny = [](std::int32_t value, const std::vector<std::int32_t>& values) {
        return std::binary_search(values.begin(), values.end(), value);
    };
    for (std::int32_t i = 1; i < n; ++i) {
        const TeRect r = original[static_cast<std::size_t>(i - 1)];
        TeRect& out = TeBlockPtr<TeRect>(shape)[i];
        // An edge whose value equals an opposite edge of some rectangle counts as an inner seam
        // and stays. Pages 0,0,100,50 and 100,0,200,50 inset by v = 5 become 5 to 100 and 100 to
        // 195, without a gap between them.
        if (!onAny(r.top, bottoms))
            out.top = r.top + v;
        if (!onAny(r.left, rights))
            out.left = r.left + h;
        if (!onAny(r.bottom, tops))
            out.bottom = r.bottom - v;
        if (!onAny(r.right, lefts))
            out.right = r.right - h;
    }
}

// The offset is added to the rectangle here, while TePointInShape subtracts it from the point. The
// answer is the block element of the first hit, or 0.
std::int32_t TeFindRectInShape(TeMemRef shape, const TeRect& rect, const TePoint* offset, TeRect* overlap)
{
    TeRect r = rect;
    if (offset != nullptr)
        TeOffsetRect(r, offset->h, offset->v);
    return TeFindRectMeeting(shape, r, overlap);
}

std::int32_t TeFirstTouchingRect(TeMemRef shape, const TeRect& rect, TeRect* out)
{
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 1; i < n; ++i) {
        TeRect o;
        if (TeSectRectTouching(TeBlockPtr<TeRect>(shape)[i], rect, o)) {
            if (out != nullptr)
                *out = o;
            return i;
        }
    }
    return 0;
}

// The answer is a block element, so callers that want an area index counted from 0 subtract 1,
// which turns no hit into -1.
std::int32_t TeFindRectMeeting(TeMemRef shape, const TeRect& rect, TeRect* out)
{
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 1; i < n; ++i) {
        if (TeSectRect(TeBlockPtr<TeRect>(shape, i), &rect, out))
            return i;
    }
    return 0;
}

std::int32_t TePointInShape(TeMemRef shape, const TePoint& point, const TePoint* offset, const TePoint* inset,
                            const TeScale* scale)
{
    // No shape at all counts as a miss.
    if (shape == kTeNoBlock)
        return 0;
    TePoint p = point;
    if (offset != nullptr) {
        p.v -= offset->v;
        p.h -= offset->h;
    }
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 1; i < n; ++i) {
        if (TePointInScaledRect(p, TeBlockPtr<TeRect>(shape)[i], inset, scale))
            return i;
    }
    return 0;
}

// Describes how the rectangles lie to each other as flags, 0 for fewer than two. Widths are
// compared with the first rectangle, but positions only with the one before, so the result depends
// on the order of the list.
std::uint32_t TeShapeKind(TeMemRef shape)
{
    const std::int32_t n = TeBlockCount(shape);
    if (n < 3)
        return 0;
    const TeRect* r = TeBlockPtr<TeRect>(shape);
    const std::int32_t width = r[1].right - r[1].left;
    std::uint32_t kind = kTeShapeSeveral;
    for (std::int32_t i = 2; i < n && kind != 0x1F; ++i) {
        const TeRect& prev = r[i - 1];
        if (r[i].right - r[i].left != width)
            kind |= kTeShapeWidthsDiffer;
        // Starting above the end of the previous rectangle means the two stand side by side or
        // overlap. For 0,0,100,50 and 0,50,100,100 this sets the column flag, and the shared edge
        // at 50 sets the touching flag.
        if (r[i].top < prev.bottom) {
            kind |= kTeShapeColumns;
            if (Meet(r[i], prev))
                kind |= kTeShapeOverlapping;
        }
        if (r[i].top == prev.bottom || r[i].left == prev.right)
            kind |= kTeShapeTouching;
    }
    return kind;
}

void TeScaleShapeBy(TeMemRef record, TeMemRef shape, std::int16_t numerator, std::int16_t denominator)
{
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 1; i < n; ++i)
        TeScaleRectBy(record, TeBlockPtr<TeRect>(shape)[i], numerator, denominator);
    // The bounds are rebuilt from the scaled rectangles instead of being scaled themselves, so the
    // two cannot drift apart.
    TeRecalcShapeBounds(shape);
}

void TeScaleShape(TeMemRef shape, const TeScale& scale)
{
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 1; i < n; ++i)
        TeScaleRect(scale, nullptr, TeBlockPtr<TeRect>(shape)[i]);
    TeRecalcShapeBounds(shape);
}

// Gives rect the left and right edges of the area it starts in, continuing into the areas directly
// below until its height is covered. True only when the height is covered and the common width
// reaches the minimum; rect and index may have changed even when it is false.
bool TeFitRectInColumn(TeMemRef shape, TeRect& rect, std::int32_t minimumWidth, std::int32_t& index,
                       const TePoint& offset)
{
    TeOffsetRect(rect, -offset.h, -offset.v);
    const std::int32_t n = TeBlockCount(shape);
    const std::int32_t height = rect.bottom - rect.top;
    // index counts areas from 0, block elements from 1. An index outside the shape leaves the
    // edges and the index unchanged and answers false.
    std::int32_t at = index + 1;
    bool covered = false;
    if (at >= 1 && at < n) {
        const TeRect* r = TeBlockPtr<TeRect>(shape);
        rect.left = r[at].left;
        rect.right = r[at].right;
        std::int32_t reach = r[at].bottom - rect.top;
        // Only an area that begins exactly where this one ends continues the column. With rect
        // from 90 to 120 and areas 0,0,100,200 and 100,20,200,180, reach is 10, then 110, and the
        // width narrows to 20 to 180.
        while (reach < height && at + 1 < n && r[at + 1].top == r[at].bottom) {
            rect.left = std::max(rect.left, r[at + 1].left);
            rect.right = std::min(rect.right, r[at + 1].right);
            ++at;
            reach += r[at].bottom - r[at].top;
            if (rect.right - rect.left < minimumWidth)
                break;
        }
        covered = reach >= height;
        // The caller gets the last area used, which may lie below the one it asked about.
        index = at - 1;
    }
    TeOffsetRect(rect, offset.h, offset.v);
    return covered && rect.right - rect.left >= minimumWidth;
}

// Splits a running area index into the rectangle within the page shape and the distance of its
// repeat. Without a repeat flag, or without rectangles, the index comes back unchanged with a zero
// offset.
std::int32_t TeRepeatIndex(TeMemRef record, std::int32_t index, TePoint* offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::uint32_t flags = r.doc_info.flags;
    const std::int32_t n = TeShapeRectCount(r.page_area);
    if (offset != nullptr)
        *offset = TePoint{0, 0};
    if ((flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) == 0 || n <= 0)
        return index;
    // With 2 rectangles index 5 is rectangle 1 of repeat 2; bounds 800 high with a gap of 10 put
    // it 1620 further down.
    const std::int32_t repeats = index / n;
    if (offset != nullptr) {
        const TeRect bounds = TeGetShapeBounds(r.page_area);
        if ((flags & kTeInfoRepeatVertical) != 0)
            offset->v = repeats * (bounds.bottom - bounds.top + r.doc_info.page_gap_v);
        if ((flags & kTeInfoRepeatHorizontal) != 0)
            offset->h = repeats * (bounds.right - bounds.left + r.doc_info.page_gap_h);
    }
    return index % n;
}

// Answers the area index within the page shape, and through page the number before it is reduced
// by the repeat. Only without repeats can the answer be -1, for a point outside the areas.
std::int32_t TePageIndexAt(TeMemRef record, const TePoint& point, std::int32_t* page, TePoint& offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    if ((r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0) {
        // At least 1, so that the remainder below never divides by zero.
        const std::int32_t n = std::max(TeShapeRectCount(r.page_area), 1);
        const std::int32_t found = TePageOfPoint(record, point, &offset, nullptr, nullptr, nullptr, false);
        if (page != nullptr)
            *page = found;
        return found % n;
    }
    offset = TePoint{0, 0};
    // The search tests rectangles for overlap, so the point is widened to a one-by-one rectangle.
    const TeRect probe{point.v, point.h, point.v + 1, point.h + 1};
    const std::int32_t index = TeFindRectMeeting(r.page_area, probe, nullptr) - 1;
    if (page != nullptr)
        *page = index;
    return index;
}

std::int32_t TeExclusionGaps(TeMemRef record, TeRect& line, std::int32_t minimumWidth, std::int32_t& top,
                             std::int32_t keyOffset, TeMemRef gaps)
{
    const TeDocRecord& r = TeRecordOf(record);
    const TeMemRef exclusion = r.exclusion_area;
    const TeRect bounds = TeGetShapeBounds(exclusion);
    // Returning here leaves line, top and gaps as the caller had them, so they hold a result only
    // when the count is positive or this test was passed.
    if (TeIsEmptyShape(exclusion) || !Meet(bounds, line))
        return 0;
    const TeRect marker{kTeGapEndMarker, kTeGapEndMarker, kTeGapEndMarker, kTeGapEndMarker};
    TeSetBlockCount(gaps, 1);
    *TeBlockPtr<TeRect>(gaps) = marker;
    // A starting value for the minimum; each rectangle that applies lowers it to its bottom edge
    // if that is nearer.
    top = 0x7FFFFFFF - line.top;
    struct Anchor {
        std::int32_t offset;
        std::int32_t rect;
    };
    const std::int32_t anchors = TeBlockCount(r.anchor_list);
    const std::int32_t n = TeBlockCount(exclusion);
    for (std::int32_t i = 1; i < n; ++i) {
        const TeRect rect = TeBlockPtr<TeRect>(exclusion)[i];
        TeRect o;
        if (!TeSectRect(&rect, &line, &o))
            continue;
        // A rectangle anchored to later text does not apply yet.
        bool later = false;
        bool first = true;
        for (std::int32_t a = 0; a < anchors && !later; ++a) {
            const Anchor anchor = *TeBlockPtr<Anchor>(r.anchor_list, a);
            if (anchor.offset < keyOffset)
                continue;
            // The first anchor at or after keyOffset is passed over if it lies exactly there, so
            // its rectangle still applies. Further anchors, including others at the same offset,
            // hold theirs back.
            if (first && anchor.offset == keyOffset) {
                first = false;
                continue;
            }
            first = false;
            later = anchor.rect == i;
        }
        if (later)
            continue;
        top = std::min(top, rect.bottom);
        // A remainder too narrow to use is given up by moving the line's edge past the obstacle.
        // With a line from 0 to 500, a minimum of 40 and an obstacle from 20 to 200, the line
        // starts at 200, and later overlaps are clipped to that.
        if (o.left - line.left < minimumWidth)
            line.left = o.right;
        if (line.right - o.right < minimumWidth)
            line.right = o.left;
        const std::int32_t spans = TeBlockCount(gaps) - 1;
        std::int32_t into = -1;
        for (std::int32_t s = 0; s < spans && into < 0; ++s) {
            const TeRect& span = TeBlockPtr<TeRect>(gaps)[s];
            // Spans whose edges lie closer than the minimum become one, as nothing fits between
            // them: 100 to 200 and 220 to 300 with a minimum of 40 give 100 to 300.
            auto near = [&](std::int32_t a, std::int32_t b) { return TeAbs(a - b) < minimumWidth; };
            if (near(span.left, o.left) || near(span.right, o.right) || near(span.right, o.left)
                || near(span.left, o.right))
                into = s;
        }
        if (into >= 0) {
            TeRect& span = TeBlockPtr<TeRect>(gaps)[into];
            TeUnionRect(span, o, span);
        } else {
            // Takes the place of the end marker, and a new marker is appended behind it, so the
            // list stays terminated.
            TeBlockPtr<TeRect>(gaps)[spans] = o;
            *static_cast<TeRect*>(TeAppendKeepingLocks(gaps, 1, false)) = marker;
        }
    }
    const std::int32_t spans = TeBlockCount(gaps) - 1;
    if (spans >= 2) {
        TeRect* first = TeBlockPtr<TeRect>(gaps);
        // Orders the spans from left to right; the marker is outside the sorted range and stays
        // last.
        std::stable_sort(first, first + spans, [](const TeRect& a, const TeRect& b) { return a.left < b.left; });
    }
    return spans;
}

void TeWalkShapeRects(TeMemRef record, TeMemRef shape, const void* argument, const void* context,
                      const TeRect* clip)
{
    const TeProcId hook = TeRecordOf(record).hooks.procs[kTeHookPage];
    TeRect bounds = TeGetShapeBounds(shape);
    // Without an overlap the hook is not called at all, not even for the opening and closing
    // calls.
    if (clip != nullptr && !TeSectRect(&bounds, clip, &bounds))
        return;
    std::int32_t state = 0;
    // The opening call passes 0, each rectangle 2 and the closing call 1. The same state variable
    // goes to all of them, so the hook can carry a value through the walk.
    TeCallProc<TePageHook>(hook, record, 1, &bounds, argument, context, std::int16_t{0}, &state);
    const std::int32_t n = TeBlockCount(shape);
    for (std::int32_t i = 1; i < n; ++i) {
        // The hook gets the address of a copy, so what it writes there does not reach the shape.
        TeRect rect = TeBlockPtr<TeRect>(shape)[i];
        if (clip != nullptr && !Meet(rect, *clip))
            continue;
        TeCallProc<TePageHook>(hook, record, i, &rect, argument, context, std::int16_t{2}, &state);
    }
    TeCallProc<TePageHook>(hook, record, n - 1, &bounds, argument, context, std::int16_t{1}, &state);
}

bool TeMoveAnchoredExclusion(TeMemRef record, std::int32_t lineStart, std::int32_t top)
{
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t rects = TeBlockCount(r.exclusion_area);
    bool moved = false;
    for (std::int32_t i = 0; i < TeBlockCount(r.anchor_list); ++i) {
        const TeAnchorEntry anchor = *TeBlockPtr<TeAnchorEntry>(r.anchor_list, i);
        // Index 0 is the bounds element, which must not be moved as if it were a rectangle;
        // indexes past the block are skipped as well.
        if (anchor.offset != lineStart || anchor.rect_index < 1 || anchor.rect_index >= rects)
            continue;
        TeRect& rect = *TeBlockPtr<TeRect>(r.exclusion_area, anchor.rect_index);
        // A rectangle already in place does not count as moved, so repeating the call with the
        // same arguments answers false and sets no flags.
        if (rect.top == top)
            continue;
        TeOffsetRect(rect, 0, top - rect.top);
        moved = true;
    }
    if (moved) {
        TeRecalcShapeBounds(r.exclusion_area);
        r.device.change_flags |= kTeDeviceChangedExclusion;
        r.scroll_flags |= kTeScrollPagesAfterText;
    }
    return moved;
}

void TeGetAreaBounds(TeMemRef record, TeRect* page, TeRect* view)
{
    const TeDocRecord& r = TeRecordOf(record);
    if (page != nullptr)
        *page = TeGetShapeBounds(r.page_area);
    if (view != nullptr)
        *view = TeGetShapeBounds(r.view_area);
}

void TeSetAreaRects(TeMemRef record, const TeRect* page, const TeRect* view)
{
    TeDocRecord& r = TeRecordOf(record);
    if (page != nullptr) {
        const TeRect old = TeGetShapeBounds(r.page_area);
        // The bottom edge is left out on purpose of the test: a page that only gets longer or
        // shorter is flagged as changed, but the text is not invalidated. The old bounds must be
        // read before they are replaced.
        const bool moved = old.top != page->top || old.left != page->left || old.right != page->right;
        TeSetShapeRect(r.page_area, page);
        if (moved || old.bottom != page->bottom)
            r.device.change_flags |= kTeDeviceChangedPage;
        if (moved)
            TeInvalidateAllText(record);
    }
    if (view != nullptr) {
        // The record is looked up again after the calls above instead of relying on the earlier
        // reference.
        TeDocRecord& again = TeRecordOf(record);
        if (!(TeGetShapeBounds(again.view_area) == *view))
            again.device.change_flags |= kTeDeviceChangedView;
        TeSetShapeRect(again.view_area, view);
        again.view_home = TePoint{view->top, view->left};
    }
    TeCachePageBounds(record);
    TeDocRecord& done = TeRecordOf(record);
    if ((done.attributes & kTeAttrCaretOff) == 0)
        done.attributes |= kTeAttrChangedSinceAsked;
    // Counts each call, even one that changes neither rectangle.
    ++done.change_counter;
}

// Undoes the display scale first and only then adds the scroll position and removes the device
// origin, so these are in unscaled units. Unscaled, v = 30 with origin 10 and scroll position 200
// gives 220.
void TeViewToEnginePoint(TeMemRef record, const TePoint& view, const TePoint* extra, TePoint& out)
{
    const TeDocRecord& r = TeRecordOf(record);
    out = view;
    if (r.device.display_scale.scale != 0) {
        TeScale inverse = r.device.display_scale;
        // The scale is inverted by negating it; going through unsigned keeps the smallest negative
        // value from overflowing.
        inverse.scale = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(inverse.scale));
        TeScalePoint(inverse, nullptr, out);
    }
    out.v += r.scroll_position.v - r.device.origin.v;
    out.h += r.scroll_position.h - r.device.origin.h;
    if (extra != nullptr) {
        out.v += extra->v;
        out.h += extra->h;
    }
}

std::int16_t TePageOfPoint(TeMemRef record, const TePoint& point, TePoint* pageOffset, std::int32_t* horizontalStep,
                           std::int32_t* verticalStep, std::int32_t* limit, bool relative)
{
    const TeDocRecord& r = TeRecordOf(record);
    TeRect page = TeGetShapeBounds(r.page_area);
    if (relative)
        TeOffsetRect(page, -r.scroll_position.h, -r.scroll_position.v);
    std::int32_t index = 0;
    TePoint offset{0, 0};
    std::int32_t hStep = 0;
    std::int32_t vStep = 0;
    std::int32_t bottom = 0;
    // Vertical repeat takes precedence. Otherwise pages are counted horizontally, and the vertical
    // step and the limit are returned as 0.
    if ((r.doc_info.flags & kTeInfoRepeatVertical) != 0) {
        // At least 1, so that an empty page with no gap cannot cause a division by zero. A page
        // from 0 to 800 with a gap of 10 has step 810, so v = 1700 lies in page 2 with offset
        // 1620.
        vStep = std::max(page.bottom - page.top + r.doc_info.page_gap_v, 1);
        bottom = r.doc_extent.bottom + r.doc_info.page_gap_v + r.doc_info.extra_extent - 1;
        // Points below the end of the document count as its last page; those above the first page
        // are raised to 0 on the next line.
        index = (std::min(point.v, bottom) - page.top) / vStep;
        index = std::max(index, 0);
        offset.v = index * vStep;
    } else {
        hStep = std::max(page.right - page.left + r.doc_info.page_gap_h, 1);
        index = std::max((point.h - page.left) / hStep, 0);
        offset.h = index * hStep;
    }
    if (pageOffset != nullptr)
        *pageOffset = offset;
    if (horizontalStep != nullptr)
        *horizontalStep = hStep;
    if (verticalStep != nullptr)
        *verticalStep = vStep;
    if (limit != nullptr)
        *limit = bottom;
    return static_cast<std::int16_t>(index);
}

bool TePointInPage(TeMemRef record, const TePoint& view, const TePoint* extra)
{
    TePoint engine{};
    TeViewToEnginePoint(record, view, extra, engine);
    const TeDocRecord& r = TeRecordOf(record);
    TePoint offset{};
    if ((r.doc_info.flags & (kTeInfoRepeatVertical | kTeInfoRepeatHorizontal)) != 0)
        TePageIndexAt(record, engine, nullptr, offset);
    // The page offset is subtracted from the point there, which brings it back to the first
    // repeat, the only one the shape describes.
    return TePointInShape(r.page_area, engine, &offset, nullptr, nullptr) != 0;
}

TeRect TeAreaRectOf(TeMemRef record, std::int32_t areaIndex)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::int32_t n = TeShapeRectCount(r.page_area);
    if (n <= 0)
        return TeGetShapeBounds(r.page_area);
    TePoint repeat{0, 0};
    // Negative indexes count as 0, and without repeats an index past the end gives the last area:
    // 7 of 3 areas becomes 2.
    const std::int32_t index = std::clamp(TeRepeatIndex(record, std::max(areaIndex, 0), &repeat), 0, n - 1);
    TeRect rect = TeBlockPtr<TeRect>(r.page_area)[index + 1];
    TeOffsetRect(rect, repeat.h, repeat.v);
    return rect;
}
