// The font table: sorted without regard to case, looked up exactly.
#include "Common/Framework/MQFontTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Entries(const MQFontTable& table)
{
    std::vector<std::string> names;
    // GetEntry answers a pointer that is null outside 0 to GetCount() - 1, so the loop must stay
    // within that range to dereference it.
    for (int i = 0; i < table.GetCount(); ++i)
        names.push_back(*table.GetEntry(i));
    return names;
}

} // namespace

TEST(MQFontTable, SortedWithoutCaseLookedUpExactly)
{
    // The literal "\x8A" "bc" is split because b and c are hex digits and would otherwise be read
    // as part of the escape.
    const MQFontTable table({"courier", "Zapf", "Courier New", "Arial", "\x8A" "bc", "Courier", "abc"});
    // Equal names keep the order they came in; Mac Roman a-umlaut sorts as A-umlaut.
    EXPECT_EQ(Entries(table),
              (std::vector<std::string>{"abc", "Arial", "courier", "Courier", "Courier New", "Zapf", "\x8A" "bc"}));

    EXPECT_EQ(table.IndexOf("Courier New"), 4);
    // Sorting ignores case but lookup does not, so "courier" and "Courier" are separate entries at
    // 2 and 3.
    EXPECT_EQ(table.IndexOf("courier new"), -1);
    EXPECT_EQ(table.IndexOf("Courier"), 3);
    EXPECT_EQ(table.IndexOf("courier"), 2);
    EXPECT_EQ(table.IndexOf(""), -1);
    EXPECT_TRUE(table.HasFont("Zapf"));
    EXPECT_FALSE(table.HasFont("ZAPF"));

    EXPECT_EQ(table.GetEntry(-1), nullptr);
    EXPECT_EQ(table.GetEntry(table.GetCount()), nullptr);
}

TEST(MQFontTable, BuiltOnceFromTheInstalledSource)
{
    int calls = 0;
    MQFontTable::SetFamilySource([&calls] {
        ++calls;
        return std::vector<std::string>{"Courier Marrowquill", "Arial"};
    });
    EXPECT_EQ(MQFontTable::Instance().IndexOf("Arial"), 0);
    EXPECT_TRUE(MQFontTable::Instance().HasFont("Courier Marrowquill"));
    // Two uses of Instance ask the source once.
    EXPECT_EQ(calls, 1);

    // The source refers to the local counter, so it must be removed before the test returns. The
    // next Instance is then rebuilt without families.
    MQFontTable::SetFamilySource(nullptr);
    EXPECT_EQ(MQFontTable::Instance().GetCount(), 0);
}
