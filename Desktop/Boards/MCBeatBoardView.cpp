#include "Desktop/Boards/MCBeatBoardView.h"

#include "Common/ScriptDocuments/MQDisplayBoard.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

MCLasso::MCLasso(QWidget* parent) : QRubberBand(QRubberBand::Rectangle, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A plain frame whatever the style draws for rubber bands.
    setAttribute(Qt::WA_NoSystemBackground);
}

void MCLasso::dragAt(const QPointF& point)
{
    if (!mActive) {
        mActive = true;
        mInitialPoint = point;
        setGeometry(QRect(point.toPoint(), QSize(1, 1)));
        return;
    }
    const qreal left = std::min(mInitialPoint.x(), point.x());
    const qreal top = std::min(mInitialPoint.y(), point.y());
    const qreal width = std::max(mInitialPoint.x(), point.x()) - left;
    const qreal height = std::max(mInitialPoint.y(), point.y()) - top;
    setGeometry(QRectF(left, top, width, height).toRect());
}

void MCLasso::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A middle grey: Qt's own gray is lighter and bluish.
    QPen pen(QColor(128, 128, 128));
    pen.setWidth(kBorderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the path: inset by half its width to stay inside.
    const qreal half = kBorderWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

MCBeatBoardView::MCBeatBoardView(QWidget* parent) : MCBoardView(parent), mLasso(new MCLasso(this))
{
    mLasso->hide();
}

MCBeatBoardView::~MCBeatBoardView() = default;

void MCBeatBoardView::syncLasso()
{
    const std::shared_ptr<MQDisplayBoard> bound = board();
    if (bound && bound->GetLassoState()) {
        if (mLasso->isHidden()) {
            mLasso->viewDidMoveToSuperview();
            mLasso->show();
        }
        const MQRect r = bound->GetLassoRect();
        mLasso->setGeometry(QRect(r.origin.x, r.origin.y, r.size.width, r.size.height));
        // Above the boxes, however the last restacking left them.
        mLasso->raise();
        return;
    }
    mLasso->hide();
}
