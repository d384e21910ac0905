/*
 * Reports the focus of the navigator's text fields as notifications, and brings a display pane to
 * the front with the keyboard focus. Each field posts from its Qt focus events and still hands the
 * event to its base class, which draws the caret and keeps the editing state.
 */
#include "Desktop/Navigator/MCNavFields.h"

#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Editor/MQDisplayPane.h"

#include "Common/Foundation/MQNotificationCenter.h"

#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Foundation/MCRunLogged.h"

#include <QFocusEvent>
#include <QScrollBar>

namespace {

void Post(const char* name)
{
    MCRunLogged("telling the navigator of its field", [name] {
        MQNotificationCenter::GetInstance().PostNotification(name);
    });
}

} // namespace

void MCNavigatorTextField::focusInEvent(QFocusEvent* event)
{
    Post(MQNotificationNames::kControlGainedFocus);
    QLineEdit::focusInEvent(event);
}

void MCNavigatorTextField::focusOutEvent(QFocusEvent* event)
{
    Post(MQNotificationNames::kControlLostFocus);
    QLineEdit::focusOutEvent(event);
}

// Qt's setPlainText drops the undo history and moves the cursor to the start, so equal text is
// left alone. The view scrolls to the top either way.
void MCNavigatorTextView::ReplaceText(const QString& text)
{
    if (toPlainText() != text)
        setPlainText(text);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void MCNavigatorTextView::focusInEvent(QFocusEvent* event)
{
    Post(MQNotificationNames::kControlGainedFocus);
    QPlainTextEdit::focusInEvent(event);
}

void MCNavigatorTextView::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // The edit ends before the navigator hears that the field let go.
    emit editingFinished();
    Post(MQNotificationNames::kControlLostFocus);
}

void MCFocusDisplayPane(MQDisplayPane* pane)
{
    // A text pane draws into its view; other panes are widgets themselves.
    QWidget* widget = nullptr;
    if (auto* text = dynamic_cast<MCTelaTextPP*>(pane))
        widget = text->GetView();
    else
        widget = dynamic_cast<QWidget*>(pane);
    // A null pane ends here too, since a dynamic_cast of null gives null.
    if (widget == nullptr)
        return;
    // The focus a widget takes in an inactive window only counts once that window becomes active,
    // so the window is activated as well.
    widget->window()->activateWindow();
    widget->window()->raise();
    widget->setFocus(Qt::OtherFocusReason);
}
