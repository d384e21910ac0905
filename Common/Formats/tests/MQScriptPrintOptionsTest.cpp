// Scene ranges typed for printing, the pages they name, and the neutral
// options an export is laid out with.
#include "Common/Formats/MQScriptPrintOptions.h"
#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/Framework/MQNullPrintSpecImp.h"
#include "Common/Framework/StSavePrintingPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formatstest {
namespace {

// Builds scripts with chosen scene numbers and reads ranges back as places in the scene list, so
// that the tests can write both as short lists.
class ScriptPrintOptionsTest : public FormatsTest {
protected:
    // Scenes of one heading and one action line each, numbered as given
    // ("" leaves a scene unnumbered).
    void Scenes(const std::vector<std::string>& numbers)
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(i + 1) + " - DAY"});
            paragraphs.push_back({"Action", "Something happens."});
        }
        Script(paragraphs);
        // Brings the scene list up to date with the new text before the loop walks it.
        document->GetScript().UpdateSceneListNow();
        // Counts along with the iterator. This works because each entry of numbers made exactly
        // one heading, so scene i of the list belongs to numbers[i].
        std::int32_t i = 0;
        for (auto it = document->GetScript().GetSceneListBegin(); it != document->GetScript().GetSceneListEnd();
             ++it, ++i) {
            // The manager is not called for an empty string, so the scene gets no number rather
            // than an empty one.
            if (!numbers[static_cast<std::size_t>(i)].empty())
                Text().GetSceneNumberMgr().SetSceneNumberOfParagraph(numbers[static_cast<std::size_t>(i)],
                                                                     it->position);
        }
    }
    // The scenes named, as 1-based places in the list.
    std::vector<std::int32_t> Named(const std::string& range)
    {
        std::vector<std::int32_t> places;
        // ScenesOfRange answers indexes from 0, and the tests speak of places from 1.
        for (const std::int32_t i : MQScriptPrintOptions::ScenesOfRange(range, document->GetScript()))
            places.push_back(i + 1);
        return places;
    }
};

TEST_F(ScriptPrintOptionsTest, TheTokenizerDropsSpacesAndEmptyPieces)
{
    using V = std::vector<std::string>;
    // Spaces go before the text is split. Otherwise "1 - 5" would fall into three pieces, as the
    // space is also among the separators.
    EXPECT_EQ(MQScriptPrintOptions::Tokenize("1 - 5 ,, 7", ", "), (V{"1-5", "7"}));
    // The same function cuts one piece of the list into the ends of a range.
    EXPECT_EQ(MQScriptPrintOptions::Tokenize("1-5", "-"), (V{"1", "5"}));
    EXPECT_EQ(MQScriptPrintOptions::Tokenize(" , ,, ", ", "), V{});
}

TEST_F(ScriptPrintOptionsTest, RangesNameScenesByNumberOrPlace)
{
    struct Case {
        const char* name;
        std::vector<std::string> numbers;
        const char* range;
        std::vector<std::int32_t> scenes;
    };
    const std::vector<std::string> numbered{"1", "2", "3", "4", "5", "5A"};
    const std::vector<std::string> unnumbered(10, "");
    // An end that names no scene drops out, and the other end stands alone: "1-99" gives only
    // scene 1. In the last row scene 4 has taken the number 2, so the second scene has no label
    // and "1-3" passes over it, leaving 1 and 3.
    const Case cases[] = {
        {"an A-scene alone", numbered, "5A", {6}},
        {"up to an A-scene", numbered, "4-5A", {4, 5, 6}},
        {"backwards", numbered, "3-1", {1, 2, 3}},
        {"forwards", numbered, "1-3", {1, 2, 3}},
        {"only the first and the last part count", numbered, "2-4-5", {2, 3, 4, 5}},
        {"a list with doubled commas and spaces", numbered, "1,,  3", {1, 3}},
        {"a list", numbered, "1, 3", {1, 3}},
        {"nothing named", numbered, "9", {}},
        {"only separators", numbered, " ,, , ", {}},
        {"places of unnumbered scenes", unnumbered, "2-3", {2, 3}},
        {"an end past the list", unnumbered, "1-99", {1}},
        {"a start past the list", unnumbered, "99-2", {2}},
        // Scene 4 is numbered 2: "2" names it, and the second scene has no label.
        {"a number beats a place", {"", "", "", "2", ""}, "2", {4}},
        {"a place taken by a number names nothing", {"", "", "", "2", ""}, "1-3", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one document, so the scenes of the row before are cleared first.
        Text().DeleteRanges(MQDocumentRangeSpec());
        Scenes(c.numbers);
        EXPECT_EQ(Named(c.range), c.scenes);
    }
}

TEST_F(ScriptPrintOptionsTest, PagesAreSortedAsTexts)
{
    // Pages of a short height, so that the scenes spread over ten or more.
    Text().SetPageRect(MQRect(0, 0, 600, 400));
    std::vector<std::pair<std::string, std::string>> paragraphs;
    // Twelve scenes of one heading and twelve lines make 156 paragraphs, which the short page
    // spreads over more than nine pages.
    for (int scene = 1; scene <= 12; ++scene) {
        paragraphs.push_back({"Scene Heading", "INT. ROOM " + std::to_string(scene) + " - DAY"});
        for (int line = 0; line < 12; ++line)
            paragraphs.push_back({"Action", "Line " + std::to_string(line) + "."});
    }
    Script(paragraphs);
    document->GetScript().UpdateSceneListNow();
    // A copy of the list, so that scenes can be reached by index.
    std::vector<MQSceneRef> scenes(document->GetScript().GetSceneListBegin(), document->GetScript().GetSceneListEnd());
    ASSERT_EQ(scenes.size(), 12u);
    // The scene that runs from page 9 onto page 10.
    std::string across;
    // Wants exactly the two labels 9 and 10. The scenes have no numbers, so the place i + 1 is
    // what names the scene in a range.
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i].GetPageLabels() == std::set<std::string>{"9", "10"})
            across = std::to_string(i + 1);
    }
    // Stops here if a change in layout leaves no scene across these two pages, instead of asking
    // for an empty range.
    ASSERT_FALSE(across.empty());
    // Labels are compared as texts, and "1" comes before "9", so page 10 precedes page 9.
    EXPECT_EQ(ScenesToPageRange(across, document->GetScript()), "10,9");
    EXPECT_EQ(ScenesToPageRange("99", document->GetScript()), "");
    const std::string all = ScenesToPageRange("1-12", document->GetScript());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with "1,10,". Page 10 comes directly after page 1 and before page 2.
    EXPECT_EQ(all.rfind("1,10,", 0), 0u);
}


TEST_F(ScriptPrintOptionsTest, AnExportSeesNeutralOptionsAndLeavesThemAsTheyWere)
{
    // The null implementation gives the spec something to work on without a real printer.
    MQPrintSpec spec(std::make_shared<MQNullPrintSpecImp>());
    spec.SetPageRangeText(MQString("3-9"));
    MQPrintingPrefs prefs;
    // Each value is set away from the neutral one expected below, so that a field the guard
    // forgets shows up.
    prefs.mPrintBackwards = true;
    prefs.mPrintColoredRevisions = true;
    prefs.mWhichPages = 2;
    prefs.mRevisionSet = 3;
    prefs.mSelectedRevisionName = "Blue";
    prefs.mPrintTitlePage = true;
    prefs.mPrintColoredText = true;
    prefs.mTopOfPage = true;
    prefs.SetCharacterSides("JOHN");
    prefs.SetRangeIsScenes(true);
    // Copied before the guard changes prefs, as the guard works on the object itself.
    const MQPrintingPrefs before = prefs;
    {
        // The constructor makes spec and prefs neutral, and the destructor at the closing brace
        // restores them. The inner block exists to end the guard's life before the last checks.
        StSavePrintingPrefs neutral(spec, prefs);
        EXPECT_EQ(spec.GetPageRangeText(), MQString());
        EXPECT_FALSE(prefs.mPrintBackwards || prefs.mPrintColoredRevisions || prefs.mPrintTitlePage
                     || prefs.mPrintColoredText || prefs.mTopOfPage || prefs.IsRangeScenes());
        EXPECT_EQ(prefs.mWhichPages, 0);
        EXPECT_EQ(prefs.mRevisionSet, 0);
        EXPECT_EQ(prefs.GetCharacterSides(), "");
        EXPECT_EQ(prefs.mSelectedRevisionName, "");
    }
    EXPECT_EQ(spec.GetPageRangeText(), MQString("3-9"));
    EXPECT_TRUE(prefs.mPrintBackwards && prefs.mPrintColoredRevisions && prefs.mPrintTitlePage
                && prefs.mPrintColoredText && prefs.mTopOfPage && prefs.IsRangeScenes());
    EXPECT_EQ(prefs.mWhichPages, before.mWhichPages);
    EXPECT_EQ(prefs.mRevisionSet, before.mRevisionSet);
    EXPECT_EQ(prefs.GetCharacterSides(), "JOHN");
    EXPECT_EQ(prefs.mSelectedRevisionName, "Blue");
}

TEST_F(ScriptPrintOptionsTest, TheCurrentRevisionIsTheLaterOfTheLastFullAndTheActive)
{
    MQRevisionMgr& sets = Text().GetRevisionMgr();
    // Four copies of the active revision serve as a start, and the loop then changes only the name
    // and the full mark.
    std::vector<MQRevisionObject> list(4, sets.GetActiveRevision());
    const char* names[] = {"White", "Blue", "Pink", "Yellow"};
    for (std::size_t i = 0; i < list.size(); ++i) {
        list[i].SetName(names[i]);
        // Only Pink, at index 2, is a full revision.
        list[i].SetFullRevision(i == 2);
    }
    sets.SetRevisions(list);
    // Set after the list, so that the index refers to the four new revisions.
    sets.SetActiveIndex(1);
    // The active index is 1 and the last full revision is at 2, so the later one, Pink, is
    // current.
    EXPECT_EQ(sets.GetCurrentRevisionName(), "Pink");
    sets.SetActiveIndex(3);
    // Now the active index 3 lies after the full revision at 2, so the active one wins although it
    // is not full.
    EXPECT_EQ(sets.GetCurrentRevisionName(), "Yellow");
}

} // namespace
} // namespace formatstest
