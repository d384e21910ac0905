// Moving the pixels of lines that an edit only moved.
#include "TelaText/Engine/Draw/TeViewShift.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Draw/TeClipRegions.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeKeptVector.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex gLineBoundLock;
std::vector<TeProcId>& LineBound()
{
    static std::vector<TeProcId> ids;
    return ids;
}

std::vector<TeProcId>& NumbersUnread()
{
    static std::vector<TeProcId> ids;
    return ids;
}

void DeclareId(std::vector<TeProcId>& ids, TeProcId id)
{
    const std::lock_guard<std::mutex> lock(gLineBoundLock);
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

bool IsDeclared(const std::vector<TeProcId>& ids, TeProcId id)
{
    const std::lock_guard<std::mutex> lock(gLineBoundLock);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::vector<std::pair<TeProcId, TeViewShift::PageKeyProc>>& PageKeyProcs()
{
    static std::vector<std::pair<TeProcId, TeViewShift::PageKeyProc>> procs;
    return procs;
}

// The record whose pages are being keyed on this thread, and the pass.
struct KeyingPassNow {
    TeMemRef record = 0;
    std::uint32_t pass = 0;
};
thread_local KeyingPassNow gKeyingPass;
thread_local std::uint32_t gKeyingPasses = 0;

class KeyingPassScope {
public:
    // Within a pass of the record's, the same pass.
    explicit KeyingPassScope(TeMemRef record) : mOuter(gKeyingPass)
    {
        if (gKeyingPass.record == record && gKeyingPass.pass != 0)
            return;
        if (++gKeyingPasses == 0)
            ++gKeyingPasses;
        gKeyingPass = KeyingPassNow{record, gKeyingPasses};
    }
    ~KeyingPassScope() { gKeyingPass = mOuter; }
    KeyingPassScope(const KeyingPassScope&) = delete;
    KeyingPassScope& operator=(const KeyingPassScope&) = delete;

private:
    KeyingPassNow mOuter;
};

TeViewShift::PageKeyProc PageKeyProcOf(TeProcId decoration)
{
    const std::lock_guard<std::mutex> lock(gLineBoundLock);
    for (const auto& [id, proc] : PageKeyProcs()) {
        if (id == decoration)
            return proc;
    }
    return nullptr;
}

std::vector<std::pair<TeProcId, TeViewShift::LineKeyProc>>& LineKeyProcs()
{
    static std::vector<std::pair<TeProcId, TeViewShift::LineKeyProc>> procs;
    return procs;
}

// The line keys of the first of the text's styles whose run drawing tells
// them.
TeViewShift::LineKeyProc LineKeyProcOf(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    const std::lock_guard<std::mutex> lock(gLineBoundLock);
    if (LineKeyProcs().empty())
        return nullptr;
    const auto* styles = TeBlockPtr<TeStyleRecord>(r.style_records);
    for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
        for (const auto& [id, proc] : LineKeyProcs()) {
            if (id == styles[i].Proc(kTeStyleDraw))
                return proc;
        }
    }
    return nullptr;
}

std::vector<std::pair<TeProcId, TeViewShift::LineMarksFixedProc>>& LineMarksFixedProcs()
{
    static std::vector<std::pair<TeProcId, TeViewShift::LineMarksFixedProc>> procs;
    return procs;
}

// Whether a line decoration draws the same for a line whatever its text:
// none does, and one that was declared to tells it.
bool LineMarksFixed(TeMemRef record, TeProcId decoration)
{
    if (decoration == 0 || decoration == kTeNoOp)
        return true;
    TeViewShift::LineMarksFixedProc proc = nullptr;
    {
        const std::lock_guard<std::mutex> lock(gLineBoundLock);
        for (const auto& [id, fixed] : LineMarksFixedProcs()) {
            if (id == decoration)
                proc = fixed;
        }
    }
    return proc != nullptr && proc(record);
}

// Keeps proc as the one of id, in place of any before.
template <typename Proc>
void Declare(std::vector<std::pair<TeProcId, Proc>>& procs, TeProcId id, Proc proc)
{
    const std::lock_guard<std::mutex> lock(gLineBoundLock);
    for (auto& entry : procs) {
        if (entry.first == id) {
            entry.second = proc;
            return;
        }
    }
    procs.emplace_back(id, proc);
}

// Canvas row intervals, [top, bottom).
using Rows = std::vector<std::pair<std::int32_t, std::int32_t>>;

void AddRows(Rows& rows, std::int32_t top, std::int32_t bottom)
{
    if (bottom > top)
        rows.emplace_back(top, bottom);
}

// Sorted and merged.
void MergeRows(Rows& rows)
{
    std::sort(rows.begin(), rows.end());
    std::size_t out = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (out > 0 && rows[i].first <= rows[out - 1].second)
            rows[out - 1].second = std::max(rows[out - 1].second, rows[i].second);
        else
            rows[out++] = rows[i];
    }
    rows.resize(out);
}

enum class Move { kNone, kTextColumn, kWholeWidth };

// Whether what the view shows can be moved by pixels at all, and how wide:
// lines with decorations in the margins move with them.
Move Movable(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Lines move by whole units of the text, which a scale makes parts of
    // pixels.
    if ((r.attributes & (kTeAttrScaledView | kTeAttrPrintStyle)) != 0 || r.scale.scale != 0
        || r.selection_count != 0)
        return Move::kNone;
    if (r.device.origin.h != 0 || r.device.origin.v != 0 || TeShapeRectCount(r.page_area) != 1)
        return Move::kNone;
    // Page decorations drawn over the text would be moved with it.
    if ((r.scroll_flags & kTeScrollPagesAfterText) != 0)
        return Move::kNone;
    if (TeMacDeviceContext(&r.device) == nullptr)
        return Move::kNone;
    // A decoration may draw what depends on the line's number or its
    // neighbours, which a move does not carry along, unless it said not.
    Move move = Move::kTextColumn;
    // Formats mostly share one decoration: the registry is asked once for it.
    TeProcId bound = 0;
    const auto* formats = TeBlockPtr<TeParInfo>(r.par_records);
    for (std::int32_t i = 0; i < TeBlockCount(r.par_records); ++i) {
        const TeProcId decoration = formats[i].Proc(kTeParLineDecoration);
        if (decoration == 0 || decoration == kTeNoOp || decoration == bound)
            continue;
        if (!TeViewShift::IsLineBound(decoration))
            return Move::kNone;
        bound = decoration;
        move = Move::kWholeWidth;
    }
    return move;
}

// The view in canvas coordinates, as drawing clips to it.
TeRect ViewRect(TeMemRef record)
{
    return TeGetShapeBounds(TeRecordOf(record).view_area);
}

TePoint CanvasOffset(TeMemRef record)
{
    const TeDocRecord& r = TeRecordOf(record);
    return TePoint{r.device.origin.v - r.scroll_position.v, r.device.origin.h - r.scroll_position.h};
}

bool SameSegments(const TeLineRecord* a, const TeLineRecord* b, std::int32_t count, std::int32_t dv)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const TeLineRecord& x = a[i];
        const TeLineRecord& y = b[i];
        if (x.offset != y.offset || x.extra != y.extra || x.descent != y.descent || x.flags != y.flags
            || x.bounds.left != y.bounds.left || x.bounds.right != y.bounds.right
            || x.bounds.top + dv != y.bounds.top || x.bounds.bottom + dv != y.bounds.bottom)
            return false;
    }
    return true;
}

// Draws first..last within one rectangle of the canvas; the text's first
// and last places drawn are those of before, so that every part erases
// what the text no longer covers within it.
std::int32_t DrawWithin(TeMemRef record, const TeRect& clip, std::int32_t first, std::int32_t last,
                        std::int16_t drawMode, const std::int32_t (&lastDrawn)[4])
{
    if (clip.bottom <= clip.top || clip.right <= clip.left)
        return first;
    std::copy(std::begin(lastDrawn), std::end(lastDrawn), TeRecordOf(record).last_drawn);
    const TeMemRef shape = TeNewShape(TeGlobalsOf(record), &clip);
    const std::int32_t result = TeLayoutRange(record, nullptr, first, last, shape, nullptr, drawMode, 0);
    TeDisposeShape(shape);
    return result;
}

} // namespace

void TeViewShift::DeclareLineBound(TeProcId decoration)
{
    DeclareId(LineBound(), decoration);
}

bool TeViewShift::IsLineBound(TeProcId decoration)
{
    return IsDeclared(LineBound(), decoration);
}

void TeViewShift::DeclareNumbersUnread(TeProcId decoration)
{
    DeclareId(NumbersUnread(), decoration);
}

bool TeViewShift::ReadsNumbers(TeProcId decoration)
{
    return !IsDeclared(NumbersUnread(), decoration);
}

void TeViewShift::DeclarePageKeys(TeProcId decoration, PageKeyProc keys)
{
    Declare(PageKeyProcs(), decoration, keys);
}

std::uint32_t TeViewShift::KeyingPass(TeMemRef record)
{
    return gKeyingPass.record == record ? gKeyingPass.pass : 0;
}

void TeViewShift::DeclareLineKeys(TeProcId runDraw, LineKeyProc keys)
{
    Declare(LineKeyProcs(), runDraw, keys);
}

void TeViewShift::DeclareLineMarksFixed(TeProcId decoration, LineMarksFixedProc fixed)
{
    Declare(LineMarksFixedProcs(), decoration, fixed);
}

bool TeViewShift::PageKeys(std::vector<PageKey>* keys, std::int32_t fromPage, const TeRect* clip,
                           bool* placed, bool* blank) const
{
    if (keys != nullptr)
        keys->clear();
    if (placed != nullptr)
        *placed = true;
    if (blank != nullptr)
        *blank = keys == nullptr;
    const TeMemRef record = mRecord;
    if (!TePagesFollowEveryDrawing(record))
        return false;
    const PageKeyProc proc = PageKeyProcOf(TeRecordOf(record).hooks.procs[kTeHookPageDecoration]);
    if (proc == nullptr)
        return false;
    TeScopedVector<TeClipPage, 0> keptPages;
    std::vector<TeClipPage>& pages = *keptPages;
    const TeRect within = clip != nullptr ? *clip : ViewRect(record);
    TePagesInClip(record, within, pages);
    const TeMemRef area = TeRecordOf(record).page_area;
    const std::int32_t count = std::max(TeShapeRectCount(area), 1);
    TeScopedVector<TeRect, 0> keptRects;
    std::vector<TeRect>& rects = *keptRects;
    rects.assign(TeBlockPtr<TeRect>(area) + 1, TeBlockPtr<TeRect>(area) + 1 + count);
    if (keys != nullptr)
        keys->reserve(pages.size());
    // The pages are asked one after the other, the text as it stands.
    const KeyingPassScope pass(record);
    for (const TeClipPage& p : pages) {
        if (p.page < fromPage)
            continue;
        // Told no key, a hook tells of its ink only when there is none.
        PageKey key{p.page, std::string(), keys != nullptr ? TeRect{} : within};
        bool pagePlaced = false;
        if (!proc(record, rects.data(), count, p.page, &p.offset, p.marker, clip, keys != nullptr ? &key.key : nullptr,
                  key.inked, pagePlaced))
            return false;
        if (placed != nullptr)
            *placed = *placed && pagePlaced;
        if (blank != nullptr)
            *blank = *blank && pagePlaced && TeEmptyRect(key.inked);
        if (keys != nullptr)
            keys->push_back(std::move(key));
    }
    return true;
}

// Where the drawing below the run may start instead of at the edit: at the
// last line of the run that drawing would pass over as wholly above the
// clip (8 units of slack, as drawing allows), so that the lines it then
// draws follow a line, and erase the gap after it, as they would have.
std::int32_t TeViewShift::BelowFrom(const std::vector<Line>& now, std::size_t runStart, std::size_t runEnd,
                                    std::int32_t offsetV, std::int32_t clipTop, std::int32_t first)
{
    std::int32_t from = first;
    for (std::size_t i = runStart; i < runEnd && now[i].extent.bottom + offsetV + 8 < clipTop; ++i)
        from = now[i].start;
    return std::max(from, first);
}

TeViewShift::TeViewShift(TeMemRef record, std::int32_t at, std::int32_t removed, bool keyPages)
    : mRecord(record), mAt(at), mRemoved(removed)
{
    if (Movable(record) == Move::kNone)
        return;
    TeBorrowKept<0>(mLines);
    TeBorrowKept<0>(mSegments);
    TeBorrowKept<1>(mEditSegments);
    TeBorrowKept<0>(mPages);
    TeBorrowKept<1>(mPlaces);
    // A view's worth of lines, so that collecting does not grow them step by step.
    mLines.reserve(64);
    mSegments.reserve(128);
    mLineKeys = LineKeyProcOf(record);
    // The line holding the edit's start is read with the lines below it.
    const std::int32_t editLine = TeLineStartAt(record, at);
    const std::int32_t lineFrom = at > 0 && at < TeRecordOf(record).text_size ? std::min(editLine, at) : at;
    // Typing compares the lines below only when its line wraps anew: their
    // shapes wait till then. A Return moves them all, each compared.
    const bool typing = removed == 0 && !keyPages;
    mUsable = Collect(std::min(lineFrom, at + removed), mLines, mSegments, static_cast<std::size_t>(-1),
                      typing ? &mPlaces : nullptr);
    const bool editLineRead =
        mUsable && TakeEditLine(mLines, mSegments, lineFrom, at + removed, mEditLine, mEditSegments, mEditTail);
    mUsable = mUsable && !mLines.empty();
    if (mUsable && keyPages) {
        mEditLineKnown = editLineRead;
        // From the page of the line above the edit's: a drawing from the
        // edit's line leaves that line where it is.
        TeRect above{};
        if (editLine <= 0 || !TeFindLinePlace(record, editLine - 1, &mKeysFrom, &above))
            mKeysFrom = 0;
        mPagesKnown = PageKeys(&mPages, mKeysFrom);
        mPageCount = TeExtentPageCount(record);
        mOffset = CanvasOffset(record);
        TeRect afterExtent{};
        if (mLines.back().end >= TeRecordOf(record).text_size
            || !TeFindLinePlace(record, mLines.back().end, &mAreaAfter, &afterExtent))
            mAreaAfter = -1;
    } else if (mUsable && removed == 0) {
        // Typing mostly only adds to its line: the line and the pages as
        // they were, to draw the line from the typing's place alone.
        mTailKnown = editLineRead && EditLeft(mEditLeft) && TailBand(mTailBand)
                     && (BlankTailBand() || TailPageKeys(mPages, &mTailPlaced));
        if (mTailKnown) {
            mPageCount = TeExtentPageCount(record);
            mOffset = CanvasOffset(record);
        }
    }
}

TeViewShift::~TeViewShift()
{
    TeGiveBackKept<0>(mLines);
    TeGiveBackKept<0>(mSegments);
    TeGiveBackKept<1>(mEditSegments);
    TeGiveBackKept<0>(mPages);
    TeGiveBackKept<1>(mPlaces);
}

bool TeViewShift::Collect(std::int32_t from, std::vector<Line>& lines, std::vector<TeLineRecord>& segments,
                          std::size_t most, std::vector<std::int32_t>* places) const
{
    const std::size_t before = lines.size();
    const bool read = CollectLines(from, lines, segments, most, places);
    if (!read || mLineKeys == nullptr || lines.size() == before)
        return read;
    TeScopedVector<std::int32_t, 0> kept;
    std::vector<std::int32_t>& starts = *kept;
    for (std::size_t i = before; i < lines.size(); ++i)
        starts.push_back(lines[i].start);
    TeScopedVector<std::string, 0> keptKeys;
    std::vector<std::string>& keys = *keptKeys;
    keys.resize(starts.size());
    mLineKeys(mRecord, starts, keys);
    for (std::size_t i = 0; i < keys.size(); ++i)
        lines[before + i].key = std::move(keys[i]);
    return true;
}

namespace {

// Where the characters stand in a line from its first: the places of the
// line's characters and of its end, from places[0] on.
std::uint64_t ShapeHash(const std::int32_t* places, std::int32_t count)
{
    const std::int32_t base = places[0];
    const auto at = [&](std::int32_t k) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(places[k] - base));
    };
    // Two places a step: a line's characters are many.
    std::uint64_t shape = 14695981039346656037ull;
    const std::int32_t last = count - 1;
    std::int32_t k = 1;
    for (; k < last; k += 2)
        shape = (shape ^ (at(k) | at(k + 1) << 32)) * 1099511628211ull;
    if (k == last)
        shape = (shape ^ at(k)) * 1099511628211ull;
    return shape;
}

} // namespace

std::uint64_t TeViewShift::ShapeOf(const Line& line) const
{
    if (line.places_at < 0)
        return line.shape;
    return ShapeHash(mPlaces.data() + line.places_at, line.places);
}

bool TeViewShift::CollectLines(std::int32_t from, std::vector<Line>& lines, std::vector<TeLineRecord>& segments,
                               std::size_t most, std::vector<std::int32_t>* places) const
{
    const std::size_t before = lines.size();
    const TeMemRef record = mRecord;
    const TeRect view = ViewRect(record);
    const TePoint offset = CanvasOffset(record);
    const std::int32_t blockCount = TeBlockCount(TeRecordOf(record).text_blocks);
    for (std::int32_t b = TeFindTextBlock(record, from, false, false); b < blockCount; ++b) {
        // A moved block that starts below the view needs only its bounds.
        if (TePlaceBlockByCount(record, b)
            && TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b)->bounds.top + offset.v >= view.bottom)
            return true;
        TeRebuildBlockLines(record, b, nullptr, true);
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        if ((block.flags & (kTeBlockOverflow | kTeBlockHidden)) != 0 || block.lines == kTeNoBlock)
            return false;
        if (block.bounds.top + offset.v >= view.bottom)
            return true;
        // Where the characters stand in their lines: fixed-pitch text a
        // paragraph edit moved rounds anew in lines that kept their text.
        TeMemRef held = kTeNoBlock;
        const std::int32_t* positions =
            TeBlockPositionsCached(record, block) ? TeGetBlockPositions(record, block, held, nullptr) : nullptr;
        const struct Release {
            TeMemRef record;
            TeMemRef& held;
            ~Release() { TeReleasePositions(record, held); }
        } release{record, held};
        const TeTextBlock& measured = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const auto* records = TeBlockPtr<TeLineRecord>(measured.lines);
        const std::int32_t count = TeBlockCount(measured.lines);
        std::int32_t l = 0;
        // The lines before from are not collected: start at the line of the
        // first record at or after it (records in text order unless mixed).
        if (block.start < from && (block.flags & kTeBlockMixedLines) == 0) {
            const std::int32_t within = from - block.start;
            l = static_cast<std::int32_t>(
                std::lower_bound(records, records + count, within,
                                 [](const TeLineRecord& r, std::int32_t at) { return r.offset < at; })
                - records);
            while (l > 0 && (records[l - 1].flags & kTeLineEnd) == 0)
                --l;
        }
        while (l < count && records[l].flags != kTeLineTerminator) {
            const std::int32_t e = TeLineEndIndex(records, count, l);
            Line line{};
            line.start = block.start + records[l].offset;
            line.end = block.start + records[e + 1].offset;
            line.area = static_cast<std::int32_t>(records[l].area_index);
            line.extent = TeLineExtent(records, l, e);
            if (line.extent.top + offset.v >= view.bottom)
                return true;
            if (line.start >= from && line.extent.bottom + offset.v > view.top) {
                line.first_segment = static_cast<std::int32_t>(segments.size());
                line.segments = e - l + 1;
                for (std::int32_t i = l; i <= e; ++i) {
                    TeLineRecord segment = records[i];
                    segment.offset = static_cast<std::uint16_t>(records[i].offset - records[l].offset);
                    segments.push_back(segment);
                }
                if (positions != nullptr) {
                    const std::int32_t length = measured.end - measured.start;
                    const std::int32_t lineFrom = std::min<std::int32_t>(records[l].offset, length);
                    const std::int32_t lineTo = std::min<std::int32_t>(records[e + 1].offset, length);
                    const std::int32_t count = lineTo - lineFrom + 1;
                    if (places != nullptr) {
                        // Copied, not hashed: most are never compared.
                        line.places_at = static_cast<std::int32_t>(places->size());
                        line.places = count;
                        places->insert(places->end(), positions + lineFrom, positions + lineTo + 1);
                    } else {
                        line.shape = ShapeHash(positions + lineFrom, count);
                    }
                }
                lines.push_back(line);
                if (lines.size() - before >= most)
                    return true;
            }
            l = e + 1;
        }
    }
    return true;
}

bool TeViewShift::TakeEditLine(std::vector<Line>& lines, const std::vector<TeLineRecord>& segments,
                               std::int32_t start, std::int32_t from, Line& line,
                               std::vector<TeLineRecord>& lineSegments, std::string& tail) const
{
    const TeMemRef record = mRecord;
    const auto below = std::lower_bound(lines.begin(), lines.end(), from,
                                        [](const Line& l, std::int32_t at) { return l.start < at; });
    const bool found = mAt > 0 && mAt < TeRecordOf(record).text_size && start < mAt && below != lines.begin()
                       && lines.front().start == start && lines.front().end > mAt;
    if (found) {
        line = lines.front();
        const auto first = segments.begin() + line.first_segment;
        lineSegments.assign(first, first + line.segments);
    }
    lines.erase(lines.begin(), below);
    if (!found)
        return false;
    tail.clear();
    for (std::int32_t at = mAt; at < line.end;) {
        const std::int32_t b = TeFindTextBlock(record, at, false, true);
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        if (block.text == kTeNoBlock || block.end <= at)
            return false;
        const auto* bytes = TeBlockPtr<std::uint8_t>(block.text);
        const std::int32_t to = std::min(line.end, block.end);
        tail.append(reinterpret_cast<const char*>(bytes + (at - block.start)), static_cast<std::size_t>(to - at));
        at = to;
    }
    return true;
}

std::int32_t TeViewShift::FirstToDraw(std::int32_t first, std::int32_t last, std::int32_t offsetV,
                                      const std::vector<std::pair<std::int32_t, std::int32_t>>& due,
                                      const EditLineNow& edited) const
{
    const Line& was = mEditLine;
    if (!mEditLineKnown || first < was.start || first >= was.end || (last >= 0 && last <= was.end))
        return first;
    const Line& now = edited.line;
    const std::vector<TeLineRecord>& segments = edited.segments;
    const std::string& tail = edited.tail;
    if (!edited.read || now.start != was.start || now.end != was.end || now.area != was.area
        || now.extent.top != was.extent.top || now.extent.bottom != was.extent.bottom || now.segments != was.segments
        || now.shape != ShapeOf(was) || now.key != was.key || tail != mEditTail
        || !SameSegments(mEditSegments.data(), segments.data(), now.segments, 0))
        return first;
    // A page mark that now inks otherwise over the line draws it again.
    for (const auto& [top, bottom] : due) {
        if (top < now.extent.bottom + offsetV && bottom > now.extent.top + offsetV)
            return first;
    }
    return now.end;
}

bool TeViewShift::EditLeft(std::int32_t& left) const
{
    const TeMemRef record = mRecord;
    const Line& line = mEditLine;
    if (line.segments != 1 || mEditSegments.size() != 1)
        return false;
    const TeLineRecord& segment = mEditSegments.front();
    // Justified or right-to-left, the characters before the edit's place
    // move with what follows them.
    if (segment.extra != 0 || TeHasRightToLeft(&segment, 1))
        return false;
    const TeParInfo* at = TeGetParFormatAt(record, mAt);
    const TeParInfo format = *at;
    TeUnlockBlock(TeRecordOf(record).par_records);
    if (TeSystemDirection(record, &format) == -1 || !LineMarksFixed(record, format.Proc(kTeParLineDecoration)))
        return false;
    const std::int32_t b = TeFindTextBlock(record, mAt, false, true);
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    if ((block.flags & kTeBlockMixedLines) != 0 || line.start < block.start || mAt > block.end
        || !TeBlockPositionsCached(record, block))
        return false;
    TeMemRef held = kTeNoBlock;
    const std::int32_t* positions = TeGetBlockPositions(record, block, held, nullptr);
    if (positions == nullptr) {
        TeReleasePositions(record, held);
        return false;
    }
    // The character before the edit's place: its advance may change with
    // what is typed after it (kerning).
    const std::int32_t from = line.start - block.start;
    const std::int32_t to = std::max(mAt - 1, line.start) - block.start;
    left = segment.bounds.left + positions[to] - positions[from];
    TeReleasePositions(record, held);
    return true;
}

bool TeViewShift::DrawEditLineTail(std::int32_t first, std::int32_t last, std::int16_t drawMode,
                                   std::int32_t inserted, const EditLineNow& edited, std::int32_t& result) const
{
    const TeMemRef record = mRecord;
    const Line& was = mEditLine;
    if (!mTailKnown || inserted <= 0 || TeResolveDrawMode(drawMode) != kTeDrawEraseLines || first != was.start
        || last <= first)
        return false;
    // The line must have only grown by the typing at its place, on the
    // same rows, the same page and with the same segment.
    const Line& now = edited.line;
    const std::vector<TeLineRecord>& segments = edited.segments;
    const std::string& tail = edited.tail;
    if (!edited.read || now.start != was.start || now.end != was.end + inserted
        || last > now.end || now.area != was.area || now.extent.top != was.extent.top
        || now.extent.bottom != was.extent.bottom || now.segments != 1 || segments.size() != 1 || now.key != was.key
        || tail.size() != mEditTail.size() + static_cast<std::size_t>(inserted)
        || tail.compare(static_cast<std::size_t>(inserted), std::string::npos, mEditTail) != 0)
        return false;
    const TeLineRecord& a = mEditSegments.front();
    const TeLineRecord& b = segments.front();
    if (a.offset != b.offset || a.extra != b.extra || a.descent != b.descent || a.flags != b.flags
        || a.bounds.left != b.bounds.left || a.bounds.top != b.bounds.top || a.bounds.bottom != b.bounds.bottom)
        return false;
    // Nor may what the pages or the line's decoration draw there have
    // changed. The range the edit changed ends in the line, which kept its
    // rows, and so did every line: the pages' drawing that only their
    // places and the lines' decide is as it was.
    const TePoint offset = CanvasOffset(record);
    if (offset.v != mOffset.v || offset.h != mOffset.h || TeExtentPageCount(record) != mPageCount)
        return false;
    // Where the pages draw nothing, the band stops short of the page's edge:
    // the line's ink must stay within it.
    std::int32_t inkRight = 0;
    if (mTailBlank && !TailInkRight(b, inkRight))
        return false;
    if (!mTailPlaced) {
        std::vector<PageKey> pagesNow;
        if (!TailPageKeys(pagesNow) || pagesNow != mPages)
            return false;
    }
    const TeParInfo* at = TeGetParFormatAt(record, mAt);
    const TeProcId decoration = at->Proc(kTeParLineDecoration);
    TeUnlockBlock(TeRecordOf(record).par_records);
    if (!LineMarksFixed(record, decoration))
        return false;
    std::int32_t lastDrawn[4];
    std::copy(std::begin(TeRecordOf(record).last_drawn), std::end(TeRecordOf(record).last_drawn), lastDrawn);
    if (mTailBlank) {
        // The pages ink nothing in the band, before the edit as after.
        const TeBlankPagesScope blankPages(record, mTailBand);
        result = DrawWithin(record, mTailBand, first, last, drawMode, lastDrawn);
    } else {
        result = DrawWithin(record, mTailBand, first, last, drawMode, lastDrawn);
    }
    return true;
}

bool TeViewShift::TailPageKeys(std::vector<PageKey>& keys, bool* placed) const
{
    keys.clear();
    if (placed != nullptr)
        *placed = true;
    // A drawing that brings no page decorations leaves them as they are.
    if (!TePagesFollowEveryDrawing(mRecord))
        return true;
    // A line amid its page meets only what the page's place draws: telling
    // that costs less than the keys.
    if (placed != nullptr) {
        if (PageKeys(nullptr, 0, &mTailBand, placed) && *placed)
            return true;
        *placed = false;
    }
    return PageKeys(&keys, 0, &mTailBand);
}

bool TeViewShift::TailInkRight(const TeLineRecord& segment, std::int32_t& right) const
{
    const Line& line = mEditLine;
    right = segment.bounds.right + CanvasOffset(mRecord).h + 2 * (line.extent.bottom - line.extent.top) + 2;
    return right <= mTailBand.right;
}

bool TeViewShift::BlankTailBand()
{
    if (!TePagesFollowEveryDrawing(mRecord))
        return false;
    // The frame inks the page's edge, which a clip grown for its
    // rounding and antialiasing meets from a few pixels within it:
    // the band stops short of it, past the reach of the line's ink (what
    // lies right of it, the line's erase, its margin decorations and the
    // pages', is the same before and after the edit).
    constexpr std::int32_t kFrameReach = 5;
    TeRect page = TeAreaRectOf(mRecord, mEditLine.area);
    const TePoint offset = CanvasOffset(mRecord);
    TeOffsetRect(page, offset.h, offset.v);
    const TeRect wide = mTailBand;
    mTailBand.right = std::min(wide.right, page.right - kFrameReach);
    std::int32_t inkRight = 0;
    bool placed = false;
    bool blank = false;
    if (mTailBand.right > mTailBand.left && TailInkRight(mEditSegments.front(), inkRight)
        && PageKeys(nullptr, 0, &mTailBand, &placed, &blank) && placed && blank) {
        mTailPlaced = true;
        mTailBlank = true;
        return true;
    }
    mTailBand = wide;
    return false;
}

bool TeViewShift::TailBand(TeRect& band) const
{
    // Ink reaches past a glyph's advance by less than a line's height; two
    // of them before the character before the typing cover its glyph and
    // every glyph's reach into what is drawn again.
    const Line& line = mEditLine;
    const std::int32_t reach = 2 * (line.extent.bottom - line.extent.top) + 2;
    const TePoint offset = CanvasOffset(mRecord);
    const TeRect view = ViewRect(mRecord);
    const TeRect rows{line.extent.top + offset.v, mEditLeft + offset.h - reach, line.extent.bottom + offset.v,
                      view.right};
    return TeSectRect(&rows, &view, &band) && band.bottom > band.top && band.right > band.left;
}

void TeViewShift::KeysBelow(const std::vector<Line>& now, std::int32_t delta, std::int32_t& last) const
{
    if (mLineKeys == nullptr || now.empty() || last < 0)
        return;
    // The lines collected before the edit below those read now, where
    // they would start had they stayed.
    const auto below = std::upper_bound(mLines.begin(), mLines.end(), now.back().start - delta,
                                        [](std::int32_t at, const Line& l) { return at < l.start; });
    if (below == mLines.end())
        return;
    TeScopedVector<std::int32_t, 0> kept;
    std::vector<std::int32_t>& starts = *kept;
    for (auto old = below; old != mLines.end(); ++old)
        starts.push_back(old->start + delta);
    TeScopedVector<std::string, 0> keptKeys;
    std::vector<std::string>& keys = *keptKeys;
    keys.resize(starts.size());
    mLineKeys(mRecord, starts, keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != below[static_cast<std::ptrdiff_t>(i)].key && starts[i] >= last) {
            last = -1;
            return;
        }
    }
}

const TeViewShift::Line* TeViewShift::CollectedAt(std::int32_t start) const
{
    const auto old = std::lower_bound(mLines.begin(), mLines.end(), start,
                                      [](const Line& l, std::int32_t at) { return l.start < at; });
    return old != mLines.end() && old->start == start ? &*old : nullptr;
}

bool TeViewShift::NeighbouredOnItsPage(const std::vector<Line>& now, std::size_t index, std::int32_t delta,
                                       bool below) const
{
    const Line& line = now[index];
    std::int32_t area = -1;
    TeRect extent{};
    if (below ? index + 1 < now.size() && now[index + 1].start == line.end
              : index > 0 && now[index - 1].end == line.start)
        area = now[below ? index + 1 : index - 1].area;
    else if ((below ? line.end >= TeRecordOf(mRecord).text_size : line.start <= 0)
             || !TeFindLinePlace(mRecord, below ? line.end : line.start - 1, &area, &extent))
        return false;
    if (area != line.area)
        return false;
    const Line* old = CollectedAt(line.start - delta);
    if (old == nullptr)
        return false;
    if (below) {
        if (old + 1 == mLines.data() + mLines.size())
            return mAreaAfter == old->area;
        return (old + 1)->start == old->end && (old + 1)->area == old->area;
    }
    if (old != mLines.data() && (old - 1)->end == old->start)
        return (old - 1)->area == old->area;
    return mEditLineKnown && mEditLine.end == old->start && mEditLine.area == old->area;
}

std::int32_t TeViewShift::LayoutRange(std::int32_t first, std::int32_t last, std::int16_t drawMode,
                                      std::int32_t inserted)
{
    const TeMemRef record = mRecord;
    // The parts drawn below share one page clip of the view, and the
    // pages' keys and drawings after the edit one pass.
    const TePageClipScope pageClip(record);
    const KeyingPassScope pass(record);
    const std::int16_t mode = TeResolveDrawMode(drawMode);
    const bool plain = mode != kTeDrawEraseLines && mode != kTeDrawOver;
    TeScopedVector<Line, 1> keptNow;
    std::vector<Line>& now = *keptNow;
    TeScopedVector<TeLineRecord, 2> keptSegments;
    std::vector<TeLineRecord>& nowSegments = *keptSegments;
    const Move move = plain || !mUsable ? Move::kNone : Movable(record);
    if (move != Move::kNone) {
        now.reserve(mLines.size() + 8);
        nowSegments.reserve(mSegments.size() + 16);
    }
    // The edit line as it came out is read with the lines below it.
    const bool editLine = mEditLineKnown || mTailKnown;
    const std::int32_t from = editLine ? std::min(mEditLine.start, mAt + inserted) : mAt + inserted;
    // Typing that may only have added to its line reads the lines from it
    // to a few below first: when the first of them that stayed did not
    // move, the lines further down are only asked whether they draw
    // otherwise now.
    constexpr std::size_t kFewBelow = 4;
    const std::size_t most = mTailKnown ? kFewBelow : static_cast<std::size_t>(-1);
    if (move == Move::kNone || !Collect(from, now, nowSegments, most))
        return TeLayoutRange(record, nullptr, first, last, kTeNoBlock, nullptr, drawMode, 0);
    const bool all = now.size() < most;
    EditLineNow edited;
    edited.read = TakeEditLine(now, nowSegments, editLine ? mEditLine.start : mAt, mAt + inserted, edited.line,
                               edited.segments, edited.tail);

    // The runs of lines below the edit that kept their text and shape, each
    // moved by one distance within one page rectangle, or left where they
    // were (a line rewrapped in place, a page with room at its end).
    const std::int32_t delta = inserted - mRemoved;
    std::vector<Run> runs;
    const std::int32_t lastAsked = last;
    const auto findRuns = [&] {
        last = lastAsked;
        runs.clear();
        for (std::size_t i = 0; i < now.size(); ++i) {
            const Line& line = now[i];
            const std::int32_t was = line.start - delta;
            const auto old = std::lower_bound(mLines.begin(), mLines.end(), was,
                                              [](const Line& l, std::int32_t start) { return l.start < start; });
            bool kept = old != mLines.end() && old->start == was && old->end - old->start == line.end - line.start
                        && old->area == line.area && old->segments == line.segments;
            const std::int32_t by = kept ? line.extent.top - old->extent.top : 0;
            kept = kept
                   && SameSegments(&mSegments[static_cast<std::size_t>(old->first_segment)],
                                   &nowSegments[static_cast<std::size_t>(line.first_segment)], line.segments, by)
                   && ShapeOf(*old) == line.shape;
            // A line below the range to draw that now draws otherwise is
            // drawn too, with what lies between.
            if (kept && old->key != line.key) {
                kept = false;
                if (last >= 0 && line.start >= last)
                    last = -1;
            }
            if (!kept)
                continue;
            if (!runs.empty() && runs.back().end == i && runs.back().area == line.area && runs.back().dv == by) {
                runs.back().end = i + 1;
                continue;
            }
            Run run{};
            run.begin = i;
            run.end = i + 1;
            run.area = line.area;
            run.dv = by;
            runs.push_back(run);
        }
    };
    findRuns();
    if (!all && !runs.empty() && runs.front().dv == 0 && now[runs.front().begin].start >= last) {
        KeysBelow(now, delta, last);
    } else if (!all) {
        // The lines moved: all of them are read.
        now.clear();
        nowSegments.clear();
        if (!Collect(from, now, nowSegments))
            return TeLayoutRange(record, nullptr, first, last, kTeNoBlock, nullptr, drawMode, 0);
        edited.read = TakeEditLine(now, nowSegments, editLine ? mEditLine.start : mAt, mAt + inserted, edited.line,
                                   edited.segments, edited.tail);
        findRuns();
    }
    // Lines left where they were that the range to draw does not reach
    // anyway are best drawn as asked.
    if (runs.empty() || (runs.front().dv == 0 && now[runs.front().begin].start >= last)) {
        std::int32_t drawn = 0;
        if (DrawEditLineTail(first, last, drawMode, inserted, edited, drawn))
            return drawn;
        return TeLayoutRange(record, nullptr, first, last, kTeNoBlock, nullptr, drawMode, 0);
    }

    // Where each run lies now, within the view, and only where its pixels
    // were within the view before.
    const TePoint offset = CanvasOffset(record);
    // Drawing reaches only the view's part within the pages' clip; rows
    // beyond it hold nothing drawn, to be moved into it.
    const TeRect whole = ViewRect(record);
    TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
    const TeRegion pagesClip = TeMacDeviceContext(&TeRecordOf(record).device)->Clip();
    const TeRect reach = TeMacRegionBounds(pagesClip);
    TeEndDrawing(record);
    TeRect view{};
    if (!TeSectRect(&whole, &reach, &view))
        return TeLayoutRange(record, nullptr, first, last, kTeNoBlock, nullptr, drawMode, 0);
    // The marks at a page's ends ink past the pages' clip, into the rows
    // of the view above or below it: drawing outside the runs reaches them.
    const TeRect drawn{whole.top, view.left, whole.bottom, view.right};
    std::int32_t movedBottom = view.top;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        Run& run = runs[k];
        const TeRect page = TeAreaRectOf(record, run.area);
        TeRect band{now[run.begin].extent.top, page.left, now[run.end - 1].extent.bottom, page.right};
        TeOffsetRect(band, offset.h, offset.v);
        if (move == Move::kWholeWidth) {
            band.left = view.left;
            band.right = view.right;
        }
        TeRect target = band;
        target.top = std::max({target.top, view.top, view.top + run.dv});
        target.bottom = std::min({target.bottom, view.bottom, view.bottom + run.dv});
        target.left = std::max(target.left, view.left);
        target.right = std::min(target.right, view.right);
        run.target = target;
        run.moving = target;
        run.moving.top = std::min(target.top, target.top - run.dv);
        run.moving.bottom = std::max(target.bottom, target.bottom - run.dv);
        // Runs are moved one after the other: each takes its pixels only
        // from rows no other run writes, and lies below the one before.
        const bool usable = target.bottom > target.top && target.right > target.left
                            && (k == 0 || (run.moving.top >= movedBottom && target.top >= runs[k - 1].target.bottom));
        if (!usable) {
            if (k == 0)
                return TeLayoutRange(record, nullptr, first, last, kTeNoBlock, nullptr, drawMode, 0);
            runs.resize(k);
            break;
        }
        movedBottom = run.moving.bottom;
    }

    // Outside the runs only what changed is drawn when every page in view
    // can tell what its decorations draw: the rows of lines that changed,
    // came or left (where they are and were, with drawing's slack), the
    // strips the moves uncover, and the rows the decorations of a page
    // that draws otherwise now ink, before and after.
    constexpr std::int32_t kSlack = 8;
    Rows due;
    std::vector<PageKey> pagesNow;
    const auto pagesAboveStay = [&] {
        if (mKeysFrom <= 0)
            return true;
        const std::int32_t line = TeLineStartAt(record, first);
        std::int32_t area = -1;
        TeRect extent{};
        return line > 0 && TeFindLinePlace(record, line - 1, &area, &extent) && area >= mKeysFrom;
    };
    const bool keyed = mPagesKnown && mOffset.v == offset.v && mOffset.h == offset.h
                       && TeExtentPageCount(record) == mPageCount && pagesAboveStay()
                       && PageKeys(&pagesNow, mKeysFrom);
    if (keyed) {
        // A line of a run was where the run's rows or the strip its move
        // uncovers lie.
        std::vector<bool> moved(mLines.size(), false);
        std::size_t k = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            while (k < runs.size() && runs[k].end <= i)
                ++k;
            if (k < runs.size() && runs[k].begin <= i) {
                const auto old = std::lower_bound(mLines.begin(), mLines.end(), now[i].start - delta,
                                                  [](const Line& l, std::int32_t start) { return l.start < start; });
                moved[static_cast<std::size_t>(old - mLines.begin())] = true;
                continue;
            }
            AddRows(due, now[i].extent.top + offset.v - kSlack, now[i].extent.bottom + offset.v + kSlack);
        }
        for (std::size_t i = 0; i < mLines.size(); ++i) {
            if (!moved[i])
                AddRows(due, mLines[i].extent.top + mOffset.v - kSlack, mLines[i].extent.bottom + mOffset.v + kSlack);
        }
        const auto addInked = [&](const std::vector<PageKey>& from, const PageKey& key) {
            const auto other = std::find_if(from.begin(), from.end(), [&](const PageKey& p) { return p.page == key.page; });
            if (other == from.end() || other->key != key.key)
                AddRows(due, key.inked.top, key.inked.bottom);
        };
        for (const PageKey& key : mPages)
            addInked(pagesNow, key);
        for (const PageKey& key : pagesNow)
            addInked(mPages, key);
    }

    TeDocRecord& r = TeRecordOf(record);
    if ((r.attributes & kTeAttrCaretShown) != 0)
        TeDrawCursor(record, kTeCaretHide);
    TeBeginDrawing(record, nullptr, kTeNoBlock, 0);
    for (const Run& run : runs) {
        if (run.dv == 0)
            continue;
        TeRegion uncovered;
        TeMacDeviceContext(&TeRecordOf(record).device)->ScrollPixels(run.moving, 0, run.dv, uncovered);
        // What the move leaves behind on the page holds its old pixels;
        // where no line comes to lie (a page's end whose lines went up)
        // nothing drawn below would erase them.
        TeRect pageRows = TeAreaRectOf(record, run.area);
        TeOffsetRect(pageRows, offset.h, offset.v);
        pageRows.left = run.moving.left;
        pageRows.right = run.moving.right;
        for (const TeRect& strip : uncovered.rects) {
            AddRows(due, strip.top, strip.bottom);
            TeRect left{};
            if (TeSectRect(&strip, &pageRows, &left))
                TeMacEraseRect(record, left, nullptr, nullptr);
        }
    }
    TeEndDrawing(record);
    // The line the edit started in stays when it came out as it was.
    if (keyed)
        first = FirstToDraw(first, last, offset.v, due, edited);

    // Everything but the runs is drawn as the edit asks: above the first,
    // between two, and below the last to the text's end, as lines may have
    // come into view. Beside a run lie only the page's margins, which a
    // move leaves as they were.
    std::int32_t lastDrawn[4];
    std::copy(std::begin(TeRecordOf(record).last_drawn), std::end(TeRecordOf(record).last_drawn), lastDrawn);
    // The ink of the marks at a page's ends may reach into the rows of its
    // first and last lines, and the move carries it along: each run's first
    // and last rows are drawn again, with the marks they meet.
    MergeRows(due);
    // A band outside the runs: whole, or only where something changed.
    const auto drawBand = [&](const TeRect& band, std::size_t runAbove) {
        const auto from = [&](std::int32_t top) {
            return BelowFrom(now, runs[runAbove].begin, runs[runAbove].end, offset.v, top, first);
        };
        if (!keyed)
            return DrawWithin(record, band, from(band.top), -1, drawMode, lastDrawn);
        std::int32_t result = first;
        for (const auto& [top, bottom] : due) {
            const TeRect part{std::max(top, band.top), band.left, std::min(bottom, band.bottom), band.right};
            if (part.bottom > part.top)
                result = DrawWithin(record, part, from(part.top), -1, drawMode, lastDrawn);
        }
        return result;
    };
    // The first run's top edge lies right under the band above the runs:
    // when it is drawn again, one drawing takes both (a drawing's pages
    // and clip cost as much as a few lines).
    std::int32_t aboveBottom = runs.front().target.top;
    std::int32_t aboveLast = last;
    constexpr std::int32_t kMarkReach = 8;
    const bool pagesFollow = TePagesFollowEveryDrawing(record);
    if (pagesFollow) {
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const TeRect& target = runs[k].target;
            const TeRect topEdge{target.top, view.left, std::min(target.top + kMarkReach, target.bottom), view.right};
            const TeRect bottomEdge{std::max(target.bottom - kMarkReach, target.top), view.left, target.bottom,
                                    view.right};
            // Rows left in place keep the marks' ink they had, unless the
            // marks changed.
            if (keyed && runs[k].dv == 0) {
                for (const TeRect& edge : {topEdge, bottomEdge}) {
                    for (const auto& [top, bottom] : due) {
                        const TeRect part{std::max(top, edge.top), edge.left, std::min(bottom, edge.bottom),
                                          edge.right};
                        if (part.bottom > part.top)
                            DrawWithin(record, part, first, -1, drawMode, lastDrawn);
                    }
                }
                continue;
            }
            // A run whose first line has a line of its page above it
            // before the edit and after, and no mark's reach of its own
            // page's foot under its top rows, carried no mark's ink there
            // and meets none now (marks lie only at a page's ends).
            const std::size_t head = runs[k].begin;
            const bool headUnmarked = target.top == now[head].extent.top + offset.v
                                      && (now[head].extent.bottom - now[head].extent.top >= 2 * kMarkReach
                                          || NeighbouredOnItsPage(now, head, delta, true))
                                      && NeighbouredOnItsPage(now, head, delta, false)
                                      && std::none_of(due.begin(), due.end(), [&](const auto& rows) {
                                             return rows.first < topEdge.bottom && rows.second > topEdge.top;
                                         });
            if (!headUnmarked && k == 0) {
                // The lines below the range there are drawn as the edge
                // draws them.
                aboveBottom = topEdge.bottom;
                aboveLast = -1;
            } else if (!headUnmarked) {
                DrawWithin(record, topEdge, first, -1, drawMode, lastDrawn);
            }
            // A run cut off by the view's edge may end inside its last line:
            // when that line goes on a mark's reach below the edge rows, or
            // a line of its page follows it before the edit and after, and
            // its first line starts a mark's reach above them, no mark met
            // them before or after the move (marks lie only at a page's
            // ends), and the moved pixels are the lines' as drawn.
            const std::int32_t lastBottom = now[runs[k].end - 1].extent.bottom + offset.v;
            const std::int32_t firstTop = now[runs[k].begin].extent.top + offset.v;
            if (bottomEdge.top >= firstTop + kMarkReach
                && (bottomEdge.bottom + kMarkReach <= lastBottom || NeighbouredOnItsPage(now, runs[k].end - 1, delta, true)))
                continue;
            DrawWithin(record, bottomEdge, first, -1, drawMode, lastDrawn);
        }
    }
    {
        // Above the runs, the rows between two pages' text that nothing due
        // meets keep their pixels: only the pages' decorations, unchanged,
        // lie there.
        Rows busy = keyed ? due : Rows{{drawn.top, drawn.bottom}};
        for (const TeRect& part : pagesClip.rects)
            AddRows(busy, part.top - kSlack, part.bottom + kSlack);
        MergeRows(busy);
        Rows quiet;
        std::int32_t from = drawn.top;
        for (const auto& [top, bottom] : busy) {
            AddRows(quiet, from, top);
            from = std::max(from, bottom);
        }
        AddRows(quiet, from, drawn.bottom);
        const TeQuietRowsScope leave(record, std::move(quiet));
        DrawWithin(record, TeRect{drawn.top, view.left, aboveBottom, view.right}, first, aboveLast, drawMode,
                   lastDrawn);
    }
    // The line above the drawn range stays, and with it the ink a mark
    // right under it reached up into its last rows (the MORE under a
    // page's last line, when a line came to the page's end): those rows
    // are drawn again where the marks changed.
    const std::int32_t firstLine = keyed && pagesFollow && !due.empty() ? TeLineStartAt(record, first) : 0;
    std::int32_t firstArea = 0;
    TeRect firstExtent{};
    if (firstLine > 0 && TeFindLinePlace(record, firstLine, &firstArea, &firstExtent)) {
        const std::int32_t top = firstExtent.top + offset.v;
        const TeRect edge{std::max(top - kMarkReach, view.top), view.left, std::min(top, aboveBottom), view.right};
        for (const auto& [dueTop, dueBottom] : due) {
            const TeRect part{std::max(dueTop, edge.top), edge.left, std::min(dueBottom, edge.bottom), edge.right};
            if (part.bottom > part.top)
                DrawWithin(record, part, firstLine - 1, -1, drawMode, lastDrawn);
        }
    }
    for (std::size_t k = 0; k + 1 < runs.size(); ++k)
        drawBand(TeRect{runs[k].target.bottom, view.left, runs[k + 1].target.top, view.right}, k);
    const std::int32_t result = drawBand(TeRect{runs.back().target.bottom, view.left, drawn.bottom, view.right},
                                         runs.size() - 1);
    return keyed ? TeRecordOf(record).text_size : result;
}
