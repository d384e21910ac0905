#include "Desktop/Editor/MCRulerView.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQRulerClient.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int kBlinkMilliseconds = 500;
constexpr int kDelayedBlinkMilliseconds = 700;
constexpr int kPointsPerInch = 72;

} // namespace

MCRulerView::MCRulerView(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

MCRulerView::~MCRulerView() = default;

void MCRulerView::SetupWithClient(MQRulerClient* client, bool tabsEnabled)
{
    mClient = client;
    mTabsEnabled = tabsEnabled;
    update();
}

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
    if (mClient == nullptr)
        return 0;
    const double zoom = mClient->GetZoom() > 0 ? mClient->GetZoom() / 1000.0 : 1.0;
    const int left = mClient->GetPageRect().origin.x - mClient->GetHorizontalScroll();
    return static_cast<std::int32_t>((x - left) / zoom);
}

int MCRulerView::XOf(std::int32_t position) const
{
    if (mClient == nullptr)
        return 0;
    const double zoom = mClient->GetZoom() > 0 ? mClient->GetZoom() / 1000.0 : 1.0;
    const int left = mClient->GetPageRect().origin.x - mClient->GetHorizontalScroll();
    return left + static_cast<int>(position * zoom);
}

void MCRulerView::paintEvent(QPaintEvent*)
{
    if (isHidden() || mClient == nullptr)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const MQRect page = mClient->GetPageRect();
    painter.setPen(palette().windowText().color());
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // A mark every quarter inch, longer at each inch.
    for (int quarter = 0;; ++quarter) {
        const int x = XOf(quarter * kPointsPerInch / 4);
        if (x > XOf(0) + page.size.width || x > width())
            break;
        const int length = quarter % 4 == 0 ? height() / 2 : height() / 5;
        painter.drawLine(x, height() - 1 - length, x, height() - 1);
    }
    if (!mTabsEnabled)
        return;
    painter.setBrush(palette().windowText());
    for (const MQTabStop& tab : mClient->GetTabStops(MQSelectionRangeSpec())) {
        const int x = XOf(tab.GetPosition());
        painter.drawPolygon(QPolygon({QPoint(x, height() - 7), QPoint(x - 3, height() - 2), QPoint(x + 3, height() - 2)}));
    }
}

void MCRulerView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (mClient == nullptr || !mTabsEnabled || mClient->IsRulerLocked() || event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    for (const MQTabStop& tab : mClient->GetTabStops(MQSelectionRangeSpec())) {
        if (std::abs(XOf(tab.GetPosition()) - x) <= kHitSlop) {
            mTrackedPosition = tab.GetPosition();
            mTrackedKind = tab.GetKind() != 0 ? tab.GetKind() : 1;
            mClient->ShowGuide(x);
            return;
        }
    }
    mClient->SetTab(MQTabStop(PositionAt(x), 1), MQSelectionRangeSpec());
    update();
}

void MCRulerView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (mClient != nullptr && mTrackedKind != 0)
        mClient->ShowGuide(event->position().toPoint().x());
}

void MCRulerView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (mClient == nullptr || mTrackedKind == 0)
        return;
    const QPoint at = event->position().toPoint();
    mClient->HideGuide();
    mClient->SetTab(MQTabStop(mTrackedPosition, 0), MQSelectionRangeSpec());
    const bool off = at.y() < -kRemoveDistance || at.y() > height() + kRemoveDistance;
    if (!off)
        mClient->SetTab(MQTabStop(PositionAt(at.x()), mTrackedKind), MQSelectionRangeSpec());
    mTrackedKind = 0;
    update();
}

// ---- The drop caret.

MCTelaCaretView::MCTelaCaretView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

MCTelaCaretView::~MCTelaCaretView()
{
    StopCaretTimer();
}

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
    mTimer->start(kDelayedBlinkMilliseconds);
}

void MCTelaCaretView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Qt::black);
}
