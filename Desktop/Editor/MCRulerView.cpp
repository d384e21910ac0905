#include "Desktop/Editor/MCRulerView.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQRulerClient.h"

#include <QPainter>
#include <QPolygon>
#include <QTimer>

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

void MCRulerView::paintEvent(QPaintEvent*)
{
    if (isHidden() || mClient == nullptr)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const MQRect page = mClient->GetPageRect();
    const double zoom = mClient->GetZoom() > 0 ? mClient->GetZoom() / 1000.0 : 1.0;
    const int left = page.origin.x - mClient->GetHorizontalScroll();
    painter.setPen(palette().windowText().color());
    painter.drawLine(0, height() - 1, width(), height() - 1);
    // A mark every quarter inch, longer at each inch.
    for (int quarter = 0; quarter * kPointsPerInch / 4 <= page.size.width; ++quarter) {
        const int x = left + static_cast<int>(quarter * kPointsPerInch / 4 * zoom);
        const int length = quarter % 4 == 0 ? height() / 2 : height() / 5;
        painter.drawLine(x, height() - 1 - length, x, height() - 1);
    }
    if (!mTabsEnabled)
        return;
    painter.setBrush(palette().windowText());
    for (const MQTabStop& tab : mClient->GetTabStops(MQSelectionRangeSpec())) {
        const int x = left + static_cast<int>(tab.GetPosition() * zoom);
        painter.drawPolygon(QPolygon({QPoint(x, height() - 7), QPoint(x - 3, height() - 2), QPoint(x + 3, height() - 2)}));
    }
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
