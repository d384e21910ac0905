// What a board view shows and carries while the mouse drags on it: the
// lasso's rectangle, the picture of a dragged story-map marker, and the
// dragged items' data, made only when a drop target asks for it.
#pragma once

#include "Common/Foundation/MQException.h"

#include <QMimeData>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>

class MCBoardView;

// The rectangle of a lasso selection over a board view's boxes. It never
// takes the mouse: presses go through it to the board view and the boxes.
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

// A picture of the dragged item inside the view, for boards whose items
// never leave them; it takes no clicks.
class MCBoardViewDragItem : public QWidget {
    Q_OBJECT

public:
    static constexpr double kOpacity = 0.8;

    MCBoardViewDragItem(const QPixmap& image, QWidget* parent);
    const QPixmap& image() const { return mImage; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mImage;
};

// The dragged items as drag data: the bytes are written by the view when a
// target reads them, from the board as it stands then.
class MCItemBoxMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit MCItemBoxMimeData(MCBoardView* view);
    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;
    // How often the bytes were asked for.
    int requests() const { return mRequests; }

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    QPointer<MCBoardView> mView;
    mutable int mRequests = 0;
};

// A drop whose board is not in the drag state its source calls for.
class MCUnexpectedDragModeException : public MQException {
public:
    using MQException::MQException;
};
