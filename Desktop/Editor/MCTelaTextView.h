// The widget that shows and edits one text object through its platform
// text pane. It edits nothing itself: every key, key equivalent and input
// method commit becomes a core key for the pane. It paints its pane's
// backing image (no scroll area: the controller's scroll bars move the
// text), takes Tab and Backtab itself instead of moving the focus, and
// hands the text from pane to pane as the focus moves between panes.
#pragma once

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MCTelaTextPP;
class MQCommandUIObject;
class MQTelaText;
class MQTextInterface;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QPaintEvent;
class QRegion;
class QResizeEvent;
class QShowEvent;

class MCTelaTextView : public QWidget {
    Q_OBJECT

public:
    explicit MCTelaTextView(QWidget* parent = nullptr);
    ~MCTelaTextView() override;

    // Null after EndTelaText.
    MCTelaTextPP* GetDisplayPane() const { return mPane.get(); }
    // Deletes the pane there is and makes one through CreateDisplayPaneImp.
    void CreateDisplayPane();
    // An empty reference unplugs; the pane keeps only a weak reference.
    void SetTheTelaText(const std::shared_ptr<MQTextInterface>& text);
    MQTelaText* GetTelaText() const;
    // Deletes the pane.
    void EndTelaText();
    // Before this pane scrolls or measures the text: the text takes this
    // pane's scroll position, announced by "Switch Document Pane" first
    // when this view is not focused.
    void SyncToDisplay();
    // The text's visible area becomes the view's, at this pane's position.
    void UpdateVisibleRect();
    bool IsFirstResponder() const { return hasFocus(); }
    // Qt moves the focus into a window in the background without focus
    // events (a press there gives the pressed view the focus unseen): the
    // view takes the text from the pane that had it at once, so that the
    // press lands on its own selection, inactive until the window is.
    void TakeFocusInBackground();

    // ---- Keys, as the event handlers run them.
    // Alt with a digit or a shifted digit of a US keyboard (without Ctrl)
    // goes to the pane as the digit with Option, before the key bindings.
    bool PerformMacro(const QKeyEvent& event);
    // Ctrl, Alt or Shift with a key that is no navigation key, and plain
    // F1 to F4: true when the pane used it.
    bool PerformKeyEquivalent(const QKeyEvent& event);
    // The pre-pass of a shortcut: Ctrl combinations and plain F1 to F4 as
    // key equivalents, Alt combinations as macros. True when the key was
    // used (the shortcut is then not run).
    bool RunKeyPrePass(const QKeyEvent& event);
    // One key press as the view's key handling runs it.
    void KeyDown(QKeyEvent& event);
    // Each Mac Roman byte of the text as a character key, between the
    // typing states 3 and 6; characters without a Mac Roman form are "?".
    void InsertText(const QString& text);
    // Runs an editing command by its selector name; false for a selector
    // the views do not know. The event (may be null) tells which keys the
    // command was typed with.
    bool DoCommandBySelector(const char* selector, const QKeyEvent* event);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // ---- Format and Edit items, through a command handler made for the
    // one call. False for a number the view has no rule or action for.
    bool UpdateCommand(const MQCommandUIObject& item);
    // title is the sender's (sizes, font and colour names). The view's
    // changes are drawn at once.
    bool PerformCommand(std::int32_t tag, const std::string& title);

    // Whether a key press or an input method commit is being handled: what
    // follows every notice it posts may wait for its end.
    bool IsHandlingKey() const { return mKeyDepth > 0; }
    // Runs after each key press or commit the view handled.
    void SetAfterKey(std::function<void()> afterKey) { mAfterKey = std::move(afterKey); }

protected:
    virtual std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp();

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A view shown with its window shows the text's caret when the window
    // first becomes active and gives it the keys: a text opened again has
    // its caret where it was saved, maybe pages down.
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The text's selection highlight active or not.
    void Activate(bool active = true);
    void Resign();
    // The view of this window whose pane drives the text this view shows:
    // the focus left it while the window was in the background, without a
    // focus-out. Null when there is none.
    MCTelaTextView* ViewLeftUnresigned() const;
    void InstallPane(std::unique_ptr<MCTelaTextPP> pane);
    // A part of the image drawn anew. While a key runs, Qt is told of it
    // when the key is done: a typed letter marks its tail and both places
    // of the caret, and one rectangle of them costs Qt a third.
    void ImageDirty(const QRect& rect);
    // Tells Qt of the parts held back.
    void TellHeldDirty();
    // The text takes the scale of this view's screen, which shows a page
    // at 100 % at its printed size; the window moving to another screen
    // tells it again.
    void FollowScreen();

    std::unique_ptr<MCTelaTextPP> mPane;
    // The key press the shortcut pre-pass already ran, so that its press
    // runs no second time.
    bool mPrePassed = false;
    bool mPrePassTook = false;
    int mKeyDepth = 0;
    // Keys the pane is running (the pre-pass included): a view deleted
    // meanwhile leaves its pane to a deferred delete.
    int mPaneCalls = 0;
    bool mShown = false;
    bool mFollowsScreen = false;
    bool mCaretDue = false;
    // The parts drawn anew while a key runs, merged wherever two make one
    // rectangle, and whether they are being held back.
    std::vector<QRect> mHeldDirty;
    bool mHoldingDirty = false;
    // The region of the paint event under way, while it draws.
    const QRegion* mPaintingRegion = nullptr;
    std::function<void()> mAfterKey;
    // Runs one key press or commit, then the after-key call.
    void RunKey(const std::function<void()>& key);
};
