// Engine rectangles, regions and colours to and from their Qt forms. The
// core keeps regions as lists of engine rectangles; QRegion exists only here.
#pragma once

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Measure/TeRegion.h"

#include <QColor>
#include <QRect>
#include <QRegion>

QRect TeToQRect(const TeRect& rect);
TeRect TeFromQRect(const QRect& rect);
QRegion TeToQRegion(const TeRegion& region);
TeRegion TeFromQRegion(const QRegion& region);
QColor TeToQColor(const TeCanvasColor& color);
