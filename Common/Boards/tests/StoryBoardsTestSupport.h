// What the tests of the two board kinds share: a script made with the real
// boards installed, a recording delegate on each, usage events and menus
// written down, and a graphics context that records lines and labels.
#pragma once

#include "Common/Boards/MQBeatDisplayBoard.h"
#include "Common/Boards/MQBoardMessages.h"
#include "Common/Boards/MQDisplayBoards.h"
#include "Common/Boards/MQStoryMapDisplayBoard.h"
#include "Common/Boards/tests/BoardTestSupport.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/Framework/MQContextMenuFactory.h"
#include "Common/Framework/MQContextMenuImp.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Pop-up menus that answer the item of a title the test names ("" for a
// dismissed menu), and keep the items they were shown.
class PickingBoardMenus : public MQContextMenuFactory {
public:
    // Each menu writes into the factory that made it through a plain reference, so the factory
    // must outlive its menus. Both ways of showing items end in PopUp, and that is where they are
    // recorded and counted.
    class Imp : public MQContextMenuImp {
    public:
        explicit Imp(PickingBoardMenus& owner) : mOwner(owner) {}
        int32_t PopUpEmptyAt(int32_t, const MQPoint&) override { return 0; }
        int32_t PopUpEmpty(int32_t, const MQPoint&) override { return 0; }
        MQContextMenuItem PopUpItemsWithCode(int32_t, const MQPoint& point, const MQContextMenuItemList& items,
                                             bool flag) override
        {
            return PopUp(point, items, flag);
        }
        MQContextMenuItem PopUp(const MQPoint&, const MQContextMenuItemList& items, bool) override
        {
            // Only the latest menu's items are kept, while popups goes on counting across menus.
            mOwner.shown.clear();
            for (const auto& item : items)
                mOwner.shown.push_back(*item);
            ++mOwner.popups;
            // The first item with the wanted title wins. The check for an empty pick keeps an
            // untitled item from being chosen when the test means to dismiss the menu.
            for (const auto& item : items)
                if (item->GetTitle() == mOwner.pick && !mOwner.pick.empty())
                    return *item;
            // A dismissed menu and a pick that is not on the menu give the same answer, an item
            // with an empty title.
            return MQContextMenuItem("", 0, true, false, "");
        }

    private:
        PickingBoardMenus& mOwner;
    };
    std::unique_ptr<MQContextMenuImp> NewContextMenuImp() override { return std::make_unique<Imp>(*this); }

    // The pointer leads into shown, so it holds only until the next menu pops up; null means that
    // the last menu had no such title.
    const MQContextMenuItem* Find(const std::string& title) const
    {
        for (const MQContextMenuItem& item : shown)
            if (item.GetTitle() == title)
                return &item;
        return nullptr;
    }

    std::string pick;
    std::vector<MQContextMenuItem> shown;
    int popups = 0;
};

// Every "Update Boards" message: its kind and its uuids.
class BoardUpdateLog : public MQObserver {
public:
    // Only messages posted after this object is made are recorded, so a test creates it before the
    // change it wants to watch.
    BoardUpdateLog() { MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQUpdateBoardMessage::kName), nullptr); }
    void Notify(const MQNotification& notification) override
    {
        // A notification whose message is of another type is passed over. The ids are copied into
        // the entry, but the subject is a bare pointer that the entry does not keep alive.
        if (const auto* message = dynamic_cast<const MQUpdateBoardMessage*>(notification.GetMessage()))
            entries.push_back({message->GetUpdateName(), message->GetItemIds(), notification.GetSubject()});
    }
    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const Entry& entry : entries)
            n += entry.kind == kind;
        return n;
    }
    // Searches from the newest entry backwards. The result points into entries, so the next
    // recorded message can invalidate it; null means no message of that kind came, which differs
    // from an empty list of ids.
    const std::list<MQUUID>* Last(const std::string& kind) const
    {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->kind == kind)
                return &it->items;
        return nullptr;
    }
    struct Entry {
        std::string kind;
        std::list<MQUUID> items;
        MQSubject* subject;
    };
    std::vector<Entry> entries;
};

// Lines with their colour, labels with their text colour; a wide clip.
class StripGraphicsImp : public MQTestGraphicsImp {
public:
    // The log belongs to the test and is held by reference, so it must outlive this object. Calls
    // of every recorded kind go into the one list, which keeps their drawing order.
    explicit StripGraphicsImp(std::vector<std::string>& log) : mLog(log) {}
    void DrawLine(const MQPoint& from, const MQPoint& to, const MQPen& pen) override
    {
        mLog.push_back("line " + std::to_string(from.x) + "," + std::to_string(from.y) + "-" + std::to_string(to.x) +
                       "," + std::to_string(to.y) + " " + ColorText(pen.GetColor()));
    }
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t, const MQFontSpec& font, bool) override
    {
        mLog.push_back("text '" + text + "' " + ColorText(font.GetTextColor()) + " " + RectText(rect) + " " +
                       font.GetName() + " " + std::to_string(font.GetSize()));
    }
    void FillRect(const MQRect& rect, const MQColor& color) override
    {
        mLog.push_back("fill " + RectText(rect) + " " + ColorText(color));
    }
    void DrawImageMask(int image, const MQRect& rect, const MQColor& color) override
    {
        mLog.push_back("mask " + std::to_string(image) + " " + RectText(rect) + " " + ColorText(color));
    }
    void DrawRegion(const MQRegion& region, const MQPen&, const MQBrush&) override
    {
        // Only the bounds are written, so regions of different shape with equal bounds read the
        // same.
        mLog.push_back("region " + RectText(region.GetBounds()));
    }
    MQRect GetClipRect() override { return clip; }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        // The font is ignored and each byte counts as 6 wide, so "BEAT" measures 24 by 12 on any
        // machine and expected positions can be worked out by hand.
        return MQDimension(static_cast<int>(text.size()) * 6, 12);
    }
    MQRect clip{0, 0, 100000, 1000};

private:
    static std::string ColorText(const MQColor& c)
    {
        return std::to_string(c.Red()) + "/" + std::to_string(c.Green()) + "/" + std::to_string(c.Blue());
    }
    static std::string RectText(const MQRect& r)
    {
        return "(" + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + "," +
               std::to_string(r.size.width) + "," + std::to_string(r.size.height) + ")";
    }
    std::vector<std::string>& mLog;
};

// A script with the real boards, recorded.
class StoryBoardsTest : public ScriptTextTest {
public:
    // Stands in for the inherited suite teardown, so nothing is done when the last test of this
    // fixture ends.
    static void TearDownTestSuite() {}

protected:
    void SetUp() override
    {
        // The boards are installed before the script is made, so that GetBoard below can hand out
        // the real ones.
        MQInstallDisplayBoards();
        ScriptTextTest::SetUp();
        script = std::make_unique<MQScript>(&undo);
        // 48 points of text a page: two Actions.
        Text().SetPageRect(MQRect(0, 0, 612, 192));
        // The page is 192 high, and 72 at the top and 72 at the bottom leave the 48, which is 24
        // for each Action.
        Text().GetMultiPageData().SetTopMargin(72);
        Text().GetMultiPageData().SetBottomMargin(72);
        // A board of another type leaves the pointer null. The checks below cover only the adding
        // of delegates; helpers such as OnBeatBoard and MapScenes use the boards unchecked.
        beat = std::dynamic_pointer_cast<MQBeatDisplayBoard>(script->GetBoard(MQDisplayBoard::kBeatBoard, 0));
        map = std::dynamic_pointer_cast<MQStoryMapDisplayBoard>(script->GetBoard(MQDisplayBoard::kStoryMap, 0));
        beatDelegate = std::make_shared<RecordingBoardDelegate>("beat");
        mapDelegate = std::make_shared<RecordingBoardDelegate>("map");
        if (beat)
            beat->AddDelegate(beatDelegate);
        if (map)
            map->AddDelegate(mapDelegate);
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(usage));
        // The bare pointer is taken before the move hands the factory over, so a test can still
        // set pick and read shown.
        auto picking = std::make_unique<PickingBoardMenus>();
        menus = picking.get();
        MQContextMenuFactory::SetInstance(std::move(picking));
    }
    void TearDown() override
    {
        // The recorder was built on usage and the menus belong to their factory, so both instances
        // go while this fixture's members still exist. After this, menus must not be used.
        MQUsageEventSender::DeleteInstance();
        MQContextMenuFactory::DeleteInstance();
        undo.Clear();
        // These are shared pointers and would keep the boards alive past the script if they were
        // not let go first.
        beat.reset();
        map.reset();
        // script is inherited and would be destroyed after undo, whose address it was given, so it
        // has to be released here.
        script.reset();
        MQUninstallDisplayBoards();
    }
    MQListMgr& Manager() { return script->GetListMgr(); }
    // A beat or structure point in the script, on no board.
    std::shared_ptr<MQListItem> NewItem(MQListItemType type = MQListItem::kBeat)
    {
        std::int32_t status = 0;
        std::shared_ptr<MQListItem> item = Manager().CreateListItem(type, status);
        Manager().AddToItemList(item);
        return item;
    }
    // On the beat board at the corner, as a document restores it.
    std::shared_ptr<MQListItem> OnBeatBoard(const MQPoint& corner, MQListItemType type = MQListItem::kBeat)
    {
        std::shared_ptr<MQListItem> item = NewItem(type);
        // The box has to be created first, since BeatBox looks it up on the item before the
        // rectangle can be set.
        beat->CreateItemForListItem(item);
        BeatBox(item)->AssignRect(MQRect(corner.x, corner.y, 240, 100));
        return item;
    }
    // One list item can have a box on the beat board and a marker on the story map; the board's
    // subscriber id picks which one is returned.
    std::shared_ptr<MQItem> BeatBox(const std::shared_ptr<MQListItem>& item)
    {
        return item->GetItemForSubscriber(beat->GetSubscriberId());
    }
    std::shared_ptr<MQItem> Marker(const std::shared_ptr<MQListItem>& item)
    {
        return item->GetItemForSubscriber(map->GetSubscriberId());
    }
    // The whole recorded text has to match, not just a part of it.
    bool Used(const std::string& event) const { return std::find(usage.begin(), usage.end(), event) != usage.end(); }
    static MQMouseEvent Click(const MQPoint& point, int count = 1)
    {
        MQMouseEvent event;
        event.SetPoint(point);
        event.SetClickCount(count);
        return event;
    }
    // Headings with so many Actions after each; page view, two Actions a page.
    void Scenes(int scenes, int actions, bool leading = false)
    {
        // Scenes(2, 1, true) gives five paragraphs: the leading Action, then a heading and one
        // Action twice. Rooms and lines are numbered from 0, and line numbers start again in each
        // scene.
        std::vector<std::pair<std::string, std::string>> paragraphs;
        if (leading)
            paragraphs.emplace_back("Action", "Before the first scene.");
        for (int s = 0; s < scenes; ++s) {
            paragraphs.emplace_back("Scene Heading", "INT. ROOM " + std::to_string(s) + " - DAY");
            for (int a = 0; a < actions; ++a)
                paragraphs.emplace_back("Action", "Line " + std::to_string(a) + ".");
        }
        Script(paragraphs);
        // Rebuilt at once, so a test can read the scenes as soon as this returns.
        script->RebuildSceneList();
    }
    // What the story map hears after the rebuild queue's tick.
    void BufferedChange()
    {
        // The list is rebuilt before the message goes out, so whoever hears it finds the current
        // scenes.
        script->RebuildSceneList();
        MQNotificationCenter::GetInstance().PostNotification(MQString("Buffered Script Changed Message"), script.get());
    }
    std::vector<MQUUID> MapScenes()
    {
        std::vector<MQUUID> out;
        // Keeps the board's z-order, leaving out ids without a list item and items that are not
        // scenes.
        for (const MQUUID& id : map->GetZOrder())
            if (const auto item = map->GetListItem(id); item && item->GetItemType() == MQListItem::kScene)
                out.push_back(id);
        return out;
    }

    MQUndoMgr undo;
    std::shared_ptr<MQBeatDisplayBoard> beat;
    std::shared_ptr<MQStoryMapDisplayBoard> map;
    std::shared_ptr<RecordingBoardDelegate> beatDelegate;
    std::shared_ptr<RecordingBoardDelegate> mapDelegate;
    std::vector<std::string> usage;
    // Not owned: the factory instance holds the object until TearDown deletes it.
    PickingBoardMenus* menus = nullptr;
};
