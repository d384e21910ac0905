// Whole-word replacement in text objects and the character rename over a
// whole script: capitals, word boundaries, quotes both ways, styles kept,
// possessive and quoted forms, beats joined into an existing character,
// highlights, stored columns, omitted scenes and dual dialogue columns.
#include "Common/Navigator/tests/NavigatorTestSupport.h"

#include "Common/Navigator/MQReplaceCharacterDlg.h"
#include "Common/Navigator/MQScriptCast.h"
#include "Common/Navigator/MQWholeWordReplace.h"

#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPTextData.h"

#include "TelaText/Common/MQHeaderMgr.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQUndoMgr.h"

#include <gtest/gtest.h>

namespace {

// Paragraph ends come out as '\r' and curly quotes as their single bytes, such as \xD5, so the
// expected strings spell both that way.
std::string Plain(const MQTelaText& text)
{
    std::string out;
    for (std::int32_t i = 0; i < text.GetTextLength(); ++i)
        out.push_back(static_cast<char>(text.GetCharAt(i)));
    return out;
}

// Writes "NAME+" for a speaking entry and "NAME-" for a silent one, with ":beat" behind it when
// the beat isn't empty; a silent JOAN who hides reads "JOAN-:hides".
std::string KeptText(const MQCastEntryList& list)
{
    std::string out;
    for (const MQCastEntry& entry : list) {
        out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "+" : "-");
        if (!entry.arcBeat.empty())
            out += ":" + entry.arcBeat;
    }
    return out;
}

class ReplaceCharacterTest : public NavigatorTest {
public:
    void Fill(const std::vector<std::pair<std::string, std::string>>& paragraphs)
    {
        FillScript(Front(), paragraphs);
        // Scene() looks scenes up by index in the scene list, so the list has to catch up with the
        // new text before a scene is read or refreshed.
        Front().UpdateSceneListNow();
        Front().RefreshChangedScenes();
    }
    MQSPText& Script() { return Front().GetText(); }
    // One Action paragraph of that text; the text answered.
    MQSPText& Line(const std::string& content)
    {
        Fill({{"Action", content}});
        return Script();
    }
    std::int32_t Replace(const std::string& find, const std::string& replacement)
    {
        // The start value doesn't limit the search: "ANNA and ANNA" gets both names replaced
        // although 3 to 4 lies inside the first one. Tests that care about the resulting range
        // pass their own.
        MQRange range(3, 4);
        return ReplaceInText(find, replacement, Script(), range, false, true);
    }
    MQSceneRef Scene(std::int32_t index) { return Front().GetSceneHeading(index); }
    // Reads the list stored on the paragraph run itself. A scene without a run gives the same ""
    // as an empty list.
    std::string Kept(std::int32_t index)
    {
        const MQSPParagraphRun* run = Scene(index).GetParagraphRun();
        return run ? KeptText(run->GetCastList()) : std::string();
    }
    // False means that the warning about an existing character was cancelled. A blank or unchanged
    // name gives true as well, so true doesn't prove that text was replaced.
    bool Rename(const std::string& oldName, const std::string& newName)
    {
        MQReplaceCharacterDlg dialog(&Front(), document.get());
        return dialog.Confirm(oldName, newName);
    }
};

TEST_F(ReplaceCharacterTest, AnOccurrenceGetsTheReplacementInItsOwnCapitals)
{
    // An occurrence in capitals gets the replacement in capitals, one with a capital first letter
    // gets just that letter raised, and a lower-case one takes it as typed. "JOAN" therefore stays
    // JOAN for Anna, since its other letters aren't lowered.
    const struct {
        const char* replacement;
        const char* after;
    } cases[] = {{"Joan", "JOAN, Joan and Joan"}, {"JOAN", "JOAN, JOAN and JOAN"}, {"joan", "JOAN, Joan and joan"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        // Restarting the fixture gives each case a fresh script; the last SetUp is paired with the
        // TearDown the framework runs after the test.
        TearDown();
        SetUp();
        Line("ANNA, Anna and anna");
        MQRange range(2, 5);
        EXPECT_EQ(ReplaceInText("ANNA", c.replacement, Script(), range, false, true), 3);
        EXPECT_EQ(Plain(Script()), c.after);
        // The start stays at 2 and the end moves to the new text length, even though the first
        // replaced name begins at 0.
        EXPECT_EQ(range, MQRange(2, Script().GetTextLength()));
    }
}

TEST_F(ReplaceCharacterTest, OnlyWholeNamesAreReplacedAndQuotesMatchBothWays)
{
    // An apostrophe or a digit continues a word, so ANNA's and ANNA3 are not the name ANNA, while
    // comma, period, hyphen, underscore and double quotes end it. A straight quote in the pattern
    // finds a curly one in the text and the other way round, so "ANNA\xD5s" counts 2 in the third
    // case.
    const struct {
        // Literals are split after \xD4 and \xD2 where ANNA follows, because A is a hex digit and
        // would be read as part of the escape. Before JOAN or s no split is needed.
        const char* text;
        const char* find;
        const char* after;
        std::int32_t count;
    } cases[] = {
        {"HANNAH ANNABEL ANNA's ANNA, ANNA. ANNA- \"ANNA\"", "ANNA",
         "HANNAH ANNABEL ANNA's JOAN, JOAN. JOAN- \"JOAN\"", 4},
        {"ANNA\xD5s and \xD4" "ANNA", "ANNA's", "JOAN and \xD4" "ANNA", 1},
        {"ANNA's and ANNA\xD5s", "ANNA\xD5s", "JOAN and JOAN", 2},
        {"ANNA3 ANNA_ \xD2" "ANNA\xD3", "ANNA", "ANNA3 JOAN_ \xD2JOAN\xD3", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        Line(c.text);
        EXPECT_EQ(Replace(c.find, "JOAN"), c.count);
        EXPECT_EQ(Plain(Script()), c.after);
    }
}

TEST_F(ReplaceCharacterTest, TheSkipSeesCurlyQuotesAsTheStraightOnes)
{
    // The window's last byte is a curly quote where the pattern has a
    // straight one: the skip must not jump over the match at 1.
    Line(" \xD5" "ANNA\xD5S");
    MQRange range;
    // The window at 0 covers bytes 0 to 6 and ends on the curly quote. The pattern's second quote
    // is its byte 5, so moving by one lines the two up. The capital S matches s because the third
    // argument is false.
    EXPECT_EQ(FindTextForward("'ANNA's", Script(), false, range, Script().GetTextLength(), 0), 1);
    EXPECT_EQ(range, MQRange(0, Script().GetTextLength()));
    // With true the case has to agree, and the final S no longer matches s.
    EXPECT_EQ(FindTextForward("'ANNA's", Script(), true, range, Script().GetTextLength(), 0), -1);
    EXPECT_EQ(FindTextForward("", Script(), false, range, Script().GetTextLength(), 0), -1);
    EXPECT_EQ(CharAtOrSpace(nullptr, 3), ' ');
    // 3 to 5 is the NN inside ANNA: with false it passes regardless of its neighbours, with true
    // the letters around it reject it.
    EXPECT_TRUE(IsWordBoundaryMatch(Script(), false, MQRange(3, 5)));
    EXPECT_FALSE(IsWordBoundaryMatch(Script(), true, MQRange(3, 5)));
}

TEST_F(ReplaceCharacterTest, AReplacementHoldingTheNameDoesNotLoopAndStylesStay)
{
    Line("ANNA and ANNA");
    Script().ApplyFontDesc(MQFontDesc::FromStyle(MQFontSpec::kBold), MQRangeSpec(0, 4), false);
    Script().ApplyFontDesc(MQFontDesc::FromStyle(MQFontSpec::kItalic), MQRangeSpec(9, 13), false);
    // The count of 2 shows that the search goes on behind the inserted text; starting again inside
    // it would find the ANNA of "ANNA MARIE" without end.
    EXPECT_EQ(Replace("ANNA", "ANNA MARIE"), 2);
    EXPECT_EQ(Plain(Script()), "ANNA MARIE and ANNA MARIE");
    // Each replacement adds six characters, so the second name moves from 9 to 15 and ends at 25.
    // 11 to 14 is the "and" between them, which must not pick up the bold.
    EXPECT_TRUE(Script().GetFontDesc(MQRangeSpec(0, 10)).HasStyle(MQFontSpec::kBold));
    EXPECT_FALSE(Script().GetFontDesc(MQRangeSpec(11, 14)).HasStyle(MQFontSpec::kBold));
    EXPECT_TRUE(Script().GetFontDesc(MQRangeSpec(15, 25)).HasStyle(MQFontSpec::kItalic));

    MQRange range(3, 4);
    // An empty name returns before the range is written; a normal call would have moved its end to
    // the text length.
    EXPECT_EQ(ReplaceInText("", "X", Script(), range, false, true), 0);
    EXPECT_EQ(range, MQRange(3, 4));
    EXPECT_EQ(Plain(Script()), "ANNA MARIE and ANNA MARIE");
}

TEST_F(ReplaceCharacterTest, RenamingRewritesCuesPossessivesAndQuotedNames)
{
    for (const bool smart : {false, true}) {
        SCOPED_TRACE(smart ? "smart quotes" : "straight quotes");
        TearDown();
        SetUp();
        Fill({{"Scene Heading", "INT. HOUSE - DAY"},
              {"Action", "Anna walks in. HANNAH waits for ANNA's cue."},
              {"Character", "ANNA"},
              {"Dialogue", "It is ANNA'S turn, 'ANNA' said."}});
        Script().SetSmartQuotes(smart);
        Script().GetHeaderMgr().GetHeaderText().InsertText(MQString("ANNA draft"), MQRangeSpec(0));
        document->GetTitlePage().InsertText(MQString("For Anna"), MQRangeSpec(0));
        Front().GetUndoMgr()->Clear();
        // Without an edit here the zero undo count after the rename would prove nothing. The
        // letter is taken out again so that the expected text isn't affected.
        Script().InsertText(MQString("x"), MQRangeSpec(0));
        Script().DeleteRanges(MQRangeSpec(0, 1));
        EXPECT_TRUE(Rename("ANNA", " Joan\t"));
        // The rewritten possessives and quoted names carry the quotes of the current setting: \xD4
        // before and \xD5 after a name when smart quotes are on, straight ones otherwise.
        const std::string a = smart ? "\xD5" : "'";
        const std::string l = smart ? "\xD4" : "'";
        // "ANNA's" is matched with its ending, and the small s means it isn't in capitals, so it
        // becomes "Joan's" as typed; "ANNA'S" becomes "JOAN'S". The blank and the tab around the
        // new name are trimmed.
        EXPECT_EQ(Plain(Script()), "INT. HOUSE - DAY\rJoan walks in. HANNAH waits for Joan" + a + "s cue.\rJOAN\rIt is JOAN" + a
                                       + "S turn, " + l + "JOAN" + a + " said.");
        EXPECT_EQ(Plain(Script().GetHeaderMgr().GetHeaderText()).substr(0, 10), "JOAN draft");
        EXPECT_EQ(Plain(document->GetTitlePage()).substr(0, 8), "For Joan");
        EXPECT_EQ(Front().GetUndoMgr()->GetUndoCount(), 0u);
        EXPECT_EQ(KeptText(Scene(0).GetCastList()), "JOAN+");
    }
}

TEST_F(ReplaceCharacterTest, RenamingIntoAnExistingCharacterAsksAndJoinsTheBeats)
{
    Fill({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Quiet."}, {"Scene Heading", "INT. HALL - DAY"},
          {"Character", "JOAN"}, {"Dialogue", "Hello."}});
    // Both names hold a beat in the first scene and none in the second, so joining is seen with
    // and without text to join.
    Scene(0).SetCastList(MQCastEntryList{{"ANNA", "waits", false}, {"JOAN", "hides", false}});
    Scene(1).SetCastList(MQCastEntryList{{"ANNA", "", false}, {"JOAN", "", true}});
    Front().SetCharacterColumns({{"Order", 50, ""}, {"ANNA", 60, "CharacterColumnType"},
                                 {"ANNA", 80, "CharacterArcColumnType"}});
    Script().GetTextData().GetCharacterHighlights() = {{"ANNA", true, MQColor(100, 200, 300)}};

    dialogs->answers = {kMQAnswerCancel};
    // "joan" counts as the existing JOAN whatever its case, which is what brings up the warning.
    EXPECT_FALSE(Rename("ANNA", "joan"));
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "A character with that name already exists in your script. Continuing "
                                          "with the replace may result in loss of data.");
    EXPECT_EQ(dialogs->alerts[0].buttonSet, kMQButtonsOKCancel);
    EXPECT_EQ(Kept(0), "ANNA-:waits JOAN-:hides");

    dialogs->answers = {kMQAnswerOK};
    EXPECT_TRUE(Rename("ANNA", "joan"));
    // The beat already there comes first, then a "---" line, then the beat of the renamed entry.
    EXPECT_EQ(Kept(0), "JOAN-:hides\n---\nwaits");
    // Two empty beats join without a separator, and the entry that speaks keeps speaking.
    EXPECT_EQ(KeptText(Scene(1).GetCastList()), "JOAN+");
    // Both ANNA columns take the new name in capitals although "joan" was typed; the plain Order
    // column is left alone.
    const std::vector<MQCharacterColumn> columns = Front().GetCharacterColumns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1].name, "JOAN");
    EXPECT_EQ(columns[2].name, "JOAN");
    EXPECT_EQ(columns[0].name, "Order");
    // Into an existing character the highlights stay as they were.
    EXPECT_EQ(Script().GetTextData().GetCharacterHighlights().size(), 1u);
}

TEST_F(ReplaceCharacterTest, ANonSpeakingCharacterMovesWithItsBeatsAndHighlight)
{
    Fill({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "The GUARD waits."}, {"Scene Heading", "INT. HALL"},
          {"Action", "Empty."}, {"Scene Heading", "INT. YARD"}, {"Action", "Nobody."}});
    Scene(0).SetCastList(MQCastEntryList{{"GUARD", "GUARD sleeps", false}});
    Scene(1).SetCastList(MQCastEntryList{{"GUARD", "g2", false}, {"ZED", "sees the GUARD", false}});
    const MQColor red(65535, 0, 0);
    Script().GetTextData().GetCharacterHighlights() = {{"GUARD", true, red}, {"BEN", false, MQColor()}};
    // Silent characters are offered too, once even when two scenes hold them. BEN has just a
    // highlight and isn't listed.
    EXPECT_EQ(MQReplaceCharacterDlg(&Front(), document.get()).GetNames(), (std::vector<std::string>{"GUARD", "ZED"}));
    EXPECT_TRUE(Rename("GUARD", "Guard Captain"));
    EXPECT_EQ(Kept(0), "GUARD CAPTAIN-:GUARD CAPTAIN sleeps");
    EXPECT_EQ(Kept(1), "GUARD CAPTAIN-:g2 ZED-:sees the GUARD CAPTAIN");
    EXPECT_EQ(Kept(2), "");
    // "INT. HOUSE - DAY" is 16 characters and its paragraph end one more, so the action starts at
    // 17.
    EXPECT_EQ(Plain(Script()).find("The GUARD CAPTAIN waits."), 17u);
    const std::vector<MQCharacterHighlight>& highlights = Script().GetTextData().GetCharacterHighlights();
    // The old GUARD highlight stays in place and a copy of its flag and colour is appended under
    // the new name: two entries become three.
    ASSERT_EQ(highlights.size(), 3u);
    EXPECT_EQ(highlights[0].name, "GUARD");
    EXPECT_EQ(highlights[2].name, "GUARD CAPTAIN");
    EXPECT_TRUE(highlights[2].highlighted);
    EXPECT_EQ(highlights[2].color, red);
}

TEST_F(ReplaceCharacterTest, NothingChangesForABlankOrTheSameName)
{
    Fill({{"Scene Heading", "INT. HOUSE"}, {"Character", "ANNA"}, {"Dialogue", "Hi."}});
    const std::string before = Plain(Script());
    EXPECT_TRUE(Rename("ANNA", " \t"));
    // The same name in another case is caught before the lookup of existing characters, which
    // would otherwise warn about ANNA herself.
    EXPECT_TRUE(Rename("ANNA", "anna"));
    EXPECT_EQ(Plain(Script()), before);
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_TRUE(MQReplaceCharacterDlg(nullptr, nullptr).GetNames().empty());
}

TEST_F(ReplaceCharacterTest, ColumnsOfDualDialogueAndOmittedScenesAreRenamed)
{
    Fill({{"Scene Heading", "INT. HOUSE"},
          {"Character", "ANNA"},
          {"Dialogue", "Left, ANNA."},
          {"Character", "BEN"},
          {"Dialogue", "Right."},
          {"Scene Heading", "INT. HALL"},
          {"Character", "ANNA"},
          {"Dialogue", "Gone."}});
    MQEmbeddedDualDialogue made(&Script());
    const std::int32_t at = static_cast<std::int32_t>(Plain(Script()).find("ANNA"));
    ASSERT_EQ(made.CreateFromParagraphs(MQRangeSpec(at)), at);
    // Building the dual block and omitting a scene both change the text, so the scene list is
    // brought up to date after each, before a scene is used by index.
    Front().UpdateSceneListNow();
    Scene(1).Omit();
    Front().UpdateSceneListNow();
    EXPECT_TRUE(Rename("ANNA", "Joan"));

    std::int32_t dual = 0;
    // The search writes the index of the block it finds into its second argument, and that index
    // is what GetEmbeddedRefAt needs.
    ASSERT_FALSE(Script().FindEmbeddedRef(0, dual, kMQEmbedDualDialogue).IsEmpty());
    const MQEmbeddedDualDialogue block(&Script(), Script().GetEmbeddedRefAt(dual).GetEngineEmbed());
    // Seventeen characters are asked for and the expected text has sixteen, so the column also has
    // to end at the period.
    EXPECT_EQ(Plain(*block.GetLeftText()).substr(0, 17), "JOAN\rLeft, JOAN.");
    std::int32_t omitted = 0;
    ASSERT_FALSE(Script().FindEmbeddedRef(0, omitted, kMQEmbedOmittedScene).IsEmpty());
    const MQEmbeddedOmittedScene kept(Script().GetEmbeddedRefAt(omitted).GetEngineEmbed());
    EXPECT_NE(Plain(*kept.GetText()).find("JOAN\rGone."), std::string::npos);
    EXPECT_EQ(KeptText(MQScriptCast(&Front()).GetSceneCast(Scene(0))), "JOAN+ BEN+");
}

} // namespace
