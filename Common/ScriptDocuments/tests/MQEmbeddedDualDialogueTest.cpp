// Dual dialogue blocks in a real script text: building one from two
// speeches, the refusals, expanding it again, the notes that move with it,
// its stored form byte for byte and the damaged records it refuses.
#include "Common/ScriptDocuments/MQDualDialogueObject.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"

#include "TelaText/Common/MQTelaGraphics.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/tests/TeRecordingCanvas.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

// The text with its paragraph ends shown as bars.
std::string BarredText(const MQTelaText& text)
{
    // A bar at the end shows an empty last paragraph: "JOHN|" is a cue followed by an empty
    // paragraph, while "JOHN" is the cue alone.
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(text.CharAt(i) == '\r' ? '|' : static_cast<char>(text.CharAt(i)));
    return out;
}

// Reads four bytes with the highest first, so 00 00 04 D2 gives 1234. The bytes pass through
// unsigned char because a plain char above 7F could be negative and spoil the higher bits. The
// caller makes sure that at + 3 is inside the string.
std::int32_t Big32(const std::string& bytes, std::size_t at)
{
    return static_cast<std::int32_t>((static_cast<unsigned char>(bytes[at]) << 24)
                                     | (static_cast<unsigned char>(bytes[at + 1]) << 16)
                                     | (static_cast<unsigned char>(bytes[at + 2]) << 8)
                                     | static_cast<unsigned char>(bytes[at + 3]));
}

} // namespace

class MQEmbeddedDualDialogueTest : public ScriptTextTest {
public:
    // Paragraphs are shown as element and text, with [DD] where a block stands, so one string
    // checks both the text and the elements.
    std::string Blocks() { return DumpWithBlocks(Text(), kMQEmbedDualDialogue, "[DD]"); }
    // Any position inside the first cue will do. The result is the start of the new block, or -2
    // when the paragraphs are refused. The local object is just the builder; the tests fetch the
    // block again from the text.
    std::int32_t Collapse(std::int32_t at)
    {
        MQEmbeddedDualDialogue block(&Text());
        return block.CreateFromParagraphs(MQRangeSpec(at));
    }
    // Here the position must be that of the block itself, since the block is rebuilt from what the
    // engine holds there.
    std::int32_t Expand(std::int32_t at)
    {
        MQEmbeddedDualDialogue block(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
        return block.Expand(MQRangeSpec(at));
    }
    // With the returns counted, the paragraphs start at 0, 5, 10, 15, 22 and 29. The positions
    // used in the tests rest on this: 2 is inside JOHN, 6 inside "Now!", 10 starts MARY and 27 is
    // inside "Later.".
    const Paragraphs twoSpeeches{{"Character", "JOHN"},    {"Dialogue", "Now!"},   {"Character", "MARY"},
                                 {"Parenthetical", "(calm)"}, {"Dialogue", "Later."}, {"Action", "They go."}};
};

// The left column runs from the first cue up to the second, the right one from there on through
// dialogue and parentheticals until another element, a third cue or the end of the text. Expanding
// must restore the text and its elements exactly, including empty paragraphs at a column's end.
TEST_F(MQEmbeddedDualDialogueTest, CollapsesTwoSpeechesIntoOneBlock)
{
    struct Case {
        const char* name;
        Paragraphs paragraphs;
        std::int32_t at;
        const char* blocks;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"two speeches before an action",
         twoSpeeches,
         2,
         "General:[DD] | Action:They go.",
         "JOHN|Now!",
         "MARY|(calm)|Later."},
        {"a cue followed at once by the second cue",
         {{"Character", "JOHN"}, {"Character", "MARY"}, {"Dialogue", "Hi."}, {"Action", "Rain."}},
         0,
         "General:[DD] | Action:Rain.",
         "JOHN",
         "MARY|Hi."},
        {"a block reaching the end of the text",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", "MARY"},
          {"Dialogue", "No."}},
         6,
         "Action:Rain. | General:[DD]",
         "JOHN|Now!",
         "MARY|No."},
        // The empty last paragraph stays out of the block with its element:
        // it took the format before the block.
        {"a block before an empty last dialogue paragraph",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", "MARY"},
          {"Dialogue", "No."}, {"Dialogue", ""}},
         6,
         "Action:Rain. | General:[DD] | Dialogue:",
         "JOHN|Now!",
         "MARY|No."},
        {"a block starting the text before an empty last dialogue paragraph",
         {{"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", "MARY"}, {"Dialogue", "No."}, {"Dialogue", ""}},
         0,
         "General:[DD] | Dialogue:",
         "JOHN|Now!",
         "MARY|No."},
        {"an empty dialogue between two in the second column",
         {{"Character", "JOHN"}, {"Dialogue", "A"}, {"Character", "MARY"}, {"Dialogue", "B"}, {"Dialogue", ""},
          {"Dialogue", "C"}},
         0,
         "General:[DD]",
         "JOHN|A",
         "MARY|B||C"},
        // An empty paragraph at a column's end keeps its element both ways.
        {"an empty dialogue ending the first column",
         {{"Character", "JOHN"}, {"Dialogue", ""}, {"Character", "MARY"}, {"Dialogue", "No."}, {"Action", "Rain."}},
         0,
         "General:[DD] | Action:Rain.",
         "JOHN|",
         "MARY|No."},
        {"an empty dialogue ending the second column",
         {{"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", "MARY"}, {"Dialogue", ""}, {"Action", "Rain."}},
         0,
         "General:[DD] | Action:Rain.",
         "JOHN|Now!",
         "MARY|"},
        {"an empty parenthetical ending the first column",
         {{"Character", "JOHN"}, {"Parenthetical", ""}, {"Character", "MARY"}, {"Dialogue", "No."}, {"Action", "Rain."}},
         0,
         "General:[DD] | Action:Rain.",
         "JOHN|",
         "MARY|No."},
        {"an empty parenthetical ending the second column",
         {{"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", "MARY"}, {"Parenthetical", ""}, {"Action", "Rain."}},
         0,
         "General:[DD] | Action:Rain.",
         "JOHN|Now!",
         "MARY|"},
        {"a third cue ends the block",
         {{"Character", "JOHN"}, {"Dialogue", "A"}, {"Character", "MARY"}, {"Dialogue", "B"}, {"Character", "BOB"},
          {"Dialogue", "C"}},
         0,
         "General:[DD] | Character:BOB | Dialogue:C",
         "JOHN|A",
         "MARY|B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up again for each case, so text and alerts start afresh within the
        // one test.
        SetUp();
        Script(c.paragraphs);
        const std::string before = Content();
        const std::string beforeDump = Dump();
        // Taken before the collapse, while the cue is still a paragraph of the script. For
        // position 2 in the first case this is 0.
        const std::int32_t start = Text().ParagraphRangeAt(c.at).start;
        EXPECT_EQ(Collapse(c.at), start);
        EXPECT_EQ(Blocks(), c.blocks);
        // The new block is left selected, and the selection covers two positions, also where the
        // block ends the text.
        EXPECT_EQ(Text().SelectionRange(), (MQRange{start, start + 2}));
        EXPECT_TRUE(dialogs->alerts.empty());
        // Read back from the engine's record, so the columns checked are the stored ones and not
        // those of the object that built them.
        MQEmbeddedDualDialogue stored(&Text(), Text().GetEmbeddedRefAt(start).GetEngineEmbed());
        EXPECT_EQ(BarredText(*stored.GetLeftText()), c.left);
        EXPECT_EQ(BarredText(*stored.GetRightText()), c.right);
        EXPECT_EQ(stored.GetHeight(), 0);

        EXPECT_EQ(Expand(start), start);
        EXPECT_EQ(Content(), before);
        // Content compares the characters alone; the dump also catches an empty paragraph that
        // came back with another element.
        EXPECT_EQ(Dump(), beforeDump);
    }
}

// Both cues must have text, and nothing but the first speech may stand between them. A refusal
// returns -2, leaves the script as it was and shows one alert.
TEST_F(MQEmbeddedDualDialogueTest, RefusesWhatIsNoPairOfSpeeches)
{
    struct Case {
        const char* name;
        Paragraphs paragraphs;
        std::int32_t at;
    };
    // Position 6 lies in "Now!", a dialogue, so the paragraph there cannot start a block even
    // though a cue stands right before it.
    const Case cases[] = {
        {"the start is no cue", twoSpeeches, 6},
        {"the cue is empty", {{"Character", ""}, {"Character", "MARY"}, {"Dialogue", "Hi."}}, 0},
        {"the second cue is empty", {{"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", ""}, {"Dialogue", "Hi."}},
         0},
        {"the second cue is empty and ends the text", {{"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Character", ""}},
         0},
        {"an action before the second cue",
         {{"Character", "JOHN"}, {"Dialogue", "Now!"}, {"Action", "Rain."}, {"Character", "MARY"}},
         0},
        {"no second cue before the end", {{"Character", "JOHN"}, {"Dialogue", "Now!"}}, 0},
        {"a lone cue ending the text", {{"Character", "JOHN"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(c.paragraphs);
        const std::string before = Dump();
        EXPECT_EQ(Collapse(c.at), -2);
        EXPECT_EQ(Dump(), before);
        // The count holds per case because SetUp has renewed the dialogs.
        EXPECT_EQ(dialogs->alerts.size(), 1u);
    }
}

TEST_F(MQEmbeddedDualDialogueTest, NotesMoveToTheBlockAndBackToTheFirstParagraph)
{
    Script(twoSpeeches);
    // Notes on the second cue and on the second dialogue.
    auto anchor = [&](std::int32_t at, std::int32_t id) {
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(at));
        // The run is added at a position and then stretched over its whole paragraph, which puts
        // note 42, anchored at 27, on all of "Later.".
        run->SetRange(Text().ParagraphRangeAt(at));
        run->AddScriptNoteId(id);
    };
    anchor(10, 41);
    anchor(27, 42);
    ASSERT_EQ(Collapse(0), 0);
    // The paragraphs that held the notes are gone from the script, so both notes must now hang on
    // the block at 0, in the order of their places in the text.
    const MQSPParagraphRun* onBlock = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(onBlock, nullptr);
    EXPECT_EQ(onBlock->GetScriptNoteIds(), (std::vector<std::int32_t>{41, 42}));

    ASSERT_EQ(Expand(0), 0);
    // The block does not remember which paragraph a note came from; on expanding, both go to the
    // first cue.
    const MQSPParagraphRun* first = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetScriptNoteIds(), (std::vector<std::int32_t>{41, 42}));
    const MQSPParagraphRun* later = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(27));
    // Either no run is left at the old place or one without notes; both are right.
    EXPECT_TRUE(later == nullptr || later->GetScriptNoteIds().empty());
}

TEST_F(MQEmbeddedDualDialogueTest, AnEmptyRightColumnExpandsWithoutAReturn)
{
    Script({{"Action", "Rain."}, {"Action", "Sun."}});
    // Positions 0 to 5 are "Rain." without its return. The shared pointer takes over the copy that
    // CopyRange hands out.
    auto left = std::shared_ptr<MQTelaText>(Text().CopyRange(MQRangeSpec(0, 5)));
    // CreateFromParagraphs refuses a script without a second cue, so a block with an empty right
    // column is put together by hand.
    MQEmbeddedDualDialogue block(&Text(), left, std::make_shared<MQTelaText>(nullptr, nullptr));
    Text().SetSelection(MQRangeSpec(6), 0);
    Text().InsertEmbeddedObject(block, MQTextPosition(6), false);
    ASSERT_EQ(Blocks(), "Action:Rain. | Action:[DD]Sun.");
    EXPECT_EQ(Expand(6), 6);
    // With nothing in the right column there is nothing to part from the left one; a return added
    // between them would give "Rain.\rRain.\rSun.".
    EXPECT_EQ(Content(), "Rain.\rRain.Sun.");
}

TEST_F(MQEmbeddedDualDialogueTest, StoredFormRoundTripsByteForByte)
{
    Script(twoSpeeches);
    ASSERT_EQ(Collapse(0), 0);
    MQEmbeddedDualDialogue stored(&Text(), Text().GetEmbeddedRefAt(0).GetEngineEmbed());
    const std::string bytes = NestedBytes(stored);
    const MQParagraphSpec& general = script->GetElements().GetGeneralElement()->GetParagraphSpec();
    // A new block is as wide as the space between the General element's indents.
    const std::int32_t width = general.GetRightIndent() - general.GetLeftIndent();
    EXPECT_EQ(stored.GetWidth(), width);
    EXPECT_GT(width, 0);

    // Length, kind 3, first value 0, ..., width, 44 zero bytes.
    ASSERT_GT(bytes.size(), 60u);
    // The leading length does not count its own four bytes, hence the 4 taken off.
    EXPECT_EQ(Big32(bytes, 0), static_cast<std::int32_t>(bytes.size()) - 4);
    EXPECT_EQ(Big32(bytes, 4), 3);
    EXPECT_EQ(Big32(bytes, 8), 0);
    EXPECT_EQ(bytes.substr(bytes.size() - 44), std::string(44, '\0'));
    // The width is the last field before the 44 zero bytes, so it starts 48 bytes from the end.
    EXPECT_EQ(Big32(bytes, bytes.size() - 48), width);

    MQEmbeddedDualDialogue read(&Text());
    ReadNested(bytes, read);
    // Writing the block just read must give the same bytes, which shows that no stored field is
    // lost on the way in.
    EXPECT_EQ(NestedBytes(read), bytes);
    EXPECT_EQ(BarredText(*read.GetRightText()), "MARY|(calm)|Later.");
    EXPECT_EQ(read.GetHeight(), 0);

    MQDualDialogueObject position(1234);
    const std::string positionBytes = NestedBytes(position);
    // Four bytes of length, then the position: 1234 is 04D2. The size 8 is given because the
    // string would otherwise end at its first zero byte.
    EXPECT_EQ(positionBytes, std::string("\0\0\0\x04\0\0\x04\xD2", 8));
    MQDualDialogueObject back;
    ReadNested(positionBytes, back);
    EXPECT_EQ(back.GetPosition(), 1234);
}

TEST_F(MQEmbeddedDualDialogueTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    Script(twoSpeeches);
    ASSERT_EQ(Collapse(0), 0);
    MQEmbeddedDualDialogue stored(&Text(), Text().GetEmbeddedRefAt(0).GetEngineEmbed());
    const std::string good = NestedBytes(stored);

    // The width alone, read as the engine's measuring reads it.
    auto storedWidth = [](const std::string& bytes) {
        TeEmbedRecord record{};
        // The block is made of size-one elements, so its count is the number of bytes.
        record.data = TeNewBlockFromBytes(MQTextEngine::Memory(), bytes.data(), 1,
                                          static_cast<std::int32_t>(bytes.size()));
        // The guard frees the block also when ReadStoredWidth throws, which it does for each
        // truncated record below.
        struct Free {
            TeMemRef block;
            ~Free() { TeDisposeBlock(block); }
        } free{record.data};
        return MQEmbeddedDualDialogue::ReadStoredWidth(record);
    };
    EXPECT_EQ(storedWidth(good), stored.GetWidth());

    // Every truncation of the body, its length fixed to what is left.
    const std::size_t fieldsEnd = good.size() - 44;
    // Here keep counts the bytes left after the length. The longest cut, fieldsEnd - 5, lacks the
    // last byte of the width; a record holding the full width and missing just the zero bytes is
    // not part of the loop.
    for (std::size_t keep = 0; keep < fieldsEnd - 4; ++keep) {
        SCOPED_TRACE(keep);
        std::string cut = good.substr(0, 4 + keep);
        // With the length made to agree with the cut, the damage has to be noticed while the
        // fields are read, not by a length that does not fit.
        SetNestedLength(cut, keep);
        MQEmbeddedDualDialogue target(&Text());
        EXPECT_THROW(ReadNested(cut, target), MQException);
        EXPECT_THROW(storedWidth(cut), MQException);
        // A failed read must leave the target as it was made, with empty columns and width 0, and
        // not half filled.
        EXPECT_EQ(target.GetLeftText()->GetTextLength(), 0);
        EXPECT_EQ(target.GetWidth(), 0);
    }

    struct Case {
        const char* name;
        std::size_t at;
        std::string bytes;
    };
    // Byte 7 is the low byte of the kind, which turns 3 into 4. The column length begins at 12,
    // after the length, the kind and the first value; 7FFFFFFF is the largest positive length and
    // FFFFFFF0 is -16.
    const Case cases[] = {
        {"another kind", 7, std::string("\x04", 1)},
        {"a column longer than the record", 12, std::string("\x7F\xFF\xFF\xFF", 4)},
        {"a negative column length", 12, std::string("\xFF\xFF\xFF\xF0", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        // As many bytes are replaced as are put in, so the record keeps its size and its leading
        // length still fits.
        bad.replace(c.at, c.bytes.size(), c.bytes);
        MQEmbeddedDualDialogue target(&Text());
        EXPECT_THROW(ReadNested(bad, target), MQException);
        EXPECT_EQ(target.GetLeftText()->GetTextLength(), 0);
    }
}

// A block inside a column can be written but is refused when read, and the target's columns stay
// empty.
TEST_F(MQEmbeddedDualDialogueTest, ColumnsHoldingBlocksAreRefused)
{
    Script({{"Character", "JOHN"}, {"Character", "MARY"}, {"Action", "x"}});
    ASSERT_EQ(Collapse(0), 0);
    // A column made of the script text's block itself.
    auto nested = std::shared_ptr<MQTelaText>(Text().CopyRange(MQRangeSpec(0, 2)));
    ASSERT_TRUE(MQEmbeddedDualDialogue::HoldsBlockObjects(*nested));
    MQEmbeddedDualDialogue outer(&Text(), nested, std::make_shared<MQTelaText>(nullptr, nullptr));
    const std::string bytes = NestedBytes(outer);
    MQEmbeddedDualDialogue target(&Text());
    EXPECT_THROW(ReadNested(bytes, target), MQException);
    EXPECT_EQ(target.GetLeftText()->GetTextLength(), 0);
}

namespace {

// One run of glyphs on the canvas: its text and where it starts.
struct GlyphRun {
    std::string text;
    float x;
    float y;
};

std::vector<GlyphRun> RunsOn(const TeRecordingCanvas& canvas)
{
    std::vector<GlyphRun> runs;
    for (const TeRecordingCanvas::Op& op : canvas.OpsOf(TeRecordingCanvas::Op::kGlyphs)) {
        // Marks are drawn as glyphs too but are not text of the script. Runs without glyphs are
        // left out because the first position is read below.
        if (op.family == kTeMarksFamily || op.glyphs.empty())
            continue;
        std::string text;
        for (const std::uint32_t glyph : op.glyphs)
            text.push_back(static_cast<char>(glyph));
        runs.push_back(GlyphRun{text, op.positions[0].x, op.positions[0].y});
    }
    return runs;
}

// Graphics on the record's own target, as the desktop's factory makes them.
class RecordingTelaFactory : public MQTelaFactory {
public:
    // The factory keeps a reference to the log, so the log has to outlive it; the drawing fixture
    // removes the factory in TearDown.
    explicit RecordingTelaFactory(std::vector<std::string>& log) : mLog(log) {}
    std::unique_ptr<MQTelaGraphics> MakeGraphics(TeMemRef) override
    {
        return std::make_unique<MQTelaGraphics>(new LineRecorder(mLog));
    }

private:
    std::vector<std::string>& mLog;
};

} // namespace

// The block drawn as the engine draws it: the script text on a canvas, the
// columns through the script text's device.
class MQDualDialogueDrawingTest : public MQEmbeddedDualDialogueTest {
public:
    // The order matters: the factory must be in place before the script is filled and the block
    // goes in, and the device is set after that. Clearing the canvas last keeps anything drawn
    // during the set-up out of the counts.
    void SetUp() override
    {
        MQEmbeddedDualDialogueTest::SetUp();
        // Objects take their size from graphics when they go in.
        MQTelaFactory::SetInstance(std::make_unique<RecordingTelaFactory>(log));
        Script(twoSpeeches);
        // Position 2 lies inside JOHN, so the block is made at 0, where the other helpers look for
        // it.
        ASSERT_EQ(Collapse(2), 0);
        TeDevice device{};
        TeMacOpenDevice(TeGlobalsOfRecord(Host()), port.Port(), 0, device);
        TeSetGraphicsDevice(Host(), device);
        canvas.ops.clear();
    }
    // The factory goes first, while the log it refers to still exists.
    void TearDown() override
    {
        MQTelaFactory::SetInstance(nullptr);
        MQEmbeddedDualDialogueTest::TearDown();
    }
    TeMemRef Host() { return Text().GetEngineRef(); }
    MQEmbeddedMQTextMsgHandler& Handler()
    {
        // The cast is to a reference, so a handler of another class throws and fails the test
        // instead of leaving a null pointer.
        return dynamic_cast<MQEmbeddedMQTextMsgHandler&>(*Text().GetEmbeddedMsgHandler());
    }
    void DrawBlock(const MQRect& rect)
    {
        // Two places record here: what goes through this graphics object lands in the log, while
        // the columns go through the script text's device and land on the canvas. The tests look
        // at the canvas.
        MQGraphics graphics(new LineRecorder(log));
        Handler().Draw(kMQEmbedDualDialogue, nullptr, Text(), Text().GetEmbeddedRefAt(0).GetEngineEmbed(), graphics,
                       rect);
    }
    std::int32_t BlockWidth()
    {
        // The width comes from the stored block and is used for the rectangle and the expected
        // column edges alike.
        return MQEmbeddedDualDialogue(&Text(), Text().GetEmbeddedRefAt(0).GetEngineEmbed()).GetWidth();
    }

    std::vector<std::string> log;
    TeRecordingCanvas canvas{1000, 3000};
    // The port is built from the canvas, so it must be declared after it.
    TeCanvasPort port{canvas};
};

TEST_F(MQDualDialogueDrawingTest, ColumnsAreDrawnSideBySideThroughTheHostsDevice)
{
    const std::int32_t width = BlockWidth();
    ASSERT_GT(width, 100);
    const MQRect rect(100, 40, width, 80);
    const float left = 100.0f;
    // The gap between the columns is 18 units, 9 on each side of the middle. For a width of 432
    // the left column would end at 307 and the right one start at 325.
    const float right = static_cast<float>(100 + width / 2 + 9);
    const float leftEnd = static_cast<float>(100 + width / 2 - 9);
    DrawBlock(rect);
    const std::vector<GlyphRun> runs = RunsOn(canvas);
    // One run for each paragraph, the left column first and then the right, so the indices below
    // follow the order of twoSpeeches.
    ASSERT_EQ(runs.size(), 5u);
    // The cue centred over its column, the dialogue from its left edge.
    EXPECT_EQ(runs[0].text, "JOHN");
    EXPECT_EQ(runs[1].text, "Now!");
    EXPECT_GT(runs[0].x, left + 50);
    EXPECT_LT(runs[0].x, leftEnd);
    EXPECT_EQ(runs[1].x, left);
    EXPECT_GT(runs[1].y, runs[0].y);
    // The right column from the middle plus an eighth of an inch, its
    // parenthetical a quarter inch in.
    EXPECT_EQ(runs[2].text, "MARY");
    EXPECT_GT(runs[2].x, right + 50);
    EXPECT_EQ(runs[3].text, "(calm)");
    EXPECT_EQ(runs[3].x, right + 18);
    EXPECT_EQ(runs[4].text, "Later.");
    EXPECT_EQ(runs[4].x, right);
    // Both columns start at the same height, although the right one has a paragraph more.
    EXPECT_EQ(runs[0].y, runs[2].y);
    EXPECT_GE(runs[0].y, 40.0f);
    // Both cues sit at the centre of their columns.
    const float leftCentre = (left + leftEnd) / 2;
    // A centred cue starts half its width before the centre, so twice that distance is the width
    // of JOHN. MARY is taken to be as wide, and the tolerance of 1 covers the small difference.
    const float cueWidth = 2 * (leftCentre - runs[0].x);
    EXPECT_NEAR(runs[2].x + cueWidth / 2, (right + static_cast<float>(100 + width)) / 2, 1.0f);
    // The host's device stays its own.
    EXPECT_EQ(TeRecordOf(Host()).device.port, port.Port());
}

TEST_F(MQDualDialogueDrawingTest, NothingIsDrawnWhileTheHostDrawsNothingOrForAnotherText)
{
    const MQRect rect(100, 40, BlockWidth(), 80);
    Text().BeginNoDraw();
    DrawBlock(rect);
    Text().EndNoDraw(0);
    // Looked at after EndNoDraw, so the check also covers anything drawn late when drawing is
    // allowed again.
    EXPECT_TRUE(RunsOn(canvas).empty());

    // A text that is no script text gets the plain handler's answer.
    MQTelaText plain(nullptr, nullptr);
    MQGraphics graphics(new LineRecorder(log));
    Handler().Draw(kMQEmbedDualDialogue, nullptr, plain, Text().GetEmbeddedRefAt(0).GetEngineEmbed(), graphics, rect);
    EXPECT_TRUE(RunsOn(canvas).empty());
}

TEST_F(MQDualDialogueDrawingTest, APrintingHostErasesNothingAndThePrintContextTakesTheColumnsAlone)
{
    const MQRect rect(100, 40, BlockWidth(), 80);
    TeDocRecord& host = TeRecordOf(Host());
    TeGlobals& globals = TeGlobalsOfRecord(Host());
    struct Case {
        const char* name;
        std::int16_t mode;
    };
    // Both page drawing modes must give the same result: the five runs of the columns and no fill.
    for (const Case c : {Case{"printing", 0}, Case{"printing in the alternate context", 1}}) {
        SCOPED_TRACE(c.name);
        canvas.ops.clear();
        host.attributes |= kTeAttrPrintStyle;
        globals.page_drawing_mode = c.mode;
        DrawBlock(rect);
        // Mode and attribute belong to the host and its globals, which both cases share, so they
        // are put back before the next one.
        globals.page_drawing_mode = 0;
        host.attributes &= ~kTeAttrPrintStyle;
        EXPECT_EQ(RunsOn(canvas).size(), 5u);
        // Erasing would show up as a fill, and on a printing host there must be none.
        EXPECT_TRUE(canvas.OpsOf(TeRecordingCanvas::Op::kFill).empty());
    }
}

TEST_F(MQDualDialogueDrawingTest, TheEngineDrawsTheBlockWhereItLaysItOut)
{
    // The whole text is laid out and drawn by the engine, from 0 to the end given as -1, with no
    // direct call of the handler. The block's columns must appear between the engine's own work.
    TeLayoutRange(Host(), nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
    const std::vector<GlyphRun> runs = RunsOn(canvas);
    std::vector<std::string> texts;
    for (const GlyphRun& run : runs)
        texts.push_back(run.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"JOHN", "Now!", "MARY", "(calm)", "Later.", "They go."}));
    ASSERT_EQ(runs.size(), 6u);
    // The columns start at the block's left edge and past its middle; the
    // paragraph after the block comes below both.
    const float half = static_cast<float>(BlockWidth() / 2);
    // "Now!" and "Later." both start at the left edge of their columns, so their distance is the
    // column offset wherever the block stands on the page. The centred cues would not do for this.
    EXPECT_EQ(runs[4].x - runs[1].x, half + 9);
    EXPECT_GT(runs[5].y, runs[4].y);
}

TEST_F(MQDualDialogueDrawingTest, LookingForBlocksLeavesNoLockOnTheStyles)
{
    // A walk of a long script asks at every paragraph; a lock left each
    // time overflowed the table's lock count.
    const TeMemRef styles = TeRecordOf(Host()).style_records;
    // The count is compared with its value beforehand and not with zero, since other locks may be
    // held for good reason.
    const std::int32_t before = TeBlockLockCount(styles);
    // The loop asks at each position, with or without a block, so both ways through the look-up
    // have to give back their lock.
    for (std::int32_t at = 0; at < Text().GetTextLength(); ++at)
        Text().GetEmbeddedRefAt(at);
    // The variable is both start and result: the search sets out from the end of the text and
    // comes back with 0, the place of the block.
    std::int32_t found = Text().GetTextLength();
    EXPECT_FALSE(Text().FindEmbeddedRef(-1, found, kMQEmbedDualDialogue).IsEmpty());
    EXPECT_EQ(found, 0);
    EXPECT_EQ(TeBlockLockCount(styles), before);
}
