// The application-wide commands and the idle timer.
#include "Desktop/Shell/MCMarrowquillApplication.h"

#include "Desktop/Cloud/MCCloudServices.h"

#include "Common/WritingTools/MQFormatAssistantFactory.h"
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQTextDisplay.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQMainQueue.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Collaboration/MQSPTextCollabCommandDelegate.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Navigator/MQNavigatorCommands.h"
#include "Common/Shell/MQAppMenuActions.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQAutoUpdater.h"
#include "Common/Shell/MQHelpCommands.h"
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
#include "Desktop/Shell/MCMarrowquillAboutDialog.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "Desktop/Shell/MCSpeech.h"
#include "Desktop/Shell/MCSpellCheckDialog.h"
#include "Desktop/Shell/MCSplitView.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/MCThesaurusDialog.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <QAction>
#include <QApplication>

#include <iostream>
#include <QUrl>

namespace {

// Answers the commands that belong to no single window, sets the state of their menu items and
// keeps the idle timer. A command comes in through PerformAction and is run by the switch in
// RunApplicationCommand, which offers unknown tags to the cloud commands. An item's state is asked
// through UpdateCommand, which settles its own cases and hands the rest to updateCommand.
// Collaboration goes from DisplayCollabDialog into a session, whose callbacks queue their window
// and menu work for the main thread. sInstance is how the static command runner finds the object,
// and it is null before construction and after destruction.
MCMarrowquillApplication* sInstance = nullptr;

} // namespace

// The timer is made last, so the instance pointer, the updater and the responder are in place
// before the first idle call can come.
MCMarrowquillApplication::MCMarrowquillApplication(QObject* parent) : QObject(parent)
{
    sInstance = this;
    MCCommandValidator::SetApplicationUpdater(this);
    MCResponderChain::SetApplicationResponder(this);
    // The result is dropped: the call is here to have the shared controller made now and not at
    // its first use.
    MCDocumentController::sharedDocumentController();
    // The callback captures nothing and looks the application up at each tick, so a tick that
    // finds none does nothing and no pointer can go stale.
    mIdleTimer = std::make_unique<MCIdleTimer>([] {
        MCRunGuarded([] {
            if (MQApp* app = MQApp::Instance())
                app->DoIdleTime();
        });
    });
}

MCMarrowquillApplication::~MCMarrowquillApplication()
{
    // The dialog was made without a parent, so nothing in Qt's object tree deletes it. If it is
    // already gone, the QPointer gives null and the delete does nothing.
    delete mAbout.data();
    MCCommandValidator::SetApplicationUpdater(nullptr);
    MCResponderChain::SetApplicationResponder(nullptr);
    // If another object was made since, sInstance points to that one and must stay.
    if (sInstance == this)
        sInstance = nullptr;
}

MCMarrowquillApplication* MCMarrowquillApplication::Instance() { return sInstance; }

namespace {

// Compares Qt's active window with the window of every controller of every open document. The
// answer is false when no window of the application is active, and also when the active one
// belongs to no document, such as a dialog.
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

// The two names must stay in step with those PerformAction tests. The tag is not known here, so a
// true answer for "performCommand:" does not promise that the command will be run.
bool MCMarrowquillApplication::RespondsToAction(const std::string& action) const
{
    return action == "performCommand:" || action == "registerScript:";
}

// Registering a script ignores the tag, while "performCommand:" depends on it: tag 1 (kAbout)
// shows the About window and gives true, and a tag nobody runs gives false.
bool MCMarrowquillApplication::PerformAction(const std::string& action, MQCommandID tag)
{
    if (action == "registerScript:") {
        MQAppMenuActions::RegisterScript();
        return true;
    }
    return action == "performCommand:" && RunApplicationCommand(tag);
}

namespace {

// The front text's selection becomes the find window's find text; the
// window sends the usage event, so the command counts once. The shared
// window is the one the application registers.
void FindSelection()
{
    // With no find window registered the command does nothing, though it still counts as answered.
    if (MQFindDialog* find = MQFindDialog::GetShared())
        find->UseSelectionForFind();
}

// What's New first, Acknowledgments second.
std::pair<std::function<void()>, std::function<void()>>& HelpWindowRunners()
{
    // A static inside the function is built at the first call, so the runners can be set at any
    // point of the start-up. Both functions are empty until then.
    static std::pair<std::function<void()>, std::function<void()>> runners;
    return runners;
}

} // namespace

// Both runners are replaced together. An empty function is allowed and turns that window's command
// off, because the command and its item both test the function first.
void MCMarrowquillApplication::SetHelpWindowRunners(std::function<void()> whatsNew,
                                                    std::function<void()> acknowledgments)
{
    HelpWindowRunners() = {std::move(whatsNew), std::move(acknowledgments)};
}

// The answer tells whether the command was taken, not whether anything came of it:
// kFormatAssistant with no text in front still gives true. The two help windows differ, as they
// answer whether a runner was there to call.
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
    case kWhatsNew:
    case kAcknowledgments: {
        // With no runner set, tag 1668 or 1669 gives false, which agrees with the disabled item
        // that UpdateCommand makes of it.
        const std::function<void()>& run = tag == kWhatsNew ? HelpWindowRunners().first : HelpWindowRunners().second;
        if (run)
            run();
        return static_cast<bool>(run);
    }
    case MQHelpCommands::kUserGuide:
        // showHelp:
        MQHelpCommand().Execute();
        return true;
    case MQHelpCommands::kConnectSite:
        MQConnectCommand().Execute();
        return true;
    case MQHelpCommands::kCustomerSupport:
        // The page sends no event of its own: the menu's is "Get Help".
        SendUsageEvent("Get Help");
        OpenHelpPageForCommand(tag);
        return true;
    case MQHelpCommands::kWebSite:
    case MQHelpCommands::kSubmitFeedback:
        OpenHelpPageForCommand(tag);
        return true;
    case MQHelpCommands::kCheckForUpdates:
        SendUsageEvent("Check for Updates");
        CheckForUpdatesNow();
        return true;
    case MQHelpCommands::kSampleOutline:
    case MQHelpCommands::kSampleScript:
    case MQHelpCommands::kSampleShootingScript:
        MQTutorialCommand(tag).Execute();
        return true;
    case kSpelling:
        MCSpellCheckDialog::ShowSpellCheckDialog(true);
        return true;
    case kShowHideStoryMap:
        MQAppMenuActions::ToggleStoryMap();
        return true;
    case kShowHideNavigator:
        SendUsageEvent("Show Navigator");
        MQAppMenuActions::ShowNavTabAtIndex(-1);
        return true;
    case MQCommandIDs::kFindSelection:
        FindSelection();
        return true;
    case kCollaborate:
        DisplayCollabDialog();
        return true;
    case kThesaurus:
        MCThesaurusDialog::ShowThesaurus();
        return true;
    case kFormatAssistant: {
        SendUsageEvent("Format Assistant");
        MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        // Each step allows for a null from the one before, so a missing display manager, display
        // or text ends without a window. The usage event has been sent by then in any case.
        MQTextDisplay* display = displays != nullptr ? displays->GetActiveTextDisplay() : nullptr;
        MQTelaText* text = display != nullptr ? display->GetTelaText() : nullptr;
        if (text != nullptr && MQFormatAssistantFactory::GetInstance() != nullptr)
            MQFormatAssistantFactory::GetInstance()->ShowFormatAssistant(*text);
        return true;
    }
    case kSpeechControl:
        SendUsageEvent("Speech Control");
        MCSpeechControlDialog::ShowSpeechControlDialog();
        return true;
    default:
        // A tag without a case above is offered to the cloud commands, and their answer becomes
        // the answer here.
        return MCRunCloudCommand(tag);
    }
}

bool MCMarrowquillApplication::updateCommand(const MQCommandUIObject& item)
{
    using namespace MCShellCommands;
    // Set ahead of the switch so that the cases need not do it; only the default branch takes it
    // back, once the cloud commands have refused the item too.
    mCommandUpdated = true;
    const std::int32_t command = item.GetTag();
    switch (command) {
    case kFindNext: {
        const MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
        const MQFindDialog* find = app ? app->GetFindDialog() : nullptr;
        // Find Next repeats an earlier search, so an empty find text turns it off just as a
        // missing find window does.
        item.SetEnabled(find != nullptr && !find->GetFindText().empty());
        return true;
    }
    case kSpelling:
    case kThesaurus:
        item.SetEnabled(isSpellCheckEngineInitialized());
        return true;
    case kSpeechControl:
        item.SetEnabled(true);
        return true;
    case kFormatAssistant: {
        const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        // An active display is enough for the item. RunApplicationCommand looks further, for the
        // text and the assistant factory, before it shows the window.
        item.SetEnabled(displays != nullptr && displays->GetActiveTextDisplay() != nullptr);
        return true;
    }
    case kShowHideNavigator:
        return MQShowHideNavigatorCommand().Update(item);
    case MQHelpCommands::kSampleOutline:
    case MQHelpCommands::kSampleScript:
    case MQHelpCommands::kSampleShootingScript:
        // The command object is made for this item's own tag, so the three samples can each have a
        // state of their own.
        return MQTutorialCommand(command).Update(item);
    case kShowHideStoryMap:
        item.SetEnabled(true);
        // The title names what choosing the item will do: with the map shown it reads Hide Story
        // Map. The ampersand is Qt's mark for the keyboard letter, here M.
        item.SetTitle(MQAppPrefs::Get().GetStoryMapShown() ? "Hide Story &Map" : "Show Story &Map");
        return true;
    case MQHelpCommands::kUserGuide:
    case MQHelpCommands::kWebSite:
    case MQHelpCommands::kCheckForUpdates:
    case MQHelpCommands::kSubmitFeedback:
    case MQHelpCommands::kCustomerSupport:
    case MQHelpCommands::kConnectSite:
    case 1000:
    case 1753:
    case 1776:
        item.SetEnabled(true);
        return true;
    default:
        if (MCUpdateCloudCommand(item))
            return true;
        mCommandUpdated = false;
        return false;
    }
}

// Differs in name from updateCommand by one capital only. The cases here come first and hide any
// the other method has for the same tag; validateUserInterfaceItem calls the other one directly
// and so passes these by.
bool MCMarrowquillApplication::UpdateCommand(const MQCommandUIObject& item)
{
    using namespace MCShellCommands;
    switch (item.GetTag()) {
    case kCollaborate:
        // DisplayCollabDialog gets its controller from this same factory, so without one there
        // would be no dialog to show.
        item.SetEnabled(MQCollabFactory::GetInstance() != nullptr);
        return true;
    case kWhatsNew:
        item.SetEnabled(static_cast<bool>(HelpWindowRunners().first));
        return true;
    case kAcknowledgments:
        item.SetEnabled(static_cast<bool>(HelpWindowRunners().second));
        return true;
    case kQuit:
    case kAbout:
    case kRegisterScript:
    case MCRecentOpenedMgr::kOpenRecentCommand:
        item.SetEnabled(true);
        return true;
    case kNew:
    case kOpen:
        // Off until a document factory is installed.
        item.SetEnabled(MCDocumentFactory::GetInstance() != nullptr);
        return true;
    case MCScriptViewController::kChangeElementCommand:
    case MQCommandIDs::kDualDialogue:
    case kExport:
    case kSaveAsPDF:
        // Asked here, no script pane or document in front took it.
        item.SetEnabled(false);
        return true;
    // With a document window in front these go on to updateCommand. It has no case for kClose (4),
    // for example, so that item is offered to the cloud commands and otherwise keeps the state it
    // has.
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
    // Quit is settled before the test for disabled commands, so a block on commands cannot keep
    // the user in the program. The menu role is tested too, which lets in an action marked as Quit
    // that carries another tag.
    if (command == kQuit || action->menuRole() == QAction::QuitRole) {
        action->setEnabled(true);
        return;
    }
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    // With no application object there is nothing to block a command, and the item goes straight
    // on to updateCommand.
    if (app && app->IsCommandDisabled(command)) {
        action->setEnabled(false);
        return;
    }
    updateCommand(MQCommandUIObject(new MCActionUIObject(action)));
}

namespace {

// Once the hosted session runs, the front script window shows the script
// as one unsplit pane in its first mode, and the session takes its display.
// The controller may call from its own thread: the windows change on the
// main thread only.
void HostSessionStarted(MQCollabController& controller)
{
    // Read on the calling thread, so the queued work goes by the state at the time of the call,
    // even if the session has changed before the main thread gets to it.
    const bool active = controller.IsSessionActive();
    // The controller is captured by reference, so it must outlive the queued work.
    RunOnMainQueueAsync([&controller, active] {
        MCRunGuarded([&controller, active] {
            if (active) {
                // An active window of another kind, or none, gives null. Then no pane is changed,
                // but the display is still handed to the session.
                auto* window = dynamic_cast<MCScriptWindow*>(QApplication::activeWindow());
                if (MCSplitView* split = window != nullptr ? window->GetSplitView() : nullptr) {
                    // The split is undone first: the active pane number is asked for afterwards
                    // and so belongs to the unsplit view.
                    split->SetSplitMode(0);
                    split->SetPaneType(split->GetActivePaneNumber(), 1, 0);
                }
                if (MQDisplayMgr* displays = MQDisplayMgr::GetInstance())
                    controller.SetSharedDisplay(
                        displays->GetTextDisplayForDocument(displays->GetFrontDocumentShared().get()));
            }
            // Done for an inactive session as well, since the items have to follow the session in
            // both directions.
            MCCommandValidator::Instance().Schedule();
        });
    });
}

} // namespace

// The reader's content is written out as bytes and read back the way a native file is, so the new
// window gets a document of its own that shares nothing with the reader. A refusal returns before
// display is assigned, which leaves the caller's value in place.
std::shared_ptr<MQDocument> MCOpenReceivedScript(MQXMLDocument* reader, std::shared_ptr<MQDocument> existing,
                                                 MQTextDisplay*& display)
{
    if (reader == nullptr)
        return existing;
    try {
        const std::string bytes = reader->Serialize();
        MCDocumentController& documents = MCDocumentController::sharedDocumentController();
        std::shared_ptr<MCNSDocument> opened = documents.makeDocumentObject();
        QString error;
        if (!opened || !opened->readFromData(QByteArray::fromStdString(bytes), QString(MQDocumentTypes::kMQX), &error))
            return nullptr;
        // Only a script will do. Bytes that open as a text are dropped here, before the controller
        // lists the document or a window shows it.
        auto* script = dynamic_cast<MCSPDocument*>(opened->mcDocument());
        MQSPDocument* core = script != nullptr ? script->GetSPDocument() : nullptr;
        if (core == nullptr)
            return nullptr;
        documents.addDocument(opened);
        opened->makeWindowControllers();
        opened->showWindows();
        // Asked for after the windows are shown, because the display wanted is the one in the new
        // window.
        if (MQDisplayMgr* displays = MQDisplayMgr::GetInstance())
            display = displays->GetTextDisplayForDocument(core);
        // core is a plain pointer to an object that already has owners. shared_from_this joins
        // them, where a new shared_ptr made from the pointer would delete the object a second
        // time.
        return core->shared_from_this();
    } catch (const std::exception& failure) {
        // A failure ends here as a message and a null, so the session code that called is not left
        // by an exception.
        std::cerr << "The received script could not be opened: " << failure.what() << '\n';
        return nullptr;
    }
}

// Equips the controller on first use, prompts the user, then joins or hosts according to
// gCollabHost. It returns without a word when there is no controller or the prompt is declined.
void MCMarrowquillApplication::DisplayCollabDialog()
{
    MQCollabFactory* factory = MQCollabFactory::GetInstance();
    MQCollabController* controller = factory != nullptr ? factory->GetController() : nullptr;
    if (controller == nullptr)
        return;
    // Done once: later calls find the delegate in place and skip the opener along with it.
    if (controller->GetDelegate() == nullptr) {
        std::unique_ptr<MQCollabControllerDelegate> delegate = std::make_unique<MQSPTextCollabCommandDelegate>();
        // The named pointer is passed without a move, so SetDelegate must take it by reference.
        controller->SetDelegate(delegate);
        SetSharedDocumentOpener(MCOpenReceivedScript);
    }
    // A missing file or an empty path opens nothing.
    const auto openFile = [](std::shared_ptr<MQFileSpec> file) {
        if (file && !file->GetNativePath().empty())
            MCDocumentController::sharedDocumentController().openDocumentOrAlert(
                QUrl::fromLocalFile(QString::fromStdString(file->GetNativePath())));
    };
    if (!controller->PromptForSession(openFile))
        return;
    // Queued because the controller may call from a thread of its own, as with HostSessionStarted.
    const auto revalidate = [] {
        RunOnMainQueueAsync([] { MCRunGuarded([] { MCCommandValidator::Instance().Schedule(); }); });
    };
    try {
        if (!gCollabHost) {
            // Joining passes no display and no document, as there is nothing to share yet; the
            // script that arrives is opened by MCOpenReceivedScript.
            controller->StartSession(false, nullptr, nullptr, false, revalidate);
            return;
        }
        MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
        // Held as a shared pointer, so the document cannot be destroyed while the session is being
        // started over it.
        const std::shared_ptr<MQTelaDocument> front = displays != nullptr ? displays->GetFrontDocumentShared() : nullptr;
        if (front && controller->IsDocumentSupported(front.get())) {
            controller->StartSession(true, displays->GetTextDisplayForDocument(front.get()), front, false,
                                     [controller] { HostSessionStarted(*controller); });
            return;
        }
    } catch (const std::runtime_error& error) {
        // The user sees the error's own text. Only runtime errors stop here; an exception of
        // another kind goes on to the caller.
        ShowAlert(MQString(error.what()), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
                  MQString());
        return;
    }
    // Reached only when hosting was chosen and no supported document was in front. The session is
    // ended and the host flag taken back before the alert, so the state is settled by the time the
    // user reads it.
    controller->EndSession(false, true);
    gCollabHost = false;
    ShowAlert(MQString("Not a script."), MQString("You can only collaborate with scripts."), kMQButtonsOK,
              MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
}

// The QPointer turns null by itself when the dialog is destroyed, so a later call makes a new one
// instead of using a dead pointer.
MCMarrowquillAboutDialog* MCMarrowquillApplication::about()
{
    if (!mAbout)
        mAbout = new MCMarrowquillAboutDialog;
    mAbout->showWindow();
    return mAbout;
}

// Asking also calls StartSpellCheckEngine, each time an item is validated. An engine alone is not
// enough: the availability test must hold as well, and it is reached only when there is an engine.
bool MCMarrowquillApplication::isSpellCheckEngineInitialized() const
{
    return StartSpellCheckEngine().engine != nullptr && IsSpellCheckEngineAvailable();
}
