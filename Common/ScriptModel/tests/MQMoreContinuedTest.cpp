// MORE/CONT'D settings: construction, a new script's defaults, access by
// index, and the binary form with its font substitution.
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"

#include <gtest/gtest.h>

using namespace streambytes;

// Checks the settings from construction through a new script's defaults to a write and read of
// their bytes. The four break texts and flags can be reached by index or by name. The binary test
// first installs a font family list and a mapping, both shared by the whole process, and takes
// them down at its end so that later tests do not see them.
TEST(MQMoreContinuedTest, ConstructedEmptyWithEveryRuleOn)
{
    const MQMoreContinued settings;
    for (int i = 0; i < MQMoreContinued::kBreakCount; ++i) {
        EXPECT_TRUE(settings.GetBreakFlag(i));
        EXPECT_EQ(settings.GetText(i), "");
    }
    EXPECT_TRUE(settings.GetContinuedNumber());
    EXPECT_TRUE(settings.AutomaticCharacterContinueds);
    EXPECT_EQ(settings.GetFontSpec().GetSize(), 12);
    // Indexes run from 0 to 3; one past either end asserts instead of returning an empty text.
    EXPECT_THROW(settings.GetText(4), MQAssert);
    EXPECT_THROW(settings.GetBreakFlag(-1), MQAssert);
}

TEST(MQMoreContinuedTest, NewScriptDefaults)
{
    MQMoreContinued settings;
    settings.SetNewScriptDefaults();
    EXPECT_EQ(settings.GetDialogueBottom(), "(MORE)");
    EXPECT_EQ(settings.GetDialogueTop(), "(CONT'D)");
    EXPECT_EQ(settings.GetSceneBottom(), "(CONTINUED)");
    EXPECT_EQ(settings.GetSceneTop(), "CONTINUED:");
    EXPECT_TRUE(settings.GetDialogueBottomOfPage());
    EXPECT_TRUE(settings.GetDialogueTopOfNext());
    // The scene breaks have their texts filled in although their flags are off, so text and flag
    // are independent.
    EXPECT_FALSE(settings.GetSceneBottomOfPage());
    EXPECT_FALSE(settings.GetSceneTopOfNext());
}

TEST(MQMoreContinuedTest, BinaryFormKeepsTenValuesAndTheFont)
{
    MQFontTable::SetFamilySource([] { return std::vector<std::string>{"Courier Marrowquill", "Courier Prime"}; });
    auto mapping = std::make_unique<MQFontMappingMgr>();
    mapping->SetMappings({MQFontMapObject("Courier Final Draft", "Courier Prime")});
    MQFontMappingMgr::SetInstance(std::move(mapping));

    MQMoreContinued settings;
    settings.SetNewScriptDefaults();
    settings.SetSceneTop("CONT.");
    settings.SetContinuedNumber(false);
    settings.AutomaticCharacterContinueds = false;
    settings.GetFontSpec().SetName("Courier Final Draft");
    settings.GetFontSpec().SetSize(11);

    const std::string font = Bytes(settings.GetFontSpec());
    // The framed font comes first, then the four break flags, the four texts in the same order,
    // and the two remaining flags.
    const std::string expected = Framed(font) + Flag(true) + Flag(true) + Flag(false) + Flag(false) +
                                 Str("(MORE)") + Str("(CONT'D)") + Str("(CONTINUED)") + Str("CONT.") +
                                 Flag(false) + Flag(false);
    EXPECT_EQ(Hex(Bytes(settings)), Hex(expected));

    MQMoreContinued read;
    ReadBytes(read, expected);
    EXPECT_EQ(read.GetSceneTop(), "CONT.");
    EXPECT_FALSE(read.GetSceneTopOfNext());
    EXPECT_FALSE(read.GetContinuedNumber());
    EXPECT_FALSE(read.AutomaticCharacterContinueds);
    EXPECT_EQ(read.GetFontSpec().GetSize(), 11);
    // The mapped family is replaced on reading.
    EXPECT_EQ(read.GetFontSpec().GetName(), "Courier Prime");
    // The written settings still hold the name that reading replaced. Setting it to the new one
    // leaves the comparison to cover all the other values.
    settings.GetFontSpec().SetName("Courier Prime");
    EXPECT_EQ(read, settings);

    MQFontMappingMgr::DeleteInstance();
    MQFontTable::SetFamilySource(nullptr);
}
