// The in-place editor of a short rich text.
#include "Desktop/ScenePanes/MCSceneSummaryEditView.h"

#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQClipboardImp.h"
#include "Common/Framework/MQContextMenu.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Desktop/Editor/MCTextViewKeys.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Edit/TeHighlight.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Undo group kinds of the view's typing.
constexpr std::int32_t kSummaryTypingUndo = 1;
constexpr std::int32_t kSummaryReplaceUndo = 16;

// Posted with a null object, so an observer learns that some summary view changed focus but not
// which one.
void PostSummaryViewNotice(const char* name) { MQNotificationCenter::GetInstance().PostNotification(name, nullptr); }

bool IsSummaryTab(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier);
}

bool IsSummaryBacktab(const QKeyEvent& event)
{
    // Shift with Tab can arrive as Key_Backtab or as Key_Tab with Shift held, so both forms are
    // accepted.
    return event.key() == Qt::Key_Backtab || (event.key() == Qt::Key_Tab && (event.modifiers() & Qt::ShiftModifier));
}

} // namespace

MCCommandBOOLImp::~MCCommandBOOLImp() = default;

// No text is bound yet, and the methods below have to cope with a null mText until BindText is
// called.
MCSceneSummaryEditView::MCSceneSummaryEditView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt does not send the widget input method events, and composed
    // characters would not arrive.
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

MCSceneSummaryEditView::~MCSceneSummaryEditView() = default;

// Only swaps the shared pointer. Activating the text and placing the caret are left to
// BeginEditing, and repainting to the caller.
void MCSceneSummaryEditView::BindText(std::shared_ptr<MQTelaText> text) { mText = std::move(text); }

void MCSceneSummaryEditView::BeginEditing()
{
    mEditing = true;
    if (mText) {
        mText->SetActive(true);
        // The caret goes behind the last character, whatever was selected before.
        mText->SetSelection(MQRangeSpec(mText->GetTextLength()), 0);
    }
}

void MCSceneSummaryEditView::EndEditing()
{
    mEditing = false;
    if (mText) {
        // The reverse of BeginEditing: the selection is collapsed to the start while the text is
        // still active, and only then is it made inactive.
        mText->SetSelection(MQRangeSpec(0), 0);
        mText->SetActive(false);
    }
}

std::pair<int, int> MCSceneSummaryEditView::selectedRange() const
{
    if (!mText)
        return {0, 0};
    const MQRange range = mText->SelectionRange();
    // The second number is a length, not an end: a selection from 5 to 9 gives {5, 4}. With no
    // text bound the result is {0, 0}, which callers take as an empty selection.
    return {range.start, range.end - range.start};
}

void MCSceneSummaryEditView::keyDown(QKeyEvent* event)
{
    if (!isEnabled() || !mText)
        return;
    SetLastInputTicks(GetTicks());
    // Both tab keys are dealt with before the text sees the key, so they move the focus and never
    // enter the text.
    if (IsSummaryBacktab(*event)) {
        focusNextPrevChild(false);
        return;
    }
    if (IsSummaryTab(*event)) {
        // Set only while the focus is moving, so slots that run on didEndEditing in between can
        // tell that Tab caused it. Backtab does not set it.
        mTabPressed = true;
        focusNextPrevChild(true);
        mTabPressed = false;
        return;
    }
    MQKey key = MCCoreKeyOf(*event);
    const Qt::KeyboardModifiers held = event->modifiers();
    // A chord can yield a character key whose text is empty or a control character such as 0x01;
    // that is not typing, and the key ends in the ignore branch below.
    const bool typed = key.IsCharacterKey() && !event->text().isEmpty() && event->text().front().isPrint();
    // The character as typed, capitals and all.
    if (typed && event->text().front().unicode() < 0x80)
        key = MQKey(static_cast<unsigned char>(event->text().front().toLatin1()), key.GetPlatformCode());
    // Lets through typed characters and the keys that are not characters, such as arrows, apart
    // from Escape and Tab.
    if ((!key.IsCharacterKey() && key.GetCode() != MQKey::kEsc && key.GetCode() != MQKey::kTab) || typed) {
        // Typing goes through the engine's keys, which keep its steps of
        // typing; commits of an input method come through insertText.
        MQKeyEvent keyEvent((held & Qt::ControlModifier) != 0, (held & Qt::AltModifier) != 0,
                            (held & Qt::ShiftModifier) != 0, GetTicks(), key);
        mText->KeyDown(keyEvent);
    } else {
        // Escape and the chords are the window's.
        event->ignore();
        return;
    }
    update();
    prepareUndoForItemControl();
}

void MCSceneSummaryEditView::insertText(const QString& text, bool replacing)
{
    // An empty string stops here, before an undo group is opened.
    const std::string bytes = text.toStdString();
    if (bytes.empty() || !mText)
        return;
    {
        // The inner braces close the group right after the edit, before the repaint. Replacing
        // puts the text over the current selection under its own undo kind; plain commits go in as
        // typing.
        MQUndoGroup group(mText.get(), replacing ? kSummaryReplaceUndo : kSummaryTypingUndo, !replacing);
        if (replacing)
            mText->InsertTextAt(MQString(bytes), MQSelectionRangeSpec(), false, 1);
        else
            mText->TypeText(MQString(bytes));
    }
    update();
}

void MCSceneSummaryEditView::inputMethodEvent(QInputMethodEvent* event)
{
    // Marked text is not kept: only what the input method commits.
    if (!event->commitString().isEmpty())
        insertText(event->commitString(), event->replacementLength() != 0);
    event->accept();
}

QVariant MCSceneSummaryEditView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImCursorRectangle) {
        // The engine gives edges while QRect wants a size, so {10, 4, 12, 20} becomes 2 wide and
        // 16 high at (10, 4). With no text or no caret the rectangle is empty.
        TeRect caret{0, 0, 0, 0};
        if (mText && TeGetCaretRect(mText->GetEngineRef(), selectedRange().first, caret))
            return QRect(caret.left, caret.top, caret.right - caret.left, caret.bottom - caret.top);
        return QRect();
    }
    if (query == Qt::ImEnabled)
        return isEnabled();
    return QWidget::inputMethodQuery(query);
}

MQContextMenuItemList MCSceneSummaryEditView::getContextMenuItems() const
{
    // Whether an item is enabled is settled as the list is built, so the list has to be made
    // afresh for each showing of the menu.
    const auto item = [this](const char* title, MQCommandID command) {
        return std::make_shared<MQContextMenuItem>(title, command, validateCommand(command), false, "");
    };
    return {item(" Cut", MQCommandIDs::kCut), item(" Copy", MQCommandIDs::kCopy), item(" Paste", MQCommandIDs::kPaste)};
}

bool MCSceneSummaryEditView::validateCommand(MQCommandID command) const
{
    switch (command) {
    case MQCommandIDs::kCut:
    case MQCommandIDs::kCopy:
    case MQCommandIDs::kClear:
        // These three need a selection of at least one character; paste looks only at the
        // clipboard.
        return selectedRange().second > 0;
    case MQCommandIDs::kPaste:
        return MQClipboard::HasData(MQClipboard::TextDataType(), MQClipboardImp::kGeneralPasteboard);
    case MQCommandIDs::kSelectAll:
        return mText != nullptr;
    default:
        return false;
    }
}

void MCSceneSummaryEditView::handleContextMenu(const QPoint& point)
{
    MQContextMenu menu;
    const MQContextMenuItem chosen = menu.PopUp(getContextMenuItems(), MQPoint(point.x(), point.y()), false);
    // An id that is not one of the three menu commands does nothing in executeCommand.
    executeCommand(chosen.GetCommandID());
    update();
}

void MCSceneSummaryEditView::executeCommand(MQCommandID command)
{
    if (command == MQCommandIDs::kCut)
        cut();
    else if (command == MQCommandIDs::kCopy)
        copy();
    else if (command == MQCommandIDs::kPaste)
        paste();
}

void MCSceneSummaryEditView::cut()
{
    // A cut that reports false leaves the view and the undo state as they are.
    if (!mText || !mText->CutSelectionToClipboard())
        return;
    update();
    // Only a cut that empties the text is a step of the item; a partial
    // one is the text's own.
    if (mText->GetTextLength() == 0)
        prepareUndoForItemControl();
}

void MCSceneSummaryEditView::copy()
{
    if (mText)
        mText->CopySelectionToClipboard();
}

void MCSceneSummaryEditView::paste()
{
    if (!mText)
        return;
    // Only the plain text of the clipboard is taken, so styling that came with it is not carried
    // in.
    mText->PastePlainTextFromClipboard();
    update();
    prepareUndoForItemControl();
}

void MCSceneSummaryEditView::selectAll()
{
    if (mText)
        mText->SetSelection(MQRangeSpec(0, mText->GetTextLength()), 0);
}

void MCSceneSummaryEditView::clear()
{
    // Without a selection there is nothing to remove, and no undo step is prepared for it.
    if (!mText || selectedRange().second == 0)
        return;
    // Deletes by putting an empty string over the selection; unlike cut, it leaves the clipboard
    // alone.
    mText->InsertTextAt(MQString(), MQSelectionRangeSpec(), false, 1);
    update();
    prepareUndoForItemControl();
}

void MCSceneSummaryEditView::rightMouseDown(QMouseEvent* event)
{
    // Counted before the checks, so a call on a disabled view or with a null event counts as well.
    ++mRightClicks;
    if (!isEnabled() || !event)
        return;
    activateWindow();
    // A view that already has the focus keeps its selection; one that gains it here goes through
    // BeginEditing, which puts the caret at the end, so Cut and Copy then have nothing to act on.
    setFocus(Qt::MouseFocusReason);
    // The menu position is handed over in window coordinates, not in the view's own.
    handleContextMenu(mapTo(window(), event->position().toPoint()));
}

bool MCSceneSummaryEditView::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use Tab and Backtab for its own focus change before keyPressEvent
        // ran, and mTabPressed would never be set. They are therefore sent to the key handler
        // directly and reported as handled.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void MCSceneSummaryEditView::keyPressEvent(QKeyEvent* event) { keyDown(event); }

void MCSceneSummaryEditView::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    if (event->button() == Qt::RightButton) {
        rightMouseDown(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // The base class ignores the press, so it also travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

void MCSceneSummaryEditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click selects the word; Qt reports a triple click as a
    // press, which changes nothing more.
    if (!isEnabled() || !mText || event->button() != Qt::LeftButton)
        return;
    // The word is sought around the start of the selection, not under the pointer. In "one two"
    // with the start at 5, the bounds grow to 4 and 7 and "two" is selected. Where no letter or
    // digit touches the start, both bounds stay equal and only a caret is set.
    const int start = selectedRange().first;
    const std::string whole = mText->GetText(MQDocumentRangeSpec(), false, false).str();
    int from = std::min<int>(start, static_cast<int>(whole.size()));
    int to = from;
    // The cast is needed because isalnum is undefined for negative values, which bytes from 0x80
    // up can have as plain char. A byte that is not a letter or digit ends the word, an apostrophe
    // too.
    const auto word = [&](int at) { return std::isalnum(static_cast<unsigned char>(whole[at])) != 0; };
    while (from > 0 && word(from - 1))
        --from;
    while (to < static_cast<int>(whole.size()) && word(to))
        ++to;
    mText->SetSelection(MQRangeSpec(from, to), 0);
    update();
}

void MCSceneSummaryEditView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The text is active and its caret placed before the notice goes out, so observers find
    // editing already under way.
    BeginEditing();
    update();
    PostSummaryViewNotice(kGainedFocus);
}

void MCSceneSummaryEditView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Emitted before EndEditing, so slots still see the selection and an active text. The general
    // notice follows once both are gone.
    emit didEndEditing(this);
    EndEditing();
    update();
    PostSummaryViewNotice(kLostFocus);
}

void MCSceneSummaryEditView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void MCSceneSummaryEditView::paintEvent(QPaintEvent*) { drawContent(); }

void MCSceneSummaryEditView::drawContent()
{
    QPainter painter(this);
    // The background is painted even without a text, so an unbound view shows as an empty field.
    painter.fillRect(rect(), mBackground);
    if (!mText)
        return;
    // The text read-only as plain lines; the engine's own drawing joins
    // with the application's text views.
    painter.setPen(Qt::black);
    const QString shown = QString::fromStdString(mText->GetText(MQDocumentRangeSpec(), false, false).str());
    // The margin of 3 keeps the words clear of the focus ring drawn below.
    painter.drawText(rect().adjusted(3, 3, -3, -3), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shown);
    if (mEnableFocusRing && hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        // A pen 2 wide lies half on each side of its line, so the rectangle is drawn one pixel in;
        // on the very edge the outer half would be cut off.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}
