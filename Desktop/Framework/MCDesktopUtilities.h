// Small desktop helpers that views share: the usable main-screen frame and
// colour swatches tinted through a mask.
#pragma once

#include "Common/Foundation/MQGenericRect.h"

class MQColor;
class QImage;
class QRect;

// The main screen's frame less 22 points at the top for the menu bar;
// (0, 22, 0, -22) without a screen.
MQRect GetMainScreenFrame();
MQRect MainScreenFrameOf(const QRect& screen);

// The colour, the image drawn over it, then the mask applied: a mask's grey
// level is inverse opacity (black keeps the pixel, white clears it). The
// result has the image's size; the mask is scaled to it.
QImage TintImage(const MQColor& color, const QImage& image, const QImage& mask);
