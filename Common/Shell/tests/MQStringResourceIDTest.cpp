// The shell's identifier tables against the shipped list files.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/Shell/MQStringResourceID.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds one row per identifier table, so that the same checks run over both string lists. The
// tests compare the generated identifiers with the texts the string manager finds, in both
// directions: each identifier has a text, and the list ends where the identifiers do. Others check
// named constants, a manager with nothing loaded and the colour names.
struct Table {
    const char* name;
    const char* listName;
    int32_t count;
    const MQStringResourceID& (*id)(int32_t);
};

const Table kTables[] = {
    {"Marrowquill", MQMarrowquillStrings::kListName, MQMarrowquillStrings::kCount, &MQMarrowquillStrings::Id},
    {"AdditionalStrings", MQAdditionalStrings::kListName, MQAdditionalStrings::kCount, &MQAdditionalStrings::Id},
};

TEST(StringResourceIDs, EveryIndexNamesItsOwnEntryOfItsList)
{
    for (const Table& table : kTables) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.id(0), MQStringResourceID(table.listName, 0));
        // Identifiers count from zero, so the last valid one is count - 1.
        EXPECT_EQ(table.id(table.count - 1).GetNumber(), table.count - 1);
        EXPECT_EQ(table.id(table.count - 1).GetListName(), table.listName);
        // Every entry of the list file is present, fillers keep their places,
        // and nothing lies beyond the last identifier.
        int32_t fillers = 0;
        for (int32_t i = 0; i < table.count; ++i) {
            const std::string text = MQStringResourceMgr::LookUp(table.id(i));
            // An assertion rather than an expectation, so the first missing entry ends the test
            // instead of reporting each one after it.
            ASSERT_FALSE(text.empty()) << "entry " << i;
            // A filler carries its own index, so entry 12 must read "(unused 12)". A line added or
            // lost earlier in the list would shift the fillers and show up here.
            if (text.starts_with("(unused")) {
                EXPECT_EQ(text, "(unused " + std::to_string(i) + ")");
                ++fillers;
            }
        }
        EXPECT_LT(fillers, table.count);
        // The number equal to count is the first one past the end, and looking it up yields no
        // text rather than an error.
        EXPECT_EQ(MQStringResourceMgr::LookUp(MQStringResourceID(table.listName, table.count)), "");
    }
}

TEST(StringResourceIDs, NamedIdentifiersReadTheirTexts)
{
    EXPECT_EQ(std::string(MQString(kStrScript).str()), "Script");
    EXPECT_EQ(kStrCannotOpenDocument, MQStringResourceID("Marrowquill", 149));
    EXPECT_EQ(std::string(MQString(kStrCannotOpenDocument).str()), "The document could not be opened.");
    EXPECT_EQ(kStrPrintPreviewTitle, MQStringResourceID("Additional Strings", 214));
    // The same index in the two lists names different texts.
    EXPECT_NE(MQStringResourceMgr::LookUp(MQMarrowquillStrings::Id(148)),
              MQStringResourceMgr::LookUp(MQAdditionalStrings::Id(148)));
}

TEST(StringResourceIDs, WithoutListFilesEveryTextIsEmpty)
{
    MQTempFolder empty;
    // A manager of its own, so the one behind the static LookUp keeps its lists for other tests.
    MQStringResourceMgr strings;
    strings.LoadFolder(MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(empty.Text())));
    // The first folder exists but is empty, while this one does not exist at all; neither may
    // throw or add a list.
    strings.LoadFolder(MQDirectory(MQDirectoryFactory::GetInstance()->GetSpecForPath(empty.Text() + "missing/")));
    EXPECT_EQ(strings.GetListCount(), 0u);
    EXPECT_EQ(strings.GetString(kStrScript), "");
    EXPECT_EQ(strings.GetString(MQAdditionalStrings::Id(443)), "");
}

TEST(StringResourceIDs, ColourConstantsAreTheColourClasses)
{
    // Comparing addresses shows that the constant is another name for the same object, not an
    // equal copy.
    EXPECT_EQ(&kRedColor, &MQColor::kRed);
    EXPECT_EQ(kRedColor, MQColor(65535, 0, 0));
    EXPECT_EQ(kBlueColor, MQColor(0, 0, 65535));
    EXPECT_EQ(kBlackColor, MQColor(0, 0, 0));
}

} // namespace
