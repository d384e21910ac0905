// A short rich text edited in place: a scene summary, a note, and through
// its subclass the body of a board item. It turns Qt's keys, clicks and
// input-method commits into the text's keys and commands, shows a small
// Cut, Copy, Paste menu and tells when it gains and loses the focus.
#pragma once

#include "Common/Framework/MQContextMenuItem.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObjectImp.h"

#include <QColor>
#include <QWidget>

#include <memory>

class MQTelaText;

// Writes a menu item's enabled state into the caller's flag.
class MCCommandBOOLImp : public MQCommandUIObjectImp {
public:
    MCCommandBOOLImp(bool* result, MQCommandID command) : mResult(result), mCommand(command) {}
    ~MCCommandBOOLImp() override;
    void SetTitle(const MQString&) override {}
    MQString GetTitle() const override { return MQString(); }
    void SetEnabled(bool enabled) override { *mResult = enabled; }
    void SetChecked(bool) override {}
    void SetSelected(bool) override {}
    MQCommandID GetTag() const override { return mCommand; }
    bool IsToolbarItem() const override { return false; }

private:
    bool* mResult;
    MQCommandID mCommand;
};

class MCSceneSummaryEditView : public QWidget {
    Q_OBJECT

public:
    // Posted with no subject when the view takes and leaves the focus.
    static constexpr const char* kGainedFocus = "Control Gained Focus";
    static constexpr const char* kLostFocus = "Control Lost Focus";

    explicit MCSceneSummaryEditView(const QRect& frame, QWidget* parent = nullptr);
    ~MCSceneSummaryEditView() override;

    const std::shared_ptr<MQTelaText>& GetText() const { return mText; }
    // The text edited; only while it binds is the edit its change listener.
    void BindText(std::shared_ptr<MQTelaText> text);
    // The text active, the caret at its end.
    void BeginEditing();
    // The caret at the start, the text inactive.
    void EndEditing();
    bool IsEditing() const { return mEditing; }
    void SetBackgroundColor(const QColor& color) { mBackground = color; }
    const QColor& GetBackgroundColor() const { return mBackground; }
    void setEnableFocusRing(bool enable) { mEnableFocusRing = enable; }
    bool acceptsFirstResponder() const { return isEnabled(); }

    virtual void keyDown(QKeyEvent* event);
    virtual void rightMouseDown(QMouseEvent* event);
    // Right clicks the editor handled, for tests (its menu lands with it).
    int rightClicksHandled() const { return mRightClicks; }

    // The selection as (start, length).
    std::pair<int, int> selectedRange() const;
    // " Cut", " Copy" (with a selection) and " Paste" (plain text on the
    // clipboard).
    MQContextMenuItemList getContextMenuItems() const;
    void handleContextMenu(const QPoint& point);
    void executeCommand(MQCommandID command);
    bool validateCommand(MQCommandID command) const;
    virtual void cut();
    virtual void copy();
    virtual void paste();
    virtual void selectAll();
    virtual void clear();
    // Commits of an input method or plain typing: one undo step of typing
    // (1), of replacement (16) when a range is replaced.
    void insertText(const QString& text, bool replacing = false);
    // The caret for an input method, from the engine.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // A board control files its undo step here; nothing in a plain view.
    virtual void prepareUndoForItemControl() {}

signals:
    // The edit ended: the view left the focus.
    void didEndEditing(MCSceneSummaryEditView* view);

protected:
    // Tab and Shift+Tab are the field's keys, not the focus chain's.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void drawContent();

private:
    std::shared_ptr<MQTelaText> mText;
    QColor mBackground = Qt::white;
    bool mEditing = false;
    bool mEnableFocusRing = true;
    bool mTabPressed = false;
    int mRightClicks = 0;
};
