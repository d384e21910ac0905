// The omitted-scene text window on the desktop: a tool window around a
// text view of the window's text. Its controller ends the window's command
// chain: the script document's save, print and revert actions stop there,
// doing nothing, and show disabled, so the window never saves or prints
// the script on its own.
#pragma once

#include "Common/ScriptModel/MQScriptNoteWindow.h"
#include "Common/ScriptModel/MQScriptNoteWindowFactory.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Framework/MCWindow.h"
#include "Desktop/Shell/MCCommandValidation.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class MCScriptNoteWindow;
class MCTelaTextView;
class MCTelaTextViewController;
class MQScriptNoteMgr;
class MQTelaText;
class QCloseEvent;
class QWindow;

class MCScriptNoteWindowController : public QWidget, public MCResponder, public MCCommandUpdater {
    Q_OBJECT

public:
    // The top-level window; parent is the window it floats over (may be null).
    MCScriptNoteWindowController(std::shared_ptr<MQTelaText> text, QWidget* parent);
    ~MCScriptNoteWindowController() override;

    std::shared_ptr<MQTelaText> GetTelaTextVal() const { return mText; }
    MQScriptNoteMgr* GetScriptNoteMgr() const { return mManager; }
    void SetScriptNoteMgr(MQScriptNoteMgr* manager) { mManager = manager; }
    MCTelaTextViewController* GetTelaViewController() const { return mViewController; }
    MCTelaTextView* GetTextView() const;
    // The view shows the window's text (after the window took its object's).
    void ShowText();
    // The view lets its text go; the window is hidden without asking the
    // manager again.
    void CloseText();
    // The writer's close is being handled: the widget cannot go yet.
    bool IsInCloseEvent() const { return mInCloseEvent; }

    // The document's save, print and revert actions: taken, nothing done.
    static bool IsSwallowedAction(const std::string& action, MQCommandID tag);
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;
    bool ValidatesItems() const override { return true; }
    bool ValidateUserInterfaceItem(const MCUserInterfaceItem& item) override;
    // Every command that reaches the window is disabled.
    bool UpdateCommand(const MQCommandUIObject& item) override;

protected:
    // The writer closed the window: the manager writes it back and closes it.
    void closeEvent(QCloseEvent* event) override;

private:
    // Taking the keyboard puts the caret at the text's start; losing it
    // to another window writes the window back.
    void FocusWindowChanged(QWindow* now);

    std::shared_ptr<MQTelaText> mText;
    MQScriptNoteMgr* mManager = nullptr;
    MCTelaTextViewController* mViewController = nullptr;
    bool mClosing = false;
    bool mFocused = false;
    bool mInCloseEvent = false;
};

class MCScriptNoteWindow : public MCWindow, public MQScriptNoteWindow {
public:
    // Floats over the active window.
    MCScriptNoteWindow();
    // The widget goes with it, or at the next turn of the event loop when
    // the window is deleted from the widget's own close event.
    ~MCScriptNoteWindow() override;

    // The core's Show, then the title (entry 386 of the "Marrowquill"
    // strings for an omitted scene), and the window in front.
    void Show(MQScriptNoteMgr* manager, std::shared_ptr<MQEmbeddedTextRef> object, const MQRect& anchor) override;
    void Close() override;
    MQRect GetFrame() const override;
    // Takes the size and, where the window system lets programs place
    // windows, the middle of the screen that holds the rectangle.
    void SetFrame(const MQRect& frame) override;
    bool IsFrameObscured(const MQRect& frame) const override;

    MCScriptNoteWindowController* GetController() const { return mController; }

private:
    QPointer<MCScriptNoteWindowController> mController;
};

class MCScriptNoteWindowFactory : public MQScriptNoteWindowFactory {
public:
    static void Install();
    std::unique_ptr<MQScriptNoteWindow> NewScriptNoteWindow() override;
    std::unique_ptr<MCScriptNoteWindow> NewMacScriptNoteWindow();
};
