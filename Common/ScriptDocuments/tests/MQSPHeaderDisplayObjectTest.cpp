// A script's header and footer fields, and scene headings split into
// intro, location and time of day.
#include "Common/ScriptDocuments/MQSPHeaderDisplayObject.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks header and footer fields and scene heading parts against a small script built in each
// test. Field makes a new display object for each call, so a field read again shows changes made
// to the script's managers in between. Headings are split by a separate object that reads its
// separators and its lists of known times and locations from the text's data.
class MQSPHeaderDisplayObjectTest : public ScriptTextTest {
public:
    std::string Field(std::int32_t type, std::int32_t page)
    {
        return Text().NewHeaderDisplayObject(type)->GetText(page);
    }
};

TEST_F(MQSPHeaderDisplayObjectTest, FieldsShowTheScriptsLabels)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Rain."}});
    Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kNumber, "12", 0);
    Text().GetSceneNumberMgr().SetSceneNumber(MQSceneNumberMgr::kLabel, "Teaser", 0);
    std::vector<MQRevisionObject> sets(2);
    sets[0].SetID(1);
    sets[0].SetName("Blue");
    sets[1].SetID(4);
    sets[1].SetName("Pink");
    Text().GetRevisionMgr().SetRevisions(sets);
    // The active index is a place in the list, not an ID: index 1 picks "Pink", whose ID is 4.
    Text().GetRevisionMgr().SetActiveIndex(1);
    Text().SetRevisionAt(4, MQRangeSpec(2, 4));

    EXPECT_EQ(Field(1, 0), "1");
    EXPECT_EQ(Field(3, 0), "12");
    EXPECT_EQ(Field(4, 0), "Teaser");
    EXPECT_EQ(Field(5, 0), "Pink");
    EXPECT_EQ(Field(6, 0), "Pink");
    EXPECT_EQ(Field(8, 0), "");
    // A type with no field behind it gives an empty string, not a failure.
    EXPECT_EQ(Field(99, 0), "");
    // Field 6 follows the marks in the text, so putting revision 0 over the range empties it.
    Text().SetRevisionAt(0, MQRangeSpec(2, 4));
    EXPECT_EQ(Field(6, 0), "");

    // Page 0 showed "1" by counting; a locked page run replaces that with its own label, "5".
    Text().GetLockedPageMgr().SetPageRuns({MQPageRun(0, 4, 0, "5")});
    EXPECT_EQ(Field(1, 0), "5");
}

TEST_F(MQSPHeaderDisplayObjectTest, AHeadingSplitsIntoIntroLocationAndTime)
{
    MQSPTextData& data = Text().GetTextData();
    data.SetSceneIntroSeparator(". ");
    data.SetTimeOfDaySeparator(" - ");
    data.GetSmartTypeTimesOfDay() = {MQNameObject("DAY"), MQNameObject("Night")};
    data.GetSmartTypeLocations() = {MQNameObject("Barn - Front")};
    // The last " - " splits off the time even when the word is not a listed time, so "HOUSE -
    // FRONT" gives FRONT as the time. A listed location wins over that: "BARN - FRONT" matches
    // "Barn - Front" and stays whole. Parts come back in upper case, and "INT." yields its intro
    // without the space of the separator.
    const struct {
        const char* heading;
        const char* intro;
        const char* location;
        const char* time;
    } cases[] = {
        {"INT. KITCHEN - DAY", "INT", "KITCHEN", "DAY"},
        {"EXT. HOUSE - FRONT - NIGHT", "EXT", "HOUSE - FRONT", "NIGHT"},
        {"EXT. BARN - FRONT", "EXT", "BARN - FRONT", ""},
        {"EXT. HOUSE - FRONT", "EXT", "HOUSE", "FRONT"},
        {"int. kitchen", "INT", "KITCHEN", ""},
        {"INT.", "INT", "", ""},
        {"KITCHEN - DAY", "", "KITCHEN", "DAY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const MQSceneDynamicSceneHeading heading(Text(), c.heading);
        EXPECT_EQ(heading.GetIntro(), c.intro);
        EXPECT_EQ(heading.GetLocation(), c.location);
        EXPECT_EQ(heading.GetTime(), c.time);
    }
}

} // namespace
