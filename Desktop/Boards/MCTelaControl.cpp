// The rich-text field of a board item.
#include "Desktop/Boards/MCTelaControl.h"

#include "Desktop/Boards/MCItemBox.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Desktop/Editor/MCTextViewKeys.h"
#include "Desktop/Framework/MCColor.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Framework/MQClipboardImp.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTelaUndo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdio>

namespace {

// Some key events carry a tab only in their text, so keyDown compares the first character with
// these two values as well as checking the key code.
constexpr ushort kTabCharacter = 9;
constexpr ushort kBacktabCharacter = 25;

// The query lives in a function-local static, so it is constructed on first use and can be set at
// any time. It is returned by reference because SetApplicationActiveQuery assigns through it.
MCTelaControl::ActiveQuery& ActiveQueryOf()
{
    static MCTelaControl::ActiveQuery query;
    return query;
}

bool ApplicationIsActive()
{
    // An installed query decides alone; Qt's application state is consulted only while the query
    // is empty.
    if (const MCTelaControl::ActiveQuery& query = ActiveQueryOf())
        return query();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void PostNotice(const char* name) { MQNotificationCenter::GetInstance().PostNotification(name, nullptr); }

} // namespace

// ---- MCTelaControl

MCTelaControl::MCTelaControl(const MQAttributeControlSpec& spec, const std::string& keyName,
                             const std::shared_ptr<MQTextAttributeValue>& value, const std::shared_ptr<MQItem>& item,
                             QWidget* parent)
    : MCSceneSummaryEditView(QRect(spec.mRect.origin.x, spec.mRect.origin.y, spec.mRect.size.width,
                                   spec.mRect.size.height),
                             parent),
      mSpec(spec),
      mKeyName(keyName),
      mValue(value),
      mItem(item)
{
    // No focus ring: the box shows which field edits.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    if (value)
        BindText(value->GetValue());
    // The policy is settled once, here. The item and the value are held weakly and may go later,
    // so focusInEvent asks again.
    if (!acceptsFirstResponder())
        setFocusPolicy(Qt::NoFocus);
}

MCTelaControl::~MCTelaControl() = default;

void MCTelaControl::SetApplicationActiveQuery(ActiveQuery query) { ActiveQueryOf() = std::move(query); }

// Null when the direct parent is not an item box, so every caller tests the result.
MCItemBox* MCTelaControl::box() const { return qobject_cast<MCItemBox*>(parentWidget()); }

// Runs from the first draw that gets past drawRect's checks, not from the constructor. Without a
// text it returns before mInitialized is set, so a later draw tries again.
void MCTelaControl::initializeTelaText()
{
    const std::shared_ptr<MQTelaText>& text = GetText();
    if (!text)
        return;
    // Only the face and size are chosen here; both colours are those of a default font spec.
    const MQFontSpec arial("Arial", 12, 0, MQFontSpec().GetTextColor(), MQFontSpec().GetBackgroundColor(), 0, 0);
    text->SetFontDesc(MQFontDesc(arial), MQSelectionRangeSpec(), false);
    text->SetSelection(MQRangeSpec(0), 0);
    mPlaceholder = QString::fromStdString(mSpec.mCueBanner.str());
    mInitialized = true;
}

// Writes no value: it marks the newest undo step complete, and only if that is a text step.
// Without a text, an undo manager or such a step it does nothing.
void MCTelaControl::applyValue()
{
    const std::shared_ptr<MQTelaText>& text = GetText();
    MQUndoMgr* undo = text ? text->GetUndoMgr() : nullptr;
    if (auto* step = undo ? dynamic_cast<MQTelaUndo*>(undo->GetLastUndo()) : nullptr)
        step->MarkComplete();
}

void MCTelaControl::prepareUndoForItemControl()
{
    // The text itself is handed over as the undoable, so both it and the box must exist.
    if (MCItemBox* itemBox = box(); itemBox && GetText())
        itemBox->prepareUndoForItemControl(this, GetText().get());
}

bool MCTelaControl::acceptsFirstResponder() const
{
    const std::shared_ptr<MQItem> item = mItem.lock();
    return item && item->IsEditable() && !mValue.expired();
}

bool MCTelaControl::validatePaste() const
{
    constexpr std::int32_t kGeneral = MQClipboardImp::kGeneralPasteboard;
    return MQClipboard::HasData(MQClipboard::TextDataType(), kGeneral) ||
           MQClipboard::HasData(MQClipboard::EngineScrapDataType(), kGeneral);
}

void MCTelaControl::paste()
{
    // Posted before the text changes, and without asking validatePaste first.
    PostNotice(kBoardEdited);
    MCSceneSummaryEditView::paste();
}

void MCTelaControl::cut()
{
    PostNotice(kBoardEdited);
    MCSceneSummaryEditView::cut();
}

void MCTelaControl::keyDown(QKeyEvent* event)
{
    if (!isEnabled())
        return;
    const QString characters = event->text();
    // Backtab is settled first because Shift+Tab may arrive as Key_Tab with the shift modifier.
    // That gives backtab true and tab false, so the box receives (this, false, true).
    const bool backtab = event->key() == Qt::Key_Backtab ||
                         (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier)) ||
                         (!characters.isEmpty() && characters.front().unicode() == kBacktabCharacter);
    const bool tab = !backtab && (event->key() == Qt::Key_Tab ||
                                  (!characters.isEmpty() && characters.front().unicode() == kTabCharacter));
    if (backtab || tab) {
        if (MCItemBox* itemBox = box())
            itemBox->controlEndedEditing(this, tab, backtab);
        // Tabs end here even without a box, so they never reach the text as characters.
        return;
    }
    MCSceneSummaryEditView::keyDown(event);
}

void MCTelaControl::rightMouseDown(QMouseEvent*)
{
    if (ApplicationIsActive()) {
        finishRightMouseDown();
        return;
    }
    if (QWidget* top = window())
        top->activateWindow();
    // Handled once the activation is through; a control that goes first
    // takes the click with it.
    QTimer::singleShot(kRightClickDelayMilliseconds, this, [this] { finishRightMouseDown(); });
}

// Passes no event on either path, because the mouse event no longer exists when the delayed call
// fires.
void MCTelaControl::finishRightMouseDown() { MCSceneSummaryEditView::rightMouseDown(nullptr); }

void MCTelaControl::focusInEvent(QFocusEvent* event)
{
    // An item gone or not editable takes no focus.
    if (!acceptsFirstResponder()) {
        // mFocused is still false here, so the focus loss this causes does not run
        // resignFirstResponder.
        clearFocus();
        return;
    }
    QWidget::focusInEvent(event);
    becomeFirstResponder();
}

void MCTelaControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Ends only an editing session that becomeFirstResponder began.
    if (mFocused)
        resignFirstResponder();
}

void MCTelaControl::becomeFirstResponder()
{
    mFocused = true;
    BeginEditing();
    // The spec's tab order serves as the edit control id reported to the box.
    if (MCItemBox* itemBox = box())
        itemBox->controlBeganEditing(mSpec.mTabOrder);
    update();
    PostNotice(kGainedFocus);
}

void MCTelaControl::resignFirstResponder()
{
    mFocused = false;
    // The item may have gone while the field was being edited; the box and the observers are still
    // told that editing ended.
    if (const std::shared_ptr<MQItem> item = mItem.lock()) {
        item->SetChanged(true);
        applyValue();
    }
    // Both flags are false because this is a plain loss of focus. After a tab, keyDown has already
    // reported the direction, so this can be a second call for the same field.
    if (MCItemBox* itemBox = box())
        itemBox->controlEndedEditing(this, false, false);
    EndEditing();
    update();
    PostNotice(kLostFocus);
}

// Returns true only when the content was really drawn.
bool MCTelaControl::drawRect()
{
    MCItemBox* itemBox = box();
    // The box renders itself into its image off the screen: only a field
    // that is not shown at all is skipped.
    if (itemBox && itemBox->isCaching() && !isVisible()) {
        // The box asked for a control it cannot see: drawing goes on
        // without it rather than ending the event loop.
        std::fprintf(stderr, "Board item field \"%s\": attempting to draw in non-visible area.\n", mKeyName.c_str());
        return false;
    }
    // The box's image already contains the field's text.
    if (itemBox && itemBox->shouldUseCachedImage())
        return false;
    const std::shared_ptr<MQItem> item = mItem.lock();
    if (!GetText() || !item || item->IsHidden())
        return false;
    if (!mInitialized)
        initializeTelaText();
    // Set on every draw, so a changed item colour shows at the next repaint.
    SetBackgroundColor(ToQColor(item->GetColor()));
    drawContent();
    return true;
}

void MCTelaControl::paintEvent(QPaintEvent*) { drawRect(); }
