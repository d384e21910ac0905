// The beat board's view: a board view that shows the board's lasso as a
// rubber band above the boxes while the board runs one.
#pragma once

#include "Desktop/Boards/MCBoardView.h"

#include <QPointF>
#include <QRubberBand>

// The rectangle of a lasso selection over a board view. It never takes
// the mouse: presses go through it to the board view and the boxes.
class MCLasso : public QRubberBand {
    Q_OBJECT

public:
    static constexpr int kBorderWidth = 2;

    explicit MCLasso(QWidget* parent = nullptr);

    bool isActive() const { return mActive; }
    // The first point makes the lasso 1 x 1 there; every further one
    // spans the lasso from that first point.
    void dragAt(const QPointF& point);
    QPointF initialPoint() const { return mInitialPoint; }
    void setInitialPoint(const QPointF& point) { mInitialPoint = point; }
    // Shown on a view: it starts again from its next point.
    void viewDidMoveToSuperview() { mActive = false; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool mActive = false;
    QPointF mInitialPoint;
};

class MCBeatBoardView : public MCBoardView {
    Q_OBJECT

public:
    explicit MCBeatBoardView(QWidget* parent = nullptr);
    ~MCBeatBoardView() override;

    // Shown at the board's lasso rectangle, above every box, while the
    // board's lasso runs; hidden otherwise.
    void syncLasso() override;
    MCLasso* lasso() const { return mLasso; }

private:
    MCLasso* mLasso;
};
