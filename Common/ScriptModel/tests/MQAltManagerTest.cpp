// The alternates store: id allocation with its wrap, the stream form and
// the titles of the alternate commands.
#include "Common/ScriptModel/MQAltManager.h"
#include "Common/ScriptModel/tests/ScriptModelTestEnvironment.h"
#include "Common/ScriptModel/tests/StreamBytes.h"

#include "Common/Foundation/MQString.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include <gtest/gtest.h>

#include <string>

using namespace streambytes;
using scriptmodeltest::TextOf;

namespace {

// A text that belongs to no document: both constructor arguments are null, and the body goes in at
// offset 0.
std::unique_ptr<MQTelaText> Text(const std::string& body)
{
    auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
    text->InsertText(MQString(body), MQRangeSpec(0));
    return text;
}

} // namespace

// Ids count on from the last one given out, so the gap left by removing 2 is not filled and the
// next add gives 4. Removing 99, which was never there, changes nothing.
TEST(MQAltManagerTest, IdsRunOnAndSkipRemovedOnes)
{
    MQAltManager alts;
    EXPECT_EQ(alts.AddAlt(Text("one")), 1);
    EXPECT_EQ(alts.AddAlt(Text("two")), 2);
    EXPECT_EQ(alts.AddAlt(Text("three")), 3);
    alts.RemoveAlt(2);
    EXPECT_EQ(alts.GetAlt(2), nullptr);
    EXPECT_EQ(alts.AddAlt(Text("four")), 4);
    EXPECT_EQ(alts.GetAltIds(), (std::vector<std::int32_t>{1, 3, 4}));
    EXPECT_EQ(TextOf(alts.GetAlt(3)), "three");
    alts.RemoveAlt(99);
    EXPECT_EQ(alts.GetAltIds().size(), 3u);
}

// At kMaxId there is no next number, so the search starts again from 0 and takes the first id not
// in use: 0 in an empty store, 2 where 0 and 1 are taken.
TEST(MQAltManagerTest, IdsWrapAfterTheLargestToAFreeOne)
{
    MQAltManager alts;
    alts.RaiseLastId(MQAltManager::kMaxId);
    EXPECT_EQ(alts.NextFreeId(), 0);

    MQAltManager busy;
    busy.SetAlt(0, Text("a"));
    busy.SetAlt(1, Text("b"));
    busy.RaiseLastId(MQAltManager::kMaxId);
    EXPECT_EQ(busy.AddAlt(Text("c")), 2);
    // The last id stood at kMaxId before the add above and reads 7 here, so the wrap lowered it
    // too.
    busy.RaiseLastId(7);
    EXPECT_EQ(busy.GetLastAltId(), 7);
}

// The form is a count, then each id with its framed text. Ids are written in ascending order, so 3
// comes first although 7 was set first.
TEST(MQAltManagerTest, StreamFormGoldenBytesAndReading)
{
    MQAltManager alts;
    alts.SetAlt(7, Text("Not now."));
    alts.SetAlt(3, Text("Later."));
    const std::string expected =
        I32(2) + I32(3) + Framed(Bytes(*alts.GetAlt(3))) + I32(7) + Framed(Bytes(*alts.GetAlt(7)));
    EXPECT_EQ(Hex(Bytes(alts)), Hex(expected));

    // Reading merges into what the store holds: 3 is replaced, 7 is added and 9 stays. Neither
    // SetAlt nor reading moves the last id, which is still 0 at the end.
    MQAltManager read;
    read.SetAlt(3, Text("old"));
    read.SetAlt(9, Text("kept"));
    ReadBytes(read, expected);
    EXPECT_EQ(read.GetAltIds(), (std::vector<std::int32_t>{3, 7, 9}));
    EXPECT_EQ(TextOf(read.GetAlt(3)), "Later.");
    EXPECT_EQ(TextOf(read.GetAlt(7)), "Not now.");
    EXPECT_EQ(read.GetLastAltId(), 0);

    // An id of -1 ends the list early; an empty stream reads nothing.
    MQAltManager early;
    ReadBytes(early, I32(2) + I32(3) + Framed(Bytes(*alts.GetAlt(3))) + I32(-1));
    EXPECT_EQ(early.GetAltIds(), std::vector<std::int32_t>{3});
    MQAltManager empty;
    ReadBytes(empty, std::string());
    EXPECT_TRUE(empty.GetAltIds().empty());
}

TEST(MQAltManagerTest, CommandTitles)
{
    EXPECT_STREQ(AltUndoTitle(kMQUndoNextAlt), "Next Alt");
    EXPECT_STREQ(AltUndoTitle(kMQUndoAddAlt), "Add Alt");
    EXPECT_STREQ(AltUndoTitle(kMQUndoJumpToAlt), "Jump To Alt");
    // A code that belongs to none of the three commands gives null, not an empty title.
    EXPECT_EQ(AltUndoTitle(3), nullptr);
}
