// What the board tests share: a delegate that writes down the calls it
// gets, and a script whose beat board holds placed beats.
#pragma once

#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// Stands in for a view: calls are noted by name, and the public fields set what the delegate
// answers. ItemRectChanged and the PrepareUndo fallback also run the base behaviour; the other
// overrides stop at the log or the field.
class RecordingBoardDelegate : public MQDisplayBoardDelegate {
public:
    explicit RecordingBoardDelegate(std::string name = "") : mName(std::move(name)) {}

    void PushListItemToBack(MQDisplayBoard&, const MQUUID&) override { Log("PushListItemToBack"); }
    void PushListItemToFront(MQDisplayBoard&, const MQUUID&) override { Log("PushListItemToFront"); }
    void SelectItem(MQDisplayBoard&, const MQUUID&) override { Log("SelectItem"); }
    void UnSelectItem(MQDisplayBoard&, const MQUUID&) override { Log("UnSelectItem"); }
    void ItemRectChanged(MQDisplayBoard& board, const MQUUID& id) override
    {
        Log("ItemRectChanged");
        // Logged first, so entries caused by the base call come after this one.
        MQDisplayBoardDelegate::ItemRectChanged(board, id);
    }
    void ShowItem(MQDisplayBoard&, const MQUUID&) override { Log("ShowItem"); }
    void RemoveItem(MQDisplayBoard&, const MQUUID&) override { Log("RemoveItem"); }
    void ScrollBy(MQDisplayBoard&, const MQPoint& offset, void*) override
    {
        // Offsets are kept apart from the names, so clearing calls leaves scrolls as it is.
        scrolls.push_back(offset);
        Log("ScrollBy");
    }
    void SetDisplayArea(MQDisplayBoard&, const MQRect&) override { Log("SetDisplayArea"); }
    bool DragSelected(MQDisplayBoard&, const MQPoint&, const MQPoint&) override
    {
        Log("DragSelected");
        // The field is read at the time of the call, so a test refuses a drag by setting allowDrag
        // to false beforehand.
        return allowDrag;
    }
    UndoPreparer PrepareUndo(MQDisplayBoard& board) override
    {
        Log("PrepareUndo");
        // A test's own preparer wins; while it is empty, the base class supplies one.
        return ownPreparer ? ownPreparer : MQDisplayBoardDelegate::PrepareUndo(board);
    }
    void SetZoomLevel(MQDisplayBoard&) override { Log("SetZoomLevel"); }
    void SetZOrder(MQDisplayBoard&) override { Log("SetZOrder"); }
    void FocusWillChange(MQDisplayBoard&, const MQUUID&, const MQUUID&) override { Log("FocusWillChange"); }
    void FocusDidChange(MQDisplayBoard&, const MQUUID&, const MQUUID&) override { Log("FocusDidChange"); }
    void SetEnabled(MQDisplayBoard&, bool) override { Log("SetEnabled"); }
    // This query and the next answer without a log entry; an unset field means no value.
    std::optional<MQPoint> GetActiveScrollPosition(MQDisplayBoard&) override { return scrollPosition; }
    std::optional<MQRect> GetActiveVisibleArea(MQDisplayBoard&) override { return visibleArea; }

    // Compares whole entries, so for a delegate named A the prefix belongs in the argument:
    // "A:SelectItem", not "SelectItem".
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& entry : calls)
            n += entry == call;
        return n;
    }

    std::vector<std::string> calls;
    std::vector<MQPoint> scrolls;
    bool allowDrag = true;
    UndoPreparer ownPreparer;
    std::optional<MQPoint> scrollPosition;
    std::optional<MQRect> visibleArea;

private:
    void Log(const std::string& call) { calls.push_back(mName.empty() ? call : mName + ":" + call); }
    std::string mName;
};

// Every notification of a name, or of any name when the name is empty.
class BoardNoticeLog : public MQObserver {
public:
    // The log registers its own address, so it must stay in place while notices arrive.
    explicit BoardNoticeLog(const char* name = nullptr)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, name ? MQString(name) : MQString(), nullptr);
    }
    void Notify(const MQNotification& notification) override
    {
        names.push_back(notification.GetName().c_str());
        // Bare pointers without ownership. Names and subjects grow together, so the same index in
        // both describes one notice, but a subject may be gone by the time a test looks.
        subjects.push_back(notification.GetSubject());
    }
    std::vector<std::string> names;
    std::vector<MQSubject*> subjects;
};

// A script's beat board with a recording delegate and beats placed on it.
class BoardTest : public ScriptTextTest {
public:
    // The engine runs for the whole program.
    static void TearDownTestSuite() {}

protected:
    void SetUp() override
    {
        // The script used next is inherited from ScriptTextTest, so the base setup has to run
        // first.
        ScriptTextTest::SetUp();
        board = script->GetBoard(MQDisplayBoard::kBeatBoard, 0);
        delegate = std::make_shared<RecordingBoardDelegate>();
        board->AddDelegate(delegate);
        board->SetDisplayArea(MQRect(0, 0, 1000, 800));
        // Drops what attaching the delegate and setting the display area logged, so a test starts
        // from an empty record.
        delegate->calls.clear();
    }
    // A beat on the board at the rectangle, behind the ones before.
    std::shared_ptr<MQListItem> Place(const MQRect& rect, MQListItemType type = MQListItem::kBeat)
    {
        std::int32_t status = 0;
        std::shared_ptr<MQListItem> item = script->GetListMgr().CreateListItem(type, status);
        // Kept in order of placing, so items[0] is the first beat a test placed.
        items.push_back(item);
        // The item must be on the board's list before its display item is looked up and
        // dereferenced on the next line.
        script->GetListMgr().AddListItem(board->GetSubscriberId(), item);
        board->GetDisplayItem(*item)->AssignRect(rect);
        return item;
    }
    // Looks up by the board's subscriber id, the same id under which Place adds the item.
    std::shared_ptr<MQItem> Item(const std::shared_ptr<MQListItem>& item)
    {
        return item->GetItemForSubscriber(board->GetSubscriberId());
    }

    std::shared_ptr<MQDisplayBoard> board;
    std::shared_ptr<RecordingBoardDelegate> delegate;
    std::vector<std::shared_ptr<MQListItem>> items;
};

// Gives points a readable form for comparisons: x 3 and y 4 become "(3,4)", without a space.
inline std::string PointText(const MQPoint& p)
{
    std::ostringstream out;
    out << "(" << p.x << "," << p.y << ")";
    return out.str();
}
