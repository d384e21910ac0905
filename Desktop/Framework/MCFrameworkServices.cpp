// Start-up of the desktop framework services.
#include "Desktop/Framework/MCFrameworkServices.h"

#include "Common/Framework/MQWaitCursor.h"
#include "Desktop/Framework/MCClipboard.h"
#include "Desktop/Framework/MCColorMenuMgr.h"
#include "Desktop/Framework/MCContextMenuFactory.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCLocale.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/MCPDFFactory.h"
#include "Desktop/Framework/MCPrintFactory.h"
#include "Desktop/Framework/MCUserLiason.h"

#include <QApplication>
#include <QCursor>

namespace {

// Override cursors stack, so nested guards balance.
void ShowBusyCursor(bool busy)
{
    // Two nested busy calls push two wait cursors: the first release pops one and the other still
    // shows, the second brings back the former cursor. Each true therefore needs exactly one
    // false.
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

void MCInstallFrameworkServices()
{
    MCClipboard::Install();
    MCContextMenuFactory::Install();
    MCColorMenuMgrFactory::Install();
    MCDialogFactory::Install();
    MCMarrowquillCommonDialogFactory::Install();
    MCUserLiason::Install();
    MCLocale::Install();
    MCPrintFactory::Install();
    MCPDFFactory::Install();
    // Busy guards in the common code reach Qt's cursor through this function pointer.
    // ShowBusyCursor works on the application's cursor stack, so the application object must exist
    // by the time a guard runs.
    MQWaitCursor::SetBusyCursorHook(&ShowBusyCursor);
}
