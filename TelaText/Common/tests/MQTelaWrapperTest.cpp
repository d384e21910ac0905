// The engine record wrapper over a real engine: range questions, range
// specifications on real text, streaming with the derived object's data,
// copies, and the glue's conversions.
#include "TelaText/Common/MQEmbeddedMsgHandler.h"
#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaTextHooks.h"
#include "TelaText/Common/MQTelaTextItems.h"
#include "TelaText/Common/MQTelaWrapper.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text with data of its own after the engine's.
class NoteText : public MQTelaWrapper {
public:
    int32_t note = 0;
    int reads = 0;

protected:
    void WriteOwnData(MQOStream& stream) const override { stream << note; }
    void ReadOwnData(MQIStream& stream) override
    {
        // Must mirror WriteOwnData: same fields, same order, since the stream position after this
        // call is where the next reader carries on.
        stream >> note;
        ++reads;
    }
};

// One engine serves the whole suite, so the tests share its globals, and a test that changes
// engine-wide state would be seen by those after it. Each test makes its own texts.
class MQTelaWrapperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The hooks run once the defaults are in place.
        EngineStartup(&TeNullPlatform::Instance(),
                      [](TeGlobals& globals) { sHookedTab = globals.default_par.default_tab; });
        ASSERT_TRUE(MQTextEngine::IsRunning());
        // A second startup while the engine runs, this time without a hook. The single
        // EngineShutdown in TearDownTestSuite must still stop the engine, so startups may not be
        // counted.
        EngineStartup(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite()
    {
        EngineShutdown();
        EXPECT_FALSE(MQTextEngine::IsRunning());
    }
    // Stays -1 until the startup hook stores the default tab; EmptyTextAnswers compares it with
    // the running engine's value, so a hook that never ran shows up as a mismatch.
    static inline int32_t sHookedTab = -1;

    // Gives the text an area before inserting, so that range and page questions have a layout to
    // work on. Used on freshly made texts, so the inserted bytes start at position 0.
    static void SetText(MQTelaWrapper& text, const std::string& bytes)
    {
        // Engine rectangles run top, left, bottom, right, so this page is 1000 high and 300 wide.
        const TeRect page{0, 0, 1000, 300};
        const TeMemRef shape = TeNewShape(MQTextEngine::Memory(), &page);
        // The same shape serves for both area arguments; this function made it and releases it
        // itself once the areas are set.
        TeSetAreas(text.GetEngineRef(), shape, shape, kTeNoBlock);
        TeDisposeShape(shape);
        // The length is passed explicitly and the bytes go in as unsigned, so characters above 127
        // reach the engine unchanged, which the platform test relies on.
        TeInsertText(text.GetEngineRef(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                     static_cast<std::int32_t>(bytes.size()), 0, 2, 0, 0);
    }
    // Rebuilds the text one position at a time through CharAt, so a comparison checks both the
    // length and each stored byte.
    static std::string TextOf(const MQTelaWrapper& text)
    {
        std::string out;
        for (int32_t i = 0; i < text.GetTextLength(); ++i)
            out += static_cast<char>(text.CharAt(i));
        return out;
    }
};

TEST_F(MQTelaWrapperTest, EmptyTextAnswers)
{
    EXPECT_EQ(sHookedTab, MQTextEngine::Globals().default_par.default_tab);
    MQTelaWrapper text;
    EXPECT_EQ(text.DocumentRange(), (MQRange{0, 0}));
    EXPECT_EQ(text.CharAt(0), 0);
    // The way back from the engine record to its wrapper has to work from construction on, before
    // any text is set.
    EXPECT_EQ(MQTelaWrapper::FromRecord(text.GetEngineRef()), &text);
}

TEST_F(MQTelaWrapperTest, SpecificationsResolveOnEngineText)
{
    MQTelaWrapper text;
    // Positions the cases use: "Next" starts at 10, "Last" at 20, the first return is at 24, "the"
    // starts at 25, "cat" covers 29 to 32, the comma is at 32, the last return at 37, and the text
    // is 38 long.
    SetText(text, "Hi there. Next one! Last\rthe cat, too\r");
    // An empty selection inside "Next": the Selection specifications below all resolve from
    // position 12.
    TeSetSelectRange(text.GetEngineRef(), 12, 12, 0, false);
    struct Case {
        const char* name;
        // A reference, so the specification must outlive the table. The temporary in the last row
        // does, because brace initialization of an aggregate extends its life to that of the
        // array; a constructor added to Case would end that.
        const MQRangeSpec& spec;
        MQRange expected;
    };
    const MQWordRangeSpec word(MQRangeSpec(30), false);
    const MQSmartExtendRangeSpec smart(MQRangeSpec(29, 32), false);
    const MQParagraphRangeSpec second(1, MQRangeSpec(27));
    // Ends are exclusive. The sentence takes its trailing space, 10 to 20. Smart extension of
    // "cat" takes the space before it, 28 instead of 29, as a comma and not a space follows. The
    // second paragraph, index 1, stops at 37, before its return.
    const Case cases[] = {
        {"paragraphWithReturn", SelectionParagraphSpec, {0, 25}},
        {"paragraphText", SelectionParagraphTextSpec, {0, 24}},
        {"sentence", SelectionSentenceSpec, {10, 20}},
        {"word", word, {29, 32}},
        {"smartExtendBeforeAComma", smart, {28, 32}},
        {"lastParagraphDropsItsReturn", second, {25, 37}},
        {"documentEnd", DocumentEndSpec, {38, 38}},
        {"selectionStart", MQRangeSpec(&SelectionStartPosition), {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text.GetRange(c.spec), c.expected);
    }
    EXPECT_EQ(text.PageRange(5).end, text.GetTextLength()) << "a page past the last ends at the text's end";
}

// A write procedure over the memory write that fails at the Nth write
// (counted from 1; 0: never) with kFirstFailure, and with another code at
// any write after it; it keeps where each write ended.
constexpr std::int32_t kFirstFailure = -36;
constexpr std::int32_t kLaterFailure = -34;
int gFailAtWrite = 0;
int gWrites = 0;
// Entry i holds the block size after write i + 1, as the list starts empty and grows by one per
// write that was passed on.
std::vector<std::int32_t> gWriteEnds;

std::int32_t FailingWrite(void* data, std::int16_t verb, std::int32_t* position, std::int32_t length,
                          std::uint32_t fileRef)
{
    // Verbs other than 0 and 1 go straight through, uncounted, so the write numbers don't shift
    // with other requests.
    if (verb != 0 && verb != 1)
        return TeMemWriteProc(data, verb, position, length, fileRef);
    ++gWrites;
    // Once the chosen write has failed, each later one fails too, with a different code. A writer
    // that carried on and kept the last result would return -34 instead of -36.
    if (gFailAtWrite != 0 && gWrites >= gFailAtWrite)
        return gWrites == gFailAtWrite ? kFirstFailure : kLaterFailure;
    const std::int32_t code = TeMemWriteProc(data, verb, position, length, fileRef);
    // The file reference is the target block's handle, so its count right after the write is the
    // end of what has been stored.
    gWriteEnds.push_back(TeBlockCount(static_cast<TeMemRef>(fileRef)));
    return code;
}

std::string BytesOf(TeMemRef block)
{
    return std::string(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
}

// A write that fails stops the document there: the first failure's code
// comes back, and nothing after it is written, whichever item it hits.
TEST_F(MQTelaWrapperTest, WritingEngineItemsReturnsTheFirstFailureAndWritesNothingAfterIt)
{
    MQTelaWrapper text;
    SetText(text, "INT. HOUSE - DAY\rShe waits by the door.\rMARA\rNot yet.\r");
    // The whole document, write by write.
    gFailAtWrite = 0;
    // Count and ends are globals filled by the procedure, so they are reset before each run.
    gWrites = 0;
    gWriteEnds.clear();
    const TeMemRef whole = TeNewBlock(MQTextEngine::Memory(), 1, 0, 256, false);
    ASSERT_EQ(WriteEngineItems(text.GetEngineRef(), whole, &FailingWrite), 0);
    const std::string written = BytesOf(whole);
    TeDisposeBlock(whole);
    // Copied out before the failing runs below reset the globals.
    const int writes = gWrites;
    const std::vector<std::int32_t> ends = gWriteEnds;
    // At least 4 writes keep the chosen positions in range: writes / 2 is then 2 or more and lies
    // before the last write.
    ASSERT_GT(writes, 3);
    ASSERT_EQ(ends.back(), static_cast<std::int32_t>(written.size()));
    struct Case {
        const char* name;
        int failAt;
    };
    const Case cases[] = {
        {"the first write", 1},
        {"the second write", 2},
        {"a write in the middle", writes / 2},
        {"the last write", writes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFailAtWrite = c.failAt;
        gWrites = 0;
        gWriteEnds.clear();
        const TeMemRef target = TeNewBlock(MQTextEngine::Memory(), 1, 0, 256, false);
        EXPECT_EQ(WriteEngineItems(text.GetEngineRef(), target, &FailingWrite), kFirstFailure);
        // The failing call is counted as well, so the count equals failAt exactly when no further
        // write was tried.
        EXPECT_EQ(gWrites, c.failAt) << "writes after the failure";
        // Failing at write 2 leaves one finished write, whose end is ends[0]; hence the index
        // failAt - 2. Failing at write 1 leaves nothing, and the index would be -1, so that case
        // is 0.
        const std::size_t before = c.failAt > 1 ? static_cast<std::size_t>(ends[c.failAt - 2]) : 0;
        EXPECT_EQ(BytesOf(target), written.substr(0, before));
        TeDisposeBlock(target);
    }
    gFailAtWrite = 0;
}

TEST_F(MQTelaWrapperTest, StreamsTheEngineItemsAndItsOwnData)
{
    NoteText source;
    SetText(source, "INT. HOUSE - DAY\rShe waits.");
    source.note = 4242;
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    source.Write(out);
    // A marker behind the object: reading too few or too many bytes of the note would make this
    // value come out wrong.
    out << int32_t{77};

    NoteText copy;
    MQIStream in(memory);
    // Writing left the memory positioned at its end, so reading has to start over from the
    // beginning.
    in.Rewind();
    copy.Read(in);
    EXPECT_EQ(TextOf(copy), "INT. HOUSE - DAY\rShe waits.");
    EXPECT_EQ(copy.note, 4242);
    int32_t after = 0;
    in >> after;
    EXPECT_EQ(after, 77) << "the reader ends exactly behind the writer's data";
    // Reading replaces the record's content but must not bring along the source's link; the record
    // still answers with the wrapper that owns it.
    EXPECT_EQ(MQTelaWrapper::FromRecord(copy.GetEngineRef()), &copy);
}

TEST_F(MQTelaWrapperTest, DamagedDataRaisesTheEngineCode)
{
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    // The literal is split because a hex escape takes in all hex digits that follow: "\x01" joined
    // to "77AA" would be one oversized character. The pieces add up to 20 + 1 + 4 + 1 + 4 = 30
    // bytes.
    out.WriteBytes("FFFF0000000600020001\x01" "77AA\x03" "0001", 30);
    NoteText text;
    MQIStream in(memory);
    in.Rewind();
    try {
        text.Read(in);
        // Ends the test if no exception came, so the checks below speak for the failing path
        // alone.
        FAIL() << "a damaged document was read";
    } catch (const MQFileException& e) {
        EXPECT_EQ(e.GetCode(), kTeIOError);
    }
    EXPECT_EQ(text.reads, 0) << "the own data is not read from a damaged document";
}

TEST_F(MQTelaWrapperTest, AssignCopiesByStreaming)
{
    MQTelaWrapper source;
    SetText(source, "Copied text");
    MQTelaWrapper target;
    target.Assign(source);
    EXPECT_EQ(TextOf(target), "Copied text");
    // Assigning a text to itself must not lose it, as would happen if the target were emptied
    // before the source was written out.
    target.Assign(target);
    EXPECT_EQ(TextOf(target), "Copied text");
}

TEST_F(MQTelaWrapperTest, DetachedWrapperLeavesTheRecord)
{
    MQTelaWrapper owner;
    SetText(owner, "kept");
    {
        // With true the wrapper borrows the record: it goes away at the end of this block, while
        // the record and its link to the owner must remain for the checks after it.
        MQTelaWrapper borrower(owner.GetEngineRef(), true);
        EXPECT_EQ(borrower.GetTextLength(), 4);
    }
    EXPECT_EQ(TextOf(owner), "kept");
    EXPECT_EQ(MQTelaWrapper::FromRecord(owner.GetEngineRef()), &owner);
}

TEST_F(MQTelaWrapperTest, GlueConversions)
{
    const MQRect rect{10, 20, 30, 40};
    // MQRect holds left, top, width and height; the engine wants edges, vertical first. Bottom is
    // 20 + 40 = 60 and right is 10 + 30 = 40.
    EXPECT_EQ(ToEngineRect(rect), (TeRect{20, 10, 60, 40}));
    EXPECT_EQ(FromEngineRect(ToEngineRect(rect)), rect);
    EXPECT_EQ(PointToEnginePoint(MQPoint{3, 4}), (TePoint{4, 3}));
    // A ratio of 3 to 2 gives 3 * 1000 / 2 = 1500; a zero scale word stands for no scaling and
    // gives 1000.
    EXPECT_EQ(ScaleToPerThousand(TeMakeScaleWord(3, 2)), 1500);
    EXPECT_EQ(ScaleToPerThousand(0), 1000);
    // Every component comes back as it went in; none creeps one lower.
    for (const MQColor& color : {MQColor(65535, 0, 0), MQColor(4, 3, 2), MQColor(1, 32767, 65534)}) {
        // Green differs in all three colors (0, 3, 32767), so it is enough to tell which one
        // failed.
        SCOPED_TRACE(color.Green());
        EXPECT_EQ(EngineColorToRGB(RGBToEngineColor(color)), color);
    }
    // Components outside 0 to 65535 are clamped, not wrapped: -1 becomes 0 and 70000 becomes
    // 65535.
    EXPECT_EQ(EngineColorToRGB(RGBToEngineColor(MQColor(-1, 70000, 5))), MQColor(0, 65535, 5));
    EXPECT_EQ(EngineMouseFlags(MQMouseEvent(true, false, true, 0, 3, MQPoint{}, false)), 0x205);

    MQTelaWrapper text;
    SetText(text, "a, b\r");
    // Comma, space and return each count as separators; positions outside the text, here 5 and -1,
    // answer false.
    EXPECT_FALSE(IsWordSeparatorAt(text.GetEngineRef(), 0));
    EXPECT_TRUE(IsWordSeparatorAt(text.GetEngineRef(), 1));
    EXPECT_TRUE(IsWordSeparatorAt(text.GetEngineRef(), 2));
    EXPECT_TRUE(IsWordSeparatorAt(text.GetEngineRef(), 4));
    EXPECT_FALSE(IsWordSeparatorAt(text.GetEngineRef(), 5)) << "at the text size";
    EXPECT_FALSE(IsWordSeparatorAt(text.GetEngineRef(), -1));

    const TeMemRef items = TeNewBlock(MQTextEngine::Memory(), 1, 0, 256, false);
    ASSERT_EQ(WriteEngineItems(text.GetEngineRef(), items), 0);
    MQTelaWrapper back;
    ASSERT_EQ(ReadEngineItems(back.GetEngineRef(), items), 0);
    EXPECT_EQ(TextOf(back), "a, b\r");
    TeDisposeBlock(items);

    const MQParagraphSpec spec(MQStyleSheetID(1, -3), 0, 36, 400, 12, 0, 0, true, 1);
    const TeMemRef block = WriteStreamObjectToBlock(spec);
    MQParagraphSpec read;
    // Reads into a default-made specification, so the right indent and style sheet ID checked
    // below must have come from the block.
    ReadStreamObjectFromBlock(read, block);
    TeDisposeBlock(block);
    EXPECT_EQ(read.GetRightIndent(), 400);
    EXPECT_TRUE(read.GetStyleSheetID().Matches(spec.GetStyleSheetID()));
}

} // namespace

namespace {

TEST_F(MQTelaWrapperTest, StartupRegistersTheObjectAndTextItemReaders)
{
    TeGlobals& globals = MQTextEngine::Globals();
    TeItemHandler embed{};
    // The key is the input of the lookup; the handler's other fields are filled in by
    // TeGetItemHandler.
    embed.key = kTeKeyEmbed;
    ASSERT_EQ(TeGetItemHandler(globals, embed), 0) << "embedded objects are linked again on reading";
    // The comparison relies on Register giving the same entry again for a function that is already
    // registered.
    EXPECT_EQ(embed.read_proc, TeProcTable::Register<TeItemProc>(TeReadEmbedItem));
    EXPECT_EQ(globals.embed_read_callback, EmbedDispatcherProc()) << "read objects answer through their text";
    TeItemHandler text{};
    text.key = kTeKeyText;
    ASSERT_EQ(TeGetItemHandler(globals, text), 0);
    EXPECT_EQ(text.read_proc, TeProcTable::Register<TeItemProc>(TextItemReadBlockText));
}

TEST_F(MQTelaWrapperTest, TextWrittenOnAnotherPlatformReadsAsMacRoman)
{
    struct Case {
        const char* name;
        std::int32_t platform;
        std::string expected;
    };
    // Under Windows code page 1252 these are curly quotes, an accented e, both dashes and the euro
    // sign, each with a Mac Roman counterpart: 0x93 becomes 0xD2, 0xE9 becomes 0x8E. 0x81 has no
    // character there and takes the replacement.
    const std::string stored = "\x93quoted\x94 \x81 caf\xE9 \x96 \x97 \x80";
    // Taken from the running engine's own strings, so the expectation follows that table instead
    // of repeating a byte.
    const std::uint8_t replacement = MQTextEngine::Globals().machine.strings[kTeStrEllipsis2].bytes[0];
    const Case cases[] = {
        {"thisPlatform", 0x10000001, stored},
        {"windows", 0x00000100,
         std::string("\xD2quoted\xD3 ") + static_cast<char>(replacement) + " caf\x8E \xD0 \xD1 \xDB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQTelaWrapper source;
        SetText(source, stored);
        // Changes just the platform mark, not the text, so the stored bytes are the same in both
        // cases and the reader alone decides whether to translate.
        TeRecordOf(source.GetEngineRef()).platform_code = c.platform;
        const TeMemRef items = TeNewBlock(MQTextEngine::Memory(), 1, 0, 256, false);
        ASSERT_EQ(WriteEngineItems(source.GetEngineRef(), items), 0);
        MQTelaWrapper read;
        ASSERT_EQ(ReadEngineItems(read.GetEngineRef(), items), 0);
        TeDisposeBlock(items);
        EXPECT_EQ(TextOf(read), c.expected);
        // Translating is a state that lasts for one read; left on, it would change the next
        // document too.
        EXPECT_FALSE(IsTranslatingText());
        // Read again, translated text stays as it is: the record is now of
        // this platform.
        const TeMemRef again = TeNewBlock(MQTextEngine::Memory(), 1, 0, 256, false);
        ASSERT_EQ(WriteEngineItems(read.GetEngineRef(), again), 0);
        MQTelaWrapper second;
        ASSERT_EQ(ReadEngineItems(second.GetEngineRef(), again), 0);
        TeDisposeBlock(again);
        // Were the record still marked as foreign, this second trip would translate bytes that are
        // already Mac Roman, and 0xD2 would change again.
        EXPECT_EQ(TextOf(second), c.expected);
    }
}

TEST_F(MQTelaWrapperTest, ADeviceForAPortIsATextObjectsDevice)
{
    const std::uint32_t port = MQTextEngine::Globals().default_device.port;
    TeDevice device = EngineDeviceForPort(port);
    EXPECT_EQ(device.port, port);
    EXPECT_EQ(device.port_height, 1000);
    EXPECT_EQ(device.resolution[1], 72) << "the resolution the engine scales by stays";
    // The device was obtained for this test, so the test closes it, after the last check that uses
    // it.
    TeMacCloseDevice(MQTextEngine::Globals(), device);
}

} // namespace

namespace {

TEST_F(MQTelaWrapperTest, WhatIsReadShowsItsSelection)
{
    MQTelaWrapper source;
    SetText(source, "Shown");
    // Establishes that the source is active before the bit is set, so the same check on the read
    // text has something to be compared with.
    EXPECT_TRUE(TeIsActive(source.GetEngineRef()));
    // The text it was written from had a mode bit set; the stored bit
    // comes back with the document.
    TeSetModeBits(source.GetEngineRef(), kTeModeBitClear, kTeModeBitSet, false);
    MQMemObject memory(0, 256);
    MQOStream out(memory);
    source.Write(out);
    MQTelaWrapper read;
    MQIStream in(memory);
    in.Rewind();
    read.Read(in);
    EXPECT_EQ(TextOf(read), "Shown");
    EXPECT_TRUE(TeIsActive(read.GetEngineRef()));
}

} // namespace
