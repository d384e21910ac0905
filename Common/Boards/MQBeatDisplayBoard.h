// The beat board: a large free canvas of beats and structure points that
// the writer places, moves, colours and gives page goals. It fills itself
// from the script once, then follows the beat status messages, so that an
// item made, removed or changed on any board of the script shows here.
#pragma once

#include "Common/Foundation/MQKey.h"
#include "Common/Framework/MQColor.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <list>
#include <memory>

class MQBeatDisplayBoard : public MQDisplayBoard {
public:
    // The menus' command numbers.
    static constexpr int kNewBeat = 2800;
    static constexpr int kNewStructurePoint = 2801;
    static constexpr int kRemovePageGoal = 2850;
    static constexpr int kPaste = 2851;
    static constexpr int kFirstColor = 1424;
    static constexpr int kLastColor = 1431;

    MQBeatDisplayBoard();
    ~MQBeatDisplayBoard() override;

    void Notify(const MQNotification& notification) override;
    void SetScript(MQScript* script) override;
    void SelectAllItems(bool& handled) override;
    // The union with the area it has: the board never shrinks.
    MQRect SetDisplayArea(const MQRect& area) override;
    // Dragging and scrolling never grow the board.
    void ExtendDisplayArea(int, int) override {}
    MQPoint EnsureRectInDisplayArea(const MQRect&) override { return MQPoint(0, 0); }
    MQPoint ExtendDisplayAreaForMove(int, int, const MQRect&) override { return MQPoint(0, 0); }
    MQPoint ExtendDisplayAreaAroundRect(const MQRect&) override { return MQPoint(0, 0); }
    // The items travel with the view's drag session.
    void DragSelected(const MQPoint&, const MQPoint&) override {}
    void MouseDraggedTo(const MQPoint& point, const MQRect& visible) override;
    // Scrolling stops at the board's edges.
    double AdjustScrollLeft(const MQRect& visible, double step) override;
    double AdjustScrollRight(const MQRect& visible, double step) override;
    double AdjustScrollUp(const MQRect& visible, double step) override;
    double AdjustScrollDown(const MQRect& visible, double step) override;
    void DrawBoard(MQGraphics& graphics, const MQRect& rect) override;
    // A beat with a page goal that lands on another item's top-left corner
    // moves down and right until the corner is free.
    void PlaceItem(const std::shared_ptr<MQListItem>& item) override;
    void RightMouseUp(const MQMouseEvent& event, const MQPoint& point) override;
    void MouseDoubleClick(const MQMouseEvent& event, const std::shared_ptr<MQListItem>& item) override;
    void KeyDown(const MQKey& key) override;
    void KeyUp(const MQKey&) override { mCurrentKey = MQKey(); }
    std::shared_ptr<MQItem> CreateItemForListItem(std::shared_ptr<MQListItem> item) override;
    // Type 2 makes a structure point, any other a beat; nil when the script
    // made none.
    MQUUID CreateListItemAt(const MQPoint& point, int type) override;
    // A beat or structure point goes from the script, and so from every
    // board; anything else only from this board.
    ZOrder::iterator RemoveItem(ZOrder::iterator entry) override;
    void ShowBoardContextMenu(const MQPoint& point) override;
    void ShowItemMenu(const std::shared_ptr<MQListItem>& item);
    bool AcceptsViewFrame() const override { return false; }
    void SetZOrder(const std::list<MQUUID>& order) override;

    void InitFromScript();
    std::list<MQUUID> ActionAddBeats(const std::list<MQUUID>& items);
    // Nil unless the item joined the board now.
    MQUUID AddListItemToBoard(const std::shared_ptr<MQListItem>& item);
    void DrawGrid(MQGraphics& graphics, const MQRect& rect, int spacing);

    MQPoint GetContextClickPoint() const { return mContextPoint; }
    const MQKey& GetCurrentKey() const { return mCurrentKey; }
    // The colour of a colour command; white for any other number.
    static MQColor ColorForCommand(int command);

private:
    void RunItemCommand(int command);
    void ObserveScript();

    MQPoint mContextPoint{0, 0};
    MQKey mCurrentKey;
};
