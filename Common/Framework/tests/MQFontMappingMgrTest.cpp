// Font substitution: installed families answer themselves, mappings whose
// replacement is installed come next, the screenplay font last.
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Common/Foundation/tests/StreamTestSupport.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Joins the mappings in list order, so comparing the text checks the order as well, which matters
// because the first usable mapping wins.
std::string Dump(const MQFontMappingMgr& mgr)
{
    std::string text;
    for (const MQFontMapObject& m : mgr.GetMappings())
        text += (text.empty() ? "" : ", ") + m.GetFrom() + " -> " + m.GetTo();
    return text;
}

// A private preference folder and a known set of installed families.
class MQFontMappingMgrFixture : public preftest::ConfigFolderFixture {
protected:
    void SetUp() override
    {
        preftest::ConfigFolderFixture::SetUp();
        Install({"Courier Marrowquill", "Arial", "Bar Sans"});
    }
    void TearDown() override
    {
        // The family source is static and would carry over into later tests, so it is removed
        // here.
        MQFontTable::SetFamilySource(nullptr);
        preftest::ConfigFolderFixture::TearDown();
    }
    static void Install(std::vector<std::string> families)
    {
        // The lambda keeps its own copy of the list, because the table asks for the families after
        // this function has returned.
        MQFontTable::SetFamilySource([families] { return families; });
    }

    // Built with the fixture, before SetUp installs any family, so its starting list cannot depend
    // on what is installed.
    MQFontMappingMgr mgr;
};

} // namespace

TEST_F(MQFontMappingMgrFixture, DefaultList)
{
    EXPECT_EQ(Dump(mgr), "Courier New -> Courier Marrowquill, Courier BC -> Courier Marrowquill, "
                         "System -> Courier Marrowquill, Marrowquill Heavy -> Courier Marrowquill, "
                         "VTScreenplayCourier -> Courier Marrowquill");
    // Emptied first, so the five mappings counted below must come from SetDefaults.
    mgr.SetMappings({});
    mgr.SetDefaults();
    EXPECT_EQ(mgr.GetMappings().size(), 5u);
}

TEST_F(MQFontMappingMgrFixture, GetSubstitute)
{
    // "Foo" is listed twice on purpose. Its first replacement is not installed, so the search must
    // go on to "Bar Sans" and not give up at the first matching name.
    mgr.SetMappings({{"Foo", "Missing"}, {"Foo", "Bar Sans"}, {"Baz", "Missing"}, {"Courier New", "Courier Marrowquill"}});
    struct Case {
        const char* name;
        const char* requested;
        const char* expected;
    } cases[] = {
        {"installed answers itself", "Arial", "Arial"},
        {"installed case counts", "arial", "Courier Marrowquill"},
        {"first mapping with an installed replacement", "Foo", "Bar Sans"},
        {"replacement missing", "Baz", "Courier Marrowquill"},
        {"default mapping", "Courier New", "Courier Marrowquill"},
        {"unknown", "Helvetica", "Courier Marrowquill"},
        {"empty", "", "Courier Marrowquill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mgr.GetSubstitute(c.requested), c.expected);
    }
}

// Courier New is in the default mappings, yet an installed family is answered before the mappings
// are looked at. The second Install shows that an answer follows the current table and is not
// remembered from the earlier lookup.
TEST_F(MQFontMappingMgrFixture, InstalledCourierNewStaysItself)
{
    Install({"Courier Marrowquill", "Courier New"});
    EXPECT_EQ(mgr.GetSubstitute("Courier New"), "Courier New");
    Install({"Courier Marrowquill"});
    EXPECT_EQ(mgr.GetSubstitute("Courier New"), "Courier Marrowquill");
}

// A lookup whose replacement is missing keeps the user's mapping: once the
// family is installed again, the mapping serves again and is still saved.
TEST_F(MQFontMappingMgrFixture, MissingReplacementKeepsTheMapping)
{
    mgr.SetMappings({{"Foo", "Bar"}});
    EXPECT_EQ(mgr.GetSubstitute("Foo"), "Courier Marrowquill");
    EXPECT_EQ(Dump(mgr), "Foo -> Bar");

    mgr.SaveToPrefs();
    // A new manager starts with the default mappings. Finding just "Foo -> Bar" after the load
    // shows that loading replaces the list and does not add to it.
    MQFontMappingMgr later;
    later.LoadFromPrefs();
    EXPECT_EQ(Dump(later), "Foo -> Bar");

    Install({"Courier Marrowquill", "Bar"});
    EXPECT_EQ(later.GetSubstitute("Foo"), "Bar");
}

TEST_F(MQFontMappingMgrFixture, PreferencesUnderFmaP)
{
    // Nothing stored: the list stays as it is.
    mgr.SetMappings({{"A", "B"}});
    mgr.LoadFromPrefs();
    EXPECT_EQ(Dump(mgr), "A -> B");

    mgr.SetMappings({{"Courier", "Courier Marrowquill"}, {"Times", "Arial"}});
    mgr.SaveToPrefs();
    std::string stored;
    MQPreference().GetData("FmaP", stored);
    // 0x44 is 68 bytes: a 4-byte object length and 64 bytes of content. The content is the count
    // (4), the first mapping (4 + 11 + 23 = 38) and the second (4 + 9 + 9 = 22), where each string
    // has a 4-byte length in front.
    ASSERT_EQ(stored.size(), 0x44u);
    EXPECT_EQ(streamtest::Hex(stored.substr(0, 8)), "00 00 00 40 00 00 00 02");

    MQFontMappingMgr loaded;
    loaded.LoadFromPrefs();
    EXPECT_EQ(Dump(loaded), "Courier -> Courier Marrowquill, Times -> Arial");
}

// The application object loads the list when it starts and saves it when it stops.
TEST_F(MQFontMappingMgrFixture, ApplicationStartAndStop)
{
    // The application works on the shared instance and not on the fixture's mgr, so the test
    // installs one of its own and takes it away at the end.
    MQFontMappingMgr::SetInstance(std::make_unique<MQFontMappingMgr>());
    {
        apptest::TestApp app;
        // The default font name is there once the application object exists, before Start, and is
        // empty again after the object is gone.
        EXPECT_EQ(MQFontSpec::DefaultFontName(), "Courier Marrowquill");
        app.Start();
        MQFontMappingMgr::Get().SetMappings({{"Courier BC", "Arial"}});
        app.Stop();
    }
    EXPECT_EQ(MQFontSpec::DefaultFontName(), "");
    // Puts the defaults back in the shared instance, so the single mapping found after the second
    // start can come from the preferences alone.
    MQFontMappingMgr::Get().SetDefaults();
    {
        apptest::TestApp app;
        app.Start();
        EXPECT_EQ(Dump(MQFontMappingMgr::Get()), "Courier BC -> Arial");
        EXPECT_EQ(MQFontMappingMgr::Get().GetSubstitute("Courier BC"), "Arial");
    }
    MQFontMappingMgr::SetInstance(nullptr);
}

TEST_F(MQFontMappingMgrFixture, StreamForm)
{
    mgr.SetMappings({{"Courier", "Courier Marrowquill"}, {"Times", "Arial"}});
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(mgr);
    }
    // The object's length, VectorSize 2, then each mapping as a nested
    // object of two plain strings.
    const std::string stored = streamtest::Content(block);
    // Nineteen bytes reach just into the first name: object length 64, count 2, mapping length
    // 0x22 = 34 (11 for "Courier" and 23 for its replacement), string length 7, then three
    // letters.
    EXPECT_EQ(streamtest::Hex(stored.substr(0, 19)),
              "00 00 00 40 00 00 00 02 00 00 00 22 00 00 00 07 " + streamtest::Hex("Cou"));

    MQFontMappingMgr loaded;
    MQIStream in(block);
    in.ReadObject(loaded);
    EXPECT_EQ(Dump(loaded), "Courier -> Courier Marrowquill, Times -> Arial");
}

TEST_F(MQFontMappingMgrFixture, DamagedListIsRefusedWhole)
{
    mgr.SetMappings({{"A", "B"}});
    // VectorSize two billion with nothing behind it.
    MQMemObject block;
    // The object length 4 covers the count and nothing more. The read must throw before it touches
    // the list, so the old mapping is still there afterwards.
    streamtest::Load(block, streamtest::Bytes("00 00 00 04 77 35 94 00"));
    MQIStream in(block);
    EXPECT_THROW(in.ReadObject(mgr), MQException);
    EXPECT_EQ(Dump(mgr), "A -> B");

    // A count larger than the mappings present reads those there are.
    MQMemObject shorter;
    // The count says 3, but the object length 0x12 = 18 has room for the count and one mapping: 4
    // + 4 + 10. That one is read without an error and replaces the old list.
    streamtest::Load(shorter, streamtest::Bytes("00 00 00 12 00 00 00 03 00 00 00 0A 00 00 00 01") + "X" +
                                  streamtest::Bytes("00 00 00 01") + "Y");
    MQIStream in2(shorter);
    in2.ReadObject(mgr);
    EXPECT_EQ(Dump(mgr), "X -> Y");
}
