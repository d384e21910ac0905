// The scene handle over real script texts: ranges and headings, the
// heading's paragraph data, goal labels, colours and the cast list.
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQSPParagraph.h"
#include "Common/ScriptDocuments/MQSPParagraphRun.h"

#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/Framework/MQNamedColor.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the requests to rebuild a scene's cast and keeps the parameter of the latest one. It
// listens from construction to destruction, so requests made before it exists are not counted.
class CastRebuildCounter : public MQObserver {
public:
    CastRebuildCounter()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQRebuildSceneCastNotification));
    }
    // Must unregister here, or the notification center would go on calling an object that is gone.
    ~CastRebuildCounter() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    void Notify(const MQNotification& notification) override
    {
        // No check of the notification's name is needed, as the constructor registers for a single
        // one.
        ++count;
        parameter = notification.GetParameter().str();
    }
    int count = 0;
    std::string parameter;
};

std::string Names(const MQCastEntryList& cast)
{
    // Names are parted by blanks and a star marks a member who does not speak, as in "JOHN MARY
    // WAITER*".
    std::string out;
    for (const MQCastEntry& entry : cast)
        out += (out.empty() ? "" : " ") + entry.name + (entry.speaking ? "" : "*");
    return out;
}

} // namespace

class MQSceneRefTest : public ScriptTextTest {
public:
    // The offset is taken as it is, without a check, so tests can also make a handle that points
    // past the end of the text.
    MQSceneRef Scene(std::int32_t offset) { return MQSceneRef{offset, &Text()}; }
    // With their returns the first seven paragraphs take 17 + 5 + 4 + 14 + 5 + 1 + 12 = 58
    // characters, so the second heading starts at 58. It takes 18 more and "Rain." 5, which ends
    // the text at 81. The offsets in the tests depend on these lengths. The cues name JOHN twice
    // in different forms, MARY with an extension, and one is empty.
    const std::vector<std::pair<std::string, std::string>> scenes{{"Scene Heading", "int. house - day"},
                                                                  {"Character", "JOHN"},
                                                                  {"Dialogue", "Hi."},
                                                                  {"Character", "MARY (CONT'D)"},
                                                                  {"Dialogue", "Yes."},
                                                                  {"Character", ""},
                                                                  {"Character", "john (V.O.)"},
                                                                  {"Scene Heading", "EXT. ROAD - NIGHT"},
                                                                  {"Action", "Rain."}};
};

TEST_F(MQSceneRefTest, RangesAndHeadings)
{
    Script(scenes);
    const MQRange first = Scene(0).GetRange();
    EXPECT_EQ(first, (MQRange{0, 58}));
    EXPECT_EQ(Scene(58).GetRange(), (MQRange{58, 81}));
    // Typed in small letters, read back in capitals.
    EXPECT_EQ(Scene(0).GetHeadingText(), "INT. HOUSE - DAY");
    EXPECT_EQ(Scene(0).ParseHeading().GetLocation(), "HOUSE");
    EXPECT_EQ(Scene(58).GetSceneText(), "EXT. ROAD - NIGHT\rRain.");
    EXPECT_TRUE(Scene(0).Equals(Scene(0)));
    EXPECT_FALSE(Scene(0).Equals(Scene(58)));
    EXPECT_TRUE(MQSceneRef::Less(Scene(0), Scene(58)));

    // Past the end of the text: nothing.
    const MQSceneRef gone = Scene(500);
    // The start lies above the end, so no offset can fall inside this range. A cleared handle
    // gives the same one, which lets callers treat both alike.
    EXPECT_EQ(gone.GetRange(), (MQRange{std::numeric_limits<std::int32_t>::max(), 0}));
    EXPECT_TRUE(gone.ParagraphsBegin().Equals(MQSPParagraphIterator::MakeEnd()));
    EXPECT_EQ(gone.GetHeadingText(), "");
    EXPECT_EQ(gone.GetPageLengthText(), "0");
    MQSceneRef cleared = Scene(0);
    cleared.Clear();
    EXPECT_FALSE(cleared.IsValid());
    EXPECT_EQ(cleared.GetRange(), (MQRange{std::numeric_limits<std::int32_t>::max(), 0}));
    EXPECT_FALSE(MQSceneRef::Make(nullptr, 0).IsValid());
    EXPECT_TRUE(MQSceneRef::Make(script->GetTextInterface(), 0).IsValid());
}

TEST_F(MQSceneRefTest, EveryOffsetsSceneRunsToTheNextHeadingAsAWalkByParagraphsFindsIt)
{
    // The scene around every offset equals the range a walk paragraph by
    // paragraph gives: from the paragraph to the next one that starts a
    // heading, or to the text's end.
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        Paragraphs paragraphs;
        // Paragraphs made a heading (or, negative, an Action) afterwards.
        std::vector<int> changed;
    };
    const Case cases[] = {
        {"the given scenes", scenes, {}},
        {"headings in a row, the last paragraph a heading",
         {{"Scene Heading", "INT. A"}, {"Scene Heading", "INT. B"}, {"Action", "Go."}, {"Scene Heading", "INT. C"}},
         {}},
        {"no heading after the first",
         {{"Scene Heading", "INT. A"}, {"Action", "One."}, {"Action", "Two."}, {"Character", "JOHN"},
          {"Dialogue", "Hi."}},
         {}},
        {"action before the first heading and neighbours of one element",
         {{"Action", "Open."}, {"Action", "Still."}, {"Scene Heading", "INT. A"}, {"Action", "One."},
          {"Action", "Two."}, {"Scene Heading", "EXT. B"}, {"Scene Heading", "EXT. C"}, {"Action", "End."}},
         {}},
        {"an empty last paragraph", {{"Scene Heading", "INT. A"}, {"Action", "One."}, {"Action", ""}}, {}},
        {"a paragraph inside a run of one element made a heading, and a heading made an action",
         {{"Scene Heading", "INT. A"}, {"Action", "One."}, {"Action", "Two."}, {"Action", "Three."},
          {"Scene Heading", "INT. B"}, {"Scene Heading", "INT. C"}, {"Action", "Four."}},
         {2, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = std::make_unique<MQScript>();
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script(c.paragraphs);
        MQSPText& text = Text();
        // Applied in the order listed. The sign picks the new element and the absolute value is
        // the paragraph's index, counted from 0: {2, -4} makes "Two." a heading and "INT. B" an
        // action.
        for (const int changed : c.changed) {
            std::int32_t at = 0;
            // Walks from the start of the text to the paragraph, since offsets are not known in
            // advance.
            for (int p = 0; p < std::abs(changed); ++p)
                at = text.NextParagraphStart(at);
            script->ApplyElementType(changed > 0 ? MQElement::kSceneHeadingType : MQElement::kActionType,
                                     MQRangeSpec(at), true, false);
        }
        const std::int32_t length = text.GetTextLength();
        // Includes the offset just behind the last character, where an empty last paragraph has
        // its only position.
        for (std::int32_t offset = 0; offset <= length; ++offset) {
            SCOPED_TRACE(offset);
            const MQRange first = text.ParagraphRangeAt(offset);
            std::int32_t end = first.end;
            // The first paragraph is never tested, so a scene asked for at a heading does not end
            // at that same heading. An empty paragraph has end equal to start and skips the loop.
            // With "INT. A", "INT. B", "Go.", "INT. C", offset 8 starts with 7 to 14, goes on over
            // "Go." to 18 and stops there at the next heading.
            while (end > first.start && end < length && !StartsSceneHeading(text, end))
                end = text.ParagraphRangeAt(end).end;
            // The range starts at the paragraph around the offset, even when that is not a
            // heading; it does not reach back to the heading before.
            EXPECT_EQ(Scene(offset).GetRange(), (MQRange{first.start, end}));
        }
    }
}

TEST_F(MQSceneRefTest, SetHeadingTextKeepsTheSummary)
{
    Script(scenes);
    Scene(58).SetSummary("They drive.");
    Scene(58).SetHeadingText("EXT. BRIDGE - DAWN");
    EXPECT_EQ(Scene(58).GetHeadingText(), "EXT. BRIDGE - DAWN");
    EXPECT_EQ(Scene(58).GetSummary(), "They drive.");
    // Offset 74 is near the end of the new heading, which fills 58 to 76, so the element must
    // cover the replaced text and not just its start.
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(74)), MQElement::kSceneHeadingType);
}

TEST_F(MQSceneRefTest, HeadingDataLivesInTheHeadingsRun)
{
    Script(scenes);
    const MQSceneRef scene = Scene(58);
    // A heading has no run until something is stored on it. The getters below must answer with
    // empty values meanwhile.
    EXPECT_EQ(scene.GetParagraphRun(), nullptr);
    EXPECT_EQ(scene.GetTitle(), "");
    EXPECT_EQ(scene.GetColorIndex(), 0);
    EXPECT_EQ(scene.FormatPageGoalLabel(), "");
    // The first stored value creates the run, which covers the heading's paragraph and nothing
    // else.
    scene.SetTitle("Escape");
    ASSERT_NE(scene.GetParagraphRun(), nullptr);
    EXPECT_EQ(scene.GetParagraphRun()->GetRange(), Text().ParagraphRangeAt(58));
    EXPECT_EQ(scene.GetTitle(), "Escape");

    // Colours by index into the text's named colours.
    Text().GetTextData().GetNamedColors() = {MQNamedColor(MQColor(0, 0, 0), "Black"), MQNamedColor(MQColor(65535, 0, 0), "Red")};
    scene.SetColorIndex(1);
    EXPECT_EQ(scene.GetColorIndex(), 1);
    EXPECT_EQ(scene.GetColor().GetName(), "Red");
    // The text has two named colours, so 7 is out of range and reads as 0.
    scene.SetColorIndex(7);
    EXPECT_EQ(scene.GetColorIndex(), 0);
    scene.SetColorByValue(MQColor(65535, 0, 0));
    EXPECT_EQ(scene.GetColorIndex(), 1);

    // Goals: kinds 0 and 4 are not stored.
    EXPECT_EQ(scene.SetSceneGoal(MQSceneGoal{4, 3.0, 0}), MQSceneGoal());
    EXPECT_EQ(scene.GetSceneGoal(), MQSceneGoal());
    struct Case {
        double amount;
        const char* label;
    };
    // The label is one page above the stored amount: 2.5 gives 3 4/8 and 0 gives 1. 0.9375 is 7.5
    // eighths, which counts as 8, a full page, and so gives 2 like 1.0. A negative amount is
    // stored but has no label.
    for (const Case c : {Case{0.0, "[g.1]"}, Case{0.9375, "[g.2]"}, Case{1.0, "[g.2]"}, Case{2.5, "[g.3 4/8]"},
                         Case{-1.0, ""}}) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(scene.SetSceneGoal(MQSceneGoal{2, c.amount, 0}).amount, c.amount);
        EXPECT_EQ(scene.FormatPageGoalLabel(), c.label);
    }
    // The same 2.5 that had a label under kind 2 has none under kind 1.
    scene.SetSceneGoal(MQSceneGoal{1, 2.5, 0});
    EXPECT_EQ(scene.FormatPageGoalLabel(), "");
}

TEST_F(MQSceneRefTest, AnUnbuiltCastListIsRebuiltOnceFromTheCues)
{
    Script(scenes);
    const MQSceneRef scene = Scene(0);
    // Adding an extra does not count as building the list. The cues are still unread, so the first
    // GetCastList below has to ask for a rebuild.
    scene.AddCastMember("WAITER", "", false);
    CastRebuildCounter counter;
    // JOHN appears once although two cues name him, because case and "(V.O.)" make no difference.
    // MARY loses "(CONT'D)" and the empty cue adds nobody. The extra added by hand survives the
    // rebuild.
    EXPECT_EQ(Names(scene.GetCastList()), "JOHN MARY WAITER*");
    EXPECT_EQ(counter.count, 1);
    // The parameter is the offset of the scene's heading as text.
    EXPECT_EQ(counter.parameter, "0");
    EXPECT_EQ(Names(scene.GetCastList()), "JOHN MARY WAITER*");
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(Names(scene.GetNonSpeakingCast()), "WAITER*");

    // The new name is stored in capitals, and the list changes in place with its order kept.
    scene.RenameCastMember("JOHN", "jack");
    EXPECT_EQ(Names(scene.GetCastList()), "JACK MARY WAITER*");
    scene.RemoveCastMember("WAITER");
    EXPECT_EQ(Names(scene.GetCastList()), "JACK MARY");
    EXPECT_EQ(Names(Scene(500).GetCastList()), "");
}

TEST_F(MQSceneRefTest, CastsSortInTheOrderOfTheScenesOwnScript)
{
    // This script keeps a custom order; a second one, open beside it, sorts by name.
    Script(scenes);
    script->SetCastListSortOrder(MQScript::kCustomCastOrder);
    script->SetCastListOrder({"WAITER", "MARY", "JOHN"});
    MQScript other;
    // This script is not the fixture's, so its page, text and heading are set up by hand.
    other.GetText().SetPageRect(MQRect(0, 0, 1000, 3000));
    other.GetText().InsertText(MQString("INT. BAR - DAY"), MQRangeSpec(0));
    other.ApplyElement(*FindElementByName(other.GetElements().GetItems(), "Scene Heading"), MQRangeSpec(0), true,
                       false);
    const MQSceneRef mine = Scene(0);
    // The handle points into the second script's text, so that script must outlive it.
    const MQSceneRef theirs{0, &other.GetText()};
    struct Case {
        const char* name;
        // A reference, so the handles above must stay alive as long as the table.
        const MQSceneRef& scene;
        const char* cast;
    };
    // JOHN is added as non-speaking to both scenes. The first has cues for him, so there he has no
    // star; the second has no cues at all, so both members carry one.
    for (const Case& c : {Case{"custom order", mine, "WAITER* MARY JOHN"}, Case{"by name", theirs, "JOHN* WAITER*"}}) {
        SCOPED_TRACE(c.name);
        c.scene.AddCastMember("WAITER", "", false);
        c.scene.AddCastMember("JOHN", "", false);
        EXPECT_EQ(Names(c.scene.GetCastList()), c.cast);
    }
    // ANNA is not in the custom order, so she goes behind the members that are, while MARY had
    // stood before JOHN.
    mine.RenameCastMember("MARY", "ANNA");
    EXPECT_EQ(Names(mine.GetCastList()), "WAITER* JOHN ANNA");
}

// Lengths of scenes on US Letter with one-inch margins: 648 points of text a
// page, a heading's first line 12 points (no space above it at a page's
// top) and each one-line Action 24 (its blank line and its text).
class MQSceneLengthTest : public MQSceneRefTest {
public:
    void SetUp() override
    {
        MQSceneRefTest::SetUp();
        // Replaces the page size after the base set-up. The margins leave 792 - 72 - 72 = 648
        // points, the divisor in the tests below.
        Text().SetPageRect(MQRect(0, 0, 612, 792));
        Text().GetMultiPageData().SetTopMargin(72);
        Text().GetMultiPageData().SetBottomMargin(72);
    }
    // A heading, n Actions, then another heading.
    void SceneOfActions(int n, const std::vector<std::pair<std::string, std::string>>& tail = {})
    {
        // The tail goes between the Actions and the closing heading, so it is part of the measured
        // scene. The closing heading makes the scene end at a heading and not at the end of the
        // text.
        std::vector<std::pair<std::string, std::string>> p{{"Scene Heading", "INT. A"}};
        for (int i = 0; i < n; ++i)
            p.emplace_back("Action", "Line " + std::to_string(i));
        p.insert(p.end(), tail.begin(), tail.end());
        p.emplace_back("Scene Heading", "INT. B");
        Script(p);
    }
    void AddEndOfScene()
    {
        // Starts as a copy of Action, so the marker has the same line heights as the lines around
        // it. Call this before SceneOfActions when the tail names the new element, which has to
        // exist by then.
        MQElement marker = *Element("Action");
        marker.SetName("End of Scene");
        // The copy would otherwise keep the style sheet ID of Action and share it.
        marker.GetParagraphSpec().SetStyleSheetID(MQStyleSheetID());
        script->GetElements().Append(marker);
        script->ApplyToAllElements(false);
    }
};

TEST_F(MQSceneLengthTest, AScenesLengthIsItsLinesInThePagesTextArea)
{
    SceneOfActions(10);
    const MQSceneRef scene = Scene(0);
    // 12 + 240 = 252 points, about 0.389 of a page.
    const double pages = (12.0 + 10 * 24.0) / 648.0;
    EXPECT_NEAR(scene.GetLengthInPages(), pages, 1e-9);
    // On one page the laid-out length is the same.
    EXPECT_NEAR(scene.GetPageLength(), pages, 1e-9);
    // 252 points are 3.1 eighths of 648: a partial eighth counts whole.
    EXPECT_EQ(scene.GetPageLengthText(), "4/8");
}

TEST_F(MQSceneLengthTest, ALengthAcrossPagesCountsWhatEachPageLeavesBelowIt)
{
    SceneOfActions(60);
    const MQSceneRef scene = Scene(0);
    // The end of a range is exclusive, so the scene's last character is one before it. Page
    // indexes count from 0, so its page index equals the number of page breaks the scene crosses.
    const std::int32_t last = scene.GetRange().end - 1;
    const std::int32_t breaks = Text().GetPageIndexAt(MQTextPosition(last), true);
    ASSERT_EQ(breaks, 2);
    // The Action that opens each later page loses its blank line there.
    const double lines = (12.0 + 60 * 24.0 - breaks * 12.0) / 648.0;
    EXPECT_NEAR(scene.GetLengthInPages(), lines, 1e-9);
    // Each page the scene leaves ends less than one Action short of its
    // bottom, and that space counts in the laid-out length.
    EXPECT_GE(scene.GetPageLength(), lines);
    // With two breaks the laid-out length lies from 1428 up to, but not including, 1476 points.
    EXPECT_LT(scene.GetPageLength(), lines + breaks * 24.0 / 648.0);
}

TEST_F(MQSceneLengthTest, AnEndOfSceneMarkerAndTrailingBlanksAreLeftOut)
{
    AddEndOfScene();
    // The marker ends the counted part. The Action behind it still belongs to the scene's range
    // but must add nothing, so the length is that of the heading and ten Actions.
    SceneOfActions(10, {{"End of Scene", "END"}, {"Action", "After the marker"}});
    const double pages = (12.0 + 10 * 24.0) / 648.0;
    EXPECT_NEAR(Scene(0).GetLengthInPages(), pages, 1e-9);
}

TEST_F(MQSceneLengthTest, AnOmittedSceneHasNoLength)
{
    SceneOfActions(10);
    // Before this the scene measures 252 points. Omitting it must bring all three ways of asking
    // for its length to zero.
    Scene(0).Omit();
    EXPECT_EQ(Scene(0).GetPageLengthText(), "0");
    EXPECT_EQ(Scene(0).GetLengthInPages(), 0.0);
    EXPECT_EQ(Scene(0).GetPageLength(), 0.0);
}

TEST_F(MQSceneRefTest, ANumberedHeadingLeadsWithItsNumber)
{
    Script(scenes);
    // Looks the heading up in the text instead of relying on a fixed offset, then takes the start
    // of its paragraph, which is where the number is stored.
    const std::int32_t second = Text().ParagraphRangeAt(Content().find("EXT. ROAD")).start;
    Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kNumber, "12A", second);
    EXPECT_EQ(Scene(0).GetNumberedHeadingText(), "INT. HOUSE - DAY");
    // Two blanks part the number from the heading. A scene without a number gets neither.
    EXPECT_EQ(Scene(second).GetNumberedHeadingText(), "12A  EXT. ROAD - NIGHT");
}
