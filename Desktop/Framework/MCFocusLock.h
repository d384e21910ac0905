// Brackets drawing into a view outside its paint event. Qt widgets can only
// be painted inside their paint events, so the lock cannot focus the view:
// it schedules a repaint of the view when it ends, and the view's paint
// event draws what changed.
#pragma once

#include <QPointer>

class QWidget;

class MCFocusLock {
public:
    explicit MCFocusLock(QWidget* view);
    MCFocusLock(const MCFocusLock&) = delete;
    MCFocusLock& operator=(const MCFocusLock&) = delete;
    ~MCFocusLock();

    // True when the view could be drawn: it is alive and visible.
    bool IsLocked() const { return mLocked; }

private:
    bool mLocked = false;
    QPointer<QWidget> mView;
};
