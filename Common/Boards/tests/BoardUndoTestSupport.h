// A script with an undo history whose boards place pasted list items and
// take deleted ones off the script, as the board kinds do.
#pragma once

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQBoardUndo.h"
#include "Common/Boards/tests/BoardPasteSupport.h"
#include "Common/Boards/tests/BoardTestSupport.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include <memory>
#include <string>
#include <vector>

// Each test gets a real script wired to an undo manager, a beat board that can paste, a story map,
// an in-memory clipboard and a delegate with a fixed visible area. Place puts beats straight onto
// the beat board, and the other helpers read rectangles, titles and the selection back through the
// list items. The board factory, the undo maker and the clipboard are shared by the whole process,
// so SetUp installs them anew for each test and TearDown clears the first two once the script is
// gone.
class BoardUndoTest : public ScriptTextTest {
public:
    static void TearDownTestSuite() {}

protected:
    void SetUp() override
    {
        ScriptTextTest::SetUp();
        // The factory has to be in place before the script hands out a board; otherwise the cast
        // to PastingBoard below would give null.
        MQDisplayBoardFactory::SetInstance(&factory);
        SetBoardUndoMaker(&MQCreateBoardUndoObject);
        script = std::make_unique<MQScript>(&undo);
        auto owned = std::make_unique<MQMemoryClipboard>();
        // SetInstance takes the ownership, so the plain pointer is taken before the move and must
        // not be deleted here.
        clipboard = owned.get();
        MQClipboardImp::SetInstance(std::move(owned));
        board = std::dynamic_pointer_cast<PastingBoard>(script->GetBoard(MQDisplayBoard::kBeatBoard, 0));
        map = script->GetBoard(MQDisplayBoard::kStoryMap, 0);
        delegate = std::make_shared<RecordingBoardDelegate>();
        delegate->visibleArea = MQRect(1000, 2000, 800, 600);
        board->AddDelegate(delegate);
        board->SetDisplayArea(MQRect(0, 0, 4000, 4000));
    }
    void TearDown() override
    {
        // The script is inherited, so without this reset it would outlive undo and factory,
        // members of this class which it was set up to use.
        script.reset();
        MQDisplayBoardFactory::SetInstance(nullptr);
        SetBoardUndoMaker(nullptr);
    }
    // A beat on the beat board at the rectangle, behind the ones before.
    std::shared_ptr<MQListItem> Place(const MQRect& rect, const std::string& title = "")
    {
        std::int32_t status = 0;
        std::shared_ptr<MQListItem> item = script->CreateListItem(MQListItem::kBeat, status);
        script->GetListMgr().AddListItem(board->GetSubscriberId(), item);
        board->GetDisplayItem(*item)->AssignRect(rect);
        if (!title.empty())
            item->GetAttribute(TitleKey())->SetString(title);
        return item;
    }
    MQRect RectOf(const std::shared_ptr<MQListItem>& item, const MQDisplayBoard& on) const
    {
        const std::shared_ptr<MQItem> display = item->GetItemForSubscriber(on.GetSubscriberId());
        // An item that is not on the board answers a rectangle of -1s, so a comparison fails
        // readably instead of following a null pointer.
        return display ? display->GetRect() : MQRect(-1, -1, -1, -1);
    }
    MQRect RectOf(const std::shared_ptr<MQListItem>& item) const { return RectOf(item, *board); }
    std::shared_ptr<MQItem> Item(const std::shared_ptr<MQListItem>& item) const
    {
        return item->GetItemForSubscriber(board->GetSubscriberId());
    }
    std::string Title(const std::shared_ptr<MQListItem>& item) const
    {
        return item->GetAttribute(TitleKey())->GetValue();
    }
    // The list items the board's selection names, front first.
    std::vector<std::shared_ptr<MQListItem>> Selected() const
    {
        std::vector<std::shared_ptr<MQListItem>> selected;
        for (const MQUUID& id : board->GetSelection())
            selected.push_back(board->GetListItem(id));
        return selected;
    }

    MQUndoMgr undo;
    PastingBoardFactory factory;
    MQMemoryClipboard* clipboard = nullptr;
    std::shared_ptr<PastingBoard> board;
    std::shared_ptr<MQDisplayBoard> map;
    std::shared_ptr<RecordingBoardDelegate> delegate;
};
