/*
 * Hands each paint of the widget to its controller, wrapping a QPainter on the widget in the
 * platform-independent graphics, with a rectangle from 0,0 to the widget's current size, for that
 * one call.
 */
#include "Desktop/ScenePanes/MCBlankView.h"

#include "Common/Framework/MQGraphics.h"
#include "Desktop/Framework/MCGraphicsImp.h"

#include <QPainter>

MCBlankViewController::~MCBlankViewController() = default;

void MCBlankViewController::OnDraw(MQGraphics*) {}

MCBlankView::MCBlankView(QWidget* parent) : QWidget(parent) {}

MCBlankView::~MCBlankView() = default;

void MCBlankView::paintEvent(QPaintEvent*)
{
    if (mViewController == nullptr)
        return;
    QPainter painter(this);
    const MQGraphics graphics(new MCGraphicsImp(&painter, MQRect(0, 0, width(), height())));
    MQGraphics shared(graphics);
    mViewController->OnDraw(&shared);
}
