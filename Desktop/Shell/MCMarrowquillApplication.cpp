// The application-wide commands and the idle timer.
#include "Desktop/Shell/MCMarrowquillApplication.h"

#include "Common/Editor/MQPaneCommands.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/WritingTools/MQSpellCheckEngine.h"
#include "Desktop/Foundation/MCIdleTimer.h"
#include "Desktop/Framework/MCActionUIObject.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCAppDelegate.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCSpellCheckDialog.h"
#include "Desktop/Shell/MCThesaurusDialog.h"
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCShellGuard.h"

#include <QAction>
#include <QApplication>

namespace {

MCMarrowquillApplication* sInstance = nullptr;

} // namespace

MCMarrowquillApplication::MCMarrowquillApplication(QObject* parent) : QObject(parent)
{
    sInstance = this;
    MCCommandValidator::SetApplicationUpdater(this);
    MCResponderChain::SetApplicationResponder(this);
    MCDocumentController::sharedDocumentController();
    mIdleTimer = std::make_unique<MCIdleTimer>([] {
        MCRunGuarded([] {
            if (MQApp* app = MQApp::Instance())
                app->DoIdleTime();
        });
    });
}

MCMarrowquillApplication::~MCMarrowquillApplication()
{
    delete mAbout.data();
    MCCommandValidator::SetApplicationUpdater(nullptr);
    if (sInstance == this)
        sInstance = nullptr;
}

MCMarrowquillApplication* MCMarrowquillApplication::Instance() { return sInstance; }

namespace {

bool DocumentWindowInFront()
{
    const QWidget* front = QApplication::activeWindow();
    if (front == nullptr)
        return false;
    for (const auto& document : MCDocumentController::sharedDocumentController().documents())
        for (const MCDocumentWindowController* controller : document->windowControllers())
            if (controller->GetWindow() == front)
                return true;
    return false;
}

} // namespace

bool MCMarrowquillApplication::RespondsToAction(const std::string& action) const
{
    return action == "performCommand:";
}

bool MCMarrowquillApplication::PerformAction(const std::string& action, MQCommandID tag)
{
    return action == "performCommand:" && RunApplicationCommand(tag);
}

bool MCMarrowquillApplication::RunApplicationCommand(MQCommandID tag)
{
    using namespace MCShellCommands;
    switch (tag) {
    case kNew:
        if (MCMarrowquillApp* app = MCMarrowquillApp::GetApp())
            app->OpenDefaultDocument();
        return true;
    case kOpen:
        MCDocumentController::sharedDocumentController().openDocument();
        return true;
    case kQuit:
        if (MCAppDelegate* delegate = MCAppDelegate::Instance())
            delegate->terminate();
        return true;
    case kAbout:
        if (MCMarrowquillApplication* application = Instance())
            application->about();
        return true;
    case kSpelling:
        MCSpellCheckDialog::ShowSpellCheckDialog(true);
        return true;
    case kThesaurus:
        MCThesaurusDialog::ShowThesaurus();
        return true;
    default:
        return false;
    }
}

bool MCMarrowquillApplication::updateCommand(const MQCommandUIObject& item)
{
    using namespace MCShellCommands;
    mCommandUpdated = true;
    const std::int32_t command = item.GetTag();
    switch (command) {
    case kFindNext: {
        const MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
        const MQFindDialog* find = app ? app->GetFindDialog() : nullptr;
        item.SetEnabled(find != nullptr && !find->GetFindText().empty());
        return true;
    }
    case kSpelling:
    case kThesaurus:
        item.SetEnabled(isSpellCheckEngineInitialized());
        return true;
    case kShowHideNavigator:
    case 1784:
    case 1785:
    case 1786:
        // The navigator's and the tutorials' own updates; neither has landed.
        item.SetEnabled(false);
        return true;
    case kShowHideStoryMap:
        item.SetEnabled(true);
        item.SetTitle(MQAppPrefs::Get().GetStoryMapShown() ? "Hide Story &Map" : "Show Story &Map");
        return true;
    case 1650:
    case 1652:
    case 1661:
    case 1000:
    case 1753:
    case 1776:
        item.SetEnabled(true);
        return true;
    default:
        mCommandUpdated = false;
        return false;
    }
}

bool MCMarrowquillApplication::UpdateCommand(const MQCommandUIObject& item)
{
    using namespace MCShellCommands;
    switch (item.GetTag()) {
    case kQuit:
    case kAbout:
    case MCRecentOpenedMgr::kOpenRecentCommand:
        item.SetEnabled(true);
        return true;
    case kNew:
    case kOpen:
        item.SetEnabled(MCDocumentFactory::GetInstance() != nullptr);
        return true;
    case MCScriptViewController::kChangeElementCommand:
    case MQCommandIDs::kDualDialogue:
    case kExport:
        // Asked here, no script pane or document in front took it.
        item.SetEnabled(false);
        return true;
    case kClose: case MQCommandIDs::kSave: case MQCommandIDs::kSaveAs: case MQCommandIDs::kRevert: case kPageLayout:
    case MQCommandIDs::kPrint: case MQCommandIDs::kUndo: case MQCommandIDs::kRedo: case MQCommandIDs::kCut:
    case MQCommandIDs::kCopy: case MQCommandIDs::kPaste: case MQCommandIDs::kClear: case MQCommandIDs::kSelectAll:
        // A document's items, off with none in front: left alone, they
        // kept the state the last window gave them.
        if (DocumentWindowInFront())
            return updateCommand(item);
        item.SetEnabled(false);
        return true;
    default:
        return updateCommand(item);
    }
}

void MCMarrowquillApplication::validateUserInterfaceItem(QAction* action)
{
    using namespace MCShellCommands;
    const std::int32_t command = MCGetTag(action);
    if (command == kQuit || action->menuRole() == QAction::QuitRole) {
        action->setEnabled(true);
        return;
    }
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    if (app && app->IsCommandDisabled(command)) {
        action->setEnabled(false);
        return;
    }
    updateCommand(MQCommandUIObject(new MCActionUIObject(action)));
}

MCMarrowquillAboutDialog* MCMarrowquillApplication::about()
{
    if (!mAbout)
        mAbout = new MCMarrowquillAboutDialog;
    mAbout->showWindow();
    return mAbout;
}

bool MCMarrowquillApplication::isSpellCheckEngineInitialized() const
{
    return StartSpellCheckEngine().engine != nullptr && IsSpellCheckEngineAvailable();
}
