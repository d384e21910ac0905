/*
 * Hosts a ruler in a widget of fixed height and feeds it paint and mouse events, and also holds a
 * separate blinking caret widget. The ruler is made on the first SetupWithClient and kept for
 * later clients, so the other methods have to allow for there being none. Mouse handlers record
 * the last point, which leaveEvent needs in order to continue a drag past the edge. The caret's
 * blinking is driven by a timer that exists only in display mode 0.
 */
#include "Desktop/Editor/MCRulerView.h"

#include "Desktop/Editor/MCRuler.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTextViewMouse.h"

#include "TelaText/Common/MQRulerClient.h"

#include "Desktop/Framework/MCGraphicsImp.h"

#include "Common/Framework/MQGraphics.h"

#include "Common/Foundation/MQMouseEvent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kBlinkMilliseconds = 500;
constexpr int kDelayedBlinkMilliseconds = 700;

} // namespace

MCRulerView::MCRulerView(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    // Tells Qt not to erase the background first, so paintEvent has to fill the widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The ruler goes first: it stops observing before the view it draws in.
MCRulerView::~MCRulerView()
{
    mRuler.reset();
}

void MCRulerView::SetupWithClient(MQRulerClient* client, bool tabsEnabled)
{
    if (!mRuler)
        mRuler = std::make_unique<MCRuler>(*this);
    mTabsEnabled = tabsEnabled;
    mRuler->SetClient(client, tabsEnabled);
    update();
}

MQRulerClient* MCRulerView::GetClient() const
{
    return mRuler ? mRuler->GetClient() : nullptr;
}

// Pushes a leaving point clearly outside when it was last seen on the edge. For a height of 20, y
// 0 becomes -1 and y 20 becomes 21, while y 10 stays, as does any point when not leaving.
QPoint MCRulerView::RulerPoint(const QPoint& point, int height, bool leaving)
{
    QPoint at = point;
    if (leaving && at.y() <= 0)
        at.setY(-1);
    else if (leaving && at.y() >= height)
        at.setY(height + 1);
    return at;
}

std::int32_t MCRulerView::PositionAt(int x) const
{
    const MQRulerClient* client = GetClient();
    if (client == nullptr)
        return 0;
    // Zoom is in thousandths, and zero or less counts as unscaled. At zoom 1500 with the origin at
    // 40, x 190 gives (190 - 40) / 1.5 = 100.
    const double zoom = client->GetZoom() > 0 ? client->GetZoom() / 1000.0 : 1.0;
    return static_cast<std::int32_t>((x - mRuler->GetOrigin().x) / zoom);
}

// The inverse of PositionAt up to truncation: at zoom 1500, position 100 lands 150 right of the
// origin and comes back as 100, but position 1 lands 1 right of it and comes back as 0.
int MCRulerView::XOf(std::int32_t position) const
{
    const MQRulerClient* client = GetClient();
    if (client == nullptr)
        return 0;
    const double zoom = client->GetZoom() > 0 ? client->GetZoom() / 1000.0 : 1.0;
    return mRuler->GetOrigin().x + static_cast<int>(position * zoom);
}

bool MCRulerView::TakesMouse() const
{
    return !isHidden() && mRuler != nullptr;
}

void MCRulerView::paintEvent(QPaintEvent*)
{
    if (!TakesMouse())
        return;
    MCRunTextGuarded([&] {
        QPainter painter(this);
        const MQRect bounds(0, 0, width(), height());
        {
            MQGraphics whole(new MCGraphicsImp(&painter, bounds));
            // The base version is called by name because MCRuler overrides DrawBackground to do
            // nothing. It runs before the translation, so the fill covers the whole width and not
            // just the part from the page's edge on.
            mRuler->MQRuler::DrawBackground(whole);
        }
        const MQPoint origin = mRuler->GetOrigin();
        painter.translate(origin.x, origin.y);
        MQGraphics moved(new MCGraphicsImp(&painter, bounds));
        mRuler->Draw(moved, bounds);
    });
}

void MCRulerView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    mLastPoint = event->position().toPoint();
    if (TakesMouse() && event->button() == Qt::LeftButton)
        MCRunTextGuarded([&] { mRuler->MouseDown(MCTextViewMouse::CoreEvent(*event)); });
}

void MCRulerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click as this event, so without forwarding it that
    // press would start no drag.
    mousePressEvent(event);
}

void MCRulerView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    mLastPoint = event->position().toPoint();
    if (TakesMouse())
        MCRunTextGuarded([&] { mRuler->MouseDragged(MCTextViewMouse::CoreEvent(*event)); });
}

void MCRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    mLastPoint = event->position().toPoint();
    // Releasing another button leaves a drag with the left one running.
    if (TakesMouse() && event->button() == Qt::LeftButton)
        MCRunTextGuarded([&] { mRuler->MouseUp(MCTextViewMouse::CoreEvent(*event)); });
}

void MCRulerView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!TakesMouse() || !mRuler->IsTracking())
        return;
    // A leave event is handled without a position of its own, so the last recorded point stands in
    // for it.
    const QPoint at = RulerPoint(mLastPoint, height(), true);
    MQMouseEvent exited;
    exited.SetPoint(MQPoint(at.x(), at.y()));
    MCRunTextGuarded([&] { mRuler->MouseExited(exited); });
}

void MCRulerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // No release can be counted on once the widget is hidden, so the drag ends here. TakesMouse
    // would not do as the test, since it is false for a hidden widget.
    if (mRuler != nullptr && mRuler->IsTracking())
        MCRunTextGuarded([&] { mRuler->EndTracking(); });
}

// ---- The drop caret.

MCTelaCaretView::MCTelaCaretView(QWidget* parent) : QWidget(parent)
{
    // Lets mouse events through to whatever lies beneath the caret.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

MCTelaCaretView::~MCTelaCaretView()
{
    StopCaretTimer();
}

// Mode 0 blinks, 1 shows a steady caret and 2 hides it; other values change nothing. In mode 0 the
// timer must be started before DelayBlink, which uses it unchecked. Setting mode 0 again restarts
// the longer first phase.
void MCTelaCaretView::SetDisplayMode(int mode)
{
    switch (mode) {
    case 0:
        hide();
        StartCaretTimer();
        DelayBlink();
        break;
    case 1:
        show();
        StopCaretTimer();
        break;
    case 2:
        hide();
        StopCaretTimer();
        break;
    default:
        break;
    }
}

int MCTelaCaretView::GetBlinkInterval() const
{
    // Gives 700 during the first phase, 500 after it and 0 when the caret does not blink.
    return mTimer != nullptr ? mTimer->interval() : 0;
}

void MCTelaCaretView::StartCaretTimer()
{
    if (mTimer != nullptr)
        return;
    mTimer = new QTimer(this);
    mTimer->setInterval(kBlinkMilliseconds);
    connect(mTimer, &QTimer::timeout, this, &MCTelaCaretView::Blink);
    mTimer->start();
}

void MCTelaCaretView::StopCaretTimer()
{
    delete mTimer;
    // Has to be reset, as StartCaretTimer takes a non-null pointer to mean that a timer is
    // running.
    mTimer = nullptr;
}

void MCTelaCaretView::Blink()
{
    setVisible(isHidden());
    // After the delayed first blink the caret blinks at its own rate.
    if (mTimer != nullptr && mTimer->interval() != kBlinkMilliseconds)
        mTimer->start(kBlinkMilliseconds);
}

void MCTelaCaretView::DelayBlink()
{
    show();
    // Starting a running timer with a new interval restarts it, so the caret stays visible for the
    // full 700 milliseconds from this call.
    mTimer->start(kDelayedBlinkMilliseconds);
}

void MCTelaCaretView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
