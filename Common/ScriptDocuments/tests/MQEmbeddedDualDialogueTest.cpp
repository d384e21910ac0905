// Dual dialogue blocks in a real script text: building one from two
// speeches, the refusals, expanding it again, the notes that move with it,
// its stored form byte for byte and the damaged records it refuses.
#include "Common/ScriptDocuments/MQDualDialogueObject.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "TelaText/Engine/TeMemBlock.h"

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
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(text.CharAt(i) == '\r' ? '|' : static_cast<char>(text.CharAt(i)));
    return out;
}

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
    std::string Blocks() { return DumpWithBlocks(Text(), kMQEmbedDualDialogue, "[DD]"); }
    std::int32_t Collapse(std::int32_t at)
    {
        MQEmbeddedDualDialogue block(&Text());
        return block.CreateFromParagraphs(MQRangeSpec(at));
    }
    std::int32_t Expand(std::int32_t at)
    {
        MQEmbeddedDualDialogue block(&Text(), Text().GetEmbeddedRefAt(at).GetEngineEmbed());
        return block.Expand(MQRangeSpec(at));
    }
    const Paragraphs twoSpeeches{{"Character", "JOHN"},    {"Dialogue", "Now!"},   {"Character", "MARY"},
                                 {"Parenthetical", "(calm)"}, {"Dialogue", "Later."}, {"Action", "They go."}};
};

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
        SetUp();
        Script(c.paragraphs);
        const std::string before = Content();
        const std::string beforeDump = Dump();
        const std::int32_t start = Text().ParagraphRangeAt(c.at).start;
        EXPECT_EQ(Collapse(c.at), start);
        EXPECT_EQ(Blocks(), c.blocks);
        EXPECT_EQ(Text().SelectionRange(), (MQRange{start, start + 2}));
        EXPECT_TRUE(dialogs->alerts.empty());
        MQEmbeddedDualDialogue stored(&Text(), Text().GetEmbeddedRefAt(start).GetEngineEmbed());
        EXPECT_EQ(BarredText(*stored.GetLeftText()), c.left);
        EXPECT_EQ(BarredText(*stored.GetRightText()), c.right);
        EXPECT_EQ(stored.GetHeight(), 0);

        EXPECT_EQ(Expand(start), start);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Dump(), beforeDump);
    }
}

TEST_F(MQEmbeddedDualDialogueTest, RefusesWhatIsNoPairOfSpeeches)
{
    struct Case {
        const char* name;
        Paragraphs paragraphs;
        std::int32_t at;
    };
    const Case cases[] = {
        {"the start is no cue", twoSpeeches, 6},
        {"the cue is empty", {{"Character", ""}, {"Character", "MARY"}, {"Dialogue", "Hi."}}, 0},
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
        EXPECT_EQ(dialogs->alerts.size(), 1u);
    }
}

TEST_F(MQEmbeddedDualDialogueTest, NotesMoveToTheBlockAndBackToTheFirstParagraph)
{
    Script(twoSpeeches);
    // Notes on the second cue and on the second dialogue.
    auto anchor = [&](std::int32_t at, std::int32_t id) {
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(at));
        run->SetRange(Text().ParagraphRangeAt(at));
        run->AddScriptNoteId(id);
    };
    anchor(10, 41);
    anchor(27, 42);
    ASSERT_EQ(Collapse(0), 0);
    const MQSPParagraphRun* onBlock = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(onBlock, nullptr);
    EXPECT_EQ(onBlock->GetScriptNoteIds(), (std::vector<std::int32_t>{41, 42}));

    ASSERT_EQ(Expand(0), 0);
    const MQSPParagraphRun* first = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetScriptNoteIds(), (std::vector<std::int32_t>{41, 42}));
    const MQSPParagraphRun* later = Text().GetSPParagraphDataMgr().FindRun(MQTextPosition(27));
    EXPECT_TRUE(later == nullptr || later->GetScriptNoteIds().empty());
}

TEST_F(MQEmbeddedDualDialogueTest, AnEmptyRightColumnExpandsWithoutAReturn)
{
    Script({{"Action", "Rain."}, {"Action", "Sun."}});
    auto left = std::shared_ptr<MQTelaText>(Text().CopyRange(MQRangeSpec(0, 5)));
    MQEmbeddedDualDialogue block(&Text(), left, std::make_shared<MQTelaText>(nullptr, nullptr));
    Text().SetSelection(MQRangeSpec(6), 0);
    Text().InsertEmbeddedObject(block, MQTextPosition(6), false);
    ASSERT_EQ(Blocks(), "Action:Rain. | Action:[DD]Sun.");
    EXPECT_EQ(Expand(6), 6);
    EXPECT_EQ(Content(), "Rain.\rRain.Sun.");
}

TEST_F(MQEmbeddedDualDialogueTest, StoredFormRoundTripsByteForByte)
{
    Script(twoSpeeches);
    ASSERT_EQ(Collapse(0), 0);
    MQEmbeddedDualDialogue stored(&Text(), Text().GetEmbeddedRefAt(0).GetEngineEmbed());
    const std::string bytes = NestedBytes(stored);
    const MQParagraphSpec& general = script->GetElements().GetGeneralElement()->GetParagraphSpec();
    const std::int32_t width = general.GetRightIndent() - general.GetLeftIndent();
    EXPECT_EQ(stored.GetWidth(), width);
    EXPECT_GT(width, 0);

    // Length, kind 3, first value 0, ..., width, 44 zero bytes.
    ASSERT_GT(bytes.size(), 60u);
    EXPECT_EQ(Big32(bytes, 0), static_cast<std::int32_t>(bytes.size()) - 4);
    EXPECT_EQ(Big32(bytes, 4), 3);
    EXPECT_EQ(Big32(bytes, 8), 0);
    EXPECT_EQ(bytes.substr(bytes.size() - 44), std::string(44, '\0'));
    EXPECT_EQ(Big32(bytes, bytes.size() - 48), width);

    MQEmbeddedDualDialogue read(&Text());
    ReadNested(bytes, read);
    EXPECT_EQ(NestedBytes(read), bytes);
    EXPECT_EQ(BarredText(*read.GetRightText()), "MARY|(calm)|Later.");
    EXPECT_EQ(read.GetHeight(), 0);

    MQDualDialogueObject position(1234);
    const std::string positionBytes = NestedBytes(position);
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

    // Every truncation of the body, its length fixed to what is left.
    const std::size_t fieldsEnd = good.size() - 44;
    for (std::size_t keep = 0; keep < fieldsEnd - 4; ++keep) {
        SCOPED_TRACE(keep);
        std::string cut = good.substr(0, 4 + keep);
        SetNestedLength(cut, keep);
        MQEmbeddedDualDialogue target(&Text());
        EXPECT_THROW(ReadNested(cut, target), MQException);
        EXPECT_EQ(target.GetLeftText()->GetTextLength(), 0);
        EXPECT_EQ(target.GetWidth(), 0);
    }

    struct Case {
        const char* name;
        std::size_t at;
        std::string bytes;
    };
    const Case cases[] = {
        {"another kind", 7, std::string("\x04", 1)},
        {"a column longer than the record", 12, std::string("\x7F\xFF\xFF\xFF", 4)},
        {"a negative column length", 12, std::string("\xFF\xFF\xFF\xF0", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        MQEmbeddedDualDialogue target(&Text());
        EXPECT_THROW(ReadNested(bad, target), MQException);
        EXPECT_EQ(target.GetLeftText()->GetTextLength(), 0);
    }
}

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
