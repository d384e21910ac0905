// Display items on the boards of a script: the beat board's size rules,
// the beat's controls and its tab order, the popups and the story map's
// scene bar.
#include "Common/Boards/MQItem.h"
#include "Common/Boards/MQ_BeatItem.h"
#include "Common/Boards/MQ_StoryMapSceneItem.h"
#include "Common/Boards/tests/BoardsTestSupport.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQNamedColor.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture places items on the real boards of a script and records two things as text: the
// usage events sent and the drawing calls made.
class DisplayItemTest : public ScriptTextTest {
public:
    // The engine runs for the whole program.
    static void TearDownTestSuite() {}

protected:
    void SetUp() override
    {
        // The base builds the script, so it has to run before the boards are looked up below.
        ScriptTextTest::SetUp();
        // The recorder is installed as the one global sender and writes into this fixture's
        // events. TearDown therefore deletes it while that vector still exists.
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
        for (const std::int32_t kind : {MQDisplayBoard::kBeatBoard, MQDisplayBoard::kStoryMap})
            script->GetBoard(kind, 0)->SetScript(script.get());
    }
    void TearDown() override
    {
        MQUsageEventSender::DeleteInstance();
        ScriptTextTest::TearDown();
    }
    MQDisplayBoard& Board(std::int32_t kind) { return *script->GetBoard(kind, 0); }
    // A new item of the type placed on the board.
    std::shared_ptr<MQItem> Place(std::int32_t kind, MQListItemType type)
    {
        std::int32_t status = 0;
        auto item = script->GetListMgr().CreateListItem(type, status);
        // The fixture keeps its own reference, so the list item lives through the test even if its
        // board lets it go.
        items.push_back(item);
        script->GetListMgr().AddListItem(Board(kind).GetSubscriberId(), item);
        // The display item is asked for only after the list item is on the board's list.
        return Board(kind).GetDisplayItem(*item);
    }
    std::vector<std::string> Drawn(const std::function<void(MQGraphics&)>& draw)
    {
        std::vector<std::string> log;
        // The log is declared first and so outlives the graphics object that writes into it.
        MQGraphics graphics(new RecordingGraphicsImp(log));
        draw(graphics);
        return log;
    }

    std::vector<std::string> events;
    std::vector<std::shared_ptr<MQListItem>> items;
};

} // namespace

TEST_F(DisplayItemTest, BeatBoardItemsKeepTheirSizeLimits)
{
    // Sizes are held between 180 by 26 and 1000 by 1000. When the top or left edge was dragged,
    // the opposite edge stays put: 5 + 10 - 26 = -11 for the top and 50 + 100 - 180 = -30 for the
    // left. A left edge that was asked for below zero is put at 0 instead.
    const struct {
        const char* name;
        MQRect asked;
        MQRect given;
    } cases[] = {
        {"top dragged below the least height", MQRect(0, 5, 240, 10), MQRect(0, -11, 240, 26)},
        {"left dragged past the least width", MQRect(50, 0, 100, 100), MQRect(-30, 0, 180, 100)},
        {"left of the board, narrow", MQRect(-10, 0, 100, 100), MQRect(0, 0, 180, 100)},
        {"too wide", MQRect(0, 0, 1200, 100), MQRect(0, 0, 1000, 100)},
        {"too high", MQRect(0, 0, 240, 1500), MQRect(0, 0, 240, 1000)},
        {"within the limits", MQRect(20, 30, 300, 200), MQRect(20, 30, 300, 200)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new item, because the outcome depends on which edges differ from the
        // rectangle before.
        const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kBeatBoard, MQListItem::kBeat);
        ASSERT_EQ(item->GetRect(), MQRect(0, 0, 240, 100));
        // SetRect answers with the limited rectangle, and the item's current and saved ones must
        // both agree with it.
        EXPECT_EQ(item->SetRect(c.asked), c.given);
        EXPECT_EQ(item->GetRect(), c.given);
        EXPECT_EQ(item->GetSavedRect(), c.given);
    }
    const std::shared_ptr<MQItem> moved = Place(MQDisplayBoard::kBeatBoard, MQListItem::kBeat);
    // The two pairs of offsets are added together: 5 + 1 across and 6 + 2 down.
    EXPECT_EQ(moved->OffsetRect(5, 6, 1, 2), MQRect(6, 8, 240, 100));

    // Without a board nothing is clamped.
    MQ_BeatItem loose;
    EXPECT_EQ(loose.SetRect(MQRect(50, 0, 100, 10)), MQRect(50, 0, 100, 10));
    EXPECT_EQ(loose.GetSavedRect(), MQRect(0, 0, 0, 0));
    EXPECT_TRUE(loose.IsOrphan());
    EXPECT_FALSE(moved->IsOrphan());
    EXPECT_EQ(moved->GetBoardScript(), script.get());
}

TEST_F(DisplayItemTest, TheStoryMapKeepsOnlyTheWidth)
{
    const std::shared_ptr<MQItem> scene = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    EXPECT_EQ(scene->GetRegistryIndex(), MQ_StoryMapSceneItem::kRegistryIndex);
    EXPECT_EQ(scene->SetRect(MQRect(100, 4, 30, 40)), MQRect(100, 4, 30, 40));
    // The current rectangle is 30 by 40 as asked, but the saved one has a height of 30. On the
    // beat board the two are equal.
    EXPECT_EQ(scene->GetSavedRect(), MQRect(100, 4, 30, 30));
    // A beat starts as a box of 12 by 12 here, against 240 by 100 on the beat board.
    EXPECT_EQ(Place(MQDisplayBoard::kStoryMap, MQListItem::kBeat)->GetRect(), MQRect(0, 0, 12, 12));
}

TEST_F(DisplayItemTest, BeatControlsFitTheBox)
{
    const std::shared_ptr<MQItem> beat = Place(MQDisplayBoard::kBeatBoard, MQListItem::kBeat);
    const MQControlSpecs& specs = beat->GetControlSpecs();
    ASSERT_EQ(specs.size(), 5u);
    // The top row fills the width of 240: the title ends at 160, the label runs from 162 to 212,
    // and the goal ends at 237, leaving 3. Color has a place in the tab order but no area of its
    // own.
    const struct {
        const char* key;
        std::int32_t type;
        MQRect rect;
        std::uint32_t tab;
        const char* cue;
    } expected[] = {
        {"Title", 1, MQRect(3, 3, 157, 20), 0, "Beat Title"},
        {"PageGoalLabel", 0, MQRect(162, 8, 50, 15), 1, ""},
        {"PageGoal", 0, MQRect(212, 3, 25, 20), 2, ""},
        {"Content", 2, MQRect(6, 23, 231, 72), 3, "Body"},
        {"Color", -1, MQRect(0, 0, 0, 0), 4, ""},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const MQAttributeControlSpec& spec = specs.at(e.key);
        EXPECT_EQ(spec.mType, e.type);
        EXPECT_EQ(spec.mRect, e.rect);
        EXPECT_EQ(spec.mTabOrder, e.tab);
        EXPECT_EQ(spec.mCueBanner.str(), e.cue);
    }
    EXPECT_TRUE(specs.at("Title").mWantsFirstFocus);
    EXPECT_TRUE(specs.at("Title").mFontSpec.HasStyle(MQFontSpec::kBold));
    EXPECT_EQ(specs.at("PageGoalLabel").mFontSpec.GetName(), "Arial");
    EXPECT_EQ(specs.at("PageGoalLabel").mFontSpec.GetSize(), 8);
    ASSERT_TRUE(specs.at("PageGoal").mFormatter);
    // Resized, the controls follow.
    beat->SetRect(MQRect(0, 0, 300, 200));
    // The margins stay fixed and the rest stretches. The body is the box less 9 and 28, so 300 by
    // 200 gives 291 by 172. The title is the width less 83, which gives 217.
    EXPECT_EQ(beat->GetControlSpecs().at("Content").mRect, MQRect(6, 23, 291, 172));
    EXPECT_EQ(beat->GetControlSpecs().at("Title").mRect, MQRect(3, 3, 217, 20));
}

TEST_F(DisplayItemTest, ThePageGoalShowsOneBasedPages)
{
    // The stored number is rounded and then raised by one: 11.5 becomes 12 and shows 13, 2.4
    // becomes 2 and shows 3. -0.4 rounds to 0 and shows 1, while -1 shows nothing. Text that is no
    // number counts as 0.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"0", "1"}, {"-1", ""}, {"11.5", "13"}, {"2.4", "3"}, {"-0.4", "1"}, {"x", "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(MQ_BeatItem::FormatPageNumber(MQString(c.stored)).str(), c.shown);
    }
}

TEST_F(DisplayItemTest, TabCyclesBetweenTitleAndBody)
{
    const std::shared_ptr<MQItem> beat = Place(MQDisplayBoard::kBeatBoard, MQListItem::kBeat);
    EXPECT_FALSE(beat->IsEditing());
    // The ids are the controls' tab orders. From no control at all the first stop is the title, 0,
    // which sends no event.
    beat->NextEditControl();
    EXPECT_EQ(beat->GetEditControlId(), 0);
    EXPECT_TRUE(events.empty());
    // The next stop is the body, 3, so the label and the page goal at 1 and 2 are passed over. The
    // step after it passes over Color at 4 and returns to the title.
    beat->NextEditControl();
    EXPECT_EQ(beat->GetEditControlId(), 3);
    EXPECT_EQ(events, std::vector<std::string>{"EditBeatBody"});
    beat->NextEditControl();
    EXPECT_EQ(beat->GetEditControlId(), 0);
    // Going to the body directly sends the event too, which makes it the second.
    beat->SetEditControlId(3);
    EXPECT_EQ(events.size(), 2u);
    beat->ClearEditControlId();
    EXPECT_FALSE(beat->IsEditing());

    // No controls: nothing moves.
    MQItem plain;
    plain.NextEditControl();
    // -1 is the id that stands for no control being edited.
    EXPECT_EQ(plain.GetEditControlId(), -1);
}

TEST_F(DisplayItemTest, SelectionFlagsAndBorders)
{
    const std::shared_ptr<MQItem> beat = Place(MQDisplayBoard::kBeatBoard, MQListItem::kBeat);
    EXPECT_TRUE(beat->IsVisible());
    EXPECT_EQ(beat->GetBorderWidth(), 1);
    EXPECT_EQ(beat->GetBorderColor(), MQColor(0, 0, 0));
    beat->SetSelected(true);
    // WasSelected tells the state before the last change, so it lags one call behind: false after
    // selecting, true after clearing.
    EXPECT_FALSE(beat->WasSelected());
    EXPECT_EQ(beat->GetBorderColor(), MQColor(0, 0, 65535));
    beat->SetSelected(false);
    EXPECT_TRUE(beat->WasSelected());
    EXPECT_TRUE(beat->IsLassoSelectable());
    EXPECT_FALSE(beat->ShowsPopup());
    // Both heights fit 18 for each line plus 4: 18 + 4 = 22 and 3 * 18 + 4 = 58.
    EXPECT_EQ(beat->GetLineHeight(1), 22);
    EXPECT_EQ(beat->GetLineHeight(3), 58);
    beat->SetBoardBoundary(4);
    // The item keeps no boundary of its own for this; the value set through it is read back from
    // its board.
    EXPECT_EQ(Board(MQDisplayBoard::kBeatBoard).GetMouseBoundary(), 4);
    Board(MQDisplayBoard::kBeatBoard).SetMouseDownPoint(MQPoint(10, 10));
    beat->SetRect(MQRect(40, 50, 240, 100));
    // The mouse has moved by (5,2) since the press at (10,10), and this is added to the item's
    // origin: (40,50) becomes (45,52).
    EXPECT_EQ(beat->OffsetFromMouseDown(MQPoint(15, 12)), MQPoint(45, 52));
}

TEST_F(DisplayItemTest, TheBeatPreviewShowsTitleAndWholeBody)
{
    const std::shared_ptr<MQItem> beat = Place(MQDisplayBoard::kBeatBoard, MQListItem::kBeat);
    MQListItem& item = *beat->GetListItem();
    item.GetAttribute(TitleKey())->SetString("Meet");
    item.GetAttribute(ContentKey())->GetValue()->InsertText(MQString("They meet."), MQRangeSpec(0));
    item.GetAttribute(ColorKey())->SetColor(MQColor(65535, 0, 0));
    // The body starts at 3 + 22 + 3 = 28 and fills the rest down to a margin of 3, so its height
    // is 69. Both texts are 6 narrower than the box.
    EXPECT_EQ(Drawn([&](MQGraphics& g) { beat->DrawPopup(g); }),
              (std::vector<std::string>{"fill (0,0,240,100) 65535/0/0", "frame (0,0,240,100)",
                                        "text (3,3,234,22) 0 'Meet'", "text (3,28,234,69) 0 'They meet.'"}));
    EXPECT_EQ(events, std::vector<std::string>{"PreviewBeat"});
    // Draw gives the coloured ground alone. Frame, title and body are drawn only by the popup.
    EXPECT_EQ(Drawn([&](MQGraphics& g) { beat->Draw(g); }),
              std::vector<std::string>{"fill (0,0,240,100) 65535/0/0"});
}

TEST_F(DisplayItemTest, AStoryMapSceneWithoutIndexShowsTheOpeningAction)
{
    // An action stands before the first heading. The item is given no index, and so it stands for
    // this opening part of the script.
    Script({{"Action", "Dawn breaks."}, {"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Inside."}});
    const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    auto& scene = static_cast<MQ_StoryMapSceneItem&>(*item);
    EXPECT_EQ(scene.GetOpeningActionText(), "Dawn breaks.");
    EXPECT_TRUE(scene.ShowsPopup());
    // The height is that of a title line, three body lines and three margins: 3 + 22 + 3 + 58 + 3
    // = 89.
    EXPECT_EQ(scene.GetPopupRect(), MQRect(0, 0, 240, 89));
    EXPECT_EQ(Drawn([&](MQGraphics& g) { scene.DrawPopup(g); }),
              (std::vector<std::string>{"fill (0,0,240,89) 65535/65535/65535", "text (3,3,234,22) 0 ''",
                                        "text (3,28,234,58) 0 'Dawn breaks.'"}));
    EXPECT_EQ(events, std::vector<std::string>{"PreviewScene"});
    // A label narrows the title and stands at the right.
    EXPECT_EQ(Drawn([&](MQGraphics& g) { scene.DrawTitleAndBody(g, "INT. HOUSE", "12", "Inside.", MQColor()); }),
              (std::vector<std::string>{"fill (0,0,240,89) 0/0/0", "text (3,3,186,22) 0 'INT. HOUSE'",
                                        "text (199,3,38,22) 2 '12'", "text (3,28,234,58) 0 'Inside.'"}));
}

TEST_F(DisplayItemTest, NoOpeningActionWhenAHeadingComesFirst)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Inside."}});
    const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    EXPECT_EQ(static_cast<MQ_StoryMapSceneItem&>(*item).GetOpeningActionText(), "");
    // The scene list is brought up to date before the item is pointed at scene 0.
    script->UpdateSceneList();
    item->SetIndex(0);
    EXPECT_EQ(static_cast<MQ_StoryMapSceneItem&>(*item).GetFirstActionText(), "Inside.");
}

TEST_F(DisplayItemTest, ASceneWithoutActionShowsNoneOfTheNextScenes)
{
    // The first scene has a character and dialogue but no action. The search has to stop at the
    // next heading, or it would answer with "Rain." from the second scene.
    Script({{"Scene Heading", "INT. HOUSE - DAY"},
            {"Character", "ANN"},
            {"Dialogue", "Hello."},
            {"Scene Heading", "EXT. ROAD - NIGHT"},
            {"Action", "Rain."}});
    script->UpdateSceneList();
    const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    auto& scene = static_cast<MQ_StoryMapSceneItem&>(*item);
    scene.SetIndex(0);
    EXPECT_EQ(scene.GetFirstActionText(), "");
    scene.SetIndex(1);
    EXPECT_EQ(scene.GetFirstActionText(), "Rain.");
    // There are two scenes, so index 2 is one past the last and gives empty text.
    scene.SetIndex(2);
    EXPECT_EQ(scene.GetFirstActionText(), "");
}

TEST_F(DisplayItemTest, AStoryMapScenePopupTellsOfItsScene)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Inside."}, {"Scene Heading", "EXT. ROAD - NIGHT"}});
    script->UpdateSceneList();
    const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    item->SetIndex(0);
    const std::vector<std::string> drawn = Drawn([&](MQGraphics& g) { item->DrawPopup(g); });
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1], "text (3,3,234,22) 0 'INT. HOUSE - DAY'");
    EXPECT_EQ(drawn[2], "text (3,28,234,58) 0 'Inside.'");
    // A scene the script does not have: no heading, no label.
    item->SetIndex(5);
    const std::vector<std::string> unknown = Drawn([&](MQGraphics& g) { item->DrawPopup(g); });
    ASSERT_EQ(unknown.size(), 3u);
    EXPECT_EQ(unknown[0], "fill (0,0,240,89) 65535/65535/65535");
    EXPECT_EQ(unknown[1], "text (3,3,234,22) 0 ''");
    EXPECT_EQ(unknown[2], "text (3,28,234,58) 0 ''");
}

TEST_F(DisplayItemTest, TheSceneBarTakesItsScenesColour)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "Inside."}});
    Text().GetTextData().GetNamedColors() = {MQNamedColor(MQColor(65535, 65535, 65535), "White"),
                                             MQNamedColor(MQColor(65535, 0, 0), "Red")};
    script->UpdateSceneList();
    script->GetSceneHeading(0).SetColorByValue(MQColor(65535, 0, 0));
    const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    item->SetIndex(0);
    // A bar of 8 shows each part: the dark edge from 0 to 2, the gradient from 2 to 7 and one
    // column of plain colour at 7. The drawn height is one less than the rectangle's.
    item->SetRect(MQRect(0, 0, 8, 10));
    auto& bar = static_cast<MQ_StoryMapSceneItem&>(*item);
    EXPECT_EQ(bar.GetSceneColor(), MQColor(65535, 0, 0));
    // The dark shade is 85 percent of the colour, cut to a whole number: 65535 * 0.85 gives 55704.
    EXPECT_EQ(Drawn([&](MQGraphics& g) { bar.Draw(g); }),
              (std::vector<std::string>{"fill (7,0,1,9) 65535/0/0", "gradient (2,0,5,9) 2->7 65535/0/0 55704/0/0",
                                        "fill (0,0,2,9) 55704/0/0"}));
    // The popup comes in the scene's colour.
    EXPECT_EQ(Drawn([&](MQGraphics& g) { bar.DrawPopup(g); }).front(), "fill (0,0,240,89) 65535/0/0");
}

TEST_F(DisplayItemTest, TheSceneBarShadesItsLeftEdge)
{
    const std::string c = "65535/65535/65535";
    const std::string d = "55704/55704/55704";
    // The edge takes 2 and the gradient up to 5 more, so plain colour appears only from a width of
    // 8. At 4 the whole bar is dark. The items stand at x 100, yet the drawing starts at 0:
    // coordinates are relative to the item.
    const struct {
        const char* name;
        int width;
        std::vector<std::string> drawn;
    } cases[] = {
        {"narrower than the edge", 1, {"gradient (0,0,1,29) 0->1 " + c + " " + d, "fill (0,0,1,29) " + d}},
        {"no room for the gradient", 4, {"fill (0,0,4,29) " + d}},
        {"gradient beside the edge", 5, {"gradient (2,0,3,29) 2->5 " + c + " " + d, "fill (0,0,2,29) " + d}},
        {"the whole shade", 7, {"gradient (2,0,5,29) 2->7 " + c + " " + d, "fill (0,0,2,29) " + d}},
        {"shade and colour",
         20,
         {"fill (7,0,13,29) " + c, "gradient (2,0,5,29) 2->7 " + c + " " + d, "fill (0,0,2,29) " + d}},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const std::shared_ptr<MQItem> item = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
        item->SetRect(MQRect(100, 0, cs.width, 30));
        EXPECT_EQ(Drawn([&](MQGraphics& g) { item->Draw(g); }), cs.drawn);
    }
    const std::shared_ptr<MQItem> marked = Place(MQDisplayBoard::kStoryMap, MQListItem::kScene);
    marked->SetRect(MQRect(100, 0, 20, 30));
    auto& bar = static_cast<MQ_StoryMapSceneItem&>(*marked);
    // The marks are given in board coordinates. Less the bar's 100, they are 3.5 and 10, and 3.5
    // is cut to 3, as the width of 1.2 is cut to 1.
    bar.SetMarkPositions({103.5, 110});
    bar.SetMarkWidth(1.2);
    const std::vector<std::string> drawn = Drawn([&](MQGraphics& g) { bar.Draw(g); });
    // Three entries make up the bar itself and two the marks, which come last and so lie on top of
    // the shading.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[3], "fill (3,0,1,29) 28013/28013/28013");
    EXPECT_EQ(drawn[4], "fill (10,0,1,29) 28013/28013/28013");

    // Without a script the bar is not drawn.
    Board(MQDisplayBoard::kStoryMap).SetScript(nullptr);
    EXPECT_TRUE(Drawn([&](MQGraphics& g) { bar.Draw(g); }).empty());
}
