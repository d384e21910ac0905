// Modal and popup state from the application object.
#include "Desktop/Foundation/MCModalState.h"

#include <QApplication>

bool MCIsModalOrPopupActive()
{
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
}
