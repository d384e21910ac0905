// The story map: pages to pixels, its scene segments and markers, how it
// follows the script after a buffered change, and what the writer does on it.
#include "Common/Boards/MQBoardNotices.h"
#include "Common/Boards/tests/StoryBoardsTestSupport.h"
#include "Common/Foundation/MQTextHelpers.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

class StoryMapTest : public StoryBoardsTest {
protected:
    // Draws the map into a log with one line per drawing call. The area is wider than the 2000
    // pixel strip and its margins, so marks at the far end are not cut off.
    std::vector<std::string> Draw()
    {
        std::vector<std::string> log;
        MQGraphics graphics(new StripGraphicsImp(log));
        map->DrawBoard(graphics, MQRect(0, 0, 3000, 56));
        return log;
    }
    // Keeps the lines that begin with the text call; rfind from position 0 looks at the start of
    // the line and nowhere else.
    static std::vector<std::string> Texts(const std::vector<std::string>& log)
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("text '", 0) == 0)
                out.push_back(line);
        return out;
    }
    // The label begins after the six characters of "text '" and runs to the next quote: in "text
    // '15'" that quote is at 8, so two characters are taken.
    static std::string Label(const std::string& line) { return line.substr(6, line.find('\'', 6) - 6); }
    // A beat with a page goal that the script announces.
    std::shared_ptr<MQListItem> BeatAt(double page, MQListItemType type = MQListItem::kBeat)
    {
        std::shared_ptr<MQListItem> item = NewItem(type);
        // The goal has to be set before the notice is posted, because the map takes in a beat only
        // if it has a page goal by then.
        item->SetPageGoal(page);
        PostBeatStatus(script.get(), MQBeatAddedMessage(item->GetUUID()));
        return item;
    }
    // The page counts from zero. The mark's position is a fraction of a pixel and is cut down to a
    // whole one; at() throws for a page that is not in the table.
    int MarkX(int page) const { return static_cast<int>(map->GetPageTable().at(static_cast<std::size_t>(page)).x); }
    // Inside the strip at the height of the beat markers.
    // One pixel in: the mark's own x is truncated and belongs to the page before.
    MQPoint AtPage(int page, int dx = 1) const { return MQPoint(MarkX(page) + dx, 45); }
};

// ---- Layout.

TEST_F(StoryMapTest, AShortScriptShowsItsTargetLengthLabelledEveryFivePages)
{
    // The pixel values below hold for an unscaled display, so the scale is pinned first.
    SetDisplayScalePercent(100);
    EXPECT_EQ(map->GetMapPageCount(), 120);
    EXPECT_NEAR(map->GetPixelsPerPage(), 2000.0 / 120, 1e-9);
    ASSERT_EQ(map->GetPageTable().size(), 120u);
    EXPECT_EQ(map->GetLabelStep(), 5);
    const std::vector<std::string> labels = Texts(Draw());
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(Label(labels[0]), "1");
    EXPECT_EQ(Label(labels[1]), "5");
    EXPECT_EQ(Label(labels[2]), "10");
    EXPECT_EQ(Label(labels[3]), "15");
    // Page 1 and then every fifth page up to 120: 1 + 24 = 25 labels.
    EXPECT_EQ(labels.size(), 25u);
    EXPECT_EQ(map->GetRulerRect(), MQRect(16, 23, 2000, 16));
}

TEST_F(StoryMapTest, NinetyPagesLeaveTheLastQuarterOfATargetOf120)
{
    Scenes(45, 3);
    BufferedChange();
    const std::int32_t pages = Text().CountPages(true);
    // The page count depends on how the text is laid out, so a range is required instead of a
    // number. Below 120 the target decides the length of the map, which the next check relies on.
    ASSERT_GE(pages, 80);
    ASSERT_LT(pages, 120);
    EXPECT_EQ(map->GetMapPageCount(), 120);
    // Becomes the right edge of the segment that reaches furthest.
    int end = 0;
    for (const MQUUID& id : MapScenes()) {
        const MQRect bar = map->GetItem(id)->GetRect();
        end = std::max(end, bar.origin.x + bar.size.width);
        EXPECT_EQ(bar.origin.y, 15);
        EXPECT_EQ(bar.size.height, 8);
    }
    // The segments start at the margin of 16 and cover the script's share of the strip: 90 pages
    // would end 2000 * 90 / 120 = 1500 pixels in. One and a half pages, 25 pixels, are allowed
    // either way.
    EXPECT_NEAR(end - 16, 2000.0 * pages / 120, 2000.0 / 120 * 1.5);
    // No mark past the target while the script is shorter.
    for (const std::string& line : Draw())
        EXPECT_EQ(line.find("60909/7967/9252"), std::string::npos) << line;

    // A target below the script's length: the pages past it turn red.
    script->SetTargetScriptLength(60);
    // Once the script is longer than the target, the map is as long as the script.
    ASSERT_EQ(map->GetMapPageCount(), pages);
    int red = 0;
    for (const std::string& line : Texts(Draw())) {
        const int page = std::stoi(Label(line));
        const bool isRed = line.find("60909/7967/9252") != std::string::npos;
        EXPECT_EQ(isRed, page > 60) << line;
        red += isRed;
    }
    // Without a red label the loop above would have shown nothing about pages past the target.
    EXPECT_GT(red, 0);
}

TEST_F(StoryMapTest, AMarkerSitsAtTheStartOfItsGoalsPage)
{
    // The goal lies within page 12, and the marker goes to the start of that page. It is 21 wide
    // and stands 10 to the left of the mark, so its middle pixel is on the mark.
    const auto beat = BeatAt(12.375);
    ASSERT_TRUE(map->HasItem(beat->GetUUID()));
    EXPECT_EQ(Marker(beat)->GetRect(), MQRect(MarkX(12) - 10, 35, 21, 21));
    EXPECT_EQ(map->GetItemRectForPage(MQStoryMapDisplayBoard::kBeatMarker, 12), Marker(beat)->GetRect());
    const auto point = BeatAt(30.5, MQListItem::kStructurePoint);
    // A structure point's marker is 16 wide, so half of it, 8, lies to the left of the mark.
    EXPECT_EQ(Marker(point)->GetRect(), MQRect(MarkX(30) - 8, 0, 16, 55));

    // Page 500 is not on a map of 120 pages. The marker is still made, but parked at twice the
    // map's width, to the right of the display area.
    const auto far = BeatAt(500);
    const MQRect off = Marker(far)->GetRect();
    EXPECT_EQ(off.origin.x, 2 * map->GetMapWidth() - 10);
    const MQRect area = map->GetDisplayArea();
    EXPECT_GT(off.origin.x, area.origin.x + area.size.width);
    // A scene bar has no place that follows from a page alone, so the answer is an empty
    // rectangle.
    EXPECT_EQ(map->GetItemRectForPage(MQStoryMapDisplayBoard::kSceneBar, 3), MQRect(0, 0, 0, 0));
}

TEST_F(StoryMapTest, OutOfPageViewTheSegmentsHideAndKeepTheirPlaces)
{
    Scenes(3, 2);
    BufferedChange();
    std::vector<MQRect> before;
    for (const MQUUID& id : MapScenes()) {
        EXPECT_TRUE(map->GetItem(id)->IsVisible());
        before.push_back(map->GetItem(id)->GetRect());
    }
    ASSERT_EQ(before.size(), 3u);
    // Without page layout the segments are hidden, not removed: the same items have to come back
    // in the same order with their old rectangles.
    Text().SetPageLayout(false);
    BufferedChange();
    std::vector<MQRect> after;
    for (const MQUUID& id : MapScenes()) {
        EXPECT_FALSE(map->GetItem(id)->IsVisible());
        after.push_back(map->GetItem(id)->GetRect());
    }
    EXPECT_EQ(after, before);
}

TEST_F(StoryMapTest, ANarrowViewKeepsTheMarginAWideOneCentres)
{
    // 500 is narrower than the strip of 2000, so the margin stays at its least, 16. At 3000 the
    // spare 1000 is split evenly, which gives 500.
    map->ViewResized(500);
    EXPECT_EQ(map->GetLeftMargin(), 16);
    map->ViewResized(3000);
    EXPECT_EQ(map->GetLeftMargin(), 500);
    EXPECT_EQ(map->GetPageTable().front().x, 500.0);
    // -1 lays the map out again for the width it already has; later tests use it as a refresh.
    map->ViewResized(-1);
    EXPECT_EQ(map->GetLeftMargin(), 500);
    EXPECT_EQ(map->GetDisplayArea().size, MQDimension(2 * 500 + 2000, 56));
}

TEST_F(StoryMapTest, LockedPagesKeepTheirMarksAndNewPagesStandApart)
{
    Scenes(3, 2);
    BufferedChange();
    const std::int32_t pages = Text().CountPages(true);
    ASSERT_GE(pages, 3);
    Text().GetLockedPageMgr().LockPages();
    const std::int32_t runs = Text().GetLockedPageMgr().GetRunCount();
    // Locking makes one run for each page, so a run's index is also its page's index.
    ASSERT_EQ(runs, pages);
    map->ViewResized(-1);
    for (const auto& mark : map->GetPageTable())
        EXPECT_FALSE(mark.unlocked || mark.deleted) << mark.page;

    // Two pages of page 2's text went: their marks follow it.
    Text().GetLockedPageMgr().GetPageRuns()[1].Deleted = 2;
    map->ViewResized(-1);
    const auto& table = map->GetPageTable();
    ASSERT_EQ(table.size(), 122u);
    EXPECT_TRUE(table[2].deleted);
    EXPECT_TRUE(table[3].deleted);
    // A deleted mark carries the index of the page it follows.
    EXPECT_EQ(table[2].page, 1);
    EXPECT_FALSE(table[4].deleted);
    EXPECT_EQ(table[4].page, 2);
    // A deleted page is nobody's: the page under it is the one before.
    EXPECT_EQ(map->PageIndexAt(static_cast<int>(table[3].x) + 1), 1.0);
    EXPECT_EQ(map->PageIndexAt(static_cast<int>(table[4].x) + 1), 2.0);
    // Taken back, so that a mark's index equals its page's index again in the checks on new pages.
    Text().GetLockedPageMgr().GetPageRuns()[1].Deleted = 0;

    // Text past the last locked page makes a page of its own.
    Text().InsertText(MQString("\rMore text after the lock.\rAnd more.\rAnd more again."),
                      MQRangeSpec(Text().GetTextLength()));
    map->ViewResized(-1);
    // If the added text had not started a new page, the mark after the last run would be one that
    // merely fills up to the target, and the checks below would not apply.
    ASSERT_GT(Text().CountPages(true), pages);
    const auto& grown = map->GetPageTable();
    // The locked pages have the indexes 0 to runs - 1, so runs is the first page made after the
    // lock.
    EXPECT_TRUE(grown[static_cast<std::size_t>(runs)].unlocked);
    EXPECT_FALSE(grown[static_cast<std::size_t>(runs) - 1].unlocked);
    bool orange = false;
    for (const std::string& line : Draw())
        orange = orange || line.find("59881/44204/21074") != std::string::npos;
    EXPECT_TRUE(orange);
}

TEST_F(StoryMapTest, TheDisplayScaleScalesTheMetricsAbove125Percent)
{
    SetDisplayScalePercent(200);
    EXPECT_EQ(MQStoryMapDisplayBoard::Scaled(16), 32);
    // 125 percent itself is not scaled yet; 16 stays 16.
    SetDisplayScalePercent(125);
    EXPECT_EQ(MQStoryMapDisplayBoard::Scaled(16), 16);
    // The scale is not part of the fixture, so it is put back for the tests that follow.
    SetDisplayScalePercent(100);
}

// ---- Following the script.

TEST_F(StoryMapTest, TextBeforeTheFirstSceneHasALeadingSegment)
{
    Scenes(2, 1, true);
    BufferedChange();
    std::vector<MQUUID> scenes = MapScenes();
    ASSERT_EQ(scenes.size(), 3u);
    // Index -1 marks the segment for the text before the first heading, which belongs to no scene.
    // The numbering of real scenes still starts at 0.
    EXPECT_EQ(map->GetItem(scenes[0])->GetIndex(), -1);
    EXPECT_EQ(map->GetItem(scenes[1])->GetIndex(), 0);
    EXPECT_EQ(map->GetItem(scenes[0])->GetRect().origin.x, 16);

    // The first heading's offset is also the length of the text before it, so this deletes that
    // text and nothing more.
    const std::int32_t first = script->GetSceneHeading(0).GetOffset();
    Text().DeleteRange(MQRangeSpec(0, first));
    BufferedChange();
    scenes = MapScenes();
    ASSERT_EQ(scenes.size(), 2u);
    for (const MQUUID& id : scenes)
        EXPECT_GE(map->GetItem(id)->GetIndex(), 0);
}

TEST_F(StoryMapTest, DeletingASceneDropsOneSegmentAddingOneAddsOne)
{
    // Both ways of comparing have to give the same segments and the same notices.
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        map->SetThreadedComparison(threaded);
        // The second pass runs on the same script, so the scenes left by the first one are cleared
        // away.
        Text().DeleteRange(MQRangeSpec(0, Text().GetTextLength()));
        Scenes(3, 1);
        BufferedChange();
        const std::vector<MQUUID> before = MapScenes();
        ASSERT_EQ(before.size(), 3u);

        // Starts listening after the three scenes are in, so that only the deletion is logged.
        BoardUpdateLog updates;
        script->DeleteScene(1);
        BufferedChange();
        // Matched by order: the last segment goes, the others are renumbered.
        ASSERT_NE(updates.Last(MQUpdateBoardRemoveItemMessage::kUpdateName), nullptr);
        EXPECT_EQ(*updates.Last(MQUpdateBoardRemoveItemMessage::kUpdateName), std::list<MQUUID>{before[2]});
        EXPECT_EQ(*updates.Last(MQUpdateBoardDisplayChangeItemMessage::kUpdateName),
                  (std::list<MQUUID>{before[0], before[1]}));
        // Something was removed, and then the whole view is not redrawn. Adding a scene below
        // takes the other way.
        EXPECT_EQ(updates.Count(MQUpdateBoardInvalidateDisplayMessage::kUpdateName), 0);
        const std::vector<MQUUID> after = MapScenes();
        ASSERT_EQ(after.size(), 2u);
        EXPECT_EQ(map->GetItem(after[1])->GetIndex(), 1);
        // The segment is gone from the manager too, not just from the map.
        EXPECT_EQ(Manager().FindListItem(before[2]), nullptr);

        updates.entries.clear();
        script->AppendScene();
        BufferedChange();
        const std::vector<MQUUID> grown = MapScenes();
        ASSERT_EQ(grown.size(), 3u);
        EXPECT_EQ(map->GetItem(grown[2])->GetIndex(), 2);
        EXPECT_EQ(*updates.Last(MQUpdateBoardAddItemMessage::kUpdateName), std::list<MQUUID>{grown[2]});
        EXPECT_EQ(*updates.Last(MQUpdateBoardDisplayChangeItemMessage::kUpdateName),
                  (std::list<MQUUID>{grown[0], grown[1]}));
        // Nothing went: the whole view is redrawn once.
        EXPECT_EQ(updates.Count(MQUpdateBoardInvalidateDisplayMessage::kUpdateName), 1);
    }
}

// A map whose comparisons fail, as a thread that cannot start would.
class FailingMap : public MQStoryMapDisplayBoard {
protected:
    // Throws the error that std::thread gives when the system cannot start another thread, so the
    // test needs no real shortage.
    SceneComparison CompareSceneItems(const std::list<MQUUID>&, const std::list<MQUUID>&) const override
    {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

TEST_F(StoryMapTest, AFailedComparisonPostsNothingAndStaysInTheHandler)
{
    auto failing = std::make_shared<FailingMap>();
    // Registered next to the script's own map, so the same change reaches a map that fails and one
    // that works.
    script->RegisterBoard(MQDisplayBoard::kStoryMap, Manager().CreateSubscriber(2), failing);
    Scenes(2, 1);
    BoardUpdateLog updates;
    EXPECT_NO_THROW(BufferedChange());
    int fromFailing = 0;
    // Both sides are compared as MQSubject pointers, since a base class may lie at another address
    // than the whole object.
    for (const auto& entry : updates.entries)
        fromFailing += entry.subject == static_cast<MQSubject*>(failing.get());
    EXPECT_EQ(fromFailing, 0);
    // The script's own map went on.
    EXPECT_EQ(MapScenes().size(), 2u);
    EXPECT_EQ(updates.Count(MQUpdateBoardDisplayChangeItemMessage::kUpdateName), 1);
    // The extra map is taken off again, so the script does not keep it during TearDown.
    script->RemoveBoard(MQDisplayBoard::kStoryMap, failing->GetSubscriberId());
}

TEST_F(StoryMapTest, RemovedSegmentsLeaveTheScriptsListsToo)
{
    Scenes(100, 0);
    BufferedChange();
    ASSERT_EQ(MapScenes().size(), 100u);
    // From the last scene down, so that i is a valid scene number at each step.
    for (int i = 99; i >= 0; --i) {
        script->DeleteScene(i);
        BufferedChange();
    }
    const std::size_t segments = MapScenes().size();
    // Text left behind without a heading may still have one segment, so either none or one is
    // accepted.
    EXPECT_LE(segments, 1u);
    std::size_t listed = 0;
    // The map's scenes, the scenes in its subscriber list and the manager's scenes have to agree
    // in number. A segment dropped from one and kept in another would show here.
    for (const auto& [id, item] : map->GetSubscriberList()->GetItems())
        listed += item->GetItemType() == MQListItem::kScene;
    EXPECT_EQ(listed, segments);
    EXPECT_EQ(Manager().GetItemList(MQListItem::kScene)->size(), segments);
}

TEST_F(StoryMapTest, OnlyBeatsWithAPageGoalAreOnTheMap)
{
    BoardUpdateLog updates;
    const auto item = NewItem();
    // Puts the beat on the beat board. Without a page goal, the notice that it was added does not
    // bring it to the map.
    beat->CreateItemForListItem(item);
    PostBeatStatus(script.get(), MQBeatAddedMessage(item->GetUUID()));
    EXPECT_FALSE(map->HasItem(item->GetUUID()));

    item->SetPageGoal(7);
    // The goal is set on the item first, then the manager is handed the item's own record, and
    // after that the map shows the marker.
    Manager().SubordinateItem(item->GetUUID(), item->GetSubordinateTo(), false);
    ASSERT_TRUE(map->HasItem(item->GetUUID()));
    EXPECT_EQ(Marker(item)->GetRect().origin.x, MarkX(7) - 10);
    ASSERT_NE(updates.Last(MQUpdateBoardAddItemMessage::kUpdateName), nullptr);
    EXPECT_EQ(*updates.Last(MQUpdateBoardAddItemMessage::kUpdateName), std::list<MQUUID>{item->GetUUID()});

    item->ClearPageGoal();
    Manager().SubordinateItem(item->GetUUID(), item->GetSubordinateTo(), false);
    // Losing the goal takes the beat off the map alone; the beat board and the manager keep it.
    EXPECT_FALSE(map->HasItem(item->GetUUID()));
    EXPECT_EQ(*updates.Last(MQUpdateBoardRemoveItemMessage::kUpdateName), std::list<MQUUID>{item->GetUUID()});
    EXPECT_TRUE(beat->HasItem(item->GetUUID()));
    EXPECT_NE(Manager().FindListItem(item->GetUUID()), nullptr);
}

TEST_F(StoryMapTest, TheMapKeepsBeatsBeforeStructurePointsBeforeScenes)
{
    Scenes(2, 1);
    BufferedChange();
    // Added in the opposite order, scenes first and the beat last, so the order found below comes
    // from the types.
    BeatAt(3, MQListItem::kStructurePoint);
    BeatAt(4);
    std::vector<MQListItemType> types;
    for (const MQUUID& id : map->GetZOrder())
        types.push_back(map->GetListItem(id)->GetItemType());
    EXPECT_EQ(types, (std::vector<MQListItemType>{0, 2, 1, 1}));
}

// ---- What the writer does.

TEST_F(StoryMapTest, NewBeatBetweenMarksTakesTheWholePageOnTheLeft)
{
    BoardUpdateLog updates;
    menus->pick = "New Beat";
    // Five pixels past the mark in a page of about 16.7: between two marks the goal is page 10
    // itself, not a fraction of it.
    const MQPoint point = AtPage(10, 5);
    map->RightMouseDown(Click(point), point);
    map->RightMouseUp(Click(point), point);
    // A click where no marker is offers two entries; on a marker there are five, as a later test
    // shows.
    ASSERT_EQ(menus->shown.size(), 2u);
    EXPECT_TRUE(Used("SMRtClickAddBeat"));
    ASSERT_EQ(map->GetItemCount(), 1);
    const auto item = map->GetListItem(map->GetZOrder().front());
    EXPECT_EQ(item->GetSubordinatePosition(), 10.0);
    EXPECT_EQ(Marker(item)->GetRect().origin.x, MarkX(10) - 10);
    // It is on the beat board as well.
    EXPECT_TRUE(beat->HasItem(item->GetUUID()));
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "New Beat");
    EXPECT_GE(updates.Count(MQUpdateBoardAddItemMessage::kUpdateName), 1);
    // One undo takes the new beat off both boards.
    undo.Undo();
    EXPECT_FALSE(map->HasItem(item->GetUUID()));
    EXPECT_FALSE(beat->HasItem(item->GetUUID()));
}

TEST_F(StoryMapTest, DraggingAMarkerGivesItThePageUnderTheRelease)
{
    const auto item = BeatAt(5);
    const MQPoint press = AtPage(5);
    map->MouseDown(Click(press));
    ASSERT_EQ(map->GetSelection(), std::deque<MQUUID>{item->GetUUID()});
    // A move of one pixel comes before the long one, as when a hand starts to drag.
    map->MouseDraggedTo(MQPoint(press.x + 1, press.y), MQRect(0, 0, 3000, 56));
    map->MouseDraggedTo(AtPage(40, 3), MQRect(0, 0, 3000, 56));
    map->MouseUp(Click(AtPage(40, 3)));
    // Three pixels into page 40 still means page 40, and the marker goes back to that page's
    // start.
    EXPECT_EQ(item->GetSubordinatePosition(), 40.0);
    EXPECT_EQ(Marker(item)->GetRect().origin.x, MarkX(40) - 10);
    EXPECT_EQ(undo.GetLastUndo()->GetTitle().str(), "Set Page Goal");

    // Released outside the map: nothing moves.
    map->MouseDown(Click(AtPage(40)));
    map->MouseDraggedTo(MQPoint(AtPage(40).x + 1, 45), MQRect(0, 0, 3000, 56));
    // y 500 is far below the strip, which is 56 high. Page 60 above the release must not count.
    map->MouseUp(Click(MQPoint(AtPage(60).x, 500)));
    EXPECT_EQ(item->GetSubordinatePosition(), 40.0);
}

TEST_F(StoryMapTest, RemoveTakesTheMarkerAwayAndUndoBringsItBack)
{
    // The item is put on the beat board first, so the test can tell taking away a marker from
    // deleting the beat.
    const auto item = OnBeatBoard(MQPoint(10, 10));
    item->SetPageGoal(5);
    Manager().SubordinateItem(item->GetUUID(), item->GetSubordinateTo(), false);
    ASSERT_TRUE(map->HasItem(item->GetUUID()));
    menus->pick = "Remove";
    map->ShowBoardContextMenu(AtPage(5));
    ASSERT_EQ(menus->shown.size(), 5u);
    EXPECT_FALSE(map->HasItem(item->GetUUID()));
    EXPECT_TRUE(beat->HasItem(item->GetUUID()));
    EXPECT_TRUE(Used("RemoveBeat"));
    // The lost goal and the lost marker are one step for the writer, so a single undo brings both
    // back.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    EXPECT_EQ(item->GetSubordinatePosition(), 5.0);
    EXPECT_TRUE(map->HasItem(item->GetUUID()));
}

TEST_F(StoryMapTest, ShowAsksTheBeatBoardToShowTheItem)
{
    const auto item = BeatAt(5, MQListItem::kStructurePoint);
    BoardUpdateLog updates;
    menus->pick = "Show";
    // At y 5 the click is above the scene segments, which start at 15, and inside the structure
    // point's marker, which runs from 0 to 55.
    map->ShowBoardContextMenu(MQPoint(MarkX(5), 5));
    ASSERT_NE(updates.Last(MQUpdateBoardShowBoardItem::kUpdateName), nullptr);
    EXPECT_EQ(*updates.Last(MQUpdateBoardShowBoardItem::kUpdateName), std::list<MQUUID>{item->GetUUID()});
    EXPECT_TRUE(Used("SMSPNavigate"));
}

TEST_F(StoryMapTest, ADoubleClickOnTheRulerAsksForTheTargetLength)
{
    dialogs->entries = {"150"};
    // The ruler covers y 23 to 39, so y 5 misses it. No dialog asks, and the entry 150 is still
    // there for the second click at y 30.
    map->MouseDoubleClick(Click(MQPoint(100, 5), 2), nullptr);
    EXPECT_EQ(script->GetTargetScriptLength(), 120);
    EXPECT_FALSE(Used("DblClkTargetSL"));

    map->MouseDoubleClick(Click(MQPoint(100, 30), 2), nullptr);
    EXPECT_TRUE(Used("DblClkTargetSL"));
    EXPECT_EQ(script->GetTargetScriptLength(), 150);
    // The script is short, so the map takes on the new target at once.
    EXPECT_EQ(map->GetMapPageCount(), 150);
}

TEST_F(StoryMapTest, ADoubleClickOnASegmentGoesToItsScene)
{
    Scenes(3, 1);
    BufferedChange();
    std::vector<std::int32_t> visited;
    MQStoryMapDisplayBoard::SetSceneNavigator([&](MQScript&, std::int32_t scene) { visited.push_back(scene); });
    const std::vector<MQUUID> scenes = MapScenes();
    map->MouseDoubleClick(Click(MQPoint(20, 18), 2), map->GetListItem(scenes[1]));
    // The navigator is set for the class, not for one map, and it refers to the local visited. It
    // has to be cleared before this test ends.
    MQStoryMapDisplayBoard::SetSceneNavigator(nullptr);
    EXPECT_EQ(visited, std::vector<std::int32_t>{1});
    EXPECT_TRUE(Used("DblSceneNavig"));
}

TEST_F(StoryMapTest, ADroppedBeatJoinsOrMovesOnTheMap)
{
    const auto loose = OnBeatBoard(MQPoint(10, 10));
    const auto shown = BeatAt(5);
    BoardUpdateLog updates;
    // The answer counts the beats that are new on the map: 1 here, but 0 below, where the beat is
    // on it already and merely moves.
    EXPECT_EQ(map->DropItemsAt(AtPage(20, 2), {loose->GetUUID()}), 1);
    EXPECT_EQ(loose->GetSubordinatePosition(), 20.0);
    EXPECT_EQ(*updates.Last(MQUpdateBoardAddItemMessage::kUpdateName), std::list<MQUUID>{loose->GetUUID()});
    EXPECT_TRUE(Used("DragBeattoSM"));

    updates.entries.clear();
    // The unknown uuid is passed over and does not keep the other beat from moving.
    EXPECT_EQ(map->DropItemsAt(AtPage(30), {shown->GetUUID(), NewUUID()}), 0);
    EXPECT_EQ(shown->GetSubordinatePosition(), 30.0);
    EXPECT_EQ(Marker(shown)->GetRect().origin.x, MarkX(30) - 10);
    EXPECT_EQ(*updates.Last(MQUpdateBoardDisplayChangeItemMessage::kUpdateName), std::list<MQUUID>{shown->GetUUID()});
    EXPECT_EQ(updates.Count(MQUpdateBoardAddItemMessage::kUpdateName), 0);
}

TEST_F(StoryMapTest, UndoingADropTakesTheBeatOffTheMapAgain)
{
    const auto loose = OnBeatBoard(MQPoint(10, 10));
    ASSERT_EQ(map->DropItemsAt(AtPage(20), {loose->GetUUID()}), 1);
    ASSERT_TRUE(map->HasItem(loose->GetUUID()));
    // Dropping makes a single undo step, which covers the goal as well as the marker.
    EXPECT_EQ(undo.GetUndoCount(), 1u);
    undo.Undo();
    // The beat had no goal before the drop, so undo brings back -1.0 and not page 0, which is a
    // real goal.
    EXPECT_EQ(loose->GetSubordinatePosition(), -1.0);
    EXPECT_FALSE(map->HasItem(loose->GetUUID()));
    EXPECT_TRUE(beat->HasItem(loose->GetUUID()));
}

TEST_F(StoryMapTest, DragImagesAndMarkersSnapToPageStarts)
{
    const auto item = BeatAt(3, MQListItem::kStructurePoint);
    // x goes back to the start of the page under the point, while y stays as it was.
    EXPECT_EQ(map->SnapDragPoint(AtPage(7, 5)), MQPoint(MarkX(7), 45));
    // The marker's own position is its top left corner, so half its width lies to the left of the
    // mark.
    EXPECT_EQ(Marker(item)->GetPositionForPoint(AtPage(7, 5)),
              map->GetItemRectForPage(MQStoryMapDisplayBoard::kStructurePointMarker, 7).origin);
    // Past the last page: the last page.
    EXPECT_EQ(map->ClampedPageIndexAt(100000), 119);
    EXPECT_EQ(map->ClampedPageIndexAt(-5), 0);
}

TEST_F(StoryMapTest, TheMapScrollsOnlySideways)
{
    const MQRect area = map->GetDisplayArea();
    // The view is 10 away from the left edge, so 10 of the 30 asked for are granted.
    EXPECT_EQ(map->AdjustScrollLeft(MQRect(10, 0, 500, 56), -30), -10);
    // The view ends at width - 520 + 500, which leaves 20 to the right edge; the rest of the 30 is
    // cut off.
    EXPECT_EQ(map->AdjustScrollRight(MQRect(area.size.width - 520, 0, 500, 56), 30), 20);
    // Up and down give 0 whatever is asked, even with the view at y 40.
    EXPECT_EQ(map->AdjustScrollUp(MQRect(0, 40, 500, 56), -30), 0);
    EXPECT_EQ(map->AdjustScrollDown(MQRect(0, 0, 500, 56), 30), 0);
}

} // namespace
