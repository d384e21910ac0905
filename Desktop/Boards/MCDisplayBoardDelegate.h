// How a board reaches its Qt view: the delegate it calls for every change
// of what must be shown, and the listener that brings the board's and the
// script's notifications to the view. The view owns both; the board holds
// the delegate weakly. The view is held through a QPointer: a call that
// comes after the view died (a queued rebuild end) does nothing.
#pragma once

#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"

#include <QPointer>

class MCBoardView;
class MQScript;

class MCDisplayBoardDelegate : public MQDisplayBoardDelegate {
public:
    explicit MCDisplayBoardDelegate(MCBoardView* view);
    ~MCDisplayBoardDelegate() override;

    // The window's focus widget is the board view or lies inside it.
    bool HasFocus() const;
    MCBoardView* GetView() const;
    const MQPoint& GetSavedOrigin() const { return mSavedOrigin; }

    std::shared_ptr<MQListItem> FindItemAtPoint(MQDisplayBoard& board, const MQPoint& point) override;
    void PushListItemToBack(MQDisplayBoard& board, const MQUUID& id) override;
    void PushListItemToFront(MQDisplayBoard& board, const MQUUID& id) override;
    void SelectItem(MQDisplayBoard& board, const MQUUID& id) override;
    void UnSelectItem(MQDisplayBoard& board, const MQUUID& id) override;
    void ShowItem(MQDisplayBoard& board, const MQUUID& id) override;
    void ItemRectChanged(MQDisplayBoard& board, const MQUUID& id) override;
    void ItemRectsChanged(MQDisplayBoard& board, const std::vector<std::shared_ptr<MQItem>>& items) override;
    void ItemChanged(MQDisplayBoard& board, const MQUUID& id) override;
    void RemoveItem(MQDisplayBoard& board, const MQUUID& id) override;
    void WillUndoItemAttribute(MQDisplayBoard& board, const MQUUID& id, const std::string& key) override;
    void DidUndoItemAttribute(MQDisplayBoard& board, const MQUUID& id, const std::string& key) override;
    void EditItemTextAtPoint(MQDisplayBoard& board, const MQPoint& point, const MQUUID& id) override;
    // Only for this view or no view in particular.
    void ScrollBy(MQDisplayBoard& board, const MQPoint& offset, void* context) override;
    void SetDisplayArea(MQDisplayBoard& board, const MQRect& area) override;
    bool DragSelected(MQDisplayBoard& board, const MQPoint& from, const MQPoint& to) override;
    void RememberScrollOrigin(MQDisplayBoard& board) override;
    void RestoreScrollOrigin(MQDisplayBoard& board) override;
    void BeginRebuild(MQDisplayBoard& board) override;
    // Puts the saved origin back once the current call has returned.
    void EndRebuild(MQDisplayBoard& board) override;
    UndoPreparer PrepareUndo(MQDisplayBoard& board) override;
    void SetZoomLevel(MQDisplayBoard& board) override;
    void SetZOrder(MQDisplayBoard& board) override;
    void ClosePopover(MQDisplayBoard& board) override;
    void FocusWillChange(MQDisplayBoard& board, const MQUUID& previous, const MQUUID& next) override;
    void FocusDidChange(MQDisplayBoard& board, const MQUUID& focused, const MQUUID& other) override;
    // A disabled board lets the mouse through its view.
    void SetEnabled(MQDisplayBoard& board, bool enabled) override;
    std::optional<MQPoint> GetActiveScrollPosition(MQDisplayBoard& board) override;
    void SetActiveScrollPosition(MQDisplayBoard& board, const MQPoint& position) override;
    void ApplyScrollPosition(MQDisplayBoard& board) override;
    std::optional<MQRect> GetActiveVisibleArea(MQDisplayBoard& board) override;

private:
    void SaveAndScroll();
    void QueueScrollTo(const MQPoint& origin);

    QPointer<MCBoardView> mView;
    MQPoint mSavedOrigin{0, 0};
};

class MCBoardViewNotificationListener : public MQObserver, public MQSubject {
public:
    MCBoardViewNotificationListener(MCBoardView* view, MQScript* script);
    ~MCBoardViewNotificationListener() override;
    void Notify(const MQNotification& notification) override;

private:
    QPointer<MCBoardView> mView;
    MQScript* mScript;
};
