// Focus locks as repaint requests.
#include "Desktop/Framework/MCFocusLock.h"

#include <QWidget>

MCFocusLock::MCFocusLock(QWidget* view) : mLocked(view && view->isVisible()), mView(view) {}

MCFocusLock::~MCFocusLock()
{
    // The view may have gone while the lock was held.
    if (mLocked && mView)
        mView->update();
}
