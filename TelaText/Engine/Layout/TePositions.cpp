// The position cache and the measuring of blocks and segments through the
// style procedures.
#include "TelaText/Engine/Layout/TePositions.h"

#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Measures text into arrays of running horizontal positions and keeps them, block by block, in a
// fixed set of cache slots shared through the globals. A block of n bytes has n + 1 positions, so
// the difference of two entries is the width between them. TeGetBlockPositions hands out a locked
// array that stays held until TeReleasePositions, while the insert and delete functions patch a
// free slot in place. The measuring itself walks the text style by style, installs a style and
// calls its measure procedure, between a save and a restore of the scratch state. Word wrap,
// character rectangles and the lookups by point or class build on the same walker and positions.
TeGlobals& GlobalsOf(TeMemRef record)
{
    return TeGlobalsOfRecord(record);
}

void LoadText(TeMemRef record, const TeTextBlock& block)
{
    // The hook takes the block record of the list; find it by start.
    TeDocRecord& r = TeRecordOf(record);
    const std::int32_t index = TeFindTextBlock(record, block.start, false, false);
    TeCallProc<TeLoadTextHook>(r.hooks.procs[kTeHookLoadText], record, TeBlockPtr<TeTextBlock>(r.text_blocks, index));
}

// Callers may pass a copy of a block, as TeCharRect does, whose text and end can be out of date
// once the load hook has run. The list's own block is found again by its start offset, so the
// start must still be right.
const TeTextBlock& LiveBlock(TeMemRef record, const TeTextBlock& block)
{
    const TeDocRecord& r = TeRecordOf(record);
    return *TeBlockPtr<TeTextBlock>(r.text_blocks, TeFindTextBlock(record, block.start, false, false));
}

// Both the record's switch and the style's attribute must be set; with the switch off, text styled
// hidden is measured like any other.
bool Hidden(TeMemRef record, const TeStyleRecord& style)
{
    return (TeRecordOf(record).attributes & kTeAttrHiddenText) != 0 && style.attributes[kTeAttrHidden] != 0;
}

// Puts the style at the walker's present place in effect. The measure procedures and
// TeMacFixedPitchNow are called after it, so it has to run again once the walker has moved to
// another style.
void Install(TeWalker& w)
{
    TeCallProc<TeStyleInstallProc>(w.style->Proc(kTeStyleInstall), w.record, w.style, w.font, &w.effective_style,
                                   static_cast<std::int32_t>(w.sheet_number), 0);
}

// The next offset where the style, or the sheet a link gives, may change.
std::int32_t NextBoundary(const TeWalker& w)
{
    // A link ahead counts with its start, a link around the offset with its end, and a link
    // already passed drops out because its end is not greater than the offset. At offset 10 with
    // the next run at 40 and links 12 to 20 and 0 to 5, the answer is 12.
    std::int32_t next = w.next_style_run->start;
    for (const TeLinkRecord* link : {w.link_a, w.link_b}) {
        const std::int32_t edge = w.offset < link->start ? link->start : link->end;
        if (edge > w.offset)
            next = std::min(next, edge);
    }
    return next;
}

// Measures count characters of text (at text offset `at`) piece by piece
// from positions[0] on; the walker starts on the first character, whose
// style is in place already when installed is set.
void MeasurePieces(TeMemRef record, TeWalker& w, const std::uint8_t* text, std::int32_t count, std::int32_t extra,
                   std::int32_t* positions, std::uint16_t* classes, std::int16_t direction, std::int16_t scaleMode,
                   bool installed = false, bool readingOrder = false)
{
    std::int32_t done = 0;
    std::int32_t piece = 0;
    while (done < count) {
        // The style put in place by the caller serves the first piece alone; later pieces may have
        // another style and install their own.
        if (!installed)
            Install(w);
        installed = false;
        std::int32_t n = std::min(count - done, NextBoundary(w) - w.offset);
        // The estimate measures a character itself: a piece of one (a
        // keystroke's) needs none.
        if (n > 1)
            n = std::min(n, TeEstimatePieceLength(record, w));
        // A boundary at the walker's own offset, or an estimate of 0 for a very wide style, would
        // otherwise stop the loop from advancing.
        n = std::max(n, 1);
        const bool last = done + n >= count;
        if (Hidden(record, *w.style)) {
            TeFillHiddenPositions(classes != nullptr ? classes + done : nullptr, positions + done, n);
        } else if (readingOrder) {
            // Measured as drawn from either end, a right-to-left piece keeps
            // its positions in reading order; only its start is written over.
            const std::int32_t start = positions[done];
            // The procedure is given direction 1 and piece number 0 here, whatever the caller's
            // direction. The entry at the piece's start also ends the piece before it, so its
            // value is kept aside and put back.
            TeCallProc<TeStyleMeasureProc>(w.style->Proc(kTeStyleMeasure), record, &w, text + done, n, extra,
                                           positions + done, classes != nullptr ? classes + done : nullptr,
                                           std::int16_t{1}, w.offset, scaleMode, 0);
            positions[done] = start;
        } else {
            // The last argument is the piece's number, or -1 for the last piece: three pieces get
            // 0, 1 and -1, a single piece gets -1. Each piece starts on the entry that ended the
            // one before, which is how the positions run on across styles.
            TeCallProc<TeStyleMeasureProc>(w.style->Proc(kTeStyleMeasure), record, &w, text + done, n, extra,
                                           positions + done, classes != nullptr ? classes + done : nullptr, direction,
                                           w.offset, scaleMode, last ? -1 : piece);
        }
        done += n;
        ++piece;
        TeWalkBy(w, n);
    }
}

// Positions and classes of the block's characters from..to-1 into arrays
// indexed by block offset, going on from positions[from].
void MeasureSpan(TeMemRef record, const TeTextBlock& block, std::int32_t from, std::int32_t to,
                 std::int32_t* positions, std::uint16_t* classes, bool readingOrder = false)
{
    // An empty span leaves the arrays and the scratch state untouched.
    if (to <= from)
        return;
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(LiveBlock(record, block).text);
    // Installing styles works on this state, so the save is matched by a restore on the normal way
    // out and also when a style procedure throws.
    TeMacSaveScratchState(record);
    try {
        TeWalk walk(record, block.start + from, false);
        MeasurePieces(record, *walk, text + from, to - from, 0, positions + from,
                      classes != nullptr ? classes + from : nullptr, 0, 0, false, readingOrder);
    } catch (...) {
        TeMacRestoreScratchState(record);
        throw;
    }
    TeMacRestoreScratchState(record);
}

// Positions and classes of a whole block into the given arrays.
void MeasureBlock(TeMemRef record, const TeTextBlock& block, std::int32_t* positions, std::uint16_t* classes)
{
    // The span is measured onward from its first entry, so this zero is the origin of the whole
    // array. An empty block gets this entry and nothing else.
    positions[0] = 0;
    MeasureSpan(record, block, 0, block.end - block.start, positions, classes);
}

// Whether fixed-pitch text lies from block offset index to end;
// installedAtStart tells that the walker's style at index was found fixed
// and is still in place.
bool FixedPitchBefore(TeMemRef record, TeWalker& w, const TeTextBlock& live, std::int32_t index, std::int32_t end,
                      bool& installedAtStart)
{
    TeWalkTo(w, live.start + index);
    bool fixed = false;
    installedAtStart = false;
    while (!fixed && w.offset < live.start + end) {
        // Pitch can be asked for only with the style in effect, so the walk installs the style of
        // every stretch it visits until a fixed one turns up.
        Install(w);
        fixed = TeMacFixedPitchNow(record);
        // Fixed pitch at the very start leaves the walker and the installed style where measuring
        // will begin. When it is found further on, the flag stays false, and the caller has to
        // walk back and install again.
        if (fixed && w.offset == live.start + index) {
            installedAtStart = true;
            break;
        }
        const std::int32_t next = NextBoundary(w);
        // Without a boundary further on the walk could not advance, so it ends with the last
        // answer.
        if (next <= w.offset)
            break;
        TeWalkTo(w, next);
    }
    return fixed;
}

// The rest of a paragraph measured again from block offset index on, with
// the walker, going on from start: fixed-pitch text rounds from its
// paragraph's start, so an edit before it may move it within its lines.
// Answers the block offset past the paragraph's mark with its positions in
// again, or -1 when no fixed-pitch text lies there (nothing can move).
std::int32_t MeasureRestAgain(TeMemRef record, TeWalker& w, const TeTextBlock& live, const std::uint8_t* text,
                              std::int32_t index, std::int32_t start, std::vector<std::int32_t>& again)
{
    // Fixed pitch where the rest starts (a key typed into such text): the
    // rest is measured from there with the style just put in place, not
    // walked on and back and put in place again.
    bool installedAtStart = false;
    const std::int32_t length = live.end - live.start;
    const std::int32_t past = TePastParagraphMark(
        text, index, length, static_cast<std::uint8_t>(GlobalsOf(record).machine.chars[kTeCharParagraph]));
    // A paragraph that goes on past the block is handled up to the block's end.
    const std::int32_t end = past < 0 ? length : past;
    if (!FixedPitchBefore(record, w, live, index, end, installedAtStart))
        return -1;
    // One entry more than there are characters: from index 10 to end 25 there are 16, the first
    // holding the given start and the last the position at offset 25.
    again.assign(static_cast<std::size_t>(end - index) + 1, 0);
    again[0] = start;
    TeWalkTo(w, live.start + index);
    MeasurePieces(record, w, text + index, end - index, 0, again.data(), nullptr, 0, 0, installedAtStart);
    return end;
}

// Arrays handed out while every cache slot was held: positions, classes.
std::vector<std::pair<TeMemRef, TeMemRef>>& LooseArrays()
{
    // One list serves all records, so an array is found again by its positions handle alone.
    static std::vector<std::pair<TeMemRef, TeMemRef>> arrays;
    return arrays;
}

TeMeasureCache* SlotHolding(TeMemRef record, TeMemRef positions)
{
    // A null answer means that the array does not come from the cache; TeReleasePositions uses
    // this to tell the two kinds apart.
    for (TeMeasureCache& slot : GlobalsOf(record).caches) {
        if (slot.positions == positions)
            return &slot;
    }
    return nullptr;
}

} // namespace

TeMemRef TeFindPositions(TeMemRef record, const TeTextBlock& block, TeMeasureCache** slot, TeMemRef* classes,
                         bool mustExist, bool exclusive)
{
    // Looks a slot up by block start and owner and, unless it must exist already, claims one for
    // the block. Success adds a use that the caller has to give back. The end is not compared, so
    // a slot found may belong to a block of another length, and a slot just claimed still has its
    // former arrays; the caller has to check or measure before relying on them.
    TeGlobals& globals = GlobalsOf(record);
    const std::int32_t owner = TeRecordOf(record).owner_id;
    TeMeasureCache* found = nullptr;
    for (TeMeasureCache& s : globals.caches) {
        // An exclusive search passes over slots in use, so that an array somebody is reading is
        // not patched or measured over.
        if (s.start == block.start && s.owner == owner && (!exclusive || s.uses == 0)) {
            found = &s;
            break;
        }
    }
    if (found == nullptr && !mustExist) {
        for (TeMeasureCache& s : globals.caches) {
            // Empty slots go first, so that no cached block is given up while there is still
            // unused room.
            if (s.start == -1 && s.uses == 0) {
                found = &s;
                break;
            }
        }
        if (found == nullptr) {
            // The slot used longest ago: taking always the first free one
            // had two blocks laid out in turn measure each other out while
            // the other slots kept blocks nobody asked for again.
            for (TeMeasureCache& s : globals.caches) {
                if (s.uses == 0 && (found == nullptr || s.last_use < found->last_use))
                    found = &s;
            }
        }
        if (found != nullptr) {
            found->start = block.start;
            found->end = block.end;
            found->owner = owner;
        }
    }
    if (slot != nullptr)
        *slot = found;
    // Either nothing is cached under mustExist, or all slots are held; no use has been counted in
    // that case.
    if (found == nullptr)
        return kTeNoBlock;
    std::uint32_t latest = 0;
    for (const TeMeasureCache& s : globals.caches)
        latest = std::max(latest, s.last_use);
    // The newest number plus one makes this slot the youngest: with 5, 9 and 7 in the slots,
    // touching the first makes it 10, and the one with 7 is the next to be given up.
    found->last_use = latest + 1;
    ++found->uses;
    if (classes != nullptr)
        *classes = found->classes;
    return found->positions;
}

std::int32_t* TeGetBlockPositions(TeMemRef record, const TeTextBlock& block, TeMemRef& positions, TeMemRef* classes)
{
    TeMeasureCache* slot = nullptr;
    TeMemRef classBlock = kTeNoBlock;
    positions = TeFindPositions(record, block, &slot, &classBlock, true, false);
    // The lookup compares start and owner only, so an edit that changed the block's length shows
    // up here as a different end.
    if (positions != kTeNoBlock && slot->end == block.end) {
        if (classes != nullptr)
            *classes = classBlock;
        return static_cast<std::int32_t*>(TeLockBlock(positions));
    }
    if (positions != kTeNoBlock) {
        // Cached for a block of another length: measured again.
        --slot->uses;
        TeFreeSlot(record, *slot);
    }
    // The hook runs before anything is measured, because the measuring reads the text from the
    // list's block. A hit above returns without it.
    LoadText(record, block);
    const std::int32_t length = block.end - block.start;
    // The search is exclusive, since the arrays are about to be resized and written.
    positions = TeFindPositions(record, block, &slot, &classBlock, false, true);
    if (positions == kTeNoBlock) {
        // Every slot is held: the caller gets arrays of its own, disposed of
        // when released.
        TeMemGlobals& memory = TeGlobalsOf(record);
        positions = TeNewBlock(memory, 4, length + 1, 16, false);
        classBlock = TeNewBlock(memory, 2, length + 1, 0, false);
    }
    try {
        if (slot != nullptr) {
            TeSetBlockCount(positions, length + 1);
            TeSetBlockCount(classBlock, length + 1);
            // Only arrays of the block's length stand for it.
            slot->end = block.end;
        }
        MeasureBlock(record, block, TeBlockPtr<std::int32_t>(positions), TeBlockPtr<std::uint16_t>(classBlock));
    } catch (...) {
        // A slot with half-measured arrays must not be found later, so it is freed and this call's
        // use is taken back. Arrays made for the caller are not in the loose list yet and are
        // disposed of here.
        if (slot != nullptr) {
            TeFreeSlot(record, *slot);
            if (slot->uses > 0)
                --slot->uses;
        } else {
            TeDisposeBlock(positions);
            TeDisposeBlock(classBlock);
        }
        throw;
    }
    // Listed only after the measuring has succeeded, so that the release finds the class array
    // that belongs to these positions.
    if (slot == nullptr)
        LooseArrays().push_back({positions, classBlock});
    if (classes != nullptr)
        *classes = classBlock;
    // The lock keeps the pointer usable until TeReleasePositions takes it off. The classes are
    // passed back as a handle and are not locked here.
    return static_cast<std::int32_t*>(TeLockBlock(positions));
}

bool TeBlockPositionsCached(TeMemRef record, const TeTextBlock& block)
{
    // Only looks: no use is counted and the slot does not become younger. A slot with another end
    // answers false, because TeGetBlockPositions would measure that block again.
    const std::int32_t owner = TeRecordOf(record).owner_id;
    for (const TeMeasureCache& s : GlobalsOf(record).caches) {
        if (s.start == block.start && s.owner == owner)
            return s.end == block.end;
    }
    return false;
}

void TeMeasureBlockRange(TeMemRef record, const TeTextBlock& block, std::int32_t from, std::int32_t to,
                         std::int32_t* positions, std::uint16_t* classes, bool readingOrder)
{
    // Works on the caller's arrays without touching the cache. The caller must have set
    // positions[from]: for 5 to 9, entry 5 is the origin, and entries 6 to 9 and classes 5 to 8
    // are filled.
    MeasureSpan(record, block, from, to, positions, classes, readingOrder);
}

void TeReleasePositions(TeMemRef record, TeMemRef positions)
{
    if (positions == kTeNoBlock)
        return;
    // A cached array loses one lock and one use but keeps its contents, so the next request for
    // the block can be answered without measuring.
    if (TeMeasureCache* slot = SlotHolding(record, positions)) {
        if (TeBlockLockCount(positions) > 0)
            TeUnlockBlock(positions);
        if (slot->uses > 0)
            --slot->uses;
        return;
    }
    auto& loose = LooseArrays();
    const auto found = std::find_if(loose.begin(), loose.end(), [&](const auto& p) { return p.first == positions; });
    // An array that is neither in a slot nor in the list is left alone.
    if (found == loose.end())
        return;
    // Read before the erase, which makes the iterator invalid.
    const TeMemRef classes = found->second;
    loose.erase(found);
    TeDisposeLockedBlock(positions);
    TeDisposeBlock(classes);
}

std::int32_t TeInsertPositions(TeMemRef record, const TeTextBlock& block, std::int32_t index, std::int32_t count)
{
    // Expects the characters to be in the block's text already while the cached arrays still
    // describe the text before them. The index is the block offset of the first new character.
    TeMeasureCache* slot = nullptr;
    TeMemRef classes = kTeNoBlock;
    const TeMemRef positions = TeFindPositions(record, block, &slot, &classes, true, true);
    if (positions == kTeNoBlock)
        return -1;
    // The use counted by the search is given back at once; the slot is needed during this call
    // only.
    --slot->uses;
    const TeTextBlock& live = LiveBlock(record, block);
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(live.text);
    const std::int32_t length = live.end - live.start;
    TeWalk walk(record, live.start + index, false);
    // If the first new byte is an inner byte of a character, the cached position there is no
    // longer a character's edge to go on from. The slot is freed, and the next request measures
    // the whole block.
    if (index < length
        && (TeWalkerCharInfo(*walk, text, live.start, length, index, kTeClassInsideChar) & kTeClassInsideChar) != 0) {
        TeFreeSlot(record, *slot);
        return -1;
    }
    const std::int32_t oldCount = TeBlockCount(positions);
    // A typed character's measures fit on the stack: a keystroke allocates
    // none.
    constexpr std::int32_t kOnStack = 16;
    std::array<std::int32_t, kOnStack + 1> addedOnStack{};
    std::array<std::uint16_t, kOnStack> classesOnStack{};
    std::vector<std::int32_t> addedOnHeap(count > kOnStack ? static_cast<std::size_t>(count) + 1 : 0);
    std::vector<std::uint16_t> classesOnHeap(count > kOnStack ? static_cast<std::size_t>(count) : 0);
    std::int32_t* added = count > kOnStack ? addedOnHeap.data() : addedOnStack.data();
    std::uint16_t* addedClasses = count > kOnStack ? classesOnHeap.data() : classesOnStack.data();
    // The new characters are measured onward from the old position at the insertion, so their
    // entries are final as they come.
    added[0] = TeBlockPtr<std::int32_t>(positions)[index];
    // The rest of the paragraph after the insertion is measured again with
    // the same walker, before the arrays change.
    const std::int32_t restFrom = index + count;
    std::vector<std::int32_t> again;
    std::int32_t restEnd = -1;
    TeMacSaveScratchState(record);
    try {
        MeasurePieces(record, *walk, text + index, count, 0, added, addedClasses, 0, 0);
        // The rest is measured only if the arrays fit the text exactly: 11 entries for 10 bytes
        // and 2 new ones make 13, which is the new length of 12 plus 1.
        if (restFrom < length && oldCount + count == length + 1)
            restEnd = MeasureRestAgain(record, *walk, live, text, restFrom, added[count], again);
    } catch (...) {
        TeMacRestoreScratchState(record);
        // Nothing has been patched yet, but the text has already changed, so the old arrays no
        // longer stand for it.
        TeFreeSlot(record, *slot);
        throw;
    }
    TeMacRestoreScratchState(record);
    // In place: a keystroke must not copy the block's arrays.
    const std::int32_t width = added[count] - added[0];
    TeSetBlockCount(positions, oldCount + count);
    std::int32_t* p = TeBlockPtr<std::int32_t>(positions);
    // The entry at the index stays, being the left edge of the insertion. With 11 entries, index 4
    // and 2 new characters, the 6 entries 5 to 10 move to 7 to 12, and 5 and 6 are filled from the
    // new measures.
    const std::int32_t tail = oldCount - index - 1;
    std::memmove(p + index + 1 + count, p + index + 1,
                 static_cast<std::size_t>(std::max(tail, 0)) * sizeof(std::int32_t));
    std::memcpy(p + index + 1, added + 1, static_cast<std::size_t>(count) * sizeof(std::int32_t));
    // The characters after the insertion keep their distances from where
    // it started (p[restFrom + i] - added[0] is what the old rest measured
    // from index) unless the paragraph's rest measured otherwise.
    bool changed = false;
    for (std::int32_t i = 1; restEnd >= 0 && i <= restEnd - restFrom && !changed; ++i)
        changed = again[static_cast<std::size_t>(i)] - again[0] != p[restFrom + i] - added[0];
    std::int32_t shiftFrom = restFrom + 1;
    std::int32_t shift = width;
    if (changed) {
        // Taken before the new rest is copied over p[restEnd]. It covers both the insertion and
        // the changed rounding: if that entry was 300 and now measures 318, all that follows the
        // paragraph moves by 18.
        shift = again.back() - p[restEnd];
        std::memcpy(p + restFrom + 1, again.data() + 1,
                    static_cast<std::size_t>(restEnd - restFrom) * sizeof(std::int32_t));
        shiftFrom = restEnd + 1;
    }
    for (std::int32_t i = shiftFrom; i < oldCount + count; ++i)
        p[i] += shift;
    const std::int32_t classCount = TeBlockCount(classes);
    // Classes belong to characters and not to edges, so the new ones go in at the index itself and
    // not one further on.
    const std::int32_t at = std::min(index, classCount);
    TeSetBlockCount(classes, classCount + count);
    std::uint16_t* c = TeBlockPtr<std::uint16_t>(classes);
    std::memmove(c + at + count, c + at, static_cast<std::size_t>(classCount - at) * sizeof(std::uint16_t));
    std::memcpy(c + at, addedClasses, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
    // The end grows with the block; otherwise the next request would take the slot for one of
    // another length and measure again.
    slot->end += count;
    // The offset tells the caller how far positions changed beyond a plain shift. An answer of -1
    // also covers a block that was not cached, so it does not prove that arrays were patched.
    return changed ? restEnd : -1;
}

void TeDeletePositions(TeMemRef record, const TeTextBlock& block, std::int32_t index, std::int32_t count)
{
    TeMeasureCache* slot = nullptr;
    TeMemRef classes = kTeNoBlock;
    const TeMemRef positions = TeFindPositions(record, block, &slot, &classes, true, true);
    if (positions == kTeNoBlock)
        return;
    --slot->uses;
    const std::int32_t n = TeBlockCount(positions);
    // A range outside the arrays cannot be patched, so the slot is given up. Deleting up to the
    // block's end is still allowed: index + count is then n - 1.
    if (index < 0 || count <= 0 || index + count >= n) {
        TeFreeSlot(record, *slot);
        return;
    }
    // In place: a keystroke must not copy the block's arrays.
    std::int32_t* pos = TeBlockPtr<std::int32_t>(positions);
    // Read before the entries move. Positions 0 10 20 30 40 with index 1 and count 2 give a width
    // of 20; the 40 moves to entry 2 and becomes 20, leaving 0 10 20. Fixed-pitch text behind the
    // gap keeps its old rounding here; TeMeasureParagraphRest is the function that measures it
    // again.
    const std::int32_t width = pos[index + count] - pos[index];
    std::memmove(pos + index + 1, pos + index + count + 1,
                 static_cast<std::size_t>(n - index - count - 1) * sizeof(std::int32_t));
    for (std::int32_t i = index + 1; i < n - count; ++i)
        pos[i] -= width;
    TeSetBlockCount(positions, n - count);
    const std::int32_t classCount = TeBlockCount(classes);
    if (index + count <= classCount)
        TeDeleteFromBlock(classes, index, count);
    slot->end -= count;
}

std::int32_t TeMeasureParagraphRest(TeMemRef record, const TeTextBlock& block, std::int32_t index)
{
    TeMeasureCache* slot = nullptr;
    const TeMemRef positions = TeFindPositions(record, block, &slot, nullptr, true, true);
    if (positions == kTeNoBlock)
        return -1;
    --slot->uses;
    const TeTextBlock& live = LiveBlock(record, block);
    const std::int32_t length = live.end - live.start;
    // The arrays must already have the length of the present text, so an edit has to be patched in
    // before this call.
    if (index < 0 || index >= length || TeBlockCount(positions) != length + 1)
        return -1;
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(live.text);
    std::vector<std::int32_t> again;
    std::int32_t end = -1;
    TeMacSaveScratchState(record);
    try {
        TeWalk walk(record, live.start + index, false);
        // Starts from the cached position at the index, so the new entries can be compared with
        // the old ones and copied in directly.
        end = MeasureRestAgain(record, *walk, live, text, index, TeBlockPtr<std::int32_t>(positions)[index], again);
    } catch (...) {
        TeMacRestoreScratchState(record);
        TeFreeSlot(record, *slot);
        throw;
    }
    TeMacRestoreScratchState(record);
    if (end < 0)
        return -1;
    std::int32_t* p = TeBlockPtr<std::int32_t>(positions);
    // The old end is needed here, before the copy below replaces it.
    const std::int32_t moved = again.back() - p[end];
    bool changed = false;
    // Compares distances from the index, so the loop stops at the first character whose place
    // within the paragraph differs. With none, the arrays stay as they are.
    for (std::int32_t i = 1; i <= end - index && !changed; ++i)
        changed = again[static_cast<std::size_t>(i)] - again[0] != p[index + i] - p[index];
    if (!changed)
        return -1;
    std::memcpy(p + index + 1, again.data() + 1, static_cast<std::size_t>(end - index) * sizeof(std::int32_t));
    // What follows the paragraph keeps its own measures and slides by the change at the
    // paragraph's end, which can be 0 even though characters inside it moved.
    if (moved != 0) {
        for (std::int32_t i = end + 1; i <= length; ++i)
            p[i] += moved;
    }
    return end;
}

std::int32_t TeParagraphRestEnd(TeMemRef record, const TeTextBlock& block, std::int32_t index, bool& fixedPitch)
{
    fixedPitch = false;
    // Works without cached positions, but needs the text in place to look for the paragraph's
    // mark.
    LoadText(record, block);
    const TeTextBlock& live = LiveBlock(record, block);
    const std::int32_t length = live.end - live.start;
    if (index < 0 || index >= length)
        return -1;
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(live.text);
    const std::int32_t past = TePastParagraphMark(
        text, index, length, static_cast<std::uint8_t>(GlobalsOf(record).machine.chars[kTeCharParagraph]));
    bool installedAtStart = false;
    TeMacSaveScratchState(record);
    try {
        TeWalk walk(record, live.start + index, false);
        // The search for fixed pitch ends at the mark, or at the block's end if the paragraph goes
        // on past it.
        fixedPitch = FixedPitchBefore(record, *walk, live, index, past < 0 ? length : past, installedAtStart);
    } catch (...) {
        TeMacRestoreScratchState(record);
        throw;
    }
    TeMacRestoreScratchState(record);
    // An answer of -1 can mean an index outside the block or a paragraph without a mark here; in
    // the second case fixedPitch still tells about the part that was searched.
    return past;
}

TeMemRef TePositionsForRange(TeMemRef record, const TeTextBlock& block, const TeLineRecord* line,
                             std::int32_t count, std::int32_t extra, std::int16_t scaleMode)
{
    LoadText(record, block);
    const TeTextBlock& live = LiveBlock(record, block);
    const std::uint8_t* text = TeBlockPtr<std::uint8_t>(live.text, 0) + line->offset;
    const std::int32_t textStart = live.start + line->offset;
    TeMemGlobals& memory = TeGlobalsOf(record);
    // This array is made for the one request and stays outside the cache, so TeReleasePositions
    // does not know it.
    const TeMemRef result = TeNewBlock(memory, 4, count + 1, 0, true);
    TeWalk walk(record, textStart, true);
    Install(*walk);
    std::int32_t measured = count;
    // Looks at the record after the piece, which therefore has to exist; the terminator at the end
    // of the list serves for that.
    const bool lastOfLine = (line->flags & kTeLineEnd) != 0 && (line->flags & 0x4000) == 0
                            && (line + 1)->flags != kTeLineTerminator;
    // In a right-to-left piece, or a paragraph whose alignment is not 0, blanks at the line's end
    // get no width, so that they do not displace the visible text.
    if (lastOfLine && ((line->flags & 0x1000) != 0 || walk->paragraph->alignment != 0)) {
        // Steps back by whole characters, as char_size + 1 is the number of bytes in one. Six
        // bytes ending in two one-byte blanks leave 4 to measure.
        const std::int32_t step = walk->style->char_size + 1;
        const std::int32_t length = live.end - live.start;
        while (measured > 0) {
            const std::int32_t at = line->offset + measured - step;
            if (at < 0)
                break;
            const std::uint32_t bits = TeWalkerCharInfo(*walk, TeBlockPtr<std::uint8_t>(live.text), live.start,
                                                        length, at, kTeClassBlank);
            if ((bits & kTeClassBlank) == 0)
                break;
            measured -= step;
        }
        // The look at the blanks may have moved the walker, and the measuring has to begin at the
        // first character.
        TeWalkTo(*walk, textStart);
    }
    std::vector<std::int32_t> positions(static_cast<std::size_t>(count) + 1, 0);
    const std::int16_t mode = TeRecordOf(record).scale.scale != 0 ? scaleMode : 0;
    const std::int16_t direction = (line->flags & 0x0040) != 0 ? 1 : -1;
    MeasurePieces(record, *walk, text, measured, extra, positions.data(), nullptr, direction, mode);
    // The dropped blanks still need entries, since the caller gets count + 1 of them; all take the
    // position where the measured text ends.
    for (std::int32_t i = measured + 1; i <= count; ++i)
        positions[static_cast<std::size_t>(i)] = positions[static_cast<std::size_t>(measured)];
    std::memcpy(TeBlockPtr<std::int32_t>(result), positions.data(), positions.size() * sizeof(std::int32_t));
    return result;
}

std::int32_t TeEstimatePieceLength(TeMemRef record, TeWalker& walker)
{
    static const std::uint8_t kWide[1] = {'W'};
    std::int32_t width[2] = {0, 0};
    // Hidden styles, and styles with both bits of 0x120 set, skip the measuring; their width stays
    // 0 and the piece gets the full 4096.
    if (!Hidden(record, *walker.style) && (walker.style->class_bits & 0x120) != 0x120)
        TeCallProc<TeStyleMeasureProc>(walker.style->Proc(kTeStyleMeasure), record, &walker, kWide, 1, 0, width,
                                       static_cast<std::uint16_t*>(nullptr), std::int16_t{0}, -1, std::int16_t{0},
                                       -1);
    // A letter 40 wide gives 812 characters, one 12 wide gives 2708. The lower bound of 6 also
    // avoids a division by zero, and a width above 32500 gives 0, which MeasurePieces raises to 1.
    return std::min<std::int32_t>(4096, 32500 / std::max(6, width[1]));
}

std::int32_t TeWordWrap(TeMemRef record, TeTextBlock* block, TeWalker* walker, const std::uint8_t* text,
                        std::int32_t lineStart, std::int32_t* breakOffset, const std::int32_t* positions,
                        const std::uint16_t* classes, std::int32_t* extra, std::int16_t exclusion)
{
    (void)classes;
    TeWalker& w = *walker;
    // With optional breaks switched off the mask is empty, so all later tests for an optional
    // hyphen fail without a case of their own.
    const std::uint32_t optional =
        (TeRecordOf(record).attributes & kTeAttrNoOptionalBreaks) != 0 ? 0 : kTeClassOptionalBreak;
    const std::int32_t length = block->end - block->start;
    const std::int32_t b = *breakOffset;
    auto classAt = [&](std::int32_t i, std::uint32_t mask) {
        return TeWalkerCharInfo(w, text, block->start, length, i, mask);
    };
    // Moves the walker as a side effect; the hyphen's measuring further down depends on that.
    auto styleAt = [&](std::int32_t i) -> const TeStyleRecord& {
        TeWalkTo(w, block->start + i);
        return *w.style;
    };
    std::int32_t found = -1;
    std::uint32_t foundClass = 0;
    std::int32_t brk = lineStart;
    bool decided = false;
    const bool objectBeforeBreak = b > lineStart && (styleAt(b - 1).class_bits & 0x0008) != 0;
    // Goes back from the last character before the overflow, so the first chance found is the one
    // that leaves the most text on the line.
    for (std::int32_t i = b - 1; i >= lineStart && found < 0 && !decided; --i) {
        const TeStyleRecord& style = styleAt(i);
        if ((style.class_bits & 0x0008) != 0) {
            // At the first byte of such a run the break goes before it. At a later byte it goes
            // after that byte, unless the overflow itself comes right after such a style; then the
            // scan goes on to the run's start.
            if (w.style_run->start == block->start + i) {
                brk = i;
                decided = true;
            } else if (!objectBeforeBreak) {
                brk = i + 1;
                decided = true;
            }
            continue;
        }
        // Text in a style with this bit offers no break, so the search passes over it.
        if ((style.class_bits & 0x0002) != 0)
            continue;
        std::uint32_t bits = classAt(i, 0x3301B);
        // The class of a character is read at its first byte, so an inner byte leads back to it,
        // and the outer loop goes on from there.
        while ((bits & kTeClassInsideChar) != 0 && i > lineStart) {
            --i;
            bits = classAt(i, 0x3301B);
        }
        if ((bits & (optional | kTeClassBreakAfter)) != 0) {
            found = i;
            foundClass = bits;
        }
    }
    bool hyphen = false;
    if (found >= 0) {
        // An optional hyphen carries the blank bit too; it stays on the line.
        if ((foundClass & kTeClassBlank) != 0 && (foundClass & optional) == 0) {
            // The break moves to the first blank of the run: in "ab   cd" the blank found is at 4,
            // j stops at 1 and the break becomes 2. If the blanks reach back to the line's start,
            // the break stays at the blank found.
            std::int32_t j = found - 1;
            while (j >= lineStart && (classAt(j, kTeClassBlank | kTeClassInsideChar) & kTeClassBlank) != 0)
                --j;
            brk = j >= lineStart ? j + 1 : found;
        } else {
            // An optional hyphen or a character of the break-after-too class stays on the line,
            // unless the keep-break bit is set; otherwise the break comes before the character.
            // For one at 7 that means 8 or 7.
            brk = (foundClass & (optional | kTeClassBreakAfterToo)) != 0 && (foundClass & kTeClassKeepBreak) == 0
                      ? found + 1
                      : found;
        }
        const bool forward = brk < b;
        // The break must not split a character. It moves toward the overflow if it lies before it,
        // and back otherwise.
        while (brk > lineStart && brk < length && (classAt(brk, kTeClassInsideChar) & kTeClassInsideChar) != 0)
            brk += forward ? 1 : -1;
        hyphen = (foundClass & optional) != 0;
    }
    // A character that may not begin a line takes the one before it along, one whole character at
    // a time. The break has then left the optional hyphen, so no hyphen is shown.
    while (brk > lineStart && brk < length && (classAt(brk, kTeClassNoBreakBefore) & kTeClassNoBreakBefore) != 0) {
        --brk;
        while (brk > lineStart && (classAt(brk, kTeClassInsideChar) & kTeClassInsideChar) != 0)
            --brk;
        hyphen = false;
    }
    // No usable break was found and no exclusion applies, so the line is cut between characters at
    // the overflow. With an exclusion the break stays at the line's start, and the caller gets an
    // empty line.
    if (brk <= lineStart && exclusion == 0) {
        brk = std::min(b, length);
        while (brk > lineStart && brk < length && (classAt(brk, kTeClassInsideChar) & kTeClassInsideChar) != 0)
            --brk;
        // Even if not one character fits, the line takes a whole one, so that the layout moves on
        // through the text.
        if (brk <= lineStart)
            brk = std::min(lineStart + styleAt(lineStart).char_size + 1, length);
        hyphen = false;
    }
    *breakOffset = brk;
    if (hyphen && brk > 0) {
        std::int32_t width = positions[brk] - positions[brk - 1];
        if (width == 0) {
            // An optional hyphen takes no room inside a line; at a break it
            // shows as the hyphen character.
            styleAt(brk - 1);
            const std::uint8_t dash = TeGlobalsOfRecord(record).machine.strings[kTeStrHyphen].bytes[0];
            std::int32_t measured[2] = {0, 0};
            Install(w);
            TeCallProc<TeStyleMeasureProc>(w.style->Proc(kTeStyleMeasure), record, &w, &dash, 1, 0, measured,
                                           static_cast<std::uint16_t*>(nullptr), std::int16_t{0}, -1,
                                           std::int16_t{0}, -1);
            width = measured[1];
        }
        // Written for a line that ends in an optional hyphen; in other cases the caller's value
        // stays as it was.
        if (extra != nullptr)
            *extra = width;
    }
    return hyphen ? 1 : 0;
}

std::int32_t TeLineRecordsOf(TeMemRef record, const TeTextBlock& block, std::int32_t& index, std::int32_t* lineStart,
                             std::int32_t* nextStart)
{
    (void)record;
    return TeLineRecordsOf(TeBlockPtr<TeLineRecord>(block.lines), TeBlockCount(block.lines), index, lineStart,
                           nextStart);
}

std::int32_t TeLineRecordsOf(const TeLineRecord* lines, std::int32_t n, std::int32_t& index, std::int32_t* lineStart,
                             std::int32_t* nextStart)
{
    // An index past the records is brought back to the last one, so the offset after the text can
    // be asked for as well.
    std::int32_t i = std::clamp(index, 0, std::max(n - 1, 0));
    // Goes back until the record before ends a line. With line ends at pieces 1 and 3 and the
    // terminator at 4, index 2 stays 2, the scan forward stops at 3, the count is 2 and the next
    // start is taken from record 4.
    while (i > 0 && (lines[i - 1].flags & kTeLineEnd) == 0 && lines[i - 1].flags != kTeLineTerminator)
        --i;
    std::int32_t j = i;
    while (j < n - 1 && lines[j].flags != kTeLineTerminator && (lines[j].flags & kTeLineEnd) == 0)
        ++j;
    // The terminator is not counted as a piece, except when it stands alone; the count is
    // therefore at least 1.
    const std::int32_t count = lines[j].flags == kTeLineTerminator ? std::max(j - i, 1) : j - i + 1;
    index = i;
    if (lineStart != nullptr)
        *lineStart = lines[i].offset;
    if (nextStart != nullptr)
        *nextStart = lines[std::min(i + count, n - 1)].offset;
    return count;
}

std::int32_t TeLineExtent(TeMemRef record, const TeTextBlock& block, const TeSelectPoint& point, TeRect* rect,
                          std::int32_t* descent)
{
    const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
    std::int32_t first = point.line_index;
    // The call moves first back to the first piece of the line, while point.line_index goes on
    // naming the point's own piece.
    const std::int32_t count = TeLineRecordsOf(record, block, first, nullptr, nullptr);
    const TeLineRecord& own = lines[std::min<std::int32_t>(point.line_index, TeBlockCount(block.lines) - 1)];
    if (rect != nullptr) {
        const TeLineRecord& last = lines[first + count - 1];
        *rect = TeRect{lines[first].bounds.top, lines[first].bounds.left, last.bounds.bottom, last.bounds.right};
    }
    if (descent != nullptr)
        *descent = own.descent;
    // The point's horizontal position counts from the left of its own piece, not from that of the
    // line.
    return own.bounds.left + point.horizontal;
}

std::int32_t TeCharRect(TeMemRef record, std::int32_t offset, bool viewRelative, bool scaled, TeRect& out)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeProcId drawing = r.hooks.procs[kTeHookDrawing];
    // The drawing hook is called with 0 before the work and with 1 after it, also when something
    // throws, so that the two calls stay paired.
    TeCallProc<TeDrawingHook>(drawing, record, std::int16_t{0}, &r.device, &r.record_color);
    std::int32_t descent = 0;
    try {
        TeSelectPoint point{};
        point.offset = TePinOffset(record, offset);
        TeLocateSelectPoint(record, point);
        const std::int32_t b = TeFindTextBlock(record, point.offset, true, true);
        // A copy, because locating positions can load text while the block is still in use here.
        const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        const std::int32_t h = TeLineExtent(record, block, point, &out, &descent);
        // At the end of the text there is no character to measure, so the rectangle keeps no width
        // and marks the place alone.
        out.left = h;
        out.right = h;
        if (point.offset < TeRecordOf(record).text_size) {
            TeMemRef positions = kTeNoBlock;
            const std::int32_t* pos = TeGetBlockPositions(record, block, positions, nullptr);
            const std::int32_t at = point.offset - block.start;
            const std::int32_t size = TeGetStyleRecordAt(record, point.offset)->char_size + 1;
            // Goes with TeGetStyleRecordAt above; the size has been copied out by then, so the
            // record is no longer needed.
            TeUnlockBlock(TeRecordOf(record).style_records);
            // A character's bytes may reach past the block, whose positions end at its length.
            const std::int32_t to = std::min(at + size, block.end - block.start);
            out.right = h + pos[to] - pos[at];
            TeReleasePositions(record, positions);
        }
        const TeDocRecord& now = TeRecordOf(record);
        // The scroll position is in unscaled units and has to come off before the scaling.
        if (viewRelative)
            TeOffsetRect(out, -now.scroll_position.h, -now.scroll_position.v);
        if (scaled)
            TeScaleRect(now.device.display_scale, nullptr, out);
    } catch (...) {
        TeCallProc<TeDrawingHook>(drawing, record, std::int16_t{1}, &TeRecordOf(record).device,
                                  &TeRecordOf(record).record_color);
        throw;
    }
    TeCallProc<TeDrawingHook>(drawing, record, std::int16_t{1}, &TeRecordOf(record).device,
                              &TeRecordOf(record).record_color);
    return descent;
}

std::int32_t TeLineDescent(std::int32_t offsetBase, const TeLineRecord* line, TeWalker& walker)
{
    // Takes the largest sum of descent and leading and not the sum of the two largest values: 4 +
    // 2 and 5 + 0 give 6. A line that is only the terminator gives 0.
    std::int32_t deepest = 0;
    for (const TeLineRecord* piece = line; piece->flags != kTeLineTerminator; ++piece) {
        TeWalkTo(walker, offsetBase + piece->offset);
        deepest = std::max<std::int32_t>(deepest, walker.style->descent + walker.style->leading);
        if ((piece->flags & kTeLineEnd) != 0)
            break;
    }
    return deepest;
}

std::int32_t TeOffsetAtPoint(TeMemRef record, const TePoint& point, const TePoint* offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    TePoint p = point;
    if (offset != nullptr) {
        p.v += offset->v;
        p.h += offset->h;
    }
    // Undoes the display's steps in the opposite order: first the scale, then the scroll position.
    // The negation goes through unsigned arithmetic, as negating the smallest 32-bit number
    // directly would overflow.
    if (r.scale.scale != 0) {
        TeScale inverse = r.scale;
        inverse.scale = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(r.scale.scale));
        TeScalePoint(inverse, nullptr, p);
    }
    p.v += r.scroll_position.v;
    p.h += r.scroll_position.h;
    TeSelectPoint located{};
    TeCallProc<TePointToOffsetHook>(r.hooks.procs[kTeHookPointToOffset], record, &p, std::int16_t{0}, &located);
    return located.offset;
}

std::int32_t TeStyleAtPoint(TeMemRef record, const TePoint& point, std::int16_t modifiers, TeStyleRecord* style,
                            TeSelectPair* range)
{
    TeDocRecord& r = TeRecordOf(record);
    const TeProcId drawing = r.hooks.procs[kTeHookDrawing];
    TeCallProc<TeDrawingHook>(drawing, record, std::int16_t{0}, &r.device, &r.record_color);
    std::int32_t offset = 0;
    if (TePointInPage(record, point, nullptr)) {
        TePoint engine{};
        TeViewToEnginePoint(record, point, nullptr, engine);
        TeSelectPoint located{};
        TeCallProc<TePointToOffsetHook>(TeRecordOf(record).hooks.procs[kTeHookPointToOffset], record, &engine,
                                        modifiers, &located);
        offset = located.offset;
    } else {
        // A point outside the page has no character: above the text it stands for the start,
        // anywhere else for the end.
        offset = point.v < TeRecordOf(record).doc_extent.top ? 0 : TeRecordOf(record).text_size;
    }
    const TeDocRecord& now = TeRecordOf(record);
    const std::int32_t run = TeFindRun(now.style_runs, offset);
    if (style != nullptr)
        *style = *TeBlockPtr<TeStyleRecord>(now.style_records, TeBlockPtr<TeRunEntry>(now.style_runs, run)->index);
    // The range ends where the next run starts, so there has to be an entry after the last run;
    // the text size limits what that entry says.
    if (range != nullptr)
        *range = TeSelectPair{TeBlockPtr<TeRunEntry>(now.style_runs, run)->start,
                              std::min(TeBlockPtr<TeRunEntry>(now.style_runs, run + 1)->start, now.text_size)};
    TeCallProc<TeDrawingHook>(drawing, record, std::int16_t{1}, &TeRecordOf(record).device,
                              &TeRecordOf(record).record_color);
    return offset;
}

std::uint32_t TeCharClassAt(TeMemRef record, std::int32_t offset, std::uint32_t mask)
{
    const std::int32_t at = TePinOffset(record, offset);
    // There is no character at the end of the text, so no class bits apply.
    if (at >= TeRecordOf(record).text_size)
        return 0;
    const std::int32_t b = TeFindTextBlock(record, at, false, true);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    TeWalk walk(record, at, false);
    return TeWalkerCharInfo(*walk, TeBlockPtr<std::uint8_t>(block.text), block.start, block.end - block.start,
                            at - block.start, mask);
}

std::int32_t TeCharAt(TeMemRef record, std::int32_t offset, std::uint8_t* bytes)
{
    std::int32_t at = TePinOffset(record, offset);
    const TeDocRecord& r = TeRecordOf(record);
    if (at >= r.text_size)
        return 0;
    const TeRunEntry& run = *TeBlockPtr<TeRunEntry>(r.style_runs, TeFindRun(r.style_runs, at));
    const std::int32_t size = TeBlockPtr<TeStyleRecord>(r.style_records, run.index)->char_size + 1;
    // Rounds down to the character's first byte, counted from the run's start: in a run from 10
    // with two-byte characters, offset 13 becomes 12.
    at = run.start + (at - run.start) / size * size;
    const std::int32_t count = std::min(size, r.text_size - at);
    for (std::int32_t i = 0; i < count; ++i) {
        // The block is looked up anew for each byte, because the bytes of one character may lie in
        // two blocks.
        const std::int32_t b = TeFindTextBlock(record, at + i, false, true);
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
        if (bytes != nullptr)
            bytes[i] = *TeBlockPtr<std::uint8_t>(block.text, at + i - block.start);
    }
    return count;
}

std::uint32_t TeFindClass(TeMemRef record, std::uint32_t mask, std::int32_t& offset, std::uint8_t* byte)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    // The search includes the starting offset itself, so a caller that wants the next match has to
    // start after the last one.
    for (std::int32_t at = std::max(TePinOffset(record, offset), 0); at < size; ++at) {
        const std::uint32_t bits = TeCharClassAt(record, at, mask);
        if ((bits & mask) == 0)
            continue;
        offset = at;
        // Writes the whole character, so the buffer needs room for all its bytes and not for one
        // only.
        if (byte != nullptr)
            TeCharAt(record, at, byte);
        return bits;
    }
    // Without a match the offset moves to the end of the text, which together with the 0 ends a
    // caller's loop.
    offset = size;
    return 0;
}
