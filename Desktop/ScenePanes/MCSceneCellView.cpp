/*
 * Provides what scene cells share: the capitals validator for headings, the line edit that reports
 * the start and end of an edit, and the cell base that ties fields to selection, clicks and
 * drawing. A click on a field of an unselected cell goes to the grid; once the cell is selected,
 * SetSelected opens its fields, and focus starts an edit. Losing the focus emits EditingEnded, on
 * which a cell can store the text. Fields send Tab and their began message through the parent
 * cell, which adds its index and identifier.
 */
#include "Desktop/ScenePanes/MCSceneCellView.h"

#include "Common/ScenePanes/MQSceneItemImp.h"
#include "Common/ScenePanes/MQScenePane.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQColor.h"
#include "Desktop/Framework/MCColor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// ---- Capitals

bool MCSceneHeadingValidator::ToCapitals(QString& text)
{
    // Changes the text in place, one character for one. At a character outside Mac Roman it stops
    // midway, so the part before is already in capitals.
    for (QChar& c : text) {
        // A surrogate half is a character outside Mac Roman.
        const int byte = c.isSurrogate() ? -1 : MQMacRoman::FromUnicode(c.unicode());
        if (byte < 0)
            return false;
        c = QChar(static_cast<char16_t>(MQMacRoman::ToUnicode(MQMacRoman::ToUpper(static_cast<unsigned char>(byte)))));
    }
    return true;
}

// Invalid makes QLineEdit refuse the edit, so such a character cannot be typed. Empty text is
// Acceptable.
QValidator::State MCSceneHeadingValidator::validate(QString& input, int&) const
{
    // The same length: the caret needs no moving.
    return ToCapitals(input) ? Acceptable : Invalid;
}

// ---- Fields

MCSceneTextField::MCSceneTextField(MCSceneCellView* parentCell, const char* beganNotification)
    : QLineEdit(parentCell), mParentCell(parentCell), mBeganNotification(beganNotification)
{
    setFrame(false);
    SetDrawsBackground(false);
    // Handing the focus to the grid brings on focusOutEvent, and that ends the edit; Return needs
    // no storing of its own.
    connect(this, &QLineEdit::returnPressed, this, [this] {
        if (GVCollectionView* grid = MCGridOf(this))
            grid->setFocus(Qt::OtherFocusReason);
    });
}

GVCollectionView* MCGridOf(QWidget* widget)
{
    for (QWidget* up = widget; up != nullptr; up = up->parentWidget())
        if (auto* grid = qobject_cast<GVCollectionView*>(up))
            return grid;
    return nullptr;
}

MCSceneTextField::~MCSceneTextField() = default;

void MCSceneTextField::SetDrawsBackground(bool draws)
{
    mDrawsBackground = draws;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, draws ? QColor(Qt::white) : QColor(Qt::transparent));
    setPalette(palette);
}

// Caught here because QWidget::event turns Tab into a focus change before keyPressEvent would see
// it. Shift-Tab can come as Key_Backtab or as Key_Tab with Shift, and both count as back.
bool MCSceneTextField::event(QEvent* event)
{
    // Tab never walks the widgets: the controller moves between fields.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
            mParentCell->SendMsg(back ? MCSceneViewNotifications::kBacktab : MCSceneViewNotifications::kTab, this);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void MCSceneTextField::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

void MCSceneTextField::focusInEvent(QFocusEvent* event)
{
    if (!mParentCell->IsSelected()) {
        // A click on an unselected cell only selects it.
        QLineEdit::focusInEvent(event);
        // This leads to focusOutEvent with mEditing still false, so no end of an edit is reported.
        clearFocus();
        return;
    }
    SetDrawsBackground(true);
    QLineEdit::focusInEvent(event);
    // True when the focus returns from a menu: the same edit goes on and is not announced twice.
    if (mEditing)
        return;
    mEditing = true;
    mParentCell->SendMsg(mBeganNotification, this);
}

void MCSceneTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A menu borrowing the keyboard ends nothing; the window going to the
    // back ends the edit, as the cell would take the keyboard then.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    SetDrawsBackground(false);
    if (!mEditing)
        return;
    // Cleared before the signal, so a focus change caused by a receiver cannot end the same edit
    // twice.
    mEditing = false;
    emit EditingEnded();
}

// ---- Cell

MCSceneCellView::MCSceneCellView(const QString& reuseIdentifier, QWidget* parent)
    : GVCollectionViewCell(reuseIdentifier, parent)
{
}

MCSceneCellView::~MCSceneCellView() = default;

void MCSceneCellView::SetScene(const MQSceneRef& scene)
{
    mScene = scene;
}

void MCSceneCellView::SetDrawDropIndicatorOnSide(int side)
{
    if (side == mDropIndicatorSide)
        return;
    mDropIndicatorSide = side;
    update();
}

QRectF MCSceneCellView::ContentBounds() const
{
    return QRectF(rect()).adjusted(5, 5, -5, -5);
}

void MCSceneCellView::SetSelected(bool selected)
{
    GVCollectionViewCell::SetSelected(selected);
    // The subclass decides which fields are editable. Moving the focus to the grid ends a running
    // edit through focusOutEvent, so deselecting a cell does not lose what was typed.
    for (QWidget* field : GetEditableFields()) {
        field->setAttribute(Qt::WA_TransparentForMouseEvents, !selected);
        field->setFocusPolicy(selected ? Qt::ClickFocus : Qt::NoFocus);
        // The keyboard leaves a cell that is no longer selected.
        if (!selected && field->hasFocus())
            if (GVCollectionView* grid = MCGridOf(this))
                grid->setFocus(Qt::OtherFocusReason);
    }
}

void MCSceneCellView::AdjustPositionsForSceneHeading(QWidget& heading, QLabel& sceneNumber, QLabel& pageNumber)
{
    const QString number = sceneNumber.text();
    const QFontMetricsF numberMetrics(sceneNumber.font());
    // The extra M leaves a gap before the heading. A number 23.2 wide with its M takes 24; without
    // a number the width is 0 and the heading starts at the number's x.
    const int numberWidth = number.isEmpty() ? 0
                                              : static_cast<int>(std::ceil(
                                                    numberMetrics.horizontalAdvance(number + QStringLiteral("M"))));
    sceneNumber.setGeometry(sceneNumber.x(), sceneNumber.y(), numberWidth, sceneNumber.height());
    pageNumber.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QFontMetricsF pageMetrics(pageNumber.font());
    const int pageWidth =
        static_cast<int>(std::ceil(pageMetrics.horizontalAdvance(QStringLiteral("M") + pageNumber.text())));
    // The right edge is taken before the width changes: a label at 360, 30 wide, ends at 390, and
    // a new width of 41 moves it to 349.
    const int right = pageNumber.x() + pageNumber.width();
    pageNumber.setGeometry(right - pageWidth, pageNumber.y(), pageWidth, pageNumber.height());
    const int left = sceneNumber.x() + numberWidth;
    heading.setGeometry(left, heading.y(), std::max(0, pageNumber.x() - left), heading.height());
}

void MCSceneCellView::SetDocumentModified()
{
    if (mScene.text != nullptr)
        MQNotificationCenter::GetInstance().PostNotification(MQScenePaneNotifications::kDocModified, mScene.text);
}

void MCSceneCellView::SendMsg(const char* name, QObject* object)
{
    emit SceneViewNotification(QString::fromLatin1(name), object, GetIndex(), GetCellIdentifier());
}

bool MCSceneCellView::ClickGoesToGrid(Qt::MouseButtons buttons, Qt::KeyboardModifiers) const
{
    // Equality, not a bit test: right and left held together on a selected cell stay with the
    // field. Modifiers play no part here, unlike in the outline's row.
    return !IsSelected() || buttons == Qt::RightButton;
}

void MCSceneCellView::WatchField(QWidget* field)
{
    field->installEventFilter(this);
    // Text views take their clicks in their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(field))
        area->viewport()->installEventFilter(this);
}

bool MCSceneCellView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return GVCollectionViewCell::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* content = parentWidget();
    if (content == nullptr || !ClickGoesToGrid(mouse->buttons(), mouse->modifiers()))
        return false;
    // The grid takes it as if the field were not there.
    const QPointF at = content->mapFromGlobal(mouse->globalPosition());
    // The position is recomputed for the parent widget, while the global one stays. sendEvent
    // returns after the event is handled, so an event on the stack is enough.
    QMouseEvent forwarded(type, at, mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
    QApplication::sendEvent(content, &forwarded);
    return true;
}

void MCSceneCellView::DrawSceneColor(QPainter& painter, const QRectF& rect) const
{
    if (mScene.text == nullptr)
        return;
    painter.fillRect(rect, ToQColor(MQSceneItemImp::GetFillColorOf(mScene)));
}

void MCSceneCellView::DrawDropIndicator(QPainter& painter) const
{
    // The bar fills the gap between the cell's edge and its content. In a cell of 100 by 60 with
    // margins of 5, kTop is 90 by 5 at (5, 0) and kRight 5 by 50 at (95, 5).
    const QRectF b(rect());
    const QRectF c = ContentBounds();
    QRectF side;
    switch (mDropIndicatorSide) {
    case kTop: side = QRectF(c.x(), b.y(), c.width(), c.y() - b.y()); break;
    case kBottom: side = QRectF(c.x(), c.bottom(), c.width(), b.bottom() - c.bottom()); break;
    case kLeft: side = QRectF(b.x(), c.y(), c.x() - b.x(), c.height()); break;
    case kRight: side = QRectF(c.right(), c.y(), b.right() - c.right(), c.height()); break;
    default: return;
    }
    painter.fillRect(side, Qt::red);
}

void MCSceneCellView::DrawSelection(QPainter& painter)
{
    if (!IsSelected() || !GetDrawSelection())
        return;
    // A pen is centred on its line. With a thickness of 4 the box moves in by 2, so the stroke's
    // outer edge meets ContentBounds.
    const qreal half = GetSelectionThickness() / 2.0;
    painter.setPen(QPen(GetSelectionColor(), GetSelectionThickness()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(ContentBounds().adjusted(half, half, -half, -half));
}
