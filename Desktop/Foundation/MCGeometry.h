// The core's integer geometry to and from Qt's floating-point geometry, and
// paragraph alignments.
#pragma once

#include "Common/Foundation/MQGenericDimension.h"
#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Each coordinate truncated toward zero (and held within the int range).
MQGenericRect<int> QRectFToMQRect(const QRectF& rect);
MQGenericPoint<int> QPointFToMQPoint(const QPointF& point);
MQGenericDimension<int> QSizeFToMQDimension(const QSizeF& size);
QRectF MQRectToQRectF(const MQGenericRect<int>& rect);
QPointF MQPointToQPointF(const MQGenericPoint<int>& point);
// Divided by the primary screen's device pixel ratio.
QPointF PointsToBackingPixels(const QPointF& point);
// 0 left, 1 centre, 2 right, 3 justified; any other code is left.
Qt::Alignment MQAlignmentToQtAlignment(int alignment);
