// The kinds of display item: the structure point's box, the scene card,
// the story map's markers and the scene kept without a box.
#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/MQ_SceneOutlineItem.h"
#include "Common/Boards/MQ_StoryMapMarkerItems.h"
#include "Common/Boards/MQ_StructurePointItem.h"
#include "Common/Boards/tests/StoryBoardsTestSupport.h"
#include "Common/ScriptDocuments/MQElement.h"

#include <gtest/gtest.h>

namespace {

// Checks how each kind of board item sizes itself, which controls it offers and what it draws.
// Items are mostly built directly and given a rectangle, while the stack test goes through the
// story map, which makes its items from posted beat messages. Drawing is checked through a
// graphics object that writes each operation to a list of strings, so both the text and the order
// of the operations count. The card and stack tests also need script content set up before
// anything is read from the items.
class ItemKindsTest : public StoryBoardsTest {};

TEST_F(ItemKindsTest, AStructurePointBoxLaysItsControlsOutForItsSize)
{
    MQ_StructurePointItem item;
    // The size must be set before the specs are read, as the control rectangles are worked out
    // from it. At width 240 the page goal ends at 212 + 25 = 237, which leaves the border of 3.
    item.SetRect(MQRect(0, 0, 240, 100));
    MQControlSpecs& specs = item.GetControlSpecs();
    struct Case {
        const char* key;
        std::int32_t type;
        MQRect rect;
        std::uint32_t tab;
    };
    for (const Case& c : {Case{"Title", 1, MQRect(3, 3, 157, 20), 0}, Case{"PageGoalLabel", 0, MQRect(162, 8, 50, 15), 1},
                          Case{"PageGoal", 0, MQRect(212, 3, 25, 20), 2}, Case{"Content", 2, MQRect(6, 25, 231, 70), 3},
                          Case{"Color", -1, MQRect(0, 0, 0, 0), 4}}) {
        SCOPED_TRACE(c.key);
        // Checked before any indexing, since operator[] on a standard map would add a missing key
        // and compare default values.
        ASSERT_EQ(specs.count(c.key), 1u);
        EXPECT_EQ(specs[c.key].mType, c.type);
        EXPECT_EQ(specs[c.key].mRect, c.rect);
        EXPECT_EQ(specs[c.key].mTabOrder, c.tab);
    }
    EXPECT_EQ(specs["Title"].mCueBanner.str(), "Structure Point Title");
    EXPECT_TRUE(specs["Title"].mWantsFirstFocus);
    EXPECT_EQ(specs["PageGoal"].mFontSpec.GetName(), "Arial");
    EXPECT_EQ(item.GetBorderWidth(), 3);
    EXPECT_TRUE(item.IsLassoSelectable());
    EXPECT_EQ(item.GetRegistryIndex(), 2);
    // A page goal is shown as the page it falls on, counted from 1.
    EXPECT_EQ(specs["PageGoal"].mFormatter(MQString("11.5")).str(), "13");
    // A negative goal shows as blank, while text that is no number shows as the first page.
    EXPECT_EQ(specs["PageGoal"].mFormatter(MQString("-1")).str(), "");
    EXPECT_EQ(specs["PageGoal"].mFormatter(MQString("x")).str(), "1");
}

TEST_F(ItemKindsTest, ASceneKeptWithoutABoxTakesNoRoom)
{
    MQ_SceneItem item;
    // SetRect returns the rectangle actually taken, which may differ from the one asked for; here
    // the request is dropped altogether.
    EXPECT_EQ(item.SetRect(MQRect(10, 20, 300, 40)), MQRect(0, 0, 0, 0));
    EXPECT_EQ(item.GetRect(), MQRect(0, 0, 0, 0));
}

TEST_F(ItemKindsTest, ASceneCardIsAtLeastTwoLinesHigh)
{
    MQ_SceneOutlineItem card;
    // A height of 40 is raised to 74, while 90 is above the minimum and is kept.
    EXPECT_EQ(card.SetRect(MQRect(0, 0, 300, 40)), MQRect(0, 0, 300, 74));
    EXPECT_EQ(card.SetRect(MQRect(0, 0, 300, 90)), MQRect(0, 0, 300, 90));
    EXPECT_EQ(card.GetBorderWidth(), 1);
}

TEST_F(ItemKindsTest, ASceneCardIsAPaleShadeOfASaturatedColour)
{
    struct Case {
        MQColor scene;
        MQColor card;
    };
    // The card colour of the first case comes back as the scene colour of the fifth and gives
    // white. The function must therefore be fed the scene's own colour, never its own result.
    for (const Case& c : {Case{MQColor(65535, 0, 0), MQColor(64507, 49601, 49601)},
                          Case{MQColor(65535, 51400, 0), MQColor(65535, 55512, 49087)},
                          Case{MQColor(65535, 0, 65535), MQColor(53456, 48316, 60652)},
                          Case{MQColor(32896, 32896, 32896), MQColor(54227, 54227, 54227)},
                          Case{MQColor(64507, 49601, 49601), MQColor::kWhite}, Case{MQColor(1, 2, 3), MQColor::kWhite}})
        EXPECT_EQ(MQ_SceneOutlineItem::CardColorFor(c.scene), c.card) << c.scene.Red() << "/" << c.scene.Green();
}

TEST_F(ItemKindsTest, TheCardsActionLineFollowsItsElementsCapitals)
{
    // The first scene has an action and the second has only dialogue, so the card's index decides
    // whether there is a line to show.
    Script({{"Scene Heading", "INT. A"}, {"Action", "A quiet room."}, {"Scene Heading", "INT. B"},
            {"Dialogue", "Hello."}});
    script->RebuildSceneList();
    MQ_SceneOutlineItem card;
    card.SetSubscriber(beat->GetSubscriberId(), beat.get());
    card.SetIndex(0);
    EXPECT_EQ(card.GetFirstActionText(), "A quiet room.");
    MQElementList& elements = script->GetElements();
    // Only the font style changes, not the stored text. The next call must return capitals, so the
    // card may not keep the line it returned before.
    for (std::int32_t i = 0; i < elements.GetCount(); ++i)
        if (MQElement* element = elements.ModifyElementAt(i); element->GetName() == "Action")
            element->GetFontSpec().SetStyle(element->GetFontSpec().GetStyle() | MQFontSpec::kAllCaps);
    EXPECT_EQ(card.GetFirstActionText(), "A QUIET ROOM.");
    card.SetIndex(1);
    EXPECT_EQ(card.GetFirstActionText(), "");

    std::vector<std::string> log;
    MQGraphics graphics(new StripGraphicsImp(log));
    card.SetIndex(0);
    card.AssignRect(MQRect(0, 0, 300, 74));
    card.Draw(graphics);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "fill (0,0,300,74) 65535/65535/65535");
    // rfind from position 0 compared with 0 is a prefix test; the rest of the entry is left open.
    EXPECT_EQ(log[1].rfind("text 'INT. A'", 0), 0u);
    EXPECT_EQ(log[4], "text 'A QUIET ROOM.' 0/0/0 (10,42,280,22) Verdana 12");
}

TEST_F(ItemKindsTest, TheMarkersShapesAndPopups)
{
    MQ_StoryMapStructurePointItem point;
    point.AssignRect(MQRect(100, 0, 16, 55));
    EXPECT_EQ(point.GetShape().GetBounds(), MQRect(0, 0, 16, 55));
    // The shape covers the full height of 55, but the region is only the top 16 by 16. The board
    // region is that same square moved by the item's origin, x 100.
    EXPECT_EQ(point.GetLocalRegion().GetBounds(), MQRect(0, 0, 16, 16));
    EXPECT_EQ(point.GetBoardRegion().GetBounds(), MQRect(100, 0, 16, 16));
    EXPECT_EQ(point.GetPopupRect(), MQRect(0, 0, 240, 89));
    EXPECT_FALSE(point.IsResizable());
    EXPECT_TRUE(point.ShowsPopup());
    EXPECT_EQ(point.GetControlSpecs().size(), 1u);
    std::vector<std::string> log;
    MQGraphics graphics(new StripGraphicsImp(log));
    point.DrawPopup(graphics);
    EXPECT_TRUE(Used("PreviewSP"));
    // Without a list item nothing is drawn.
    EXPECT_TRUE(log.empty());

    MQ_StoryMapBeatItem diamond;
    diamond.AssignRect(MQRect(0, 0, 21, 21));
    const MQRegion shape = diamond.GetShape();
    EXPECT_EQ(shape.GetBounds(), MQRect(0, 0, 21, 21));
    // The middle row is whole, the corners are outside.
    MQRegion corner(MQRect(0, 0, 3, 3));
    corner.Subtract(shape);
    EXPECT_EQ(corner.GetBounds(), MQRect(0, 0, 3, 3));
    MQRegion middle(MQRect(0, 10, 21, 1));
    middle.Subtract(shape);
    EXPECT_TRUE(middle.IsEmpty());
    EXPECT_TRUE(diamond.GetControlSpecs().empty());
}

TEST_F(ItemKindsTest, OnlyTheFirstOfAStackShowsItsCount)
{
    Scenes(1, 2);
    struct Case {
        int beats;
        const char* count;
    };
    for (const Case& c : {Case{3, "3"}, Case{10, "+"}}) {
        SCOPED_TRACE(c.beats);
        std::vector<std::shared_ptr<MQListItem>> beats;
        for (int i = 0; i < c.beats; ++i) {
            beats.push_back(NewItem());
            // Gives each case a page of its own, 8 for three beats and 15 for ten, so the beats
            // left from the first case do not join the second stack.
            beats.back()->SetPageGoal(5 + c.beats);
            PostBeatStatus(script.get(), MQBeatAddedMessage(beats.back()->GetUUID()));
        }
        std::vector<std::string> log;
        MQGraphics graphics(new StripGraphicsImp(log));
        int counts = 0;
        // The count belongs to the first beat of the stack in Z order; the ones after it draw
        // their mask alone.
        for (const MQUUID& id : map->GetZOrder()) {
            const auto item = map->GetListItem(id);
            if (!item || item->GetSubordinatePosition() != 5 + c.beats)
                continue;
            log.clear();
            map->GetItem(id)->Draw(graphics);
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front().rfind("mask 23 (0,0,21,21)", 0), 0u);
            const bool first = counts == 0;
            // Two entries mean mask and count, one means only the mask. The log is cleared before
            // each item to make this hold.
            const bool shows = log.size() == 2;
            EXPECT_EQ(shows, first);
            if (shows) {
                EXPECT_EQ(log.back(), std::string("text '") + c.count + "' 35840/35840/35840 (0,-1,21,21) Arial 14");
            }
            ++counts;
        }
        // Without this check the test would pass even if the walk found no beats on the page.
        EXPECT_EQ(counts, c.beats);
    }
}

} // namespace
