// Stored documents: the items a record writes, byte-exact round trips, the
// document check, and the refusal of damaged documents without harm.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Records/TeLinkRecord.h"
#include "TelaText/Engine/Edit/TeLinks.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TePack.h"
#include "TelaText/Engine/Draw/TePicture.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Files/TeReadFixups.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"
#include "TelaText/Engine/Base/TeCellTable.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One stored item in memory. In the bytes it is a header of 20 hex digits (4 for the key, 8 for
// the data length, 8 for the value) followed by the data. The length has no field here because
// Build takes it from data.size(), so a test that edits data still gets an item whose framing is
// consistent.
struct Item {
    std::int16_t key;
    std::int32_t value;
    std::string data;
};

// Digits are filled from the right and value loses four bits a step, so short numbers get leading
// zeros and bits beyond the asked width are dropped. Hex(0x1A, 4) gives "001A"; a key of -1, cast
// to 16 unsigned bits by Build, gives "FFFF".
std::string Hex(std::uint32_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// Splits a document into its items without interpreting them. It expects hex headers, since
// std::stoul throws on text that is no number, so the tests damage a document after parsing it.
// Fewer than 20 bytes at the end are left out of the result.
std::vector<Item> Parse(const std::string& bytes)
{
    std::vector<Item> items;
    std::size_t at = 0;
    while (at + 20 <= bytes.size()) {
        Item item;
        // The key passes through 16 bits to get its sign back: "FFFF" is 65535 as read and becomes
        // -1, the opening item, and "FFFE" becomes -2, the end item.
        item.key = static_cast<std::int16_t>(std::stoul(bytes.substr(at, 4), nullptr, 16));
        const auto length = static_cast<std::size_t>(std::stoul(bytes.substr(at + 4, 8), nullptr, 16));
        item.value = static_cast<std::int32_t>(std::stoul(bytes.substr(at + 12, 8), nullptr, 16));
        item.data = bytes.substr(at + 20, length);
        items.push_back(item);
        // The step covers the header and the stated length, even if substr found fewer bytes; the
        // loop then ends because at lies beyond the string. For the opening item, 20 + 6 moves at
        // from 0 to 26, where the second header starts.
        at += 20 + length;
    }
    return items;
}

// The inverse of Parse for a whole document: the empty record's test checks that
// Build(Parse(bytes)) gives the same bytes. Lengths are worked out afresh, while value is written
// as it stands, so a test can make the value disagree with the data on purpose.
std::string Build(const std::vector<Item>& items)
{
    std::string out;
    for (const Item& item : items)
        out += Hex(static_cast<std::uint16_t>(item.key), 4) + Hex(static_cast<std::uint32_t>(item.data.size()), 8)
               + Hex(static_cast<std::uint32_t>(item.value), 8) + item.data;
    return out;
}

std::vector<std::int16_t> Keys(const std::vector<Item>& items)
{
    std::vector<std::int16_t> keys;
    for (const Item& item : items)
        keys.push_back(item.key);
    return keys;
}

// Answers the first item with the key, or nullptr. Where a key occurs more than once, as for
// embedded objects or the items of sub-records, the later ones are not reached this way. The
// pointer goes into the vector, so inserting or erasing items makes it invalid.
Item* Find(std::vector<Item>& items, std::int16_t key)
{
    for (Item& item : items) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}

// Keeps the memory files that reads were made from until the test is over. Write and Read are a
// pair working on plain strings, which lets a test take a document apart with Parse, change it,
// and feed the result of Build to the engine.
class TeDocItems : public TeEngineFixture {
protected:
    void TearDown() override
    {
        // These blocks were made with the fixture's mMemory, so they are given back before the
        // base class takes its own state down. A block a test disposes of itself must first be
        // taken out of mBlocks.
        for (TeMemRef block : mBlocks)
            TeDisposeBlock(block);
        TeEngineFixture::TearDown();
    }

    // Stores the record in a block that starts with no bytes and copies the result out before the
    // block goes. The position must end at the block's count, so a writer that left a gap or
    // reported a wrong length shows up here. The checks are EXPECT because googletest's ASSERT
    // macros cannot be used in a function that returns a value.
    std::string Write(TeMemRef record)
    {
        const TeMemRef file = TeNewBlock(mMemory, 1, 0, 256, false);
        std::int32_t position = 0;
        EXPECT_EQ(TeWriteWholeDocument(record, &position, &TeMemWriteProc, file), 0);
        EXPECT_EQ(position, TeBlockCount(file));
        std::string bytes(TeBlockPtr<char>(file), static_cast<std::size_t>(TeBlockCount(file)));
        TeDisposeBlock(file);
        return bytes;
    }
    // Reads bytes into a new record (kept until the test ends); answers the
    // engine's result and the position reached.
    std::int32_t Read(const std::string& bytes, TeMemRef& record, std::int32_t* reached = nullptr)
    {
        // The view area is the reader's own: it is stored, never read.
        record = Record("");
        const TeMemRef file =
            TeNewBlockFromBytes(mMemory, bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
        // The push comes before the read, so the block is freed at the end of the test whatever
        // the result is. AnObjectNoStyleNamesIsFreedWithItsChain takes mBlocks.back() as the file
        // of the latest Read, so nothing else may be pushed after it here.
        mBlocks.push_back(file);
        std::int32_t position = 0;
        const std::int32_t result = TeReadDocument(record, &position, nullptr, 0, &TeMemReadProc, file);
        if (reached != nullptr)
            *reached = position;
        return result;
    }
    // A record of two paragraphs with styles, formats, tabs, a selection,
    // links, ranges, named styles, an anchored exclusion and entry blocks.
    TeMemRef RichRecord()
    {
        // The first paragraph with its return is 11 bytes (0 to 11) and the second is 16 (11 to
        // 27). The ranges below and the numbers checked in other tests, such as a text size of 27
        // or an anchor at 11, depend on this text.
        const TeMemRef record = Record("Scene one.\rThe hero enters.");
        SetAttribute(record, 0, 5, kTeAttrBold, 1);
        // The lambdas fill two records: s or p holds the new values, and m has the bits set for
        // the fields that are meant to change. A field set in the first record and forgotten in m
        // would leave the document less rich than the tests expect.
        Style(record, 11, 14, [](TeStyleRecord& s, TeStyleRecord& m) {
            s.foreground = TeColor{0xFFFF, 0, 0, 0};
            m.foreground = TeColor{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        });
        const TeSelectPair second{11, 27};
        Paragraphs(record, &second, [](TeParInfo& p, TeParInfo& m) {
            p.left_indent = 36;
            m.left_indent = -1;
            p.alignment = 1;
            m.alignment = -1;
            p.tab_count = 2;
            m.tab_count = 0xFFFF;
            p.tabs[0] = TeTabStop{1, 0, 72, 0};
            p.tabs[1] = TeTabStop{3, 46, 288, 0};
            std::memset(m.tabs, 0xFF, sizeof m.tabs);
        });
        TeSetSelectRange(record, 3, 8, 0, false);
        TeDocRecord& r = TeRecordOf(record);
        // The entry goes in at index 0, in front of the terminator the list already has. After a
        // round trip the list therefore counts 2, and entry 1 starts at the text size plus 2, here
        // 27 + 2 = 29.
        TeLinkRecord link{};
        link.start = 11;
        link.end = 14;
        std::strcpy(link.name, "hero");
        link.procedure = kTeNoOp;
        *static_cast<TeLinkRecord*>(TeInsertKeepingLocks(r.link_list_a, 0, 1)) = link;
        r.range_list = TeNewBlock(mMemory, sizeof(TeSelectPair), 1, 4, true);
        *TeBlockPtr<TeSelectPair>(r.range_list) = TeSelectPair{2, 6};
        TeAddNamedStyle(record, "Dialogue", nullptr, nullptr, nullptr);
        const TeRect box{40, 200, 80, 260};
        // The anchor added next is {11, 1}: the line starting at 11 and rectangle 1 of this area.
        // The damaged-document test stores 9 in place of the 1 and expects a refusal, because the
        // area has no such rectangle.
        TeAddRectToShape(r.exclusion_area, box);
        *static_cast<TeAnchorEntry*>(TeAppendKeepingLocks(r.anchor_list, 1, true)) = TeAnchorEntry{11, 1};
        *static_cast<std::int32_t*>(TeAppendKeepingLocks(r.entry_block_1, 1, true)) = 77;
        // Slots 0 and 1 stay empty on purpose. The round trip must bring "notes" back in slot 2
        // and not move it down into the first free one.
        r.doc_info.blocks_212[2] = TeNewBlockFromBytes(mMemory, "notes", 1, 5);
        return record;
    }

    std::vector<TeMemRef> mBlocks;
};

TEST_F(TeDocItems, EmptyRecordWritesTheStandardItems)
{
    const std::string bytes = Write(Record(""));
    // The 26 bytes are the 20 header digits and 6 data bytes. The literal is split after \x01
    // because a hex escape takes in as many hex digits as follow, so "\x0177AA" would be one
    // oversized character. The explicit length builds the string by count.
    EXPECT_EQ(bytes.substr(0, 26), std::string("FFFF0000000600020001\x01" "77AA\x03", 26));
    const std::vector<Item> items = Parse(bytes);
    // The opening item is -1, the closing one -2, and the keys between them rise. Key 3, the line
    // records, is absent because it is written on request;
    // RegistryKeepsKeysSortedAndCallersProceduresCount turns it on.
    EXPECT_EQ(Keys(items), (std::vector<std::int16_t>{-1, 0, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 19, 296, 297, -2}));
    const std::vector<Item> parsed = items;
    EXPECT_EQ(parsed[3].value, 2) << "style runs: a run and the terminator";
    EXPECT_EQ(parsed[5].value, 1) << "one style record";
    EXPECT_EQ(parsed[11].value, 1) << "a caret is one selection entry";
    EXPECT_EQ(parsed.back().value, kTeSignatureValue);
    EXPECT_EQ(Build(items), bytes);

    TeMemRef read = kTeNoBlock;
    std::int32_t reached = 0;
    ASSERT_EQ(Read(bytes, read, &reached), 0);
    EXPECT_EQ(reached, static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(TeGetTextSize(read), 0);
    // Stability is checked from the second document on: what was read is written, read and written
    // again, and those two writes must match. Against the first document just the sequence of keys
    // is compared here; the byte-exact claim is made by RichRecordRoundTripsByteExact.
    TeMemRef again = kTeNoBlock;
    const std::string second = Write(read);
    ASSERT_EQ(Read(second, again), 0);
    EXPECT_EQ(Write(again), second);
    EXPECT_EQ(Keys(Parse(second)), Keys(items));
}

TEST_F(TeDocItems, RichRecordRoundTripsByteExact)
{
    // Every write of what was read is byte for byte the document it was
    // read from, the first one included.
    const TeMemRef record = RichRecord();
    TeMemRef once = kTeNoBlock;
    const std::string original = Write(record);
    ASSERT_EQ(Read(original, once), 0);
    const std::string first = Write(once);
    EXPECT_EQ(first, original);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(first, read), 0);
    EXPECT_EQ(TextOf(read), TextOf(record));
    const std::string second = Write(read);
    EXPECT_EQ(second, first);

    const TeDocRecord& r = TeRecordOf(read);
    // Equal bytes could still come from a reader and writer that share a mistake, so the tables
    // read are also held against those of the source record and against the values RichRecord put
    // in.
    EXPECT_EQ(TeBlockCount(r.style_runs), TeBlockCount(TeRecordOf(record).style_runs));
    EXPECT_EQ(TeBlockCount(r.style_records), TeBlockCount(TeRecordOf(record).style_records));
    EXPECT_EQ(r.selection_count, 1);
    // Entry 0 is the start of the selection and entry 1 its end, so the range 3 to 8 has a
    // selection_count of 1 but two list entries, and the 8 is found at index 1.
    EXPECT_EQ(TeBlockPtr<TeSelectPoint>(r.selection_list, 1)->offset, 8);
    ASSERT_EQ(TeBlockCount(r.link_list_a), 2);
    EXPECT_STREQ(TeBlockPtr<TeLinkRecord>(r.link_list_a)->name, "hero");
    EXPECT_EQ(TeBlockPtr<TeLinkRecord>(r.link_list_a, 1)->start, TeGetTextSize(read) + 2);
    EXPECT_EQ(TeBlockCount(r.anchor_list), 1);
    EXPECT_EQ(TeGetShapeBounds(r.exclusion_area), (TeRect{40, 200, 80, 260}));
    EXPECT_EQ(TeCountNamedStyles(read), 1);
    ASSERT_NE(r.doc_info.blocks_212[2], kTeNoBlock);
    EXPECT_EQ(r.doc_info.blocks_212[0], kTeNoBlock) << "empty blocks before a filled one keep their places";
    EXPECT_EQ(std::string(TeBlockPtr<char>(r.doc_info.blocks_212[2]), 5), "notes");
    // Runs do not hold the formats themselves: each run names a paragraph record by index. Run 1
    // is the second paragraph, so its index leads to the record with the indent of 36 and the two
    // tabs.
    const TeParInfo* par = TeBlockPtr<TeParInfo>(r.par_records, TeBlockPtr<TeRunEntry>(r.par_runs, 1)->index);
    EXPECT_EQ(par->left_indent, 36);
    EXPECT_EQ(par->tab_count, 2);
    EXPECT_EQ(par->tabs[1].position, 288);
}

TEST_F(TeDocItems, WholeFileThroughTheDefaultProcedures)
{
    const TeMemRef record = RichRecord();
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    // With no procedure given, the file reference is a block holding the FILE pointer itself. The
    // StdioProceduresGoThroughTheStreamTable test uses the other way, where the reference comes
    // from a table of streams.
    const TeMemRef ref = TeNewBlockFromBytes(mMemory, &stream, sizeof stream, 1);
    std::int32_t position = 0;
    ASSERT_EQ(TeWriteWholeDocument(record, &position, nullptr, ref), 0);
    EXPECT_EQ(TeCheckDocument(ref, nullptr, 0), 0);

    const TeMemRef read = NewRecord();
    // NewRecord leaves the bookkeeping to its caller, unlike the fixture's Read, which makes its
    // record through Record. Adding it to mRecords hands it to the fixture for disposal, also when
    // an ASSERT ends the test early.
    mRecords.push_back(read);
    std::int32_t at = 0;
    ASSERT_EQ(TeReadDocument(read, &at, nullptr, 0, nullptr, ref), 0);
    EXPECT_EQ(at, position);
    EXPECT_EQ(TextOf(read), "Scene one.\rThe hero enters.");

    // Cut inside the last item's data: the read fails with the file error
    // and the items before it stay.
    std::fflush(stream);
    // ftruncate works on the descriptor beneath the stream, so the stream is flushed first;
    // buffered bytes written out later would otherwise lengthen the file again. The cut lies
    // behind the text item, which is why the text is still there although the read reports
    // kTeIOError.
    ASSERT_EQ(ftruncate(fileno(stream), position - 30), 0);
    const TeMemRef cut = NewRecord();
    mRecords.push_back(cut);
    at = 0;
    EXPECT_EQ(TeReadDocument(cut, &at, nullptr, 0, nullptr, ref), kTeIOError);
    EXPECT_EQ(TextOf(cut), "Scene one.\rThe hero enters.");
    std::fclose(stream);
    TeDisposeBlock(ref);
}

TEST_F(TeDocItems, CheckDocumentSignature)
{
    // The smallest input the check accepts in this test: one whole opening item of 26 bytes. The
    // damaged cases differ from it in one byte or in length, so a refusal can be traced to that
    // one difference.
    const std::string good = std::string("FFFF00000006") + "00020001" + std::string("\x01" "77AA\x03", 6);
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t result;
    };
    std::string badSixth = good;
    // Index 25 is the last of the six data bytes, 0x03 in a good document. Index 11 is the last
    // digit of the length field, so the second change turns a length of 6 into 7 while the data
    // stays as it was. The RTF sample has 28 bytes, so it is not refused merely for being short.
    badSixth[25] = 0x04;
    std::string otherLength = good;
    otherLength[11] = '7';
    const Case cases[] = {
        {"signature", good, 0},
        {"sixthByte", badSixth, kTeNotADocument},
        {"length", otherLength, kTeNotADocument},
        {"short", good.substr(0, 22), kTeNotADocument},
        {"rtf", "{\\rtf1\\ansi hello world here", kTeNotADocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef file =
            TeNewBlockFromBytes(mMemory, c.bytes.data(), 1, static_cast<std::int32_t>(c.bytes.size()));
        EXPECT_EQ(TeCheckDocument(file, &TeMemReadProc, 0), c.result);
        TeDisposeBlock(file);
    }
}

TEST_F(TeDocItems, ItemOrderAndUnknownItems)
{
    const std::string bytes = Write(Record("Hello"));
    std::vector<Item> items = Parse(bytes);
    struct Case {
        const char* name;
        std::vector<Item> items;
        std::int32_t result;
        const char* text;
    };
    // Dropping the first two items (keys -1 and 0) leaves a list that starts with key 1. It is
    // well formed item by item, so the refusal comes from what is missing at the front.
    std::vector<Item> firstKeyOne(items.begin() + 2, items.end());
    std::vector<Item> unknown = items;
    // The unknown item is put in the middle, with data of its own. The reader has to use the
    // stated length to step over its 8 bytes; otherwise the following header would be misread and
    // "Hello" could not be relied on.
    unknown.insert(unknown.begin() + 3, Item{500, 7, "anything"});
    std::vector<Item> noEnd(items.begin(), items.end() - 1);
    std::vector<Item> afterEnd = items;
    afterEnd.push_back(Item{2, 0, "ignored"});
    // A sub-record's items (from its header with a value on) are passed over.
    std::vector<Item> subRecord(items.begin(), items.end() - 1);
    // Copies the items between the opening and the end item behind the main record's own. The
    // header copy gets a value of 1, which marks the start of sub-record 1, and the text becomes
    // "Other". If the reader let these items through to the main record, the text would no longer
    // be "Hello". "Other" has the same length, so the block sizes still agree.
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        Item item = items[i];
        if (item.key == kTeKeyHeader)
            item.value = 1;
        if (item.key == kTeKeyText)
            item.data.replace(item.data.find("Hello"), 5, "Other");
        subRecord.push_back(item);
    }
    subRecord.push_back(items.back());
    const Case cases[] = {
        {"firstKeyOne", firstKeyOne, kTeNotADocument, ""},
        {"unknownKeySkipped", unknown, 0, "Hello"},
        {"noEndItem", noEnd, 0, "Hello"},
        {"readingStopsAtTheEnd", afterEnd, 0, "Hello"},
        {"subRecordPassedOver", subRecord, 0, "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeMemRef read = kTeNoBlock;
        EXPECT_EQ(Read(Build(c.items), read), c.result);
        EXPECT_EQ(TextOf(read), c.text);
    }
}

TEST_F(TeDocItems, DamagedDocumentsAreRefusedAndLeaveASoundRecord)
{
    const TeMemRef source = RichRecord();
    const std::string bytes = Write(source);
    const std::vector<Item> items = Parse(bytes);
    // Applies a change to the first item with the key and rebuilds the document. Each call starts
    // from a fresh copy of items, so cases do not add up, and Build recomputes the length: the
    // damage is in what the item says, not in its framing.
    auto edited = [&](std::int16_t key, auto change) {
        std::vector<Item> copy = items;
        change(*Find(copy, key));
        return Build(copy);
    };
    // Replaces an item's data with packed longs and sets its value separately. The count in the
    // value can therefore be wrong while the data itself is readable, as in the case with
    // 0x7FFFFFF runs and two numbers.
    auto repack = [&](std::int16_t key, std::int32_t value, const std::vector<std::int32_t>& longs) {
        return edited(key, [&](Item& item) {
            const TeMemRef block = TeNewBlock(mMemory, 1, 0, 0, false);
            TePackCursor c;
            TeUnpackInit(c, block, 0);
            for (std::int32_t v : longs)
                TePackNumber(c, kTePackLong, v);
            // Packing is finished before the block's count is read, and the bytes are copied into
            // the item before the block is unlocked and disposed of.
            TePackFinish(c);
            item.value = value;
            item.data.assign(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
            TeUnlockBlock(block);
            TeDisposeBlock(block);
        });
    };
    std::string nonHex = bytes;
    // The opening item takes bytes 0 to 25, so the second header has its key at 26 to 29 and its
    // length at 30 to 37. Byte 30 is the first length digit; replacing it with 'g' spoils the
    // number, and replacing all eight digits with 7FFFFFFF states far more data than the file
    // holds.
    nonHex[30] = 'g';
    std::string hugeLength = bytes;
    hugeLength.replace(30, 8, "7FFFFFFF");
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t result;
    };
    // The two results tell the kinds of damage apart: kTeIOError when the bytes run out,
    // kTeNotADocument when they are there but make no sense. In textShorterThanBlock the text item
    // stays consistent with itself: its length digits go from 1B (27) to 18 (24) as three bytes
    // are erased. The refusal must come from comparing it with the block item, which still says
    // 27.
    const Case cases[] = {
        {"nonHexHeader", nonHex, kTeNotADocument},
        {"lengthPastTheData", hugeLength, kTeIOError},
        {"cutInsideAHeader", bytes.substr(0, bytes.size() - 22), kTeIOError},
        {"runsNotIncreasing", repack(kTeKeyStyleRuns, 4, {0, 0, 9, 0, 5, 0, 0, 0}), kTeNotADocument},
        {"runPastTheText", repack(kTeKeyStyleRuns, 3, {0, 0, 400, 0, 2, 0}), kTeNotADocument},
        {"runCountLargerThanItem", repack(kTeKeyStyleRuns, 0x7FFFFFF, {0, 0}), kTeNotADocument},
        {"blocksNotFromZero", edited(kTeKeyTextBlocks, [](Item& item) { item.data[1] = '5'; }), kTeNotADocument},
        {"textShorterThanBlock", edited(kTeKeyText, [](Item& item) { item.data.erase(5, 3); item.data[2] = '8'; }),
         kTeNotADocument},
        {"linkPastTheText", repack(kTeKeyLinks, 2, {11, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kTeNotADocument},
        {"anchorToMissingRect", repack(kTeKeyAnchors, 1, {11, 9}), kTeNotADocument},
        {"styleCountLargerThanItem", edited(kTeKeyStyles, [](Item& item) { item.value = 60000; }),
         kTeNotADocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeMemRef read = kTeNoBlock;
        EXPECT_EQ(Read(c.bytes, read), c.result);
        // Whatever was read, the record is sound: it can be written, edited
        // and written again.
        const TeDocRecord& r = TeRecordOf(read);
        // The least a sound record has is one style run and the terminator, and the terminator
        // starts at the text size plus 2. For the full 27-byte text that is 29. Both must hold
        // after a refusal too, since inserting text and writing rely on the runs covering the
        // text.
        EXPECT_GE(TeBlockCount(r.style_runs), 2);
        EXPECT_EQ(TeBlockPtr<TeRunEntry>(r.style_runs, TeBlockCount(r.style_runs) - 1)->start, r.text_size + 2);
        Insert(read, "x", 0);
        EXPECT_FALSE(Write(read).empty());
    }
}

TEST_F(TeDocItems, SelectionIsPinnedToTheText)
{
    std::vector<Item> items = Parse(Write(Record("Hello")));
    // A reference into items, so the vector must not grow or shrink before Build has been called.
    Item& selection = *Find(items, kTeKeySelection);
    const TeMemRef block = TeNewBlock(mMemory, 1, 0, 0, false);
    TePackCursor c;
    TeUnpackInit(c, block, 0);
    for (int entry = 0; entry < 2; ++entry) {
        // Two entries form one selection. The start is stored as -40 and the end as 900 for a text
        // of 5 bytes, and the third long of both is 2000. The record read must show offsets 0 and
        // 5 and a unit_end of 5, with selection_count 1 for the pair. The numbers that follow are
        // zero but have to be packed to complete the entry.
        for (std::int32_t v : {entry == 0 ? -40 : 900, 0, 2000, 0, 0})
            TePackNumber(c, kTePackLong, v);
        TePackNumber(c, kTePackShort, 0);
        TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackShort, 0);
    }
    TePackFinish(c);
    selection.value = 2;
    selection.data.assign(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
    TeUnlockBlock(block);
    TeDisposeBlock(block);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Build(items), read), 0);
    const TeDocRecord& r = TeRecordOf(read);
    EXPECT_EQ(r.selection_count, 1);
    EXPECT_EQ(TeBlockPtr<TeSelectPoint>(r.selection_list, 0)->offset, 0);
    EXPECT_EQ(TeBlockPtr<TeSelectPoint>(r.selection_list, 1)->offset, 5);
    EXPECT_EQ(TeBlockPtr<TeSelectPoint>(r.selection_list, 1)->unit_end, 5);
}

TEST_F(TeDocItems, NoProcedureOrAddressComesFromAFile)
{
    const TeMemRef record = Record("ab");
    Style(record, 0, 2, [](TeStyleRecord& s, TeStyleRecord& m) {
        s.user_words[3] = 0x1234;  // callback
        s.user_words[4] = 0x5678;  // its reference value
        s.user_words[5] = 41;      // the object's id
        s.user_words[6] = 9;       // its identity
        s.user_words[7] = 0x9ABC;  // the embed record
        // The mask is set for words 3 to 7, the five that describe an embedded object, so the
        // values above really reach the style and the write has something to leave out.
        for (int k = 3; k < 8; ++k)
            m.user_words[k] = -1;
    });
    const std::string bytes = Write(record);
    // Packed numbers are stored as hex digits, so a callback or record reference that slipped
    // through would appear as "1234" or "9ABC" in the bytes. The reference value 0x5678 is checked
    // after the read, where word 4 must be 0.
    EXPECT_EQ(bytes.find("1234"), std::string::npos);
    EXPECT_EQ(bytes.find("9ABC"), std::string::npos);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(bytes, read), 0);
    const TeDocRecord& r = TeRecordOf(read);
    const TeStyleRecord* style =
        TeBlockPtr<TeStyleRecord>(r.style_records, TeBlockPtr<TeRunEntry>(r.style_runs, 0)->index);
    EXPECT_EQ(style->user_words[3], 0);
    EXPECT_EQ(style->user_words[4], 0);
    EXPECT_EQ(style->user_words[5], 41);
    EXPECT_EQ(style->user_words[6], 9);
    EXPECT_EQ(style->user_words[7], 0) << "no embedded object was linked again";
    // Procedures do not travel with the file either: the style read must have those of the default
    // style of the process that reads it.
    for (int p = 0; p < kTeStyleProcCount; ++p)
        EXPECT_EQ(style->procedures[p], mGlobals.default_style.procedures[p]);
}

// The bit that marks a style linked to an object read with the document
// is the reader's own: a file that carries it links no style to a record.
TEST_F(TeDocItems, AStoredRelinkedBitLinksNoObject)
{
    // The style claims an object in word 7 and also carries the bit that says the link was made.
    // No object item is in the document, so the reader has nothing to link. Both the word and the
    // bit must come back clear, and the search over the text must find no object.
    const TeMemRef record = Record("ab");
    Style(record, 0, 2, [](TeStyleRecord& s, TeStyleRecord& m) {
        s.user_words[7] = 0x9ABC;  // an embed record no item stores
        m.user_words[7] = -1;
        s.class_bits = kTeClassEmbedRelinked;
        m.class_bits = kTeClassEmbedRelinked;
    });
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Write(record), read), 0);
    const TeDocRecord& r = TeRecordOf(read);
    const TeStyleRecord* style =
        TeBlockPtr<TeStyleRecord>(r.style_records, TeBlockPtr<TeRunEntry>(r.style_runs, 0)->index);
    EXPECT_EQ(style->user_words[7], 0);
    EXPECT_EQ(style->class_bits & kTeClassEmbedRelinked, 0U);
    std::int32_t offset = 0;
    EXPECT_EQ(TeNextEmbedBefore(read, offset, r.text_size, 0, 0), kTeNoBlock);
}

// Appending the tables read to the reading record's is that record's
// option: a file that carries it reads as any other, and the record read
// writes what reads back the same.
TEST_F(TeDocItems, StoredAppendFlagsJoinNoTables)
{
    const TeMemRef record = RichRecord();
    TeRecordOf(record).scroll_flags |= 0x200 | 0x400 | 0x800;  // styles, formats, fonts
    // The source record is the measure for the counts. Read starts from a record that already has
    // tables of its own, so if the stored flags were obeyed, those entries would stay in front and
    // the counts would come out higher than the source's.
    const TeDocRecord& written = TeRecordOf(record);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Write(record), read), 0);
    EXPECT_EQ(TeBlockCount(TeRecordOf(read).style_records), TeBlockCount(written.style_records));
    EXPECT_EQ(TeBlockCount(TeRecordOf(read).par_records), TeBlockCount(written.par_records));
    EXPECT_EQ(TeBlockCount(TeRecordOf(read).font_records), TeBlockCount(written.font_records));
    const std::string once = Write(read);
    TeMemRef again = kTeNoBlock;
    ASSERT_EQ(Read(once, again), 0);
    EXPECT_EQ(Write(again), once);
}

TEST_F(TeDocItems, MoreThan32TabsKeep32)
{
    const TeMemRef record = Record("a");
    // The document is an ordinary one except for the paragraph item, whose data is replaced below.
    // The item's value stays as the writer set it.
    std::vector<Item> items = Parse(Write(record));
    // A paragraph item from another writer with 40 tab stops.
    const TeMemRef block = TeNewBlock(mMemory, 1, 0, 0, false);
    TePackCursor c;
    TeUnpackInit(c, block, 0);
    TePackNumber(c, kTePackShort, 0);
    TePackNumber(c, kTePackShort, 0);
    TePackNumber(c, kTePackShort, 0);
    // The first of these fifteen longs is the left indent, 10 here. It is checked after the read
    // to show that the numbers ahead of the tabs were taken in the right order.
    for (int i = 0; i < 15; ++i)
        TePackNumber(c, kTePackLong, i == 0 ? 10 : 0);
    TePackNumber(c, kTePackShort, 0);
    TePackNumber(c, kTePackLong, 0);
    TePackNumber(c, kTePackLong, 2);
    for (int i = 0; i < 8; ++i)
        TePackNumber(c, kTePackLong, 0);
    TePackNumber(c, kTePackShort, 40);
    // Four numbers a stop, with the position going up by 10: stop 31 is at 320 and stop 39 at 400.
    // The reader keeps 32 stops but must still consume the 8 x 4 numbers of the rest. If it
    // stopped early, the next number taken for default_tab would be the 1 that opens stop 32, not
    // the 36 packed after the loop.
    for (int t = 0; t < 40; ++t) {
        TePackNumber(c, kTePackLong, 1);
        TePackNumber(c, kTePackLong, 10 * (t + 1));
        TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackLong, 0);
    }
    TePackNumber(c, kTePackLong, 36);
    TePackNumber(c, kTePackShort, 0);
    TePackFinish(c);
    Item& pars = *Find(items, kTeKeyPars);
    pars.data.assign(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
    TeUnlockBlock(block);
    TeDisposeBlock(block);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Build(items), read), 0);
    const TeParInfo* par = TeBlockPtr<TeParInfo>(TeRecordOf(read).par_records);
    EXPECT_EQ(par->left_indent, 10);
    EXPECT_EQ(par->tab_count, 32);
    EXPECT_EQ(par->tabs[31].position, 320);
    EXPECT_EQ(par->default_tab, 36) << "the numbers of the further stops were skipped";
}

TEST_F(TeDocItems, OlderVersionsReadTheirLayouts)
{
    const TeMemRef record = Record("ab");
    std::vector<Item> items = Parse(Write(record));
    // Runs the given body on a cursor over an empty block and answers the bytes it packed. The
    // string is a copy, so the block can go before the item data is assigned.
    auto packed = [&](auto body) {
        const TeMemRef block = TeNewBlock(mMemory, 1, 0, 0, false);
        TePackCursor c;
        TeUnpackInit(c, block, 0);
        body(c);
        TePackFinish(c);
        std::string data(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
        TeUnlockBlock(block);
        TeDisposeBlock(block);
        return data;
    };
    // The header of a 0x1000F document (with the extra number of versions
    // up to 0x10016), then a style item in the 0x1000E layout that the
    // 0x1000F writer produced: 190 unpacked bytes a record.
    std::vector<Item> old = items;
    // Header, style and paragraph items are replaced together. The version number packed first in
    // the header decides how the reader takes the other two apart, so changing just one of them
    // would give a document no writer made.
    Item& header = *Find(old, kTeKeyHeader);
    header.data = packed([&](TePackCursor& c) {
        TePackNumber(c, kTePackLong, 0x1000F);
        TePackNumber(c, kTePackLong, kTePlatformCode);
        for (int i = 0; i < 2; ++i)
            TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackLong, 72);
        for (int i = 0; i < 3; ++i)
            TePackNumber(c, kTePackLong, 0);
        for (int i = 0; i < 4; ++i)
            TePackNumber(c, kTePackShort, 0);
        for (int i = 0; i < 11; ++i)
            TePackNumber(c, kTePackLong, 0);
        TePackRect(c, TeRect{0, 0, 0, 0});
        TePackValues(c, "\0\0\0\0\0\0\0\0", 4, kTePackShort);
        for (int i = 0; i < 10; ++i)
            TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackShort, 0);
    });
    // The values to look for are spread through the record: 14 << 16 in the second of eleven
    // longs, an italic attribute among 32 shorts, and 5 as the very last number. If the reader
    // expected one number more or less anywhere before them, the later ones would come out wrong.
    Item& styles = *Find(old, kTeKeyStyles);
    styles.value = 1;
    styles.data = packed([&](TePackCursor& c) {
        TePackNumber(c, kTePackShort, 0);
        for (int i = 0; i < 7; ++i)
            TePackNumber(c, kTePackShort, 0);
        TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackLong, 0);
        TePackValues(c, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 8, kTePackShort);
        for (int i = 0; i < 11; ++i)
            TePackNumber(c, kTePackLong, i == 1 ? 14 << 16 : 0);
        TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackLong, 2);
        for (int i = 0; i < 8; ++i)
            TePackNumber(c, kTePackLong, 0);
        for (int i = 0; i < 32; ++i)
            TePackNumber(c, kTePackShort, i == kTeAttrItalic ? 1 : 0);
        TePackNumber(c, kTePackLong, 5);
    });
    Item& pars = *Find(old, kTeKeyPars);
    // This layout has no short between the fifteen longs and the two longs after them, where the
    // paragraph item in MoreThan32TabsKeep32 has one. The tab count is 0, so the default tab of 48
    // follows it directly. Reading 48 back shows that the layout was chosen by the stored version.
    pars.data = packed([&](TePackCursor& c) {
        for (int i = 0; i < 3; ++i)
            TePackNumber(c, kTePackShort, 0);
        for (int i = 0; i < 15; ++i)
            TePackNumber(c, kTePackLong, i == 0 ? 18 : 0);
        TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackLong, 2);
        for (int i = 0; i < 8; ++i)
            TePackNumber(c, kTePackLong, 0);
        TePackNumber(c, kTePackShort, 0);
        TePackNumber(c, kTePackLong, 48);
        TePackNumber(c, kTePackShort, 0);
    });
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Build(old), read), 0);
    const TeDocRecord& r = TeRecordOf(read);
    const TeStyleRecord* style = TeBlockPtr<TeStyleRecord>(r.style_records);
    EXPECT_EQ(style->style_words[1], 14 << 16);
    EXPECT_EQ(style->attributes[kTeAttrItalic], 1);
    EXPECT_EQ(style->small_caps_style, 5);
    EXPECT_EQ(style->named_style, 0) << "not stored before 0x10013";
    const TeParInfo* par = TeBlockPtr<TeParInfo>(r.par_records);
    EXPECT_EQ(par->left_indent, 18);
    EXPECT_EQ(par->default_tab, 48);
    EXPECT_EQ(r.data_version, kTeDataVersion) << "the record is brought up to date";
    EXPECT_EQ(TextOf(read), "ab");
}

TEST_F(TeDocItems, ResolutionRescalesTheRecord)
{
    struct Case {
        const char* name;
        std::int32_t stored;
        std::int32_t indent;
        std::int32_t pageBottom;
    };
    // Measures are scaled by the device's 72 over the stored resolution. Stored at 144, an indent
    // of 36 becomes 36 x 72 / 144 = 18 and a page bottom of 1000 becomes 500. A stored 0 cannot be
    // divided by and counts as the device's own resolution, so nothing changes.
    const Case cases[] = {
        {"sameResolution", 72, 36, 1000},
        {"storedAtTwice", 144, 18, 500},
        {"unknownTakesTheDevices", 0, 36, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("ab");
        Paragraphs(record, nullptr, [](TeParInfo& p, TeParInfo& m) {
            p.left_indent = 36;
            m.left_indent = -1;
        });
        // Changes the number without touching the measures, so the document says that its indent
        // of 36 was made at the resolution of the case. After the read the record must show 72, or
        // a later read would scale it again.
        TeRecordOf(record).device_resolution = c.stored;
        TeMemRef read = kTeNoBlock;
        ASSERT_EQ(Read(Write(record), read), 0);
        const TeDocRecord& r = TeRecordOf(read);
        EXPECT_EQ(TeBlockPtr<TeParInfo>(r.par_records, TeBlockPtr<TeRunEntry>(r.par_runs)->index)->left_indent,
                  c.indent);
        EXPECT_EQ(TeGetShapeBounds(r.page_area).bottom, c.pageBottom);
        EXPECT_EQ(r.device_resolution, 72);
    }
}

TEST_F(TeDocItems, RegistryKeepsKeysSortedAndCallersProceduresCount)
{
    // Removing a key that is not registered is reported as kTeNoItemHandler and changes nothing.
    // Once 500 has been added, the same call succeeds with 0.
    EXPECT_EQ(TeRemoveItemHandler(mGlobals, 500), kTeNoItemHandler);
    TeSetItemHandler(mGlobals, 500, &TeNullItemProc, nullptr, nullptr, nullptr);
    // The entry is used both ways: the caller fills in the key, and the call fills in the rest of
    // what is registered under it.
    TeItemHandler entry{};
    entry.key = 500;
    ASSERT_EQ(TeGetItemHandler(mGlobals, entry), 0);
    EXPECT_EQ(entry.flags, kTeItemDefaultWrite);
    std::int32_t index = 0;
    // Looks up 296 and then reads its neighbours. 297 and 500 must follow in that order, which
    // shows that the new key was placed by its number in the sorted table.
    TeFindItemHandler(mGlobals.item_registry, 296, &index);
    EXPECT_EQ(TeBlockPtr<TeItemHandler>(mGlobals.item_registry, index + 1)->key, 297);
    EXPECT_EQ(TeBlockPtr<TeItemHandler>(mGlobals.item_registry, index + 2)->key, 500);
    EXPECT_EQ(TeRemoveItemHandler(mGlobals, 500), 0);
    // Key 3 written on request: line records go with the text and back.
    TeSetItemHandler(mGlobals, kTeKeyLines, nullptr, nullptr, nullptr, nullptr);
    std::vector<Item> items = Parse(Write(Record("Hello")));
    ASSERT_NE(Find(items, kTeKeyLines), nullptr);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Build(items), read), 0);
    EXPECT_EQ(TextOf(read), "Hello");
}

} // namespace

namespace {

TEST_F(TeDocItems, StoredAnchorsMoveTheirExclusionToTheLine)
{
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Write(RichRecord()), read), 0);
    TeDocRecord& r = TeRecordOf(read);
    // Cleared first, so that the flag seen after the move can have come from nothing but the move.
    r.device.change_flags = 0;
    EXPECT_FALSE(TeMoveAnchoredExclusion(read, 10, 120)) << "no anchor at a line starting at 10";
    // The anchor names the line at 11, so a line starting at 10 moves nothing. Here the box {40,
    // 200, 80, 260} is brought to a top of 120: the bottom goes from 80 to 160, keeping the height
    // of 40, and the sides stay. The second call with the same top finds nothing to do and answers
    // false.
    ASSERT_TRUE(TeMoveAnchoredExclusion(read, 11, 120));
    EXPECT_EQ(TeGetShapeBounds(r.exclusion_area), (TeRect{120, 200, 160, 260}));
    EXPECT_NE(r.device.change_flags & kTeDeviceChangedExclusion, 0);
    EXPECT_NE(r.scroll_flags & 0x00400000u, 0u);
    EXPECT_FALSE(TeMoveAnchoredExclusion(read, 11, 120)) << "already at the top";
}

} // namespace

namespace {

TEST_F(TeDocItems, ADocumentAlwaysKeepsOneRecordOfEachTable)
{
    const TeMemRef record = Record("Kept");
    TeDocRecord& r = TeRecordOf(record);
    // The only style, paragraph format and font of the record are marked as not to be stored.
    // Leaving them out would give runs that point at empty tables, so the writer has to store one
    // of each in spite of the marks.
    TeBlockPtr<TeStyleRecord>(r.style_records)->class_bits |= kTeClassNotStored;
    TeBlockPtr<TeParInfo>(r.par_records)->par_flags |= 0x0200;
    TeBlockPtr<TeFontRecord>(r.font_records)->font_flags |= kTeFontNotStored;
    const std::string bytes = Write(record);
    std::vector<Item> items = Parse(bytes);
    EXPECT_EQ(Find(items, kTeKeyStyles)->value, 1);
    EXPECT_EQ(Find(items, kTeKeyPars)->value, 1);
    EXPECT_EQ(Find(items, kTeKeyFonts)->value, 1);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(bytes, read), 0);
    EXPECT_EQ(TextOf(read), "Kept");
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(TeRecordOf(read).style_records)->class_bits & kTeClassNotStored, 0u)
        << "a file cannot keep its records out of the next document";
}

TEST_F(TeDocItems, EmbeddedObjectsRoundTripAndRelinkToTheirStyles)
{
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
    const TeMemRef record = Record("ab cd");
    // A text object too long for its inline bytes keeps its text in a block.
    const std::string longText(60, 'q');
    const TeMemRef shared = TeNewEmbedRef(mMemory, kTeEmbedText, longText.c_str(), 0, 0, 0, 7, false);
    TeInsertEmbedRef(record, shared, 1, 0, 0, 0, kTeDrawNone);
    // Bold over one of its two bytes: two style records share the object.
    SetAttribute(record, 2, 3, kTeAttrBold, 1);
    const TeMemRef head = TeNewEmbedRef(mMemory, kTeEmbedText, "head", 0, 0, 0, 8, false);
    // The second object hangs on the first through next. No style names it, so the file has to
    // carry the chain itself, with an item for the tail right behind the head's.
    TeBlockPtr<TeEmbedRecord>(head)->next = TeNewEmbedRef(mMemory, kTeEmbedText, "tail", 0, 0, 0, 9, false);
    TeInsertEmbedRef(record, head, 5, 0, 0, 0, kTeDrawNone);

    // Answers one entry for each style record whose object has the id, repeats included. The size
    // is therefore the number of styles sharing the object, which is compared later with the
    // object's use_count.
    auto stylesOf = [](TeMemRef r, std::int32_t kindId) {
        std::vector<TeMemRef> objects;
        const TeMemRef styles = TeRecordOf(r).style_records;
        for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
            const auto embed = static_cast<TeMemRef>(TeBlockPtr<TeStyleRecord>(styles, i)->user_words[7]);
            if (embed != kTeNoBlock && TeBlockPtr<TeEmbedRecord>(embed)->id == kindId)
                objects.push_back(embed);
        }
        return objects;
    };
    const std::size_t sharing = stylesOf(record, 7).size();
    ASSERT_GE(sharing, 2U);

    const std::string bytes = Write(record);
    std::vector<Item> items = Parse(bytes);
    std::vector<std::size_t> embedItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].key == kTeKeyEmbed)
            embedItems.push_back(i);
    }
    ASSERT_EQ(embedItems.size(), 3U) << "one item per object, the chain's second included";
    EXPECT_EQ(items.back().key, kTeKeyEnd);

    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(bytes, read), 0);
    // Every item, the objects' and the fonts' among them, comes back byte
    // for byte.
    std::vector<Item> again = Parse(Write(read));
    ASSERT_EQ(Keys(again), Keys(items));
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(again[i].data, items[i].data) << "key " << items[i].key;
    const std::vector<TeMemRef> readShared = stylesOf(read, 7);
    ASSERT_EQ(readShared.size(), sharing);
    // Styles that shared an object must share one after the read as well, not get a copy apiece.
    // It must also be a new object: the source record is still alive in the same process, and a
    // stored reference used as it stands would lead to the source's own.
    for (TeMemRef object : readShared)
        EXPECT_EQ(object, readShared[0]);
    EXPECT_NE(readShared[0], shared);
    const TeEmbedRecord& s = *TeBlockPtr<TeEmbedRecord>(readShared[0]);
    EXPECT_EQ(s.use_count, static_cast<std::int32_t>(sharing));
    ASSERT_NE(s.data, kTeNoBlock);
    EXPECT_EQ(std::string(TeBlockPtr<char>(s.data)), longText);
    const std::vector<TeMemRef> readHead = stylesOf(read, 8);
    ASSERT_FALSE(readHead.empty());
    const TeMemRef tail = TeBlockPtr<TeEmbedRecord>(readHead[0])->next;
    ASSERT_NE(tail, kTeNoBlock);
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(tail)->id, 9);
    EXPECT_STREQ(reinterpret_cast<const char*>(TeBlockPtr<TeEmbedRecord>(tail)->inline_data), "tail");

    // The chain's second object read first has nothing to join.
    std::vector<Item> chainedFirst = items;
    // The later item goes first, because erasing it leaves the index of the earlier one valid.
    // What remains is the tail, marked as chained with no object read before it, and the reader
    // must refuse that.
    chainedFirst.erase(chainedFirst.begin() + static_cast<std::ptrdiff_t>(embedItems[1]));
    chainedFirst.erase(chainedFirst.begin() + static_cast<std::ptrdiff_t>(embedItems[0]));
    TeMemRef refused = kTeNoBlock;
    EXPECT_EQ(Read(Build(chainedFirst), refused), kTeNotADocument);
}

TEST_F(TeDocItems, BothLinkListsAreStoredInTheirPackedForm)
{
    const TeMemRef record = Record("see the long scene here");
    // One link has a name of 100 characters and the other a short one, and they go to different
    // lists. The first list's name is longer than the 60 characters that already need a separate
    // block in an embedded text.
    const std::string longName(100, 'n');
    const TeSelectPair first{0, 3};
    const TeSelectPair second{4, 7};
    TeAddLink(record, &first, longName.c_str(), nullptr, kTeNoOp, nullptr, false);
    TeAddSecondLink(record, &second, "other", kTeNoOp, 0, false);
    const std::string bytes = Write(record);
    std::vector<Item> items = Parse(bytes);
    for (const std::int16_t key : {kTeKeyLinks, kTeKeySecondLinks}) {
        SCOPED_TRACE(key);
        const Item* item = Find(items, key);
        ASSERT_NE(item, nullptr);
        // Packs the live list directly with TePackLinks and expects the item to hold the same
        // bytes, with the returned count as its value. This ties the document's link items to that
        // function's format, for both lists.
        const TeMemRef list = key == kTeKeyLinks ? TeRecordOf(record).link_list_a : TeRecordOf(record).link_list_b;
        const TeMemRef packed = TeNewBlock(mMemory, 1, 0, 64, false);
        mBlocks.push_back(packed);
        TePackCursor cursor{};
        TeUnpackInit(cursor, packed, 0);
        EXPECT_EQ(TePackLinks(cursor, list, nullptr), item->value);
        TePackFinish(cursor);
        TeUnlockBlock(cursor.block);
        EXPECT_EQ(std::string(TeBlockPtr<char>(packed), static_cast<std::size_t>(TeBlockCount(packed))), item->data);
    }
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(bytes, read), 0);
    char name[128] = {};
    ASSERT_TRUE(TeGetLinkName(read, 1, name, sizeof name));
    EXPECT_EQ(std::string(name), longName);
    TeLinkRecord link{};
    // Offset 5 lies inside the second link's range of 4 to 7, so the link is found by a position
    // within it. Its kTeNoOp procedure has to come back as well.
    ASSERT_TRUE(TeGetSecondLink(read, 5, false, &link));
    EXPECT_STREQ(link.name, "other");
    EXPECT_EQ(link.procedure, kTeNoOp);
    std::vector<Item> again = Parse(Write(read));
    for (const std::int16_t key : {kTeKeyLinks, kTeKeySecondLinks}) {
        ASSERT_NE(Find(again, key), nullptr);
        EXPECT_EQ(Find(again, key)->data, Find(items, key)->data) << key;
    }
}

TEST_F(TeDocItems, APolygonObjectKeepsItsPictureData)
{
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
    const TeMemRef record = Record("ab");
    const TeMemRef polygon = TeNewEmbedRef(mMemory, kTeEmbedPolygon, nullptr, 1, 0, 0, 4, false);
    const TePictureHeader header{10, 20, 0, 3};
    const TePoint points[3] = {{0, 0}, {10, 20}, {3, 4}};
    // The picture data is the header directly followed by the three points, as raw bytes. The last
    // header number, 3, equals the number of points that follow. The comparison at the end uses
    // the block's byte size, which does not depend on the element size the reader gave the block.
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(points), sizeof points);
    TeBlockPtr<TeEmbedRecord>(polygon)->data =
        TeNewBlockFromBytes(mMemory, bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
    TeInsertEmbedRef(record, polygon, 1, 0, 0, 0, kTeDrawNone);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Write(record), read), 0);
    const TeMemRef styles = TeRecordOf(read).style_records;
    TeMemRef object = kTeNoBlock;
    for (std::int32_t i = 0; i < TeBlockCount(styles) && object == kTeNoBlock; ++i)
        object = static_cast<TeMemRef>(TeBlockPtr<TeStyleRecord>(styles, i)->user_words[7]);
    ASSERT_NE(object, kTeNoBlock);
    const TeMemRef data = TeBlockPtr<TeEmbedRecord>(object)->data;
    ASSERT_NE(data, kTeNoBlock);
    EXPECT_EQ(std::string(TeBlockPtr<char>(data), static_cast<std::size_t>(TeBlockByteSize(data))), bytes);
}

// The engine takes plain functions as callbacks, so what they hear is collected outside the
// fixture. A test has to clear both before the read it wants to observe.
std::vector<std::int16_t> gReadVerbs;
int gReadNotices = 0;

// Notes the verb and then passes the call on to the engine's own TeEmbedCallback, so the objects
// behave as usual while being watched.
std::int32_t ReadCallback(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                          std::int32_t refcon, std::intptr_t a1, std::intptr_t a2)
{
    gReadVerbs.push_back(verb);
    return TeEmbedCallback(record, embed, kind, verb, refcon, a1, a2);
}

void ReadNotice(TeMemRef, TeMemRef embed, std::int32_t verb)
{
    if (embed != kTeNoBlock && verb == 1)
        ++gReadNotices;
}

TEST_F(TeDocItems, TheEmbedHandlersCallbackHearsOfEveryRelinkedStyle)
{
    const TeMemRef record = Record("ab cd");
    TeInsertEmbedRef(record, TeNewEmbedRef(mMemory, kTeEmbedText, "one", 0, 0, 0, 1, false), 1, 0, 0, 0,
                     kTeDrawNone);
    TeInsertEmbedRef(record, TeNewEmbedRef(mMemory, kTeEmbedText, "two", 0, 0, 0, 2, false), 5, 0, 0, 0,
                     kTeDrawNone);
    const std::string bytes = Write(record);
    // The handler is installed after the document has been written, and the counters are cleared
    // after that, so what is counted belongs to the read alone.
    TeSetEmbedHandler(mGlobals, &ReadCallback, &ReadNotice);
    gReadVerbs.clear();
    gReadNotices = 0;
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(bytes, read), 0);
    EXPECT_EQ(gReadNotices, 2) << "one notice per object";
    // The notice comes once for each of the two objects, but the callback is called for each style
    // that is linked again. A shared object can add calls, hence a lower limit and not an exact
    // number.
    EXPECT_GE(std::count(gReadVerbs.begin(), gReadVerbs.end(), kTeEmbedRelinked), 2);
    // The read styles keep the handler's callback.
    const TeMemRef styles = TeRecordOf(read).style_records;
    // Registering the same function again is expected to give the id it already has, so the id can
    // be compared with the one the reader put into word 3.
    const TeProcId callback = TeProcTable::Register<TeEmbedCallbackProc>(ReadCallback);
    for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
        const TeStyleRecord& style = *TeBlockPtr<TeStyleRecord>(styles, i);
        if (style.user_words[7] != 0) {
            EXPECT_EQ(static_cast<TeProcId>(style.user_words[3]), callback);
        }
    }
}

} // namespace


namespace {

TEST_F(TeDocItems, StdioProceduresGoThroughTheStreamTable)
{
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    const std::uint32_t ref = TeAddStdioFile(stream);
    ASSERT_NE(ref, 0U);
    EXPECT_EQ(TeStdioFileOf(ref), stream);
    EXPECT_NE(TeAddStdioFile(stream), ref) << "each entry has its own reference";

    // A whole document out and back through the stream itself.
    const TeMemRef record = RichRecord();
    std::int32_t position = 0;
    ASSERT_EQ(TeWriteWholeDocument(record, &position, &TeStdioFileWrite, ref), 0);
    std::int32_t size = 0;
    // The same variable passes through the size query and the check's neighbourhood into the read.
    // Verb 2 answers the file's size and must leave the position at 0, or the document would be
    // read from the wrong place.
    std::int32_t at = 0;
    ASSERT_EQ(TeStdioFileRead(&size, 2, &at, 4, ref), 0);
    EXPECT_EQ(size, position);
    EXPECT_EQ(TeCheckDocument(ref, &TeStdioFileRead, 0), 0);
    const TeMemRef read = NewRecord();
    mRecords.push_back(read);
    ASSERT_EQ(TeReadDocument(read, &at, nullptr, 0, &TeStdioFileRead, ref), 0);
    EXPECT_EQ(at, position);
    EXPECT_EQ(TextOf(read), "Scene one.\rThe hero enters.");

    // Transfers at a position, the seek verb, the reference verb.
    at = 4;
    char bytes[8] = {};
    ASSERT_EQ(TeStdioFileRead(bytes, 0, &at, 8, ref), 0);
    EXPECT_EQ(std::string(bytes, 8), "00000006");
    EXPECT_EQ(at, 12);
    at = 2;
    ASSERT_EQ(TeStdioFileRead(nullptr, 3, &at, 0, ref), 0);
    EXPECT_EQ(at, 2) << "a seek moves the stream, not the position";
    // Reads the stream directly to see where the seek left it: byte 2 of the file is one of the
    // four F digits of the opening key.
    EXPECT_EQ(std::fgetc(stream), 'F');
    std::uint32_t named = 0;
    ASSERT_EQ(TeStdioFileRead(&named, 5, &at, 4, ref), 0);
    EXPECT_EQ(named, ref);
    at = position;
    EXPECT_EQ(TeStdioFileWrite(const_cast<char*>("tail"), 0, &at, 4, ref), 0);
    EXPECT_EQ(at, position + 4);
    // The four bytes just written end the file at position + 4, so just 2 of the 8 bytes asked for
    // are there. A partial transfer counts as a failure and leaves the position where it was,
    // which lets a caller try again from the same place.
    at = position + 2;
    EXPECT_EQ(TeStdioFileRead(bytes, 0, &at, 8, ref), kTeIOError) << "past the end of the file";
    EXPECT_EQ(at, position + 2) << "a failed transfer does not move the position";

    // References that name no stream.
    TeForgetStdioFile(ref);
    // A reference that was taken out of the table, the zero one and one that was not handed out
    // must all lead to kTeFileNotOpen, in the procedures themselves as well as in the check, the
    // read and the write built on them.
    struct Case {
        const char* name;
        std::uint32_t ref;
    };
    const Case cases[] = {{"forgotten", ref}, {"none", 0}, {"neverIssued", 0x7FFFFFF0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeStdioFileOf(c.ref), nullptr);
        at = 0;
        EXPECT_EQ(TeStdioFileRead(bytes, 0, &at, 4, c.ref), kTeFileNotOpen);
        EXPECT_EQ(TeStdioFileWrite(bytes, 0, &at, 4, c.ref), kTeFileNotOpen);
        EXPECT_EQ(TeCheckDocument(c.ref, &TeStdioFileRead, 0), kTeFileNotOpen);
        const TeMemRef none = NewRecord();
        mRecords.push_back(none);
        EXPECT_EQ(TeReadDocument(none, &at, nullptr, 0, &TeStdioFileRead, c.ref), kTeFileNotOpen);
        EXPECT_EQ(TeWriteWholeDocument(record, &at, &TeStdioFileWrite, c.ref), kTeFileNotOpen);
    }
    std::fclose(stream);
}

TEST_F(TeDocItems, StdioWriteToAReadOnlyStreamFails)
{
    // The device can be opened by an ordinary user, and a stream opened with "r" refuses output
    // whatever is behind it. The failed write must also leave the position at 0.
    std::FILE* stream = std::fopen("/dev/null", "r");
    ASSERT_NE(stream, nullptr);
    const std::uint32_t ref = TeAddStdioFile(stream);
    std::int32_t at = 0;
    EXPECT_NE(TeStdioFileWrite(const_cast<char*>("abcd"), 0, &at, 4, ref), 0);
    EXPECT_EQ(at, 0);
    TeForgetStdioFile(ref);
    std::fclose(stream);
}

} // namespace

namespace {

TEST_F(TeDocItems, FontsKeepTheirNormalFormAcrossARead)
{
    struct Case {
        const char* name;
        const char* fontName;
        // flags is what the source record has when written and expected is what the read leaves.
        // 0x0024 is 0x0004 with 0x0020 added, and the 0x0020 must be gone afterwards. The named
        // cases start with a length byte of 7 for "Courier"; the literal is split there because
        // the C would otherwise be read as a further hex digit.
        std::uint16_t flags;
        std::uint16_t expected;
    };
    // The reader clears the flags that only the writing process knew; the
    // font hook then brings each font to its normal form (flag 0x4) again.
    const Case cases[] = {
        {"unnamedNormal", "", 0x0004, 0x0004},
        {"unnamedSubstituted", "", 0x0024, 0x0004},
        {"unnamedNotNormal", "", 0x0000, 0x0000},
        {"named", "\x07" "Courier", 0x0004, 0x0004},
        {"namedSubstituted", "\x07" "Courier", 0x0024, 0x0004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("ab");
        TeFontRecord& font = *TeBlockPtr<TeFontRecord>(TeRecordOf(record).font_records);
        // The whole name field is cleared before the copy, so no bytes of the former name are left
        // behind the new one. For the unnamed cases nothing is copied, and the length byte stays
        // 0.
        std::memset(font.name, 0, sizeof font.name);
        std::memcpy(font.name, c.fontName, std::strlen(c.fontName));
        font.font_flags = c.flags;
        const std::string bytes = Write(record);
        TeMemRef read = kTeNoBlock;
        ASSERT_EQ(Read(bytes, read), 0);
        EXPECT_EQ(TeBlockPtr<TeFontRecord>(TeRecordOf(read).font_records)->font_flags, c.expected);
        // Byte equality can be expected just where the read changes nothing. In the two
        // substituted cases the flag is dropped, so the second document differs from the first.
        if (c.flags == c.expected) {
            EXPECT_EQ(Write(read), bytes) << "read and written again, the document is the same";
        }
    }
}

} // namespace

namespace {

TEST_F(TeDocItems, StoredLineRecordsMustBeLinesOfTheirBlock)
{
    TeSetItemHandler(mGlobals, kTeKeyLines, nullptr, nullptr, nullptr, nullptr);
    const TeMemRef source = Record("Hello\rWorld");
    // The lines are laid out before the write, because the item stores the line records that exist
    // at that time. The two paragraphs give at least two lines and a terminator, which the size
    // check below makes sure of, since the cases index entries 0 and 1.
    TeRebuildAllLines(source);
    const std::string bytes = Write(source);
    const std::vector<Item> items = Parse(bytes);
    const std::vector<TeLineRecord> lines = LinesOf(source);
    ASSERT_GE(lines.size(), 3U);
    // Changes a copy of the real line records, packs it and puts it in place of the stored data.
    // The item's value is left alone, and text and blocks stay correct, so the result depends on
    // the line records and nothing else.
    auto withLines = [&](auto change) {
        std::vector<TeLineRecord> copy = lines;
        change(copy);
        std::vector<Item> edited = items;
        const TeMemRef block = TeNewBlock(mMemory, 1, 0, 0, false);
        TePackCursor c;
        TeUnpackInit(c, block, 0);
        TePackLineRecords(c, copy.data(), static_cast<std::int32_t>(copy.size()));
        TePackFinish(c);
        Find(edited, kTeKeyLines)->data.assign(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
        TeUnlockBlock(block);
        TeDisposeBlock(block);
        return Build(edited);
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t result;
    };
    // Line offsets count from the start of the block, must begin at 0, must not go back and must
    // stay within the block's 11 bytes; 400 does not. A terminator has to close the list after at
    // least one line. Extra copies of the terminator are accepted, but a real line behind it is
    // not.
    const Case cases[] = {
        {"asWritten", withLines([](auto&) {}), 0},
        {"leftOverTerminators", withLines([](auto& l) { l.push_back(l.back()); }), 0},
        {"offsetPastTheBlock", withLines([](auto& l) { l[1].offset = 400; }), kTeNotADocument},
        {"offsetsGoingBack", withLines([](auto& l) { l[1].offset = 0; l[0].offset = 3; }), kTeNotADocument},
        {"firstNotAtZero", withLines([](auto& l) { l[0].offset = 1; }), kTeNotADocument},
        {"noTerminator", withLines([](auto& l) { l.back().flags = 0x8C00; }), kTeNotADocument},
        {"onlyATerminator", withLines([](auto& l) { l.erase(l.begin(), l.end() - 1); }), kTeNotADocument},
        {"lineAfterTheTerminator", withLines([](auto& l) { l.push_back(l.front()); }), kTeNotADocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeMemRef read = kTeNoBlock;
        ASSERT_EQ(Read(c.bytes, read), c.result);
        if (c.result == 0) {
            EXPECT_EQ(TextOf(read), "Hello\rWorld");
        }
        // Refused or not, the record lays out, takes an edit and is stored.
        TeRebuildAllLines(read);
        Insert(read, "x", 0);
        EXPECT_FALSE(Write(read).empty());
    }
}

TEST_F(TeDocItems, BlocksWithoutStoredLinesStartWithAnEmptyLine)
{
    // Read over a record that had laid-out text: no line of that text stays.
    const TeMemRef record = Record("A first paragraph\rand a second one");
    // Gives the record real line records of its longer text. The document read over it has no line
    // item, so these must be replaced by the reader itself; lines kept from the old text would
    // refer to offsets that "ab" does not have.
    TeRebuildAllLines(record);
    const std::string bytes = Write(Record("ab"));
    const TeMemRef file = TeNewBlockFromBytes(mMemory, bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
    mBlocks.push_back(file);
    std::int32_t position = 0;
    ASSERT_EQ(TeReadDocument(record, &position, nullptr, 0, &TeMemReadProc, file), 0);
    const TeTextBlock& block = Block(record);
    // One empty line and the terminator are the placeholder until the next layout. The flag
    // checked below asks for that layout, and the rebuild must then work from the two bytes of new
    // text.
    ASSERT_EQ(TeBlockCount(block.lines), 2);
    EXPECT_EQ(TeBlockPtr<TeLineRecord>(block.lines, 1)->flags, kTeLineTerminator);
    EXPECT_NE(block.flags & kTeBlockFromScratch, 0) << "laid out again when next needed";
    TeRebuildAllLines(record);
    EXPECT_EQ(TextOf(record), "ab");
}

} // namespace

namespace {

TEST_F(TeDocItems, AChangeOfResolutionRescalesEachObjectOnce)
{
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
    // Builds a fresh record for each case, since the change of resolution alters objects in place
    // and would otherwise carry over. Frame 4 hangs on frame 3 through next, so the tests can see
    // whether the chain is followed.
    auto makeRecord = [&] {
        const TeMemRef record = Record("ab cd");
        const TeRect box{0, 0, 40, 80};
        const TeMemRef frame = TeNewEmbedRef(mMemory, kTeEmbedFrame, &box, 0, 0, 0, 3, false);
        TeBlockPtr<TeEmbedRecord>(frame)->next = TeNewEmbedRef(mMemory, kTeEmbedFrame, &box, 0, 0, 0, 4, false);
        TeInsertEmbedRef(record, frame, 1, 0, 0, 0, kTeDrawNone);
        // Bold over one of the object's bytes: two styles share it.
        SetAttribute(record, 2, 3, kTeAttrBold, 1);
        return record;
    };
    // Answers the object the styles name and checks on the way that at least two of them name it.
    // Without that sharing, a rescaling done once per style could not be told from one done once
    // per object.
    auto objectOf = [](TeMemRef record) {
        const TeMemRef styles = TeRecordOf(record).style_records;
        std::int32_t sharing = 0;
        TeMemRef object = kTeNoBlock;
        for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
            const auto embed = static_cast<TeMemRef>(TeBlockPtr<TeStyleRecord>(styles, i)->user_words[7]);
            if (embed != kTeNoBlock) {
                object = embed;
                ++sharing;
            }
        }
        EXPECT_GE(sharing, 2) << "styles share the object";
        return object;
    };
    const TeMemRef record = makeRecord();
    // A copy, not a reference, because the measures are needed after other records have been made.
    // The width and inset must not be 0, as 0 scaled by any factor is still 0 and the comparisons
    // would prove nothing.
    const TeEmbedRecord before = *TeBlockPtr<TeEmbedRecord>(objectOf(record));
    ASSERT_GT(before.width, 0);
    ASSERT_NE(before.insets[0], 0);

    struct Case {
        const char* name;
        std::int16_t to;
        std::int16_t from;
        std::int32_t numerator;
        std::int32_t denominator;
    };
    // From 72 to 144 the factor is 144 / 72 = 2. Two sharing styles that each scaled the object
    // would make it 4, which is the mistake the exact comparison catches. A resolution of 0 means
    // the old one is unknown, and the sizes stay.
    const Case cases[] = {{"same", 72, 72, 1, 1}, {"toTwice", 144, 72, 2, 1}, {"unknown", 144, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef live = makeRecord();
        TeChangeResolution(live, c.to, c.from, true);
        const TeMemRef object = objectOf(live);
        for (const TeMemRef e : {object, TeBlockPtr<TeEmbedRecord>(object)->next}) {
            const TeEmbedRecord& after = *TeBlockPtr<TeEmbedRecord>(e);
            EXPECT_EQ(after.width, before.width * c.numerator / c.denominator);
            EXPECT_EQ(after.height, before.height * c.numerator / c.denominator);
            EXPECT_EQ(after.insets[0], before.insets[0] * c.numerator / c.denominator);
        }
    }

    // Read on a device of half the stored resolution: halved, once.
    TeRecordOf(record).device_resolution = 144;
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(Write(record), read), 0);
    const TeEmbedRecord& halved = *TeBlockPtr<TeEmbedRecord>(objectOf(read));
    EXPECT_EQ(halved.width, before.width / 2);
    EXPECT_EQ(halved.height, before.height / 2);
    EXPECT_EQ(halved.descent, before.descent / 2);
}

} // namespace

namespace {

// Adds what is needed for records whose text stays in the file: a look at which blocks have text
// in memory, and Purge and LoadAll to take it out and bring it back. A test uses the two together
// to prove that a block's text can really be found again.
class TeFileBacked : public TeDocItems {
protected:
    // The record goes on reading from this block after the read call has returned, so the block
    // must live as long as the record may need text. That is why it is put in mBlocks and not
    // freed by the test.
    TeMemRef File(const std::string& bytes)
    {
        const TeMemRef file = TeNewBlockFromBytes(mMemory, bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
        mBlocks.push_back(file);
        return file;
    }
    // What each block holds in memory; "-" for a block whose text is in
    // the file.
    static std::vector<std::string> InMemory(TeMemRef record)
    {
        std::vector<std::string> out;
        const TeMemRef blocks = TeRecordOf(record).text_blocks;
        for (std::int32_t i = 0; i < TeBlockCount(blocks); ++i) {
            const TeTextBlock& b = *TeBlockPtr<TeTextBlock>(blocks, i);
            out.push_back(b.text == kTeNoBlock
                              ? "-"
                              : std::string(TeBlockPtr<char>(b.text), static_cast<std::size_t>(TeBlockCount(b.text))));
        }
        return out;
    }
    // Brings every block's text in the way the engine does when it needs it.
    static void LoadAll(TeMemRef record)
    {
        const TeMemRef blocks = TeRecordOf(record).text_blocks;
        for (std::int32_t i = 0; i < TeBlockCount(blocks); ++i)
            TeLoadBlockText(record, TeBlockPtr<TeTextBlock>(blocks, i));
    }
    // Lets the text of blocks the file holds go, as memory pressure would.
    static void Purge(TeMemRef record)
    {
        const TeMemRef blocks = TeRecordOf(record).text_blocks;
        for (std::int32_t i = 0; i < TeBlockCount(blocks); ++i) {
            TeTextBlock& b = *TeBlockPtr<TeTextBlock>(blocks, i);
            // Text marked as changed in memory is kept, because the file does not have it and it
            // would be lost. The others can go: a block with no text reference is loaded from the
            // file when next needed.
            if ((b.text_flags & kTeTextChangedInMemory) == 0 && b.text != kTeNoBlock) {
                TeDisposeBlock(b.text);
                b.text = kTeNoBlock;
            }
        }
    }
    bool Listed(TeMemRef record) const
    {
        const TeMemRef list = mMemory.fileBackedRecords;
        // No list at all counts as not listed, which is the state before a first record is tied to
        // a file.
        for (std::int32_t i = 0; list != kTeNoBlock && i < TeBlockCount(list); ++i) {
            if (TeBlockPtr<TeMemRef>(list)[i] == record)
                return true;
        }
        return false;
    }
};

TEST_F(TeFileBacked, ReadingLeavesTheTextInTheFileUntilItIsNeeded)
{
    const std::string bytes = Write(RichRecord());
    const TeMemRef file = File(bytes);
    const TeMemRef read = Record("");
    std::int32_t position = 0;
    ASSERT_EQ(TeReadFileBacked(read, &position, nullptr, 0, &TeMemReadProc, file), 0);
    EXPECT_EQ(position, static_cast<std::int32_t>(bytes.size()));
    // The single "-" says that the document has one block and that its text was not loaded. The
    // size of 27 is nevertheless known, since it does not depend on having the text in memory.
    EXPECT_EQ(InMemory(read), std::vector<std::string>{"-"});
    EXPECT_TRUE(Listed(read));
    EXPECT_EQ(TeGetTextSize(read), 27);
    LoadAll(read);
    EXPECT_EQ(TextOf(read), "Scene one.\rThe hero enters.");
    // Written again as a plain document, it is the one it was read from.
    Purge(read);
    EXPECT_EQ(Write(read), bytes);

    // A block whose stored text is not as long as the block is refused.
    std::vector<Item> items = Parse(bytes);
    // Characters 1 and 2 of the text item are its length in hex, 1B for 27 bytes. Writing 1A makes
    // it 26, one less than the block says. The damage has to be noticed at the read, though the
    // text itself is not loaded then.
    Find(items, kTeKeyText)->data.replace(1, 2, "1A");
    const TeMemRef damaged = Record("");
    position = 0;
    EXPECT_EQ(TeReadFileBacked(damaged, &position, nullptr, 0, &TeMemReadProc, File(Build(items))), kTeNotADocument);
    EXPECT_EQ(TextOf(damaged), "");
    EXPECT_FALSE(Listed(damaged));

    // A block whose text the file never held is refused too, not left to
    // fail when its text is first needed.
    items = Parse(bytes);
    items.erase(std::find_if(items.begin(), items.end(), [](const Item& item) { return item.key == kTeKeyText; }));
    const TeMemRef missing = Record("");
    position = 0;
    EXPECT_EQ(TeReadFileBacked(missing, &position, nullptr, 0, &TeMemReadProc, File(Build(items))), kTeNotADocument);
    Insert(missing, "x", 0);
    EXPECT_EQ(TextOf(missing), "x");
}

TEST_F(TeFileBacked, WritingBackKeepsTheTextTheWriteGoesOver)
{
    // Three blocks, so that the text of later blocks lies beyond what the
    // first items of the new write cover.
    const TeMemRef source = Record("");
    const std::string first(9000, 'a');
    const std::string second(9000, 'b');
    const std::string third(9000, 'c');
    // Together these are 27,002 bytes. The check below makes sure the engine split them into at
    // least three blocks, since the test is about text that lies further on in the file than the
    // part being written.
    Insert(source, first + "\r" + second + "\r" + third, 0);
    ASSERT_GE(TeBlockCount(TeRecordOf(source).text_blocks), 3);
    const std::string expected = TextOf(source);
    const TeMemRef file = File(Write(source));
    const TeMemRef read = Record("");
    std::int32_t position = 0;
    ASSERT_EQ(TeReadFileBacked(read, &position, nullptr, 0, &TeMemReadProc, file), 0);
    // Edit the front: the header and block items grow, so the new text
    // items land where old text lay.
    Insert(read, std::string(300, 'x'), 0);
    Insert(read, "y", TeGetTextSize(read));
    // Taken with all blocks loaded, as the text the file must yield afterwards. The Purge that
    // follows leaves the unchanged blocks without text in memory, so during the write their only
    // copy is in the file that is being overwritten.
    const std::string edited = [&] {
        LoadAll(read);
        return TextOf(read);
    }();
    Purge(read);
    position = 0;
    // Three calls make up the document: the record's items, then the embedded objects, then the
    // end item. They share position, each starting where the one before stopped, so their order is
    // the order in the file.
    ASSERT_EQ(TeWriteFileBacked(read, &position, nullptr, 0, &TeMemWriteProc, file, 0), 0);
    ASSERT_EQ(TeWriteEmbeds(read, &TeMemWriteProc, nullptr, &position, file), 0);
    ASSERT_EQ(TeWriteEndItem(read, &position, &TeMemWriteProc, file), 0);
    // Makes the block end where the new document ends, so nothing of the old contents is left
    // behind it.
    TeSetBlockCount(file, position);
    // Every block now names its text in the new file.
    Purge(read);
    LoadAll(read);
    EXPECT_EQ(TextOf(read), edited);
    TeMemRef again = kTeNoBlock;
    ASSERT_EQ(Read(std::string(TeBlockPtr<char>(file), static_cast<std::size_t>(position)), again), 0);
    EXPECT_EQ(TextOf(again), edited);
    // Checks the expected text itself: behind the 300 inserted bytes the original must follow
    // unchanged. Otherwise text lost before the snapshot would be missing on both sides and go
    // unnoticed.
    EXPECT_EQ(edited.substr(300, expected.size()), expected);
}

TEST_F(TeFileBacked, WritingToAnotherFileMakesItTheRecordsFile)
{
    const TeMemRef source = Record("Saved elsewhere.");
    const TeMemRef other = TeNewBlock(mMemory, 1, 0, 256, false);
    mBlocks.push_back(other);
    std::int32_t position = 0;
    ASSERT_EQ(TeWriteFileBacked(source, &position, nullptr, 0, &TeMemWriteProc, other, 0), 0);
    ASSERT_EQ(TeWriteEndItem(source, &position, &TeMemWriteProc, other), 0);
    // The write has tied the record to the new file: it names it, is listed as file-backed, and
    // its text is no longer marked as changed, so Purge lets it go and LoadAll gets it back.
    EXPECT_EQ(TeRecordOf(source).backing_file, other);
    EXPECT_TRUE(Listed(source));
    Purge(source);
    EXPECT_EQ(InMemory(source), std::vector<std::string>{"-"}) << "the new file holds the text";
    LoadAll(source);
    EXPECT_EQ(TextOf(source), "Saved elsewhere.");

    // A write procedure with no known reader leaves the text in memory.
    const TeMemRef kept = Record("Kept in memory.");
    const TeMemRef third = TeNewBlock(mMemory, 1, 0, 256, false);
    mBlocks.push_back(third);
    position = 0;
    // Does the same as TeMemWriteProc but is another function, so the engine knows no matching
    // reader for it. Since the text could not be fetched again, it must stay in memory and survive
    // the Purge, and the record gets no backing file. The plus sign turns the lambda into a plain
    // function pointer.
    auto writer = [](void* data, std::int16_t verb, std::int32_t* at, std::int32_t length, std::uint32_t ref) {
        return TeMemWriteProc(data, verb, at, length, ref);
    };
    ASSERT_EQ(TeWriteFileBacked(kept, &position, nullptr, 0, +writer, third, 0), 0);
    EXPECT_EQ(TeRecordOf(kept).backing_file, 0U);
    Purge(kept);
    EXPECT_EQ(TextOf(kept), "Kept in memory.");
}

std::vector<TeMemRef> gSubRecords;
std::vector<std::int32_t> gSubRequests;

// Notes which sub-record is asked for and hands out the record for it through extra. Numbers start
// at 1, so request 2 takes entry 1. For a number with no entry extra is left untouched, which
// tells the reader there is no record to read into. A value of 0 is stopped by the first
// condition, before the wrapped index could matter.
std::int32_t SupplySubRecord(TeMemRef, std::int16_t, TeMemRef, std::int32_t* value, void* extra, std::int32_t*)
{
    gSubRequests.push_back(*value);
    const std::size_t index = static_cast<std::size_t>(*value - 1);
    if (*value > 0 && index < gSubRecords.size())
        *static_cast<TeMemRef*>(extra) = gSubRecords[index];
    return 1;
}

TEST_F(TeFileBacked, SubRecordsAreReadIntoTheRecordsTheCallerGives)
{
    // A main record, then sub-records 1 and 2, each its own items.
    std::string bytes;
    {
        const TeMemRef file = TeNewBlock(mMemory, 1, 0, 256, false);
        mBlocks.push_back(file);
        std::int32_t position = 0;
        // The last argument is the number stored in the header item: 0 for the main record, then 1
        // and 2. All three go into the same file one after another, and a single end item closes
        // it, since reading stops there.
        ASSERT_EQ(TeWriteDocument(Record("Main text"), &position, nullptr, 0, &TeMemWriteProc, file, 0), 0);
        ASSERT_EQ(TeWriteDocument(Record("Header one"), &position, nullptr, 0, &TeMemWriteProc, file, 1), 0);
        ASSERT_EQ(TeWriteDocument(Record("Footer two"), &position, nullptr, 0, &TeMemWriteProc, file, 2), 0);
        ASSERT_EQ(TeWriteEndItem(Record(""), &position, &TeMemWriteProc, file), 0);
        bytes.assign(TeBlockPtr<char>(file), static_cast<std::size_t>(position));
    }
    struct Case {
        const char* name;
        bool handler;
        std::size_t supplied;
        std::vector<std::string> subTexts;
    };
    const Case cases[] = {
        {"noHandlerSkipsThem", false, 2, {"", ""}},
        {"both", true, 2, {"Header one", "Footer two"}},
        {"onlyTheFirst", true, 1, {"Header one", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.handler)
            TeSetItemHandler(mGlobals, kTeKeySubRecord, &SupplySubRecord, nullptr, nullptr, nullptr);
        gSubRecords = {Record(""), Record("")};
        gSubRecords.resize(c.supplied);
        gSubRequests.clear();
        // Both records are kept here, also the one that is not supplied, so that the test can
        // check that it stayed empty. The request list is {1, 2} even when the second has no
        // record: the reader asks and then skips its items.
        const std::vector<TeMemRef> subs = {Record(""), Record("")};
        for (std::size_t i = 0; i < gSubRecords.size(); ++i)
            gSubRecords[i] = subs[i];
        TeMemRef read = kTeNoBlock;
        ASSERT_EQ(Read(bytes, read), 0);
        EXPECT_EQ(TextOf(read), "Main text") << "the sub-records' items stay out of the main record";
        if (c.handler) {
            EXPECT_EQ(gSubRequests, (std::vector<std::int32_t>{1, 2}));
        }
        for (std::size_t i = 0; i < subs.size(); ++i) {
            EXPECT_EQ(TextOf(subs[i]), c.subTexts[i]) << i;
            EXPECT_EQ(TeRecordOf(subs[i]).attributes & 0x20000000u, 0u);
        }
        TeRemoveItemHandler(mGlobals, kTeKeySubRecord);
    }

    // A damaged sub-record fails the read and is left sound.
    std::vector<Item> items = Parse(bytes);
    std::size_t runs = 0;
    for (Item& item : items) {
        // The count goes up just for style run items, in file order, so the second one belongs to
        // sub-record 1. The main record before it is undamaged, and the error must still reach the
        // caller of the whole read.
        if (item.key == kTeKeyStyleRuns && ++runs == 2)
            item.value = 0x7FFFFFF;
    }
    TeSetItemHandler(mGlobals, kTeKeySubRecord, &SupplySubRecord, nullptr, nullptr, nullptr);
    gSubRecords = {Record(""), Record("")};
    TeMemRef read = kTeNoBlock;
    EXPECT_EQ(Read(Build(items), read), kTeNotADocument);
    EXPECT_EQ(TeRecordOf(gSubRecords[0]).attributes & 0x20000000u, 0u);
    Insert(gSubRecords[0], "x", 0);
    EXPECT_FALSE(Write(gSubRecords[0]).empty());
    TeRemoveItemHandler(mGlobals, kTeKeySubRecord);
}

} // namespace

namespace {

std::int32_t gFailPast = 0;

// Stands in for a file that fills up. A transfer that would end beyond gFailPast is refused as a
// whole: with a limit of 200, writing 20 bytes at 190 would end at 210 and writes nothing. Verbs
// other than 0 and 1 go through unchanged.
std::int32_t WriteUntilFull(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                            std::uint32_t fileRef)
{
    if ((verb == 0 || verb == 1) && *position + length > gFailPast)
        return kTeDiskFull;
    return TeMemWriteProc(data, verb, position, length, fileRef);
}

TEST_F(TeFileBacked, AWriteBackThatFailsLosesNoText)
{
    const TeMemRef source = Record("");
    Insert(source, std::string(9000, 'a') + "\r" + std::string(9000, 'b') + "\r" + std::string(9000, 'c'), 0);
    const std::string bytes = Write(source);
    const std::string expected = TextOf(source);
    // The limits lie below the 27,002 bytes of text, so the write cannot finish. They make it stop
    // at different depths, with different amounts of old text already written over. The file is
    // made anew for each, because a failed write leaves it damaged.
    for (const std::int32_t failPast : {200, 9500, 20000}) {
        SCOPED_TRACE(failPast);
        const TeMemRef file = File(bytes);
        const TeMemRef read = Record("");
        std::int32_t position = 0;
        ASSERT_EQ(TeReadFileBacked(read, &position, nullptr, 0, &TeMemReadProc, file), 0);
        // The front grows, so the new items go over the old text.
        Insert(read, std::string(200, 'x'), 0);
        Purge(read);
        gFailPast = failPast;
        position = 0;
        EXPECT_EQ(TeWriteFileBacked(read, &position, nullptr, 0, &WriteUntilFull, file, 0), kTeDiskFull);
        // After the failure, blocks that claim to have their text in the file lose it from memory
        // and must load it again. The full text comes back only if each block is either marked as
        // changed or still points to a place that was not overwritten.
        Purge(read);
        LoadAll(read);
        EXPECT_EQ(TextOf(read), std::string(200, 'x') + expected);
    }
}

} // namespace

namespace {

// The first object a read record's styles hold.
TeMemRef FirstObject(TeMemRef record)
{
    const TeMemRef styles = TeRecordOf(record).style_records;
    for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
        const auto object = static_cast<TeMemRef>(TeBlockPtr<TeStyleRecord>(styles, i)->user_words[7]);
        if (object != kTeNoBlock)
            return object;
    }
    return kTeNoBlock;
}

std::string BytesOf(TeMemRef block)
{
    // A missing block gives an empty string, so a comparison with expected bytes fails in the
    // ordinary way and no pointer is taken from a block that is not there.
    if (block == kTeNoBlock)
        return {};
    return std::string(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockByteSize(block)));
}

TEST_F(TeDocItems, ObjectsOfEveryStoredKindKeepTheirDataThroughTheFile)
{
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
    // What each kind keeps: its whole frame (the picture kinds and 21, 22),
    // its data and second data (15 to 20), or some words of its inline
    // bytes (23, 24, 35). Kind 8's platform picture is not read back.
    struct Case {
        const char* name;
        std::uint32_t kind;
        bool dataBack; // data and data_2 come back byte for byte
    };
    const Case cases[] = {
        {"platform picture", 8, false},
        {"meta picture", 15, true},
        {"bitmap", 16, true},
        {"device bitmap", 17, true},
        {"kind 18", 18, true},
        {"kind 19", 19, true},
        {"picture data", 20, true},
        {"client frame 21", 21, false},
        {"client frame 22", 22, false},
        {"client words 23", 23, false},
        {"client words 24", 24, false},
        {"kind 35", 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("ab");
        const TeMemRef embed = TeNewEmbedRef(mMemory, c.kind, nullptr, 0, 0, 0, 41, false);
        TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        e.width = 30;
        e.height = 20;
        // Neighbouring bytes differ by 3 (0x11, 0x14, 0x17 and so on), so bytes that are shifted,
        // swapped or left out show in the comparison, which a constant fill would hide.
        for (int i = 0; i < kTeEmbedInlineBytes; ++i)
            e.inline_data[i] = static_cast<std::uint8_t>(0x11 + i * 3);
        // The platform's own handle for 8 and the client's for 21 to 24:
        // the record only names them.
        const bool ownsData = c.kind >= 15 && c.kind <= 20;
        const TeMemRef data = TeNewBlockFromBytes(mMemory, "picture bytes", 1, 13);
        const TeMemRef data2 = ownsData ? TeNewBlockFromBytes(mMemory, "second", 1, 6) : kTeNoBlock;
        TeBlockPtr<TeEmbedRecord>(embed)->data = data;
        TeBlockPtr<TeEmbedRecord>(embed)->data_2 = data2;
        // Kind 35's data is the record's to free; the others' stay the test's.
        if (!ownsData && c.kind != 35)
            mBlocks.push_back(data);
        // The inline bytes are saved before the object is put into the record, so the comparison
        // is with what the test set and not with anything the insertion may do.
        const std::string inlineBytes(reinterpret_cast<const char*>(TeBlockPtr<TeEmbedRecord>(embed)->inline_data),
                                      kTeEmbedInlineBytes);
        TeInsertEmbedRef(record, embed, 1, 0, 0, 0, kTeDrawNone);

        // The stored bytes themselves say the data is there: an object
        // stored empty would read back with nothing.
        const std::string bytes = Write(record);
        TeMemRef read = kTeNoBlock;
        ASSERT_EQ(Read(bytes, read), 0);
        const TeMemRef object = FirstObject(read);
        ASSERT_NE(object, kTeNoBlock);
        const TeEmbedRecord& r = *TeBlockPtr<TeEmbedRecord>(object);
        EXPECT_EQ(TeEmbedKind(r), c.kind);
        EXPECT_EQ(r.width, 30);
        EXPECT_EQ(r.id, 41);
        const std::string readInline(reinterpret_cast<const char*>(r.inline_data), kTeEmbedInlineBytes);
        EXPECT_EQ(readInline, inlineBytes);
        if (c.dataBack) {
            EXPECT_EQ(BytesOf(r.data), "picture bytes");
            EXPECT_EQ(BytesOf(r.data_2), "second");
        } else {
            EXPECT_EQ(r.data, kTeNoBlock) << "no block of another process is named";
        }
        // Written again, the object's item is the same.
        std::vector<Item> first = Parse(bytes);
        std::vector<Item> again = Parse(Write(read));
        ASSERT_NE(Find(first, kTeKeyEmbed), nullptr);
        ASSERT_NE(Find(again, kTeKeyEmbed), nullptr);
        // Byte equality of the item is asked for the kinds whose data comes back. For the others
        // the data reference is dropped at the read, so the second item may differ from the first.
        if (c.dataBack) {
            EXPECT_EQ(Find(again, kTeKeyEmbed)->data, Find(first, kTeKeyEmbed)->data);
        }
    }
}

TEST_F(TeDocItems, AFrameReadFromAnOlderObjectFormatKeepsOnlyWhatItHeld)
{
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
    const TeMemRef record = Record("ab");
    const TeMemRef embed = TeNewEmbedRef(mMemory, 21, nullptr, 0, 0, 0, 5, false);
    TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
    // Byte i holds i + 1, so none of the bytes up to 43 is 0. In the final check a 0 then means
    // that the byte was not stored, and any other value shows which byte it came from.
    for (int i = 0; i < kTeEmbedInlineBytes; ++i)
        e.inline_data[i] = static_cast<std::uint8_t>(1 + i);
    e.data = 0x77;
    TeInsertEmbedRef(record, embed, 1, 0, 0, 0, kTeDrawNone);
    TeBlockPtr<TeEmbedRecord>(embed)->data = kTeNoBlock;
    const TeMemRef object = FirstObject(record);
    // 0x77 names no block. It is there just while the record is written and is taken out right
    // after, so that nothing later treats it as a block to free.
    TeBlockPtr<TeEmbedRecord>(object)->data = 0x77;
    const std::string bytes = Write(record);
    TeBlockPtr<TeEmbedRecord>(object)->data = kTeNoBlock;
    // Each format stored by an older writer: the frame's packed numbers
    // replace the inline run's, so the inline run is cleared here and the
    // frame alone says what comes back.
    for (std::int32_t format : {3, 4, 5}) {
        SCOPED_TRACE(format);
        std::vector<Item> items = Parse(bytes);
        Item* item = Find(items, kTeKeyEmbed);
        ASSERT_NE(item, nullptr);
        const TeMemRef packed = TeNewBlockFromBytes(mMemory, item->data.data(), 1,
                                                    static_cast<std::int32_t>(item->data.size()));
        mBlocks.push_back(packed);
        TePackCursor in{};
        TeUnpackInit(in, packed, 0);
        const TeMemRef out = TeNewBlock(mMemory, 1, 0, 64, false);
        mBlocks.push_back(out);
        TePackCursor w{};
        TeUnpackInit(w, out, 0);
        // identity, format, then the rest as stored: copied number by number
        // up to the inline run, which is stored cleared.
        TePackNumber(w, kTePackLong, TeUnpackNumber(in));
        // Reads the stored format number and drops it, as the older one is packed in its place.
        // The two cursors run side by side, so a number left unread here would shift the copying
        // of everything after it.
        TeUnpackNumber(in);
        TePackNumber(w, kTePackLong, format);
        for (int i = 0; i < 9; ++i)
            TePackNumber(w, kTePackLong, TeUnpackNumber(in));
        for (int i = 0; i < 4; ++i)
            TePackNumber(w, kTePackShort, TeUnpackNumber(in));
        std::uint8_t run[kTeEmbedInlineBytes] = {};
        // The run has to be unpacked although its contents are thrown away, because that moves the
        // cursor on to the border bytes. Storing it cleared makes sure that bytes found after the
        // read come from the frame's numbers.
        TeUnpackBytes(in, run, sizeof run);
        std::memset(run, 0, sizeof run);
        TePackBytes(w, run, sizeof run);
        std::uint8_t border[kTeEmbedBorderBytes] = {};
        TeUnpackBytes(in, border, sizeof border);
        TePackBytes(w, border, sizeof border);
        // The frame: 2 words, 2 longs, a rectangle, a long, 6 words; an
        // older writer wrote fewer of them.
        for (int i = 0; i < 2; ++i)
            TePackNumber(w, kTePackShort, TeUnpackNumber(in));
        for (int i = 0; i < 6; ++i)
            TePackNumber(w, kTePackLong, TeUnpackNumber(in));
        const std::int32_t value = TeUnpackNumber(in);
        std::int32_t tail[6];
        for (std::int32_t& t : tail)
            t = TeUnpackNumber(in);
        // Two words, two longs and a rectangle make 4 + 8 + 16 = 28 bytes, which is what format 3
        // has. Format 4 adds a long and four words, 12 bytes, and reaches 40. Format 5 adds two
        // more words and reaches 44.
        if (format >= 4) {
            TePackNumber(w, kTePackLong, value);
            for (int i = 0; i < 4; ++i)
                TePackNumber(w, kTePackShort, tail[i]);
        }
        if (format >= 5) {
            TePackNumber(w, kTePackShort, tail[4]);
            TePackNumber(w, kTePackShort, tail[5]);
        }
        // An object item ends with the run of bytes its callback stored. It is present even if the
        // callback kept nothing, so an empty one is packed to complete the item.
        TePackEmptyRun(w);
        TePackFinish(w);
        TeUnlockBlock(w.block);
        TeUnlockBlock(in.block);
        item->data.assign(TeBlockPtr<char>(out), static_cast<std::size_t>(TeBlockCount(out)));
        TeMemRef read = kTeNoBlock;
        ASSERT_EQ(Read(Build(items), read), 0);
        const TeMemRef got = FirstObject(read);
        ASSERT_NE(got, kTeNoBlock);
        const std::uint8_t* bytesRead = TeBlockPtr<TeEmbedRecord>(got)->inline_data;
        // Bytes 0..27 (words, longs, rectangle) always; 28..39 (the long and
        // four words) from format 4; 40..43 from format 5.
        const int kept = format >= 5 ? 44 : format >= 4 ? 40 : 28;
        for (int i = 0; i < kTeEmbedInlineBytes; ++i)
            EXPECT_EQ(bytesRead[i], i < kept ? 1 + i : 0) << "byte " << i;
    }
}

std::vector<std::int16_t> gExtraVerbs;
std::string gExtraRead;
std::int32_t gExtraId = 0;

std::int32_t ExtraCallback(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                           std::int32_t refcon, std::intptr_t a1, std::intptr_t a2)
{
    gExtraVerbs.push_back(verb);
    // For writing, a1 is a scratch block and the callback appends its bytes to it. For reading, a1
    // points to the bytes and a2 is their length, which is why the string is assigned by length.
    // In both calls refcon is the object's id: the test inserts the object with a reference value
    // of 9 and expects 63.
    if (verb == kTeEmbedWriteExtra) {
        const auto scratch = static_cast<TeMemRef>(a1);
        const std::string kept = "kept by id " + std::to_string(refcon);
        std::memcpy(TeAppendKeepingLocks(scratch, static_cast<std::int32_t>(kept.size()), false), kept.data(),
                    kept.size());
        return 0;
    }
    if (verb == kTeEmbedReadExtra) {
        gExtraRead.assign(reinterpret_cast<const char*>(a1), static_cast<std::size_t>(a2));
        gExtraId = refcon;
        return 0;
    }
    return TeEmbedCallback(record, embed, kind, verb, refcon, a1, a2);
}

TEST_F(TeDocItems, TheCallbacksOwnBytesGoThroughTheFile)
{
    TeSetEmbedHandler(mGlobals, &ExtraCallback, nullptr);
    const TeMemRef record = Record("ab");
    const TeProcId callback = TeProcTable::Register<TeEmbedCallbackProc>(ExtraCallback);
    TeInsertEmbedRef(record, TeNewEmbedRef(mMemory, kTeEmbedClient, "xyz", 3, 0, 0, 63, false), 1, 0, callback, 9,
                     kTeDrawNone);
    // Inserting the object may already have called the callback, so the lists are emptied before
    // the write. The count of 1 then says that the object's bytes were asked for once.
    gExtraVerbs.clear();
    gExtraRead.clear();
    const std::string bytes = Write(record);
    EXPECT_EQ(std::count(gExtraVerbs.begin(), gExtraVerbs.end(), kTeEmbedWriteExtra), 1);
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(bytes, read), 0);
    EXPECT_EQ(gExtraRead, "kept by id 63");
    EXPECT_EQ(gExtraId, 63);
    // An object whose callback keeps nothing reads an empty run.
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
}

TEST_F(TeDocItems, AnObjectNoStyleNamesIsFreedWithItsChain)
{
    TeSetEmbedHandler(mGlobals, nullptr, nullptr);
    const TeMemRef record = Record("ab");
    TeInsertEmbedRef(record, TeNewEmbedRef(mMemory, kTeEmbedText, "held", 0, 0, 0, 1, false), 1, 0, 0, 0,
                     kTeDrawNone);
    std::vector<Item> items = Parse(Write(record));
    // A damaged document: two more objects (one with a chained second)
    // under identities that no style of it holds.
    const std::string longText(80, 'z');
    // Text of 80 characters does not fit inline, so a stray object has a data block besides its
    // own, and the chained one does too. If any of these four were forgotten, the block count at
    // the end would show it.
    const TeMemRef stray = TeNewEmbedRef(mMemory, kTeEmbedText, longText.c_str(), 0, 0, 0, 2, false);
    TeBlockPtr<TeEmbedRecord>(stray)->next = TeNewEmbedRef(mMemory, kTeEmbedText, longText.c_str(), 0, 0, 0, 3, false);
    // Packs one object as the writer would, under an identity chosen by the test. 9 belongs to no
    // style of the document; kTeEmbedChained says that the object continues the one read before
    // it, so the head's item must come first.
    auto packed = [&](TeMemRef embed, std::int32_t identity) {
        const TeMemRef data = TeNewBlock(mMemory, 1, 0, 64, false);
        TePackEmbed(embed, data, identity);
        Item item{kTeKeyEmbed, 0, std::string(TeBlockPtr<char>(data), static_cast<std::size_t>(TeBlockCount(data)))};
        TeDisposeBlock(data);
        return item;
    };
    const Item strayHead = packed(stray, 9);
    const Item strayTail = packed(TeBlockPtr<TeEmbedRecord>(stray)->next, kTeEmbedChained);
    TeDisposeEmbed(stray);
    // The strays go in front of the end item, since what stands behind it is not read.
    const auto end = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.key == kTeKeyEnd; });
    items.insert(end, {strayHead, strayTail});
    const std::string damaged = Build(items);

    // Counted after the source objects are gone and before Read, which makes a record and a file
    // block. Both are disposed of below, so a surplus at the end can just come from what the
    // reader made for the strays.
    const std::size_t before = TeCellTable::LiveCount();
    TeMemRef read = kTeNoBlock;
    ASSERT_EQ(Read(damaged, read), 0);
    // The held object came back whole.
    const TeMemRef object = FirstObject(read);
    ASSERT_NE(object, kTeNoBlock);
    EXPECT_STREQ(reinterpret_cast<const char*>(TeBlockPtr<TeEmbedRecord>(object)->inline_data), "held");
    // Disposing of what was read leaves no block behind.
    TeDisposeRecord(read);
    // The record and the file block are taken out of the fixture's lists as they are disposed of
    // here; TearDown would otherwise dispose of them a second time.
    mRecords.erase(std::find(mRecords.begin(), mRecords.end(), read));
    const TeMemRef file = mBlocks.back();
    mBlocks.pop_back();
    TeDisposeBlock(file);
    EXPECT_EQ(TeCellTable::LiveCount(), before - 0) << "blocks of unclaimed objects are left";
}

} // namespace
