/*
 * Shows a script note's text in a floating tool window and keeps its two ways of ending, the
 * writer's close and the manager's, from running into each other. The window object owns a
 * controller widget built around its text; Show gives that widget the manager, then fills the text
 * view and attaches the spelling checker. From then on keyboard focus places the caret and writes
 * edits back. A close by the writer goes through the manager, which deletes the window object
 * while the widget is still handling its event, so the widget itself goes later.
 */
#include "Desktop/Shell/MCScriptNoteWindow.h"

#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/MQShellServices.h"

#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/ScriptDocuments/MQScriptUtilities.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/WritingTools/MQAutoSpellChecker.h"
#include "Desktop/Editor/MCFindDialog.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Shell/MCShellGuard.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSpellCheck.h"
#include "TelaText/Common/MQTelaText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The title of an omitted scene's window in the "Marrowquill" strings.
constexpr std::int32_t kOmittedSceneTitleEntry = 386;

} // namespace

// ---- MCScriptNoteWindowController

MCScriptNoteWindowController::MCScriptNoteWindowController(std::shared_ptr<MQTelaText> text, QWidget* parent)
    : QWidget(parent, Qt::Tool), mText(std::move(text))
{
    setObjectName(QStringLiteral("OmittedSceneDialog"));
    // The window object's destructor decides when the widget goes; with this attribute on, Qt
    // would also delete it on close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mViewController = new MCTelaTextViewController(this);
    layout->addWidget(mViewController);
    // A tool window counts as active while its parent is: the keyboard's
    // window tells when the writer comes and goes.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* now) { FocusWindowChanged(now); });
}

MCScriptNoteWindowController::~MCScriptNoteWindowController() = default;

MCTelaTextView* MCScriptNoteWindowController::GetTextView() const
{
    return mViewController->GetTextView();
}

void MCScriptNoteWindowController::ShowText()
{
    mViewController->InitWithText(mText);
    if (MCTelaTextView* view = GetTextView())
        view->setFocus();
}

void MCScriptNoteWindowController::CloseText()
{
    // Set before the text ends and the window hides, since hiding can move the keyboard:
    // FocusWindowChanged then returns early and neither selects in the text nor commits. A later
    // closeEvent also stops at this flag.
    mClosing = true;
    if (MCTelaTextView* view = GetTextView())
        view->EndTelaText();
    hide();
}

bool MCScriptNoteWindowController::IsSwallowedAction(const std::string& action, MQCommandID tag)
{
    static constexpr std::array<const char*, 9> kActions{
        "saveDocument:", "saveDocumentAs:",      "backup:",         "revertDocumentToSaved:", "saveDocumentTo:",
        "saveAsPDF:",    "printDocument:",       "printPreviewDialogue:", "registerScript:"};
    if (std::any_of(kActions.begin(), kActions.end(), [&](const char* a) { return action == a; }))
        return true;
    // The menus send printing by its number.
    return action == "performCommand:" && tag == MQCommandIDs::kPrint;
}

bool MCScriptNoteWindowController::RespondsToAction(const std::string& action) const
{
    // The tag is not known here, so 0 stands in for it and "performCommand:" is accepted whatever
    // its number. PerformAction decides by the real tag and returns false for numbers other than
    // kPrint.
    return IsSwallowedAction(action, 0) || action == "performCommand:";
}

bool MCScriptNoteWindowController::PerformAction(const std::string& action, MQCommandID tag)
{
    // Other commands by number are not the window's: they go on unanswered.
    return IsSwallowedAction(action, tag);
}

bool MCScriptNoteWindowController::ValidateUserInterfaceItem(const MCUserInterfaceItem&)
{
    return false;
}

bool MCScriptNoteWindowController::UpdateCommand(const MQCommandUIObject& item)
{
    item.SetEnabled(false);
    return true;
}

void MCScriptNoteWindowController::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (mClosing)
        return;
    mClosing = true;
    // A local copy, because the window object's destructor sets mManager to null while the
    // manager's call is still running.
    MQScriptNoteMgr* manager = mManager;
    // The manager deletes the window object; this widget goes once its
    // event is over.
    mInCloseEvent = true;
    if (manager)
        MCRunGuarded([manager] { manager->CloseNoteWindow(); });
    // The widget is still there to be written to, even with the window object gone: the destructor
    // saw the flag and chose deleteLater over delete.
    mInCloseEvent = false;
}

void MCScriptNoteWindowController::FocusWindowChanged(QWindow* now)
{
    // Null until the widget has a native window, so focus changes before the first show are
    // ignored.
    QWindow* mine = windowHandle();
    if (mClosing || mine == nullptr)
        return;
    if (now == mine) {
        mFocused = true;
        MCRunGuarded([this] {
            mText->SetSelection(MQRangeSpec(0), 1);
            update();
        });
        return;
    }
    // Only the step away from this window commits. Moving from here to one window and then to a
    // second commits once, at the first step; a null window, when the whole application loses the
    // keyboard, counts as a step away too.
    if (!mFocused)
        return;
    // Going back to the script writes the edit in, so that a save keeps it
    // and closing the script asks about it.
    mFocused = false;
    if (MQScriptNoteMgr* manager = mManager)
        MCRunGuarded([manager] { manager->CommitNoteWindow(); });
}

// ---- MCScriptNoteWindow

MCScriptNoteWindow::MCScriptNoteWindow()
{
    mController = new MCScriptNoteWindowController(GetText(), QApplication::activeWindow());
    SetNSWindow(mController);
}

MCScriptNoteWindow::~MCScriptNoteWindow()
{
    // The QPointer turns null by itself when the parent window has already deleted the widget, and
    // then nothing is left to take down.
    if (!mController)
        return;
    // Cleared first, so that no event during the teardown reaches the manager through the widget.
    mController->SetScriptNoteMgr(nullptr);
    // The checker must not outlive the text, whenever the pane goes.
    if (MCTelaTextView* view = mController->GetTextView())
        if (MCTelaTextPP* pane = view->GetDisplayPane())
            pane->SetAutoSpellChecker(nullptr);
    mController->CloseText();
    // Its text and pane go with it while the text engine still runs.
    if (mController->IsInCloseEvent())
        mController->deleteLater();
    else
        delete mController.data();
}

void MCScriptNoteWindow::Show(MQScriptNoteMgr* manager, std::shared_ptr<MQEmbeddedTextRef> object,
                              const MQRect& anchor)
{
    // Read before the move below, which leaves this pointer empty.
    const bool omittedScene = object && object->GetKind() == kMQEmbedOmittedScene;
    MQScriptNoteWindow::Show(manager, std::move(object), anchor);
    if (!mController)
        return;
    mController->SetScriptNoteMgr(manager);
    if (omittedScene)
        mController->setWindowTitle(StringWithStdString(MarrowquillString(kOmittedSceneTitleEntry)));
    mController->setMinimumSize(100, 60);
    mController->show();
    mController->ShowText();
    // The checker gets a plain pointer to the text and so does not keep it alive, which is why the
    // destructor takes it off the pane. Without a spelling manager the pane gets no checker.
    if (MCTelaTextView* view = mController->GetTextView())
        if (MCTelaTextPP* pane = view->GetDisplayPane(); pane != nullptr && GetSpellManager())
            pane->SetAutoSpellChecker(std::make_shared<MQAutoSpellChecker>(GetText().get(), GetSpellManager()));
    mController->raise();
    mController->activateWindow();
}

void MCScriptNoteWindow::Close()
{
    // This only ends the text and hides the widget; the widget lives on until the window object is
    // destroyed.
    if (mController)
        mController->CloseText();
}

MQRect MCScriptNoteWindow::GetFrame() const
{
    return MCWindow::GetFrame();
}

void MCScriptNoteWindow::SetFrame(const MQRect& frame)
{
    if (!mController)
        return;
    // Sizes below 1 are raised to 1, and the minimum set in Show applies after that: a frame of 0
    // by 300 asks for 1 by 300 and, once shown, comes out 100 wide.
    mController->resize(std::max(frame.size.width, 1), std::max(frame.size.height, 1));
    // Wayland leaves placing windows to the compositor.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // Only the frame's origin picks the screen. The result is null when that point lies on no
    // screen, as after a monitor is unplugged, and the widget's own screen is used then.
    QScreen* screen = QGuiApplication::screenAt(QPoint(frame.origin.x, frame.origin.y));
    if (screen == nullptr)
        screen = mController->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // Centres on the area left free by panels and docks. With 1920 by 1040 available from 0,0 the
    // centre is 959,519, so a 400 by 300 window moves to 759,369.
    mController->move(available.center() - QPoint(mController->width() / 2, mController->height() / 2));
}

bool MCScriptNoteWindow::IsFrameObscured(const MQRect& frame) const
{
    // The cast is null both when there is no shared dialog and when it is of another class; either
    // way the base alone answers.
    const auto* find = dynamic_cast<const MCFindDialog*>(MQFindDialog::GetShared());
    if (find != nullptr && find->IsVisible()
        && find->GetFrame().intersects(QRect(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height)))
        return true;
    // No Format Assistant panel floats over scripts yet.
    return MQScriptNoteWindow::IsFrameObscured(frame);
}

// ---- MCScriptNoteWindowFactory

void MCScriptNoteWindowFactory::Install()
{
    MQScriptNoteWindowFactory::SetInstance(std::make_unique<MCScriptNoteWindowFactory>());
}

std::unique_ptr<MQScriptNoteWindow> MCScriptNoteWindowFactory::NewScriptNoteWindow()
{
    return NewMacScriptNoteWindow();
}

std::unique_ptr<MCScriptNoteWindow> MCScriptNoteWindowFactory::NewMacScriptNoteWindow()
{
    return std::make_unique<MCScriptNoteWindow>();
}
