// Walking a scene's paragraphs through handles, dual dialogue columns
// included, over real script texts.
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPParagraphIterator.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include <gtest/gtest.h>

#include <string>

// Checks walks over a scene's paragraphs by turning them into strings that hold each step's text,
// offset and column mark. Script builds the text, Collapse turns the speakers at an offset into
// one dual dialogue block, and Walk follows an iterator to the end of the scene. A column step
// hands out the column's own text, and edits to it reach the script when the iterator is
// destroyed, so the tests close the iterator's scope before they look at the result.
class MQSPParagraphIteratorTest : public ScriptTextTest {
public:
    // "text@offset" per step, "/2" for a column step.
    std::string Walk(std::int32_t offset)
    {
        std::string out;
        // Stops after 50 steps, so a walk that never reaches the end fails the comparison instead
        // of hanging.
        int guard = 0;
        for (MQSPParagraphIterator it(script.get(), offset); it.NotEquals(MQSPParagraphIterator::MakeEnd()) && guard < 50;
             it.Next(), ++guard) {
            // For a column step the offset counts within the column's text, so both columns start
            // again at 0.
            out += (out.empty() ? "" : " ") + it->GetText() + "@" + std::to_string(it->GetRange().start)
                   + (it->GetColumnCount() == 2 ? "/2" : "");
        }
        return out;
    }
    void Collapse(std::int32_t at)
    {
        MQEmbeddedDualDialogue block(&Text());
        // The block takes the place of the paragraphs at the offset where the first of them began.
        ASSERT_EQ(block.CreateFromParagraphs(MQRangeSpec(at)), at);
    }
};

TEST_F(MQSPParagraphIteratorTest, WalksTheScenesParagraphs)
{
    struct Case {
        const char* name;
        // Pairs of element name and text, one for each paragraph.
        std::vector<std::pair<std::string, std::string>> paragraphs;
        // "INT. A\r" takes seven characters, so 7 is the start of the second paragraph. A walk
        // from there ends at the next scene heading or the end of the text, and the empty
        // paragraph after a final return is no step.
        std::int32_t from;
        const char* walk;
    };
    const Case cases[] = {
        {"a one-paragraph scene ends at once",
         {{"Scene Heading", "INT. A"}, {"Scene Heading", "INT. B"}, {"Action", "x"}},
         0,
         "INT. A@0"},
        {"the last scene ends with the text",
         {{"Scene Heading", "INT. A"}, {"Action", "Rain."}, {"Action", "Sun."}},
         0,
         "INT. A@0 Rain.@7 Sun.@13"},
        {"a text ending in a return",
         {{"Scene Heading", "INT. A"}, {"Action", "Rain."}, {"Action", ""}},
         7,
         "Rain.@7"},
        {"a walk from the middle", {{"Scene Heading", "INT. A"}, {"Action", "Rain."}, {"Scene Heading", "EXT. B"}}, 7,
         "Rain.@7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand, because the framework runs it once for the whole test and not for
        // each case.
        SetUp();
        Script(c.paragraphs);
        EXPECT_EQ(Walk(c.from), c.walk);
    }
}

TEST_F(MQSPParagraphIteratorTest, WalksBothColumnsOfADualDialogueThenGoesOn)
{
    Script({{"Scene Heading", "INT. A"},
            {"Character", "JOHN"},
            {"Dialogue", "Now!"},
            {"Character", "MARY"},
            {"Parenthetical", "(calm)"},
            {"Dialogue", "Later."},
            {"Action", "They go."},
            {"Scene Heading", "EXT. B"}});
    Collapse(7);
    // The block takes up three characters of the script, 7 to 10, which puts "They go." at 10. The
    // left column is walked to its end before the right one begins.
    EXPECT_EQ(Walk(0), "INT. A@0 JOHN@0/2 Now!@5/2 MARY@0/2 (calm)@5/2 Later.@12/2 They go.@10");

    // Each column step names its column text and its element.
    MQSPParagraphIterator it(script.get(), 0);
    it.Next();
    EXPECT_EQ(it->GetElementType(), MQElement::kCharacterType);
    EXPECT_NE(it->GetTextObject(), &Text());
    EXPECT_FALSE(it->HoldsSelectionStart());
    it.Next();
    EXPECT_EQ(it->GetElementType(), MQElement::kDialogueType);
}

TEST_F(MQSPParagraphIteratorTest, AnEmptyRightColumnIsOneStep)
{
    // The second speaker cleared in the block: its column is left empty.
    Script({{"Scene Heading", "INT. A"}, {"Character", "JOHN"}, {"Character", "MARY"}, {"Action", "x"}});
    Collapse(7);
    {
        // The scope matters: the deletion is written to the script when the iterator goes, and
        // Walk below reads the script.
        MQSPParagraphIterator it(script.get(), 0);
        it.Next();
        // The left column has one paragraph, so the second step from the heading's successor is
        // already the right column.
        it.Next();
        MQTelaText& right = *it->GetTextObject();
        ASSERT_EQ(right.GetText(MQRangeSpec(right.DocumentRange()), false, false).str(), "MARY");
        right.DeleteRange(MQRangeSpec(right.DocumentRange()));
    }
    // The emptied column still gives one step, with no text and offset 0, and the walk goes on
    // behind the block.
    EXPECT_EQ(Walk(0), "INT. A@0 JOHN@0/2 @0/2 x@10");
}

TEST_F(MQSPParagraphIteratorTest, ColumnEditsReachTheTextWhenTheHandleGoes)
{
    Script({{"Scene Heading", "INT. A"}, {"Character", "JOHN"}, {"Character", "MARY"}, {"Action", "x"}});
    Collapse(7);
    {
        MQSPParagraphIterator it(script.get(), 0);
        it.Next();
        it->GetTextObject()->InsertText(MQString("BIG "), MQRangeSpec(0));
    }
    // Opens the block again from the script, so the check sees what was stored and not the text
    // the iterator held.
    MQEmbeddedDualDialogue stored(&Text(), Text().GetEmbeddedRefAt(7).GetEngineEmbed());
    EXPECT_EQ(stored.GetLeftText()->GetText(MQRangeSpec(stored.GetLeftText()->DocumentRange()), false, false).str(),
              "BIG JOHN");
}

TEST_F(MQSPParagraphIteratorTest, HandlesCompareByTextAndOffset)
{
    Script({{"Scene Heading", "INT. A"}, {"Action", "Rain."}});
    // Both offsets are in "Rain.", but handles compare the offsets they were given, not the
    // paragraphs they fall in.
    EXPECT_FALSE(MQSPParagraphIterator(script.get(), 7).Equals(MQSPParagraphIterator(script.get(), 8)));
    EXPECT_TRUE(MQSPParagraphIterator(script.get(), 7).Equals(MQSPParagraphIterator(script.get(), 7)));
    EXPECT_FALSE(MQSPParagraphIterator(script.get(), 7).Equals(MQSPParagraphIterator::MakeEnd()));
    MQSPParagraphIterator end(script.get(), 7);
    end.Next();
    EXPECT_TRUE(end.Equals(MQSPParagraphIterator::MakeEnd()));
    // Offset 12 is the end of the text, just behind "Rain." [7,12). A caret there still belongs to
    // the last paragraph.
    Text().SetSelection(MQRangeSpec(12), 0);
    EXPECT_TRUE(MQSPParagraphIterator(script.get(), 7)->HoldsSelectionStart());
    EXPECT_FALSE(MQSPParagraphIterator(script.get(), 0)->HoldsSelectionStart());
    // An offset in mid-paragraph gives the whole paragraph's text.
    EXPECT_EQ(MQSPParagraphIterator(script.get(), 9)->GetText(), "Rain.");
}
