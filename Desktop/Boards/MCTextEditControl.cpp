// The one-line field of an item box.
#include "Desktop/Boards/MCTextEditControl.h"

#include "Common/Boards/MQBoardUndo.h"
#include "Common/Foundation/MQValueBase.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCItemBox.h"
#include "Desktop/Framework/MCColor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

// The handler made in the constructor calls this with the field as its owner, so a change of the
// value reaches the field and, through updateDisplay(), the box.
template <>
void MQAttributeValueChangeNotificationHandler<MCTextEditControl>::Notify(const MQNotification&)
{
    GetOwner()->updateDisplay();
}

MCTextEditControl::MCTextEditControl(const MQAttributeControlSpec& spec, const std::string& keyName,
                                     const std::weak_ptr<MQValueBase>& value, const std::weak_ptr<MQItem>& item,
                                     QWidget* parent)
    : QLineEdit(parent), mControlSpec(spec), mAttributeKeyName(keyName), mAttributeValue(value), mItem(item)
{
    setGeometry(spec.mRect.origin.x, spec.mRect.origin.y, spec.mRect.size.width, spec.mRect.size.height);
    retrieveValue();
    setReadOnly(!isEditable());
    if (!isEditable())
        setFocusPolicy(Qt::NoFocus);
    // If the value is already gone, mObserver stays null: the field shows an empty text and
    // follows no changes.
    if (const std::shared_ptr<MQValueBase> observed = value.lock())
        mObserver = std::make_unique<MQAttributeValueChangeNotificationHandler<MCTextEditControl>>(this,
                                                                                                   observed.get());
    QFont shown = font();
    // Family and size change only when the spec names a font other than kDefaultGuiFont; the bold
    // and italic bits below apply in either case.
    if (spec.mFontSpec.GetName() != kDefaultGuiFont) {
        shown.setFamily(QString::fromStdString(spec.mFontSpec.GetName()));
        shown.setPointSize(spec.mFontSpec.GetSize());
    }
    shown.setBold((spec.mFontSpec.GetStyle() & MQFontSpec::kBold) != 0);
    shown.setItalic((spec.mFontSpec.GetStyle() & MQFontSpec::kItalic) != 0);
    setFont(shown);
    setPlaceholderText(QString::fromStdString(spec.mCueBanner.str()));
    setFrame(false);
    setAutoFillBackground(true);
    applyBackground();
}

MCTextEditControl::~MCTextEditControl() = default;

// Null when the parent is not an MCItemBox, so callers test the result before using it.
MCItemBox* MCTextEditControl::box() const { return qobject_cast<MCItemBox*>(parentWidget()); }

void MCTextEditControl::updateDisplay()
{
    retrieveValue();
    if (MCItemBox* itemBox = box())
        itemBox->attributeValueChanged();
}

// An expired value reads as an empty string, just like an empty one; applyValue() tests for expiry
// itself to tell them apart.
std::string MCTextEditControl::itemControlValue() const
{
    const std::shared_ptr<MQValueBase> value = mAttributeValue.lock();
    return value ? value->ToString().str() : std::string();
}

void MCTextEditControl::setItemControlValue(const std::string& text)
{
    if (const std::shared_ptr<MQValueBase> value = mAttributeValue.lock())
        value->FromString(MQString(text));
}

void MCTextEditControl::retrieveValue()
{
    MQString text(itemControlValue());
    if (mControlSpec.mFormatter)
        text = mControlSpec.mFormatter(text);
    // This holds the text after the formatter, if there is one, and before any eliding.
    mFullText = QString::fromStdString(text.str());
    // While the field edits, the full text; idle, elided at the tail when
    // its control spec asks (what is shown only: the value keeps its text).
    const bool elide = mIsIdle && mControlSpec.mShowTruncWhenIdle;
    // Four pixels are kept back and the room never goes below zero: a contents width of 100 leaves
    // 96, a width of 3 leaves 0.
    const int room = std::max(0, contentsRect().width() - 4);
    setText(elide ? fontMetrics().elidedText(mFullText, Qt::ElideRight, room) : mFullText);
    // setText() leaves the cursor at the end, and a line edit scrolls to its cursor; going back to
    // 0 keeps the start of the elided text in view.
    if (elide)
        setCursorPosition(0);
}

// Reads the text from the field itself, so it must run before retrieveValue() can put an elided
// text there.
void MCTextEditControl::applyValue()
{
    MCItemBox* itemBox = box();
    if (!itemBox || mAttributeValue.expired())
        return;
    const std::string now = text().toStdString();
    const std::string before = itemControlValue();
    // The undo step is prepared while the value still holds the old text. Leaving a field
    // unchanged makes no step, though the same text is stored again.
    if (now != before) {
        if (MQScript* script = itemBox->getScript()) {
            MQUndoGroup group(script, kMQUndoBoardItemTyping, false);
            prepareUndoForItemControl(script);
        }
    }
    setItemControlValue(now);
}

void MCTextEditControl::prepareUndoForItemControl(MQUndoable* undoable)
{
    if (MCItemBox* itemBox = box(); itemBox && itemBox->getScript())
        itemBox->prepareUndoForItemControl(this, undoable);
}

void MCTextEditControl::setSelectionToEnd() { setCursorPosition(static_cast<int>(text().size())); }

bool MCTextEditControl::acceptsFirstResponder() const { return isEditable() && !mItem.expired(); }

void MCTextEditControl::focusInEvent(QFocusEvent* event)
{
    const std::shared_ptr<MQItem> item = mItem.lock();
    if (!acceptsFirstResponder() || !item) {
        clearFocus();
        return;
    }
    if (!item->IsSelected()) {
        // A field of an unselected item does not edit: the focus goes to
        // the board (also when Qt hands the window's first focus here).
        clearFocus();
        if (MCItemBox* itemBox = box())
            if (MCBoardView* view = itemBox->getBoardView())
                view->makeSelfFirstResponder();
        return;
    }
    QLineEdit::focusInEvent(event);
    // The box hears of the editing first. mIsIdle must be false before retrieveValue(), which then
    // loads the full text; otherwise an elided title would be edited and stored with its ellipsis.
    mEditing = true;
    if (MCItemBox* itemBox = box())
        itemBox->controlBeganEditing(editControlID());
    mIsIdle = false;
    retrieveValue();
    setSelectionToEnd();
}

void MCTextEditControl::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Return may have ended the editing already; mEditing is then false, and the focus loss that
    // follows neither stores the text nor tells the box again.
    if (mEditing) {
        endEditing();
        if (MCItemBox* itemBox = box())
            itemBox->controlEndedEditing(this, false, false);
    }
}

void MCTextEditControl::endEditing()
{
    mEditing = false;
    SendUsageEvent(MQString("EditBeatTitle"));
    mIsIdle = true;
    // The edit is stored before retrieveValue() replaces it with the idle, possibly elided, form.
    applyValue();
    retrieveValue();
}

void MCTextEditControl::keyPressEvent(QKeyEvent* event)
{
    if (isEditable() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Return moves to the box's next control, never into the text.
        if (mEditing)
            endEditing();
        // The box is told even if no edit was under way. The second argument is true for Return
        // and false for a mere loss of focus.
        if (MCItemBox* itemBox = box())
            itemBox->controlEndedEditing(this, true, false);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void MCTextEditControl::applyBackground()
{
    const std::shared_ptr<MQItem> item = mItem.lock();
    if (!item)
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, ToQColor(item->GetColor()));
    colors.setColor(QPalette::Window, ToQColor(item->GetColor()));
    setPalette(colors);
}

void MCTextEditControl::paintEvent(QPaintEvent* event)
{
    if (mItem.expired())
        return;
    // The colour is taken from the item at each paint, so the field needs no notice of its own for
    // a new item colour.
    applyBackground();
    QLineEdit::paintEvent(event);
}

void MCTextEditControl::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The elided text depends on the width and is made anew. During an edit this is skipped, since
    // reloading the value would discard what was typed.
    if (mIsIdle)
        retrieveValue();
}
