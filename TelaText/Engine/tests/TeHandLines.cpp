// Hand-laid line records.
#include "TeHandLines.h"

#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <sstream>

namespace {

// Builds records whose text blocks and line tables are written directly, with no layout run, so
// that their offsets and bounds can be worked out by hand. Record cuts the text into blocks, and
// Lay then fills in the lines, counts and bounds from a list of line starts, using one fixed
// height and character width. Lay relies on the block ranges and text size that Record sets, so it
// comes second. Dump turns the line tables into a string for comparison, and SetCaret and SetRange
// write the selection list.
constexpr std::int32_t kLineHeight = 12;
constexpr std::int32_t kCharWidth = 6;

} // namespace

// Without block lengths the whole text becomes one block. Otherwise the lengths decide how much is
// used: "abcdef" with 2 and 4 gives the blocks 0 to 2 and 2 to 6, and text beyond their sum is
// left out.
TeMemRef TeHandLinesFixture::Record(const std::string& text, const std::vector<std::int32_t>& blockLengths)
{
    const TeMemRef record = NewTextRecord("");
    mRecords.push_back(record);
    std::vector<std::int32_t> lengths = blockLengths;
    if (lengths.empty())
        lengths.push_back(static_cast<std::int32_t>(text.size()));
    // Each piece goes in as a block of its own: the split size is the
    // piece's length while it is inserted.
    std::int32_t at = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::string piece = text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(lengths[i]));
        if (i > 0) {
            // A record starts with one block, so just the later ones are added. The new block is
            // prepared in a local variable and stored after the append, which may move the array.
            TeTextBlock block{};
            TeInitTextBlock(record, at, kTeNoBlock, block, false);
            TeAppendToBlock(TeRecordOf(record).text_blocks, 1, false);
            Block(record, static_cast<std::int32_t>(i)) = block;
        }
        TeTextBlock& block = Block(record, static_cast<std::int32_t>(i));
        const auto n = static_cast<std::int32_t>(piece.size());
        TeSetBlockCount(block.text, n);
        std::copy(piece.begin(), piece.end(), TeBlockPtr<char>(block.text));
        block.start = at;
        block.end = at + n;
        at += n;
    }
    TeDocRecord& r = TeRecordOf(record);
    r.text_size = at;
    // The last entry of both run lists starts two past the end of the text, so it has to follow
    // the new size: 12 for a text of 10.
    TeBlockPtr<TeRunEntry>(r.style_runs, TeBlockCount(r.style_runs) - 1)->start = at + 2;
    TeBlockPtr<TeRunEntry>(r.par_runs, TeBlockCount(r.par_runs) - 1)->start = at + 2;
    return record;
}

void TeHandLinesFixture::Lay(TeMemRef record, const std::vector<std::int32_t>& lineStarts)
{
    TeDocRecord& r = TeRecordOf(record);
    r.attributes |= kTeAttrCounting;
    const std::int32_t size = r.text_size;
    const std::int32_t blocks = TeBlockCount(r.text_blocks);
    // Reads one character by its offset in the whole text, whichever block holds it. An offset
    // outside the blocks gives a zero character, which never equals a return.
    auto byteAt = [&](std::int32_t offset) {
        for (std::int32_t b = 0; b < blocks; ++b) {
            const TeTextBlock& block = Block(record, b);
            if (offset >= block.start && offset < block.end)
                return *TeBlockPtr<char>(block.text, offset - block.start);
        }
        return '\0';
    };
    std::int32_t top = 0;
    std::int32_t linesBefore = 0;
    std::int32_t paragraphsBefore = 0;
    for (std::int32_t b = 0; b < blocks; ++b) {
        TeTextBlock& block = Block(record, b);
        std::vector<std::int32_t> starts;
        for (std::int32_t s : lineStarts) {
            // Block ranges leave out their end, so a start on a boundary belongs to the following
            // block. The last block alone also takes a start equal to the text size, which would
            // otherwise be lost.
            if (s >= block.start && (s < block.end || (s == block.end && b + 1 == blocks && s == size)))
                starts.push_back(s);
        }
        // A block needs a line at its own start even if the caller gave none, as its text would
        // otherwise begin before its first line.
        if (starts.empty() || starts.front() != block.start)
            starts.insert(starts.begin(), block.start);
        // The text's last line after a final paragraph character.
        if (b + 1 == blocks && size > 0 && byteAt(size - 1) == '\r' && starts.back() != size)
            starts.push_back(size);
        std::vector<TeLineRecord> lines;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const std::int32_t from = starts[i];
            const std::int32_t to = i + 1 < starts.size() ? starts[i + 1] : block.end;
            std::uint16_t flags = kTeLineEnd | kTeLineValid | kTeLineFirst;
            // 0x0200 marks a line that starts a paragraph, 0x4000 one that ends with a return, and
            // 0x0100 one that breaks off earlier within its block.
            if (from == 0 || byteAt(from - 1) == '\r')
                flags |= 0x0200;
            if (to > from && byteAt(to - 1) == '\r')
                flags |= 0x4000;
            else if (to > from && to < block.end)
                flags |= 0x0100;
            const TeRect bounds{top, 0, top + kLineHeight, (to - from) * kCharWidth};
            lines.push_back(TeLineRecord{static_cast<std::uint16_t>(from - block.start), 0, 3, flags, 0, bounds});
            top += kLineHeight;
        }
        // A block is open when another follows and it does not end with a return. An empty block
        // counts as open too, and is tested first because it has no last character to read.
        const bool open = b + 1 < blocks && (block.end == block.start || byteAt(block.end - 1) != '\r');
        if (open) {
            lines.back().flags |= 0x0001;
            // The open line goes on in the next block, at the same top.
            top -= kLineHeight;
        }
        const TeRect& last = lines.back().bounds;
        // The closing record has no size and sits at the bottom right of the last line. Its offset
        // is the block's length, so the end of any line can be read from the record after it.
        lines.push_back(TeLineRecord{static_cast<std::uint16_t>(block.end - block.start), 0, 0, kTeLineTerminator, 0,
                                     TeRect{last.bottom, last.right, last.bottom, last.right}});
        TeSetBlockCount(block.lines, static_cast<std::int32_t>(lines.size()));
        std::copy(lines.begin(), lines.end(), TeBlockPtr<TeLineRecord>(block.lines));
        // Counted as line building counts: a line record with a next
        // record further on.
        std::uint16_t lineCount = 0;
        std::uint16_t paragraphCount = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            // A line with no characters has the same offset as its successor and is not counted.
            // "ab" and a return in one block give the offsets 0, 3 and 3: one line and one
            // paragraph, although two lines are laid.
            if ((lines[i].flags & 0x0600) == 0 || lines[i + 1].offset <= lines[i].offset)
                continue;
            ++lineCount;
            if ((lines[i].flags & 0x0200) != 0)
                ++paragraphCount;
        }
        block.line_count = lineCount;
        block.paragraph_count = paragraphCount;
        // The totals are stored before this block's own counts are added, so the first block has 0
        // in both.
        block.lines_before = linesBefore;
        block.paragraphs_before = paragraphsBefore;
        linesBefore += lineCount;
        paragraphsBefore += paragraphCount;
        block.flags = static_cast<std::uint16_t>(kTeBlockLinesValid | 0x8000 | (open ? 0x0400 : 0));
        // The width is a fixed 300, whatever the lines measure. The bottom comes from the closing
        // record, so an open block overlaps the next one by the height of the line they share.
        block.bounds = TeRect{lines.front().bounds.top, 0, lines.back().bounds.bottom, 300};
    }
}

// Gives offset:flags for each line record, the closing one included, with a bar between blocks.
// The flags are in hexadecimal, and the stream is set back to decimal so that the next offset
// reads normally.
std::string TeHandLinesFixture::Dump(TeMemRef record)
{
    std::ostringstream out;
    const std::int32_t blocks = TeBlockCount(TeRecordOf(record).text_blocks);
    for (std::int32_t b = 0; b < blocks; ++b) {
        const TeTextBlock& block = Block(record, b);
        out << (b ? " | " : "");
        for (std::int32_t i = 0; i < TeBlockCount(block.lines); ++i) {
            const TeLineRecord& line = *TeBlockPtr<TeLineRecord>(block.lines, i);
            out << (i ? " " : "") << line.offset << ":" << std::hex << line.flags << std::dec;
        }
    }
    return out.str();
}

// A caret is a pair of equal points with a selection count of 0, so both entries have to be
// written even though nothing is selected.
void TeHandLinesFixture::SetCaret(TeMemRef record, std::int32_t offset)
{
    TeDocRecord& r = TeRecordOf(record);
    TeSetBlockCount(r.selection_list, 2);
    TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
    points[0] = TeSelectPoint{};
    points[0].offset = offset;
    points[0].flags = kTeSelectLocate;
    points[1] = points[0];
    r.selection_count = 0;
    r.extension_anchor = offset;
}

// SetCaret first puts both points and the extension anchor at the anchor, and then the second
// point alone is moved. The ends are not sorted, so a moving end before the anchor stays second in
// the list.
void TeHandLinesFixture::SetRange(TeMemRef record, std::int32_t anchor, std::int32_t moving)
{
    SetCaret(record, anchor);
    TeDocRecord& r = TeRecordOf(record);
    TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(r.selection_list);
    points[1].offset = moving;
    r.selection_count = 1;
}
