// The location report.
#include "Common/Reports/MQLocationCountReport.h"
#include "Common/Reports/tests/ReportKindsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace reportstest;

// Runs the location report with a given sort choice and returns its text. Most tests compare that
// text or search it; the goldens and the step test need the report's own document or object.
class LocationReportTest : public ReportKindsTest {
protected:
    // With no document passed in, the report goes into a local one that ends with the call, and
    // only the returned string remains. A test that needs the formatted text as well passes its
    // own.
    std::string Report(MQScript& script, const std::string& sort, MQRTDocument* keep = nullptr)
    {
        MQLocationReportPrefs options;
        options.SetSortOrder(sort);
        MQRTDocument output;
        MQRTDocument& into = keep != nullptr ? *keep : output;
        return Run<MQLocationCountReport>(script, options, into);
    }
    // Pages long enough for every heading to stand on the first.
    std::unique_ptr<MQScript> OnePage(const Paragraphs& paragraphs)
    {
        auto script = NewScript(paragraphs);
        script->RebuildSceneList();
        return script;
    }
    // Puts an action paragraph after each heading, so that no two headings are neighbours. An
    // empty string still makes a heading paragraph, one with no text.
    static Paragraphs Headings(const std::vector<std::string>& headings)
    {
        Paragraphs out;
        for (const std::string& heading : headings) {
            out.push_back({"Scene Heading", heading});
            out.push_back({"Action", "Something."});
        }
        return out;
    }
};

TEST_F(LocationReportTest, GoldensOfEverySortChoice)
{
    auto script = Fixture();
    // The sort choice is stored as the title of its entry, so the six entries are turned into
    // strings, while the golden files are named by entry number.
    for (int entry = 88; entry <= 93; ++entry) {
        SCOPED_TRACE(entry);
        MQRTDocument output;
        Report(*script, MarrowquillString(entry), &output);
        ExpectGolden("location-" + std::to_string(entry), ParagraphDump(output.GetText()));
    }
}

TEST_F(LocationReportTest, AScriptWithoutHeadingsGivesTheTitleAndAnEmptyListing)
{
    auto script = PagedScript({{"Action", "Nothing but action."}});
    // The title and the empty line after it are written even when there is no location to list.
    EXPECT_EQ(Report(*script, MarrowquillString(89)), "Draft -- Location Report\r\r");
}

TEST_F(LocationReportTest, GroupsSubgroupsAndLinesCountTheirHeadings)
{
    // Four headings share HOUSE. "Int. House - Day" differs only in case from the first heading
    // and is counted with it, hence the 2 on that line. EXT comes before INT although the script
    // opens with INT.
    auto script = OnePage(Headings({"INT. HOUSE - DAY", "EXT. HOUSE - NIGHT", "INT. HOUSE - NIGHT",
                                        "Int. House - Day", "INT. SHED - DAY"}));
    const std::string text = Report(*script, MarrowquillString(89));
    EXPECT_EQ(text, "Draft -- Location Report\r\r"
                    "\rHOUSE (4 scenes)\r"
                    "\rEXT (1)\rEXT. HOUSE - NIGHT (1)\tP.1\r"
                    "\rINT (3)\rINT. HOUSE - DAY (2)\tP.1\rINT. HOUSE - NIGHT (1)\tP.1\r"
                    "\rSHED (1 scene)\r"
                    "\rINT (1)\rINT. SHED - DAY (1)\tP.1\r");
}

// One blank or two inside the name are kept as they are, so the two headings become two groups of
// one scene each.
TEST_F(LocationReportTest, ABlankInsideALocationMakesAnotherGroup)
{
    auto script = OnePage(Headings({"INT. BIG HOUSE - DAY", "INT. BIG  HOUSE - DAY"}));
    const std::string text = Report(*script, MarrowquillString(89));
    EXPECT_NE(text.find("\rBIG HOUSE (1 scene)\r"), std::string::npos) << Visible(text);
    EXPECT_NE(text.find("\rBIG  HOUSE (1 scene)\r"), std::string::npos) << Visible(text);
}

TEST_F(LocationReportTest, GroupsBySizeTiesInByteOrder)
{
    // C has three scenes, A two and B one, so order by name, largest first and smallest first give
    // three different results.
    auto script = OnePage(Headings({"INT. B - DAY", "INT. A - DAY", "INT. C - DAY", "INT. C - NIGHT",
                                        "INT. A - NIGHT", "INT. C - DAY"}));
    // Reads the order of the groups from the text. From each " scene" it goes back to the bracket,
    // then to the carriage return before it, and takes the next character: "\rC (3 scenes)" gives
    // C. It works only while the location names are one letter long.
    const auto groups = [](const std::string& text) {
        std::string order;
        for (std::size_t at = text.find(" scene"); at != std::string::npos; at = text.find(" scene", at + 1))
            order += text[text.rfind('\r', text.rfind('(', at)) + 1];
        return order;
    };
    EXPECT_EQ(groups(Report(*script, MarrowquillString(89))), "ABC");
    EXPECT_EQ(groups(Report(*script, MarrowquillString(90))), "CAB");
    EXPECT_EQ(groups(Report(*script, MarrowquillString(91))), "BAC");
}

TEST_F(LocationReportTest, EmptyPartsTakeTheirLabels)
{
    // "INT. " has an intro but no location, and the empty heading has neither. Both fall into the
    // one group without a location, and only the empty one goes under the label for a missing
    // intro.
    auto script = OnePage(Headings({"INT. ", ""}));
    const std::string text = Report(*script, MarrowquillString(89));
    EXPECT_NE(text.find("\r(No Location) (2 scenes)\r"), std::string::npos) << Visible(text);
    EXPECT_NE(text.find("\r(Empty Heading) (1)\tP.1\r"), std::string::npos) << Visible(text);
    EXPECT_NE(text.find("\r(No Intro) (1)\r"), std::string::npos) << Visible(text);
}

TEST_F(LocationReportTest, AStoredChoiceOfNoEntryGivesOneUnlabelledGroup)
{
    auto script = OnePage(Headings({"INT. HOUSE - DAY", "EXT. SHED - NIGHT"}));
    // A stored title that matches no entry still counts both scenes, but under an empty group name
    // and an empty subgroup name, which is why the expected lines begin with a blank.
    const std::string text = Report(*script, "Sorted by the moon");
    EXPECT_NE(text.find("\r (2 scenes)\r\r (2)\r"), std::string::npos) << Visible(text);
}

TEST_F(LocationReportTest, LongLinesAreCutBeforeTheirCountAndPage)
{
    const std::string location(150, 'L');
    auto script = OnePage(Headings({"INT. " + location + " - DAY"}));
    const std::string text = Report(*script, MarrowquillString(89));
    // The group line starts with the location and the subgroup line with "INT (", so the first
    // "INT. L" is the start of the heading's own line.
    const std::size_t at = text.find("INT. L");
    ASSERT_NE(at, std::string::npos);
    // 540 - (" - DAY (1)P.1": 13 characters, 78) - 108 - 18 = 336 points: 56 characters.
    EXPECT_EQ(text.substr(at, text.find('\r', at) - at), "INT. " + std::string(51, 'L') + " - DAY (1)\tP.1");
}

// The position where a step stops is also where the next one starts, so the last heading of the
// first step must not be taken again by the second.
TEST_F(LocationReportTest, AHeadingAtTheStartIsTakenOnceAcrossSteps)
{
    std::vector<std::string> headings;
    for (int i = 0; i < 150; ++i)
        headings.push_back("INT. PLACE " + std::to_string(i) + " - DAY");
    auto script = OnePage(Headings(headings));
    MQLocationReportPrefs options;
    options.SetSortOrder(MarrowquillString(88));
    MQRTDocument output;
    MQLocationCountReport report(MQString("Draft"), &script->GetText(), &output.GetText(), &options);
    int step = 0;
    // True means there is more to do. The step value goes in as the place to start and comes back
    // as the position of the last heading taken, here the hundredth.
    ASSERT_TRUE(report.DoStep(step));
    EXPECT_EQ(report.GetEntries().size(), 100U);
    EXPECT_EQ(report.GetEntries().front().GetPosition(), 0);
    EXPECT_EQ(step, report.GetEntries().back().GetPosition());
    // Takes the remaining 50 headings and answers false, as the end has been reached.
    EXPECT_FALSE(report.DoStep(step));
    EXPECT_EQ(report.GetEntries().size(), 150U) << "the heading the first step stopped at is not taken twice";
}

} // namespace
