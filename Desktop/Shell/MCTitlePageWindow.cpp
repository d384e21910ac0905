// The title page window.
#include "Desktop/Shell/MCTitlePageWindow.h"

#include "TelaText/Common/MQPageLayoutCommand.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "Desktop/Shell/MCTelaDocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kTitlePrefix = "Title Page - ";

} // namespace

// ---- MCTitlePageToolbar

MCTitlePageToolbar::MCTitlePageToolbar(QWidget* parent) : QToolBar(QStringLiteral("Toolbar"), parent)
{
    setObjectName(QStringLiteral("titlePageToolbar"));
}

void MCTitlePageToolbar::setDisplayMode(Qt::ToolButtonStyle style)
{
    setToolButtonStyle(style);
    updateAllOpenTitlePageWindows();
}

void MCTitlePageToolbar::setSizeMode(const QSize& size)
{
    setIconSize(size);
    updateAllOpenTitlePageWindows();
}

// QWidget's show and hide come through this override too, so they also redraw the windows.
void MCTitlePageToolbar::setVisible(bool visible)
{
    QToolBar::setVisible(visible);
    updateAllOpenTitlePageWindows();
}

// Goes through the application's top-level windows, so a change to one toolbar redraws the visible
// title pages of other scripts as well.
void MCTitlePageToolbar::updateAllOpenTitlePageWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<MCTitlePageWindow*>(widget); window && window->isVisible())
            window->display();
}

// ---- MCTitlePageWindow

MCTitlePageWindow::MCTitlePageWindow()
{
    setObjectName(QStringLiteral("TitlePageWindow"));
    setAnimated(false);
    MCMainMenu::Instance().FillMenuBar(menuBar());
    MCResponderChain::FollowMenuBar(menuBar());
    mToolbar = new MCTitlePageToolbar(this);
    addToolBar(mToolbar);
    for (MQCommandID command : {MQCommandIDs::kSave, MQCommandIDs::kPrint})
        if (QAction* action = MCMainMenu::Instance().Action(command))
            mToolbar->addAction(action);
}

MCTitlePageWindow::~MCTitlePageWindow() = default;

void MCTitlePageWindow::display()
{
    ++mDisplays;
    repaint();
}

void MCTitlePageWindow::toggleToolbarShown()
{
    mToolbar->setVisible(!mToolbar->isVisible());
    display();
}

// Answers by the action's name alone. "performCommand:" is claimed here whatever its number, and
// PerformAction then returns false for a number it doesn't handle.
bool MCTitlePageWindow::RespondsToAction(const std::string& action) const
{
    return action == "undo:" || action == "redo:" || action == "saveDocument:" || action == "printDocument:" ||
           action == "performCommand:";
}

bool MCTitlePageWindow::PerformAction(const std::string& action, MQCommandID tag)
{
    // There is no controller before the controller's constructor sets it, nor after its destructor
    // has taken it back.
    if (mController == nullptr)
        return false;
    // Each command but the header one comes in two forms: "undo:" and "performCommand:" with kUndo
    // both end in the controller's undo. Header and footer is reached by number only.
    if (action == "undo:" || (action == "performCommand:" && tag == MQCommandIDs::kUndo))
        mController->undo();
    else if (action == "redo:" || (action == "performCommand:" && tag == MQCommandIDs::kRedo))
        mController->redo();
    else if (action == "saveDocument:" || (action == "performCommand:" && tag == MQCommandIDs::kSave))
        mController->saveDocument();
    else if (action == "printDocument:" || (action == "performCommand:" && tag == MQCommandIDs::kPrint))
        mController->printDocument();
    else if (action == "performCommand:" && tag == MQCommandIDs::kHeaderAndFooter)
        mController->headerAndFooter();
    else
        return false;
    return true;
}

void MCTitlePageWindow::closeEvent(QCloseEvent* event)
{
    // The controller is also the timer's context object, so if it is destroyed before the timer
    // fires, the call is dropped.
    event->accept();
    // The script forgets the window once the event is over: deleting it
    // inside its own event is not allowed.
    if (MCTitlePageWindowController* controller = mController)
        QTimer::singleShot(0, controller, [controller] { MCRunGuarded([controller] { controller->windowWillClose(); }); });
}

// ---- MCTitlePageDlg

MCTitlePageDlg::MCTitlePageDlg(MCTitlePageWindowController& controller, MCSPDocument& document)
    : MCDocumentWindow(controller.GetWindow(), &document),
      mController(controller),
      mDocument(document),
      mText(document.GetSPDocument() ? document.GetSPDocument()->GetTitlePagePtr() : nullptr)
{
    // The window already exists here, made by the controller's base class. The dialog puts its
    // view into it, and the window owns that view as its central widget.
    MCTitlePageWindow* window = controller.GetTitlePageWindow();
    mViewController = new MCTelaTextViewController(window);
    window->setCentralWidget(mViewController);
    window->resize(800, 900);
    if (mText)
        mViewController->InitWithText(mText);
    if (MCTelaTextView* view = mViewController->GetTextView())
        window->setFocusProxy(view);
    const QString name = document.GetNSDocument() ? document.GetNSDocument()->displayName() : QString();
    // Qt replaces "[*]" with the modified mark, or with nothing while the window is unmodified. A
    // script shown as "Draft" gives "Title Page - Draft", and the mark appears once TextChanged
    // sets the window modified.
    window->setWindowTitle(QString::fromLatin1(kTitlePrefix) + name + QStringLiteral("[*]"));
    // The observer is tied to this one text, so changes in the script's other texts don't reach
    // Notify through it.
    if (mText) {
        MQNotificationCenter& center = MQNotificationCenter::GetInstance();
        for (const char* name : {MQNotificationNames::kTextChanged, "Selection Changed", "Undo Redo Chnaged"})
            center.AddObserver(this, name, mText.get());
    }
    Show();
}

MCTitlePageDlg::~MCTitlePageDlg()
{
    MQNotificationCenter::GetInstance().RemoveObserver(this, "", nullptr);
    // These are the two pointers that Show saved. Left in place, the text would go on calling a
    // destroyed dialog, as the document may keep the text longer than the window.
    if (mText) {
        // The text goes back to the document's history and listener.
        mText->SetUndoMgr(mFormerUndoMgr);
        mText->SetTextListener(mFormerListener);
    }
    // The steps refer to the text: they go while it still lives.
    Clear();
}

void MCTitlePageDlg::Show()
{
    if (mText) {
        // The former manager and listener are saved on the first call only. On a second Show the
        // text already points here, and saving again would make the destructor hand the text back
        // to the dialog being destroyed.
        if (mText->GetUndoMgr() != this) {
            mFormerUndoMgr = mText->GetUndoMgr();
            mFormerListener = mText->GetTextListener();
        }
        mText->SetUndoMgr(this);
        mText->SetTextListener(this);
    }
    mController.ShowWindow();
    if (MCTelaTextView* view = mViewController->GetTextView())
        view->setFocus();
    // The display manager makes it the active document window.
    WindowDidBecomeKey();
}

void MCTitlePageDlg::TextChanged(const MQTextEvent& event)
{
    // Events without a content change, judged by the flag, leave the script and the window
    // unmodified.
    if ((event.GetFlags() & MQTextEvent::kContentChanged) == 0)
        return;
    if (MQSPDocument* core = mDocument.GetSPDocument())
        core->SetModified(true);
    if (QWidget* window = mController.GetWindow())
        window->setWindowModified(true);
}

void MCTitlePageDlg::Notify(const MQNotification& notification)
{
    // Of the three notifications observed, only a text change has an effect. It marks the core
    // document; the window's own mark is left to TextChanged.
    if (notification.GetName() == MQNotificationNames::kTextChanged)
        if (MQSPDocument* core = mDocument.GetSPDocument())
            core->SetModified(true);
}

MQRTText* MCTitlePageDlg::GetRTText() const { return mText.get(); }

MQTextInterface* MCTitlePageDlg::GetTextInterface() { return mText.get(); }

std::shared_ptr<MQTextInterface> MCTitlePageDlg::GetTextInterfacePtr() { return mText; }

MQTextDisplay* MCTitlePageDlg::GetTextDisplay() const
{
    return mViewController ? mViewController->GetPane() : nullptr;
}

// ---- MCTitlePageWindowController

MCTitlePageWindowController::MCTitlePageWindowController(MCSPDocument& document)
    : MCDocumentWindowController(std::make_unique<MCTitlePageWindow>()), mDocument(document)
{
    // The dialog comes last because its constructor shows the window, which by then needs its
    // controller and its command updater. While that constructor runs mDialog is still null, which
    // is why the methods here test it.
    GetTitlePageWindow()->SetController(this);
    MCCommandValidator::SetWindowUpdater(GetWindow(), this);
    mDialog = std::make_unique<MCTitlePageDlg>(*this, document);
}

MCTitlePageWindowController::~MCTitlePageWindowController()
{
    // The window is cut off from this object first, so that a late command or close event finds no
    // controller. The dialog goes next, while the window it refers to is still held by the base
    // class.
    if (QWidget* window = GetWindow()) {
        MCCommandValidator::SetWindowUpdater(window, nullptr);
        if (auto* titlePage = qobject_cast<MCTitlePageWindow*>(window))
            titlePage->SetController(nullptr);
    }
    mDialog.reset();
}

MCTitlePageWindow* MCTitlePageWindowController::GetTitlePageWindow() const
{
    return static_cast<MCTitlePageWindow*>(GetWindow());
}

bool MCTitlePageWindowController::UpdateCommand(const MQCommandUIObject& item)
{
    const std::int32_t command = item.GetTag();
    // Undo and redo are answered by the dialog, which Show made the text's undo manager, so their
    // state follows the title page's steps and not the script's.
    if (command == MQCommandIDs::kUndo || command == MQCommandIDs::kRedo)
        return mDialog && mDialog->MQUndoCmdHandler::UpdateCommand(item);
    const auto has = [command](const auto& list) {
        return std::find(std::begin(list), std::end(list), command) != std::end(list);
    };
    // A command in either list is settled here, and true tells the caller so. One found in both
    // would be enabled.
    if (has(kEnabledCommands) || has(kDisabledCommands)) {
        item.SetEnabled(has(kEnabledCommands));
        item.SetChecked(false);
        return true;
    }
    // Not the title page's: off, as nothing after the window answers for
    // the script's own commands here.
    return false;
}

void MCTitlePageWindowController::undo()
{
    // The qualified name calls the undo handler's own version directly, past any override in the
    // dialog; redo does the same.
    if (mDialog)
        mDialog->MQUndoCmdHandler::Undo();
}

void MCTitlePageWindowController::redo()
{
    if (mDialog)
        mDialog->MQUndoCmdHandler::Redo();
}

void MCTitlePageWindowController::headerAndFooter()
{
    MQSPDocument* script = mDocument.GetSPDocument();
    MQDocumentDialogFactory* dialogs = MQDocumentDialogFactory::GetInstance();
    // Passes the title page's text along with the script. With no core document or no dialog
    // factory the command does nothing.
    if (script != nullptr && dialogs != nullptr)
        dialogs->RunHeaderDialog(*script, script->GetTitlePage(), true);
}

void MCTitlePageWindowController::saveDocument()
{
    // The title page has no file of its own: saving it saves the whole script.
    if (MCNSDocument* script = mDocument.GetNSDocument())
        script->saveDocument();
}

void MCTitlePageWindowController::printDocument()
{
    // The title page prints with its script.
    if (MQSPDocument* core = mDocument.GetSPDocument())
        core->PrintDocument();
}

void MCTitlePageWindowController::windowWillClose()
{
    // The dialog is marked as closing before the document lets go of the window. The document
    // holds this controller in a unique_ptr, so CloseTitlePage may destroy this object and has to
    // stay the last statement.
    if (mDialog)
        mDialog->SetClosing(true);
    mDocument.CloseTitlePage();
}

MCTitlePageWindowController* NewTitlePageWindow(MCSPDocument& document)
{
    // The raw pointer comes with ownership: the caller must put it in a holder such as the
    // document's unique_ptr.
    return new MCTitlePageWindowController(document);
}
