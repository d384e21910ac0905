// Word, line and paragraph boundaries and numbering.
#include "TelaText/Engine/Layout/TeBoundaries.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TeMixedDirection.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The list holds two points per range, the anchor at 2 * i and the moving end at 2 * i + 1. With
// no range selected the first point is the caret.
TeSelectPoint* Points(TeMemRef record)
{
    return TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list);
}

// Class bits of the inner bytes of a multi-byte character.
constexpr std::uint32_t kInnerByte = 0x3000;
// Line record flag of a paragraph's first line.
constexpr std::uint16_t kParagraphFirst = 0x0200;

const TeStyleRecord& StyleAt(TeMemRef record, std::int32_t offset)
{
    const TeDocRecord& r = TeRecordOf(record);
    // Read through a view: a run start an edit left to add is not needed,
    // and settling it would walk every run after the edit.
    const std::uint16_t index = TeRunView(r.style_runs).Index(TeFindRun(r.style_runs, offset));
    return *TeBlockPtr<TeStyleRecord>(r.style_records, index);
}

std::uint8_t ByteAt(TeMemRef record, std::int32_t offset)
{
    const std::int32_t b = TeFindTextBlock(record, offset, false, true);
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    return *TeBlockPtr<std::uint8_t>(block.text, offset - block.start);
}

// The block holding an offset with its lines brought up to date.
struct LinesOfBlock {
    TeTextBlock block;
    const TeLineRecord* lines;
    std::int32_t count;
};

// lines points into the block's line records and is good only while these stay where they are, so
// the callers here hold a TeBlockLock for as long as they use it. The block record itself is a
// copy.
LinesOfBlock LinesAt(TeMemRef record, std::int32_t offset)
{
    const std::int32_t b = TeFindTextBlock(record, offset, true, true);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    return LinesOfBlock{block, TeBlockPtr<TeLineRecord>(block.lines), TeBlockCount(block.lines)};
}

// The record holding a block offset: the last one starting at or before
// it, never the terminator.
std::int32_t RecordHolding(const LinesOfBlock& l, std::int32_t at)
{
    return TeLineRecordAt(l.lines, l.count, at);
}

// The next record after index that carries flag; the terminator carries
// every flag. Answers count when the block has no terminator.
std::int32_t NextWith(const LinesOfBlock& l, std::int32_t index, std::uint16_t flag)
{
    std::int32_t i = index + 1;
    while (i < l.count && (l.lines[i].flags & flag) == 0)
        ++i;
    return i;
}

// Compares the whole flag word, because an ordinary record may carry the single flag NextWith
// looks for. An index past the records counts as the terminator, so a block without one ends the
// loops too.
bool IsTerminator(const LinesOfBlock& l, std::int32_t index)
{
    return index >= l.count || l.lines[index].flags == kTeLineTerminator;
}

// The line and paragraph totals are used only with this attribute. Without it the number and count
// calls answer 0 and the range calls give 0 to 0.
bool Counting(TeMemRef record)
{
    return (TeRecordOf(record).attributes & kTeAttrCounting) != 0;
}

// The lines of the block holding an offset, pinned to the text, and the
// offset within that block.
struct LinesAround {
    LinesOfBlock l;
    std::int32_t at;
};

LinesAround LinesAroundOffset(TeMemRef record, std::int32_t offset)
{
    const std::int32_t o = TePinOffset(record, offset);
    const LinesOfBlock l = LinesAt(record, o);
    return LinesAround{l, o - l.block.start};
}

// The lines of block k, rebuilt when out of date.
LinesOfBlock LinesOfIndex(TeMemRef record, std::int32_t k)
{
    if ((TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, k)->flags & (kTeBlockRebuild | kTeBlockMoved)) != 0)
        TeRebuildBlockLines(record, k, nullptr, false);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, k);
    return LinesOfBlock{block, TeBlockPtr<TeLineRecord>(block.lines), TeBlockCount(block.lines)};
}

// The text of the numbered line (flag 0x0400) or paragraph (0x0200).
void RangeByNumber(TeMemRef record, std::int32_t number, std::uint16_t flag, std::int32_t* startOut,
                   std::int32_t* endOut)
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    if (Counting(record)) {
        TeBlockLock lock(record);
        const bool lines = flag == kTeLineFirst;
        const std::int32_t blocks = TeBlockCount(TeRecordOf(record).text_blocks);
        std::int32_t k = 0;
        LinesOfBlock l{};
        for (; k < blocks; ++k) {
            l = LinesOfIndex(record, k);
            const std::int32_t before = lines ? l.block.lines_before : l.block.paragraphs_before;
            const std::int32_t own = lines ? l.block.line_count : l.block.paragraph_count;
            if (before + own >= number || k + 1 == blocks)
                break;
        }
        const std::int32_t before = lines ? l.block.lines_before : l.block.paragraphs_before;
        // Numbers start at 1. A number of 0 finds nothing to count and gets an empty range at the
        // block's start.
        if (number <= before) {
            start = end = l.block.start;
        } else {
            std::int32_t reached = -1;
            bool atTextEnd = false;
            for (std::int32_t step = before; step < number; ++step) {
                const std::int32_t next = NextWith(l, reached, flag);
                if (IsTerminator(l, next)) {
                    atTextEnd = true;
                    break;
                }
                reached = next;
            }
            start = reached < 0 ? l.block.end : l.block.start + l.lines[reached].offset;
            // The next line or paragraph may start in a later block.
            std::int32_t next = -1;
            if (!atTextEnd) {
                const std::int32_t here = NextWith(l, reached, flag);
                if (!IsTerminator(l, here))
                    next = l.block.start + l.lines[here].offset;
                for (std::int32_t later = k + 1; next < 0 && later < blocks; ++later) {
                    const LinesOfBlock m = LinesOfIndex(record, later);
                    const std::int32_t first = NextWith(m, -1, flag);
                    if (!IsTerminator(m, first))
                        next = m.block.start + m.lines[first].offset;
                }
            }
            if (next < 0) {
                end = TeRecordOf(record).text_size;
            } else {
                end = next;
                // The last character is left out unless it is the only one: a paragraph from 10 to
                // 20 gives 10 to 19, while one with just its mark, 20 to 21, stays whole. The last
                // line or paragraph of the text ends at text_size and is not shortened.
                if (end - start > 1)
                    --end;
            }
        }
    }
    if (startOut != nullptr)
        *startOut = start;
    if (endOut != nullptr)
        *endOut = end;
}

// A paragraph's bounds are looked up for nearly every edit and read: the
// scans below take each block's bytes once, find the paragraph characters
// with the C library's byte search and look at the style only of those,
// not block and run per byte. Both scans start in the block of the
// offset, found once.
struct BlockBytes {
    std::int32_t start;
    std::int32_t end;
    TeMemRef text;
    bool Holds(std::int32_t at) const { return text != kTeNoBlock && start <= at && at < end; }
};

BlockBytes BlockBytesAt(TeMemRef record, std::int32_t offset)
{
    const std::int32_t b = TeFindTextBlock(record, offset, false, true);
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    return BlockBytes{block.start, block.end, block.text};
}

bool IsRealBreakStyle(TeMemRef record, std::int32_t offset)
{
    return TeStyleBreaksParagraphs(StyleAt(record, offset));
}

// The start of the paragraph holding the character before o (o > 0): just
// after the last real break before o, or 0. first: the block to try first.
std::int32_t BreakBefore(TeMemRef record, std::int32_t o, std::uint8_t mark, const BlockBytes& first)
{
    // The character before o is the first one tried, so an o just after a break is its own answer.
    // With breaks at 2 and 7, o = 5 gives 3, and o = 3 gives 3 as well.
    std::int32_t at = o - 1;
    bool tryFirst = true;
    while (at >= 0) {
        const BlockBytes block = tryFirst && first.Holds(at) ? first : BlockBytesAt(record, at);
        tryFirst = false;
        // Where the block has no bytes for this offset, the scan asks about the single character
        // and moves on by one, so that it still comes to an end.
        if (!block.Holds(at)) {
            if (TeIsRealBreak(record, at))
                return at + 1;
            --at;
            continue;
        }
        // bytes is a raw pointer, so the lock has to last over the style lookups in the loop.
        const TeBlockLock lock(block.text);
        const std::uint8_t* bytes = lock.As<std::uint8_t>();
        while (at >= block.start) {
            // The length takes in at itself: a block starting at 100 with at = 120 is searched
            // over 21 bytes. Without a hit at becomes 99, which lies in the block before.
            const void* hit = memrchr(bytes, mark, static_cast<std::size_t>(at - block.start + 1));
            if (hit == nullptr) {
                at = block.start - 1;
                break;
            }
            at = block.start + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - bytes);
            if (IsRealBreakStyle(record, at))
                return at + 1;
            --at;
        }
    }
    return 0;
}

// Just past the first real break at or after o (o < size), or size.
std::int32_t BreakFrom(TeMemRef record, std::int32_t o, std::int32_t size, std::uint8_t mark,
                       const BlockBytes& first)
{
    // The character at o counts, so a break at o ends the paragraph at o + 1. With breaks at 2 and
    // 7, o = 3 gives 8.
    std::int32_t at = o;
    bool tryFirst = true;
    while (at < size) {
        const BlockBytes block = tryFirst && first.Holds(at) ? first : BlockBytesAt(record, at);
        tryFirst = false;
        if (!block.Holds(at)) {
            if (TeIsRealBreak(record, at))
                return at + 1;
            ++at;
            continue;
        }
        const TeBlockLock lock(block.text);
        const std::uint8_t* bytes = lock.As<std::uint8_t>();
        const std::int32_t stop = std::min(block.end, size);
        while (at < stop) {
            const void* hit = std::memchr(bytes + (at - block.start), mark, static_cast<std::size_t>(stop - at));
            if (hit == nullptr) {
                at = stop;
                break;
            }
            at = block.start + static_cast<std::int32_t>(static_cast<const std::uint8_t*>(hit) - bytes);
            if (IsRealBreakStyle(record, at))
                return at + 1;
            ++at;
        }
    }
    return size;
}

} // namespace

// A mark whose style has the paragraph class bit, or is hidden, is an ordinary character: the text
// on either side of it is one paragraph.
bool TeStyleBreaksParagraphs(const TeStyleRecord& style)
{
    return (style.class_bits & kTeClassParagraph) == 0 && style.attributes[kTeAttrHidden] == 0;
}

std::uint8_t TeParagraphMark(TeMemRef record)
{
    return TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph];
}

bool TeHasDefaultBoundaries(TeMemRef record)
{
    return TeProcTable::Is<TeBoundaryHook>(TeRecordOf(record).hooks.procs[kTeHookBoundary], TeDefaultBoundaryHook);
}

bool TeIsRealBreak(TeMemRef record, std::int32_t offset)
{
    // ByteAt needs an offset inside the text, so this test comes first. The style lookup comes
    // last and is made for marks alone.
    if (offset < 0 || offset >= TeRecordOf(record).text_size)
        return false;
    if (ByteAt(record, offset) != TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph])
        return false;
    return IsRealBreakStyle(record, offset);
}

// Serves two requests. Without a pair it tells whether the caret stands at a paragraph start. With
// one it takes the offset from pair->start, replaces the pair by the bounds around it and answers
// 1 when the offset already was the start.
std::int32_t TeDefaultBoundaryHook(TeMemRef record, TeSelectPair* pair)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    if (pair == nullptr) {
        const std::int32_t caret = TeBlockPtr<TeSelectPoint>(TeRecordOf(record).selection_list)->offset;
        return caret <= 0 || TeIsRealBreak(record, caret - 1) ? 1 : 0;
    }
    const std::int32_t o = std::clamp(pair->start, 0, size);
    const std::uint8_t mark = TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph];
    // The block of o, or of the character before it at the text's end.
    const BlockBytes first = size > 0 ? BlockBytesAt(record, std::min(o, size - 1)) : BlockBytes{0, 0, kTeNoBlock};
    const std::int32_t start = o > 0 ? BreakBefore(record, o, mark, first) : 0;
    // At the end of the text there is nothing to search forwards. In a text of 3 characters with a
    // break at 2, offset 3 therefore gives the empty paragraph 3 to 3.
    const std::int32_t end = o < size ? BreakFrom(record, o, size, mark, first) : o;
    pair->start = start;
    pair->end = end;
    return start == o ? 1 : 0;
}

void TeGetBoundary(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end)
{
    // The hook decides the bounds, so a replaced one is respected here. The pair starts out as the
    // offset itself, which is also the result if a hook leaves it alone.
    TeSelectPair pair{offset, offset};
    TeCallProc<TeBoundaryHook>(TeRecordOf(record).hooks.procs[kTeHookBoundary], record, &pair);
    if (start != nullptr)
        *start = pair.start;
    if (end != nullptr)
        *end = pair.end;
}

std::int32_t TeGetParagraphStart(TeMemRef record, std::int32_t offset)
{
    const TeProcId hook = TeRecordOf(record).hooks.procs[kTeHookBoundary];
    if (!TeProcTable::Is<TeBoundaryHook>(hook, TeDefaultBoundaryHook)) {
        std::int32_t start = 0;
        TeGetBoundary(record, offset, &start, nullptr);
        return start;
    }
    // As the default hook finds it, without looking for the end.
    const std::int32_t size = TeRecordOf(record).text_size;
    const std::int32_t o = std::clamp(offset, 0, size);
    // This covers empty text as well, so size - 1 below is at least 0.
    if (o == 0)
        return 0;
    const std::uint8_t mark = TeGlobalsOfRecord(record).machine.chars[kTeCharParagraph];
    return BreakBefore(record, o, mark, BlockBytesAt(record, std::min(o, size - 1)));
}

// Searches outwards from o inside a single text block; only the one-character step for an empty
// span may go past its edges. Without text both bounds are 0.
void TeFindBoundary(TeMemRef record, std::int32_t o, std::uint32_t query, std::int32_t* startOut,
                    std::int32_t* endOut, bool back)
{
    const std::int32_t size = TeRecordOf(record).text_size;
    std::int32_t start = 0;
    std::int32_t end = 0;
    const std::int32_t b = size > 0 ? TeFindTextBlock(record, std::clamp(o, 0, size), false, true) : 0;
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    if (size > 0 && block.text != kTeNoBlock) {
        o = std::clamp(o, 0, size);
        const std::int32_t length = block.end - block.start;
        TeBlockLock textLock(block.text);
        const std::uint8_t* text = textLock.As<std::uint8_t>();
        TeWalk walk(record, o, false);
        TeWalker& w = *walk;
        const bool word = (query & kTeQueryWord) != 0;
        auto classAt = [&](std::int32_t at, std::uint32_t mask) {
            return TeWalkerCharInfo(w, text, block.start, length, at - block.start, mask);
        };
        // Reads the walker's present style, so in the loops it is asked only after classAt has
        // been called for the offset in question.
        auto wideHere = [&] { return w.style->char_size != 0; };
        if (word && wideHere() && o < size) {
            // Characters of a multi-byte style are words of their own,
            // counted from the start of the style run.
            const std::int32_t runStart = w.style_run->start;
            // The unit is the number of bytes per character. With char_size 1, a run starting at
            // 10 and o = 13, the unit is 2 and the character is 12 to 14.
            const std::int32_t unit = w.style->char_size + 1;
            start = runStart + unit * ((o - runStart) / unit);
            end = std::min(start + unit, size);
        } else {
            // The blank class in query only asks for trailing blanks to be added. It must not end
            // the span, so it is taken out here and handled by a loop of its own further down.
            const std::uint32_t stop = query & ~kTeClassBlank;
            start = o;
            while (start > block.start) {
                // Inner bytes are asked for along with the query, so that none of them stops the
                // search and cuts a character in two. A word also stops on reaching a multi-byte
                // style, whose characters are words of their own.
                const std::uint32_t bits = classAt(start - 1, query | kInnerByte);
                if ((bits & kInnerByte) == 0 && ((bits & stop) != 0 || (word && wideHere())))
                    break;
                --start;
            }
            end = o;
            while (end < block.end) {
                const std::uint32_t bits = classAt(end, query | kInnerByte | 0x20);
                // Going forwards this test comes ahead of the one for inner bytes, so the first
                // byte of a multi-byte style already ends the word.
                if (word && wideHere())
                    break;
                if ((bits & kInnerByte) == 0 && (bits & stop) != 0) {
                    // The last character before a format change (0x20) ends
                    // the word inside it; a control character ends its span.
                    if (((bits & 0x20) != 0 && word) || (query & (kTeClassParagraph | kTeQueryControlSpan)) != 0)
                        ++end;
                    break;
                }
                ++end;
            }
            if ((query & kTeClassBlank) != 0) {
                while (end < block.end) {
                    const std::uint32_t bits = classAt(end, kInnerByte | 0x41);
                    // A blank that also has 0x40 set ends the run of trailing blanks and stays
                    // outside the span.
                    const bool blank = (bits & kTeClassBlank) != 0 && (bits & 0x40) == 0;
                    if (!blank && (bits & kInnerByte) == 0)
                        break;
                    ++end;
                }
            }
            // An empty span takes in one whole character of char_size + 1 bytes: going back from 8
            // over a two-byte character gives 6 to 8. At the start of the text going back, or at
            // its end going forwards, the span stays empty.
            if (start == end) {
                if (back && start > 0)
                    start -= 1 + StyleAt(record, start - 1).char_size;
                else if (!back && end < size)
                    end += 1 + StyleAt(record, end).char_size;
                start = std::max(start, 0);
                end = std::min(end, size);
            }
            // Never inside a multi-byte character.
            auto skipParts = [&](std::int32_t at) {
                while (at >= block.start && at < block.end && (classAt(at, kInnerByte) & kInnerByte) != 0)
                    ++at;
                return at;
            };
            start = skipParts(start);
            end = std::max(skipParts(end), start);
        }
    }
    if (startOut != nullptr)
        *startOut = start;
    if (endOut != nullptr)
        *endOut = end;
}

void TeFindWord(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end, bool back,
                bool trailingBlanks)
{
    TeBlockLock lock(record);
    TeFindBoundary(record, TePinOffset(record, offset), trailingBlanks ? kTeQueryWordAndBlanks : kTeQueryWord, start,
                   end, back);
}

void TeFindControlSpan(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end, bool back)
{
    TeBlockLock lock(record);
    TeFindBoundary(record, TePinOffset(record, offset), kTeQueryControlSpan, start, end, back);
}

// The hook gets 0 here and 1 in the destructor, with the same device and colour fields, so each
// scope brackets the measuring done while it lives.
TeMeasuringScope::TeMeasuringScope(TeMemRef record) : mRecord(record)
{
    TeDocRecord& r = TeRecordOf(record);
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], record, std::int16_t{0}, &r.device, &r.record_color);
}

TeMeasuringScope::~TeMeasuringScope()
{
    TeDocRecord& r = TeRecordOf(mRecord);
    TeCallProc<TeDrawingHook>(r.hooks.procs[kTeHookDrawing], mRecord, std::int16_t{1}, &r.device, &r.record_color);
}

void TeFindLineBounds(TeMemRef record, std::int32_t offset, std::int32_t* start, std::int32_t* end)
{
    TeLineBoundsFinder(record).Find(offset, start, end);
}

// The lock and the measuring scope last as long as the finder, so a row of lookups on one finder
// calls the drawing hook just once at each end. TeFindLineBounds pays for both on every call.
TeLineBoundsFinder::TeLineBoundsFinder(TeMemRef record) : mRecord(record), mLock(record), mMeasuring(record) {}

TeLineBoundsFinder::~TeLineBoundsFinder() = default;

void TeLineBoundsFinder::Find(std::int32_t offset, std::int32_t* start, std::int32_t* end) const
{
    const TeMemRef record = mRecord;
    const auto [l, at] = LinesAroundOffset(record, offset);
    std::int32_t index = RecordHolding(l, at);
    std::int32_t lineStart = 0;
    std::int32_t nextStart = 0;
    // A line can consist of several records, and the bounds wanted are those of the whole line,
    // not of the record holding the offset. They count from the block's start, which is why it is
    // added below.
    TeLineRecordsOf(record, l.block, index, &lineStart, &nextStart);
    if (start != nullptr)
        *start = l.block.start + lineStart;
    if (end != nullptr)
        *end = l.block.start + nextStart;
}

// Adds the line holding offset and those after it until one reaches to or the block has no more
// lines. With lines at 0, 40 and 80, offset 10 and to = 70 give 0 to 40 and 40 to 80. At least one
// line is added, and a caller that needs more can go on from the last end.
void TeLineBoundsFinder::FindRun(std::int32_t offset, std::int32_t to, std::vector<Line>& lines) const
{
    const TeMemRef record = mRecord;
    const auto [l, at] = LinesAroundOffset(record, offset);
    std::int32_t index = RecordHolding(l, at);
    for (;;) {
        std::int32_t lineStart = 0;
        std::int32_t nextStart = 0;
        const std::int32_t records = TeLineRecordsOf(l.lines, l.count, index, &lineStart, &nextStart);
        lines.push_back(Line{l.block.start + lineStart, l.block.start + nextStart});
        index += records;
        if (l.block.start + nextStart >= to || IsTerminator(l, index))
            return;
    }
}

// On false neither output is written: the block overflows, is hidden, or has no line records
// besides a terminator.
bool TeFindLinePlace(TeMemRef record, std::int32_t offset, std::int32_t* area, TeRect* extent)
{
    const std::int32_t o = TePinOffset(record, offset);
    const std::int32_t b = TeFindTextBlock(record, o, false, false);
    // The rebuild comes before the block is looked at, since the flags and lines read below have
    // to be the new ones.
    TeRebuildBlockLines(record, b, nullptr, true);
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    if ((block.flags & (kTeBlockOverflow | kTeBlockHidden)) != 0 || block.lines == kTeNoBlock)
        return false;
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    const std::int32_t count = TeBlockCount(block.lines);
    if (count == 0 || lines[0].flags == kTeLineTerminator)
        return false;
    std::int32_t first = TeLineRecordAt(lines, count, o - block.start);
    // Goes back to the line's first record, the one whose predecessor ends a line. Area and extent
    // then describe the whole line and not just the piece that holds the offset.
    while (first > 0 && (lines[first - 1].flags & kTeLineEnd) == 0)
        --first;
    if (area != nullptr)
        *area = static_cast<std::int32_t>(lines[first].area_index);
    if (extent != nullptr)
        *extent = TeLineExtent(lines, first, TeLineEndIndex(lines, count, first));
    return true;
}

std::int32_t TeLineStartAt(TeMemRef record, std::int32_t offset)
{
    TeBlockLock lock(record);
    const LinesOfBlock l = LinesAt(record, offset);
    std::int32_t index = RecordHolding(l, offset - l.block.start);
    // Stops at the first record of a line, or at the start of the block even if the record there
    // is not flagged.
    while (index > 0 && (l.lines[index].flags & kTeLineFirst) == 0 && l.lines[index].offset != 0)
        --index;
    return l.block.start + l.lines[index].offset;
}

namespace {

// The running total of the last block (its lines brought up to date) plus
// its own count.
std::int32_t CountOf(TeMemRef record, bool lines)
{
    if (!Counting(record))
        return 0;
    TeBlockLock lock(record);
    const TeTextBlock block = LinesAt(record, TeRecordOf(record).text_size).block;
    return lines ? block.lines_before + block.line_count : block.paragraphs_before + block.paragraph_count;
}

} // namespace

std::int32_t TeCountLines(TeMemRef record)
{
    return CountOf(record, true);
}

std::int32_t TeCountParagraphs(TeMemRef record)
{
    return CountOf(record, false);
}

std::int32_t TeLineNumberAt(TeMemRef record, std::int32_t offset, bool atEnd)
{
    if (!Counting(record))
        return 0;
    TeBlockLock lock(record);
    const auto [l, at] = LinesAroundOffset(record, offset);
    std::int32_t number = l.block.lines_before;
    if (l.count == 0)
        return number + 1;
    std::int32_t index = 0;
    // Each pass moves to the next line start, or the terminator, and counts the line it leaves.
    // With 10 lines before the block and starts at 0, 40 and 80, offset 50 moves to 40, then to
    // 80, and gives 12.
    do {
        const std::int32_t next = NextWith(l, index, kTeLineFirst);
        if (next >= l.count)
            break;
        index = next;
        ++number;
    } while (l.lines[index].offset < at && !IsTerminator(l, index));
    // An offset right on a line start may belong to either line: in the same example 40 gives 12,
    // or 11 with atEnd. The terminator starts no line, so reaching it adds nothing.
    if (l.lines[index].offset == at && !IsTerminator(l, index) && !atEnd)
        ++number;
    return number;
}

std::int32_t TeParagraphNumberAt(TeMemRef record, std::int32_t offset)
{
    if (!Counting(record))
        return 0;
    TeBlockLock lock(record);
    const auto [l, at] = LinesAroundOffset(record, offset);
    // A block that begins inside a paragraph continues one the earlier
    // blocks already counted.
    const bool startsParagraph = l.count > 0 && (l.lines[0].flags & kParagraphFirst) != 0;
    std::int32_t number = l.block.paragraphs_before + (startsParagraph || l.block.paragraphs_before == 0 ? 1 : 0);
    // Record 0 was dealt with above, so the search begins behind it. With 4 paragraphs before, a
    // block that begins inside one and starts at 30 and 60, offset 60 gives 6, because a start
    // belongs to its own paragraph.
    for (std::int32_t index = NextWith(l, 0, kParagraphFirst); !IsTerminator(l, index) && l.lines[index].offset <= at;
         index = NextWith(l, index, kParagraphFirst))
        ++number;
    return number;
}

void TeLineRange(TeMemRef record, std::int32_t number, std::int32_t* start, std::int32_t* end)
{
    RangeByNumber(record, number, kTeLineFirst, start, end);
}

void TeParagraphRange(TeMemRef record, std::int32_t number, std::int32_t* start, std::int32_t* end)
{
    RangeByNumber(record, number, kParagraphFirst, start, end);
}

// Built here and copied into a block only for the callers that keep one:
// the format queries ask for their ranges many times a key.
std::vector<TeSelectPair> TeListRanges(TeMemRef record, const TeSelectPair* pair, bool expand, bool trim)
{
    const TeDocRecord& r = TeRecordOf(record);
    const bool caret = r.selection_count == 0;
    std::vector<TeSelectPair> pairs;
    // An empty list means that there is neither a selection nor a range with text. While something
    // is selected, an empty pair still comes back as one empty range.
    if (caret && !expand && (pair == nullptr || pair->start == pair->end))
        return pairs;
    if (pair != nullptr) {
        TeSelectPair p{TePinOffset(record, pair->start), TePinOffset(record, pair->end)};
        TeSortPair(p.start, p.end);
        pairs.push_back(p);
    } else if (caret) {
        const std::int32_t at = Points(record)->offset;
        pairs.push_back(TeSelectPair{at, at});
    } else {
        const bool smart = (r.attributes & kTeAttrNoSmartSelection) == 0;
        for (std::int32_t i = 0; i < r.selection_count; ++i) {
            const TeSelectPoint anchor = Points(record)[2 * i];
            const TeSelectPoint moving = Points(record)[2 * i + 1];
            TeSelectPair p{std::clamp(anchor.offset, 0, r.text_size), std::clamp(moving.offset, 0, r.text_size)};
            TeSortPair(p.start, p.end);
            // Only a selection whose moving point is flagged as granular loses its trailing
            // blanks: a four-letter word with two blanks, selected as 0 to 6, becomes 0 to 4.
            if (trim && smart && (moving.flags & kTeSelectGranular) != 0 && p.end > p.start) {
                TeTextBlock block{};
                TeCopyBlockRecord(record, p.end - 1, block, false);
                // Trimming goes back no further than the start of the range or of the block
                // holding its last character, whichever comes later.
                const std::int32_t floor = std::max(p.start, block.start);
                while (p.end > floor && (TeCharClassAt(record, p.end - 1, 0x41) & 0x41) == 0x01)
                    --p.end;
            }
            pairs.push_back(p);
        }
    }
    if (expand) {
        for (TeSelectPair& p : pairs) {
            std::int32_t ignored = 0;
            std::int32_t start = p.start;
            std::int32_t end = p.end;
            TeGetBoundary(record, p.start, &start, &ignored);
            // The end is looked up at the last character of the range, because a range ending just
            // after a break would otherwise take in the next paragraph too. With a break at 2, the
            // range 0 to 3 stays 0 to 3.
            TeGetBoundary(record, p.end > p.start ? p.end - 1 : p.end, &ignored, &end);
            p = TeSelectPair{start, std::max(start, end)};
        }
    }
    // One range is the usual request; the sort would take a buffer for it.
    if (pairs.size() > 1)
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const TeSelectPair& a, const TeSelectPair& b) { return a.start < b.start; });
    // A range that starts inside the one before it gives up the shared part: 5 to 12 and 10 to 20
    // become 5 to 12 and 12 to 20. One that lies wholly inside becomes empty but is kept, so
    // callers have to cope with empty pairs.
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i].start < pairs[i - 1].end)
            pairs[i].start = pairs[i - 1].end;
        if (pairs[i].start > pairs[i].end)
            pairs[i].start = pairs[i].end;
    }
    return pairs;
}

void TeLocateSelectPoint(TeMemRef record, TeSelectPoint& point)
{
    point.offset = TePinOffset(record, point.offset);
    const std::int32_t b = TeFindTextBlock(record, point.offset, true, true);
    const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, b);
    const std::int32_t at = point.offset - block.start;
    const std::int32_t lines = TeBlockCount(block.lines);
    const auto* line = TeBlockPtr<TeLineRecord>(block.lines);
    std::int32_t index = 0;
    if ((block.flags & kTeBlockMixedLines) == 0) {
        // Records in text order are found by halving: a block may hold
        // hundreds of lines.
        index = TeLineRecordAt(line, lines, at);
    } else {
        // Halving needs records in text order, so here they are all looked at up to the
        // terminator, and the last one that starts at or before the offset is taken.
        for (std::int32_t l = 0; l < lines && line[l].flags != kTeLineTerminator; ++l) {
            if (line[l].offset <= at)
                index = l;
        }
    }
    // At a line start the side flag keeps the point at the end of the line
    // above.
    const bool side = (point.flags & kTeSelectLineEndSide) != 0 && index > 0 && line[index].offset == at
                      && (line[index].flags & kTeLineFirst) != 0;
    if (side)
        --index;
    point.line_index = static_cast<std::uint16_t>(index);
    point.line_start = block.start + line[index].offset;
    point.flags = static_cast<std::uint16_t>(point.flags & ~kTeSelectLocate);
    if (!side)
        point.flags = static_cast<std::uint16_t>(point.flags & ~kTeSelectLineEndSide);
    std::int32_t horizontal = 0;
    if (block.end > block.start) {
        TeMemRef positions = kTeNoBlock;
        const std::int32_t* pos = TeGetBlockPositions(record, block, positions, nullptr);
        // Every record before index + 1 is a line's.
        const bool more = index + 1 < lines && line[index + 1].flags != kTeLineTerminator;
        const std::int32_t pieceEnd = more ? line[index + 1].offset : block.end - block.start;
        const std::int32_t from = line[index].offset;
        if ((line[index].flags & kTeLineRightToLeft) != 0 && pieceEnd > from) {
            // A right-to-left segment reads from its right edge: a point
            // stands left of it by the text before it in the segment (blanks
            // hanging past the line's end are not drawn). The cache runs
            // from the right of each piece it measured, where a wrapped
            // run's segment need not start.
            static std::vector<std::int32_t> ordered;
            // The vector is indexed by block offset, so it needs pieceEnd + 1 entries although
            // those before from go unused. Being static it keeps old values, hence the 0 written
            // for a point at the start of the segment.
            ordered.resize(static_cast<std::size_t>(pieceEnd) + 1);
            ordered[static_cast<std::size_t>(from)] = 0;
            TeMeasureBlockRange(record, block, from, pieceEnd, ordered.data(), nullptr, true);
            const TeRect& bounds = line[index].bounds;
            const std::int32_t before = ordered[static_cast<std::size_t>(side ? pieceEnd : at)];
            // In a segment 200 wide with 60 of text before the point, the answer is 140. Hanging
            // blanks can make before larger than the width, and the point then stays at the left
            // edge.
            horizontal = std::max(0, bounds.right - bounds.left - before);
        } else {
            // Positions run on through the block, so the one at the start of the piece is taken
            // off: 130 at the point and 50 at the start give 80. With side set, the point stands
            // at the end of the piece.
            horizontal = pos[side ? pieceEnd : at] - pos[from];
        }
        TeReleasePositions(record, positions);
    }
    point.horizontal = horizontal;
    point.remembered_horizontal = horizontal;
}
