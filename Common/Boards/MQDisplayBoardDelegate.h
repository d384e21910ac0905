// How a board tells the views that show it what changed, and asks them
// where they are scrolled. Every call has a default, so a board whose
// delegates are all plain ones works without a view; three carry real
// behaviour: the hit test, growing the display area after an item moved,
// and the undo preparer.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/ScriptModel/MQUUID.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MQDisplayBoard;
class MQItem;
class MQListItem;
class MQUndoObject;

class MQDisplayBoardDelegate {
public:
    using UndoPreparer = std::function<void(MQUndoObject&, MQUndoObject&)>;

    virtual ~MQDisplayBoardDelegate();

    // The topmost visible item whose box (or the bounds of its region, when
    // it has one) holds the point.
    virtual std::shared_ptr<MQListItem> FindItemAtPoint(MQDisplayBoard& board, const MQPoint& point);
    virtual void PushListItemToBack(MQDisplayBoard&, const MQUUID&) {}
    virtual void PushListItemToFront(MQDisplayBoard&, const MQUUID&) {}
    virtual void SelectItem(MQDisplayBoard&, const MQUUID&) {}
    virtual void SelectItemText(MQDisplayBoard&) {}
    virtual void UnSelectItem(MQDisplayBoard&, const MQUUID&) {}
    // Grows the display area to the right and down to take the item in.
    virtual void ItemRectChanged(MQDisplayBoard& board, const MQUUID& id);
    virtual void ItemRectsChanged(MQDisplayBoard&, const std::vector<std::shared_ptr<MQItem>>&) {}
    virtual void ShowItem(MQDisplayBoard&, const MQUUID&) {}
    virtual void RemoveItem(MQDisplayBoard&, const MQUUID&) {}
    virtual void WillUndoItemAttribute(MQDisplayBoard&, const MQUUID&, const std::string&) {}
    virtual void DidUndoItemAttribute(MQDisplayBoard&, const MQUUID&, const std::string&) {}
    virtual void EditItemAtPoint(MQDisplayBoard&) {}
    virtual void ScrollBy(MQDisplayBoard&, const MQPoint&, void*) {}
    virtual void SetDisplayArea(MQDisplayBoard&, const MQRect&) {}
    // False stops this step of a move.
    virtual bool DragSelected(MQDisplayBoard&, const MQPoint&, const MQPoint&) { return true; }
    virtual void ViewHook(MQDisplayBoard&) {}
    virtual void RememberScrollOrigin(MQDisplayBoard&) {}
    virtual void RestoreScrollOrigin(MQDisplayBoard&) {}
    // Runs the undone object's own action with the inverse.
    virtual UndoPreparer PrepareUndo(MQDisplayBoard& board);
    virtual void SetZoomLevel(MQDisplayBoard&) {}
    virtual void SetZOrder(MQDisplayBoard&) {}
    virtual void ClosePopover(MQDisplayBoard&) {}
    virtual void FocusWillChange(MQDisplayBoard&, const MQUUID&, const MQUUID&) {}
    virtual void FocusDidChange(MQDisplayBoard&, const MQUUID&, const MQUUID&) {}
    virtual void SetEnabled(MQDisplayBoard&, bool) {}
    virtual std::optional<MQPoint> GetActiveScrollPosition(MQDisplayBoard&) { return std::nullopt; }
    virtual void SetActiveScrollPosition(MQDisplayBoard&, const MQPoint&) {}
    virtual void ApplyScrollPosition(MQDisplayBoard&) {}
    virtual std::optional<MQRect> GetActiveVisibleArea(MQDisplayBoard&) { return std::nullopt; }
    // A board kind rebuilding its items from the script, and done.
    virtual void BeginRebuild(MQDisplayBoard&) {}
    virtual void EndRebuild(MQDisplayBoard&) {}
    // One item's box to bring up to date.
    virtual void ItemChanged(MQDisplayBoard&, const MQUUID&) {}
    // Start editing the item's text at the point (board coordinates).
    virtual void EditItemTextAtPoint(MQDisplayBoard&, const MQPoint&, const MQUUID&) {}
};
