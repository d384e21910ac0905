// The engine record wrapper: ownership, the range questions and streaming.
#include "TelaText/Common/MQTelaWrapper.h"

#include "TelaText/Common/MQEngineStreamFile.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Engine/Layout/TeBoundaries.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Base/TeIdRegistry.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>
#include <vector>

namespace {

TeTextBlock& BlockAt(TeMemRef record, std::int32_t index)
{
    return *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
}

} // namespace

MQTelaWrapper::MQTelaWrapper()
    : mRecord(TeNewRecord(MQTextEngine::Globals(), 0xFFFFFFFFu, kTeNoBlock, kTeNoBlock, kTeNoBlock, 0))
{
    if (mRecord == kTeNoBlock)
        throw MQFileException(kTeMemoryFull);
    // Shows its selection and caret.
    TeSetModeBits(mRecord, kTeModeBitClear, kTeModeBitClear, false);
    AttachToEngineRecord();
}

MQTelaWrapper::MQTelaWrapper(TeMemRef other)
    : mRecord(TeNewRecordLike(other, false, kTeNoBlock, kTeNoBlock, kTeNoBlock, 0))
{
    if (mRecord == kTeNoBlock)
        throw MQFileException(kTeMemoryFull);
    AttachToEngineRecord();
}

MQTelaWrapper::MQTelaWrapper(TeMemRef record, bool detached) : mRecord(record), mDetached(detached)
{
    AttachToEngineRecord();
}

MQTelaWrapper::~MQTelaWrapper()
{
    if (mId != 0)
        TeIdRegistry<MQTelaWrapper>::Remove(mId);
    if (mDetached)
        return;
    // A destructor runs while a failed read unwinds: a record that cannot be
    // disposed of cleanly is left to leak rather than end the program.
    try {
        TeDisposeRecord(mRecord);
    } catch (...) {
    }
}

void MQTelaWrapper::AttachToEngineRecord()
{
    if (mDetached)
        return;
    if (mId == 0)
        mId = TeIdRegistry<MQTelaWrapper>::Add(this);
    TeRecordOf(mRecord).owner_object = mId;
}

MQTelaWrapper* MQTelaWrapper::FromRecord(TeMemRef record)
{
    return TeIdRegistry<MQTelaWrapper>::Find(TeRecordOf(record).owner_object);
}

int32_t MQTelaWrapper::GetTextLength() const
{
    return TeGetTextSize(mRecord);
}

MQRange MQTelaWrapper::ParagraphRangeAt(int32_t offset) const
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeGetBoundary(mRecord, offset, &start, &end);
    return MQRange{start, end};
}

MQRange MQTelaWrapper::WordRangeAt(int32_t offset) const
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeFindWord(mRecord, offset, &start, &end, false, false);
    return MQRange{start, end};
}

MQRange MQTelaWrapper::LineRangeAt(int32_t offset) const
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeFindLineBounds(mRecord, offset, &start, &end);
    return MQRange{start, end};
}

MQRange MQTelaWrapper::PageRange(int32_t page) const
{
    // Pagination keeps each line's page in its area index.
    const std::int32_t blocks = TeCountBlocks(mRecord);
    std::int32_t start = -1;
    std::int32_t end = -1;
    std::int32_t lastStart = 0;
    // The blocks laid out wholly before the page are passed in one look-up
    // (a key's page drawings ask for several ranges each): the walk starts
    // at the last of them, for the start of its last line.
    for (std::int32_t b = std::max(TeFirstBlockReachingPage(mRecord, page) - 1, 0); b < blocks && end < 0; ++b) {
        TeRebuildBlockLines(mRecord, b, nullptr, true);
        const TeTextBlock& block = BlockAt(mRecord, b);
        const std::int32_t count = TeBlockCount(block.lines);
        const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(block.lines);
        // Lines run down the pages in order, so a block whose last line is
        // on an earlier page is passed whole, not line by line (printing
        // asks for every page's several times).
        const bool built =
            count >= 2 && lines[count - 1].flags == kTeLineTerminator && lines[count - 2].flags != kTeLineTerminator;
        if (built && static_cast<std::int32_t>(lines[count - 2].area_index) < page) {
            lastStart = block.start + lines[count - 2].offset;
            continue;
        }
        // Records in text order run down the pages too: the page's first
        // and the next page's first are found by halving.
        if (built && (block.flags & kTeBlockMixedLines) == 0) {
            const auto pageOf = [](const TeLineRecord& line) { return static_cast<std::int32_t>(line.area_index); };
            const TeLineRecord* first = lines;
            const TeLineRecord* terminator = lines + count - 1;
            if (start < 0) {
                first = std::lower_bound(lines, terminator, page,
                                         [&](const TeLineRecord& line, std::int32_t p) { return pageOf(line) < p; });
                if (pageOf(*first) == page)
                    start = block.start + first->offset;
            }
            // A page no line lies on is left to the walk below.
            if (start >= 0) {
                const TeLineRecord* after = std::upper_bound(
                    first, terminator, page, [&](std::int32_t p, const TeLineRecord& line) { return p < pageOf(line); });
                if (after != terminator)
                    end = block.start + after->offset;
                lastStart = block.start + lines[count - 2].offset;
                continue;
            }
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const TeLineRecord line = lines[i];
            if (line.flags == kTeLineTerminator)
                break;
            const std::int32_t at = block.start + line.offset;
            lastStart = at;
            const auto linePage = static_cast<std::int32_t>(line.area_index);
            if (start < 0 && linePage == page)
                start = at;
            if (start >= 0 && linePage > page) {
                end = at;
                break;
            }
        }
    }
    if (start < 0)
        start = lastStart;
    if (end < 0)
        end = GetTextLength();
    return MQRange{start, end};
}

MQRange MQTelaWrapper::SelectionRange() const
{
    std::int32_t start = 0;
    std::int32_t end = 0;
    TeGetSelection(mRecord, &start, &end);
    return MQRange{start, end};
}

MQRange MQTelaWrapper::DocumentRange() const
{
    return MQRange{0, GetTextLength()};
}

int32_t MQTelaWrapper::OffsetAtPoint(const MQPoint& point) const
{
    return TeOffsetAtPoint(mRecord, PointToEnginePoint(point), nullptr);
}

int32_t MQTelaWrapper::SelectionAnchor() const
{
    return TeRecordOf(mRecord).extension_anchor;
}

MQRange MQTelaWrapper::VisibleRange() const
{
    TeRect view{};
    TeGetAreaBounds(mRecord, nullptr, &view);
    return ResolveRange(MQRectangleRangeSpec(FromEngineRect(view)));
}

signed char MQTelaWrapper::CharAt(int32_t offset) const
{
    return CharAtOffset(mRecord, offset);
}

void MQTelaWrapper::Write(MQOStream& stream) const
{
    WillWrite();
    const MQEngineStreamRef ref(&stream);
    std::int32_t position = 0;
    std::int32_t code = TeWriteDocument(mRecord, &position, nullptr, 0, &MQEngineStreamWrite, ref.Ref(), 0);
    if (code == 0)
        code = TeWriteEmbeds(mRecord, &MQEngineStreamWrite, nullptr, &position, ref.Ref());
    if (code == 0)
        code = TeWriteEndItem(mRecord, &position, &MQEngineStreamWrite, ref.Ref());
    if (code != 0)
        throw MQFileException(code);
    WriteOwnData(stream);
    DidWrite();
}

void MQTelaWrapper::Read(MQIStream& stream)
{
    WillRead();
    std::int32_t position = stream.GetPosition();
    std::int32_t code = 0;
    {
        const MQEngineStreamRef ref(&stream);
        code = TeReadDocument(mRecord, &position, nullptr, 0, &MQEngineStreamRead, ref.Ref());
    }
    if (code != 0)
        throw MQFileException(code);
    // The own data follows where the engine's reading ended, its end item
    // included.
    stream.Seek(position);
    ReadOwnData(stream);
    DidRead();
}

void MQTelaWrapper::DidRead()
{
    AttachToEngineRecord();
    // A stored document can carry a mode bit of the text it was written
    // from; what was read shows its selection and caret.
    if (!mDetached)
        TeSetModeBits(mRecord, kTeModeBitClear, kTeModeBitClear, true);
}

MQTelaWrapper& MQTelaWrapper::Assign(const MQTelaWrapper& other)
{
    if (&other == this)
        return *this;
    MQMemObject memory(1024, 1024);
    MQOStream out(memory);
    out.WriteObject(other);
    MQIStream in(memory);
    in.Rewind();
    in.ReadObject(*this);
    return *this;
}
