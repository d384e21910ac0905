// Helpers of the Qt engine tests: the two fonts they measure and draw
// with, and questions about the pixels of an image.
#pragma once

#include "TelaText/Desktop/TeQtFontService.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <memory>
#include <string>
#include <vector>

// A proportional family the machine has (Liberation Sans or DejaVu Sans).
std::string ProportionalFamily();

// The design advance of each byte in font units, read at one pixel a unit
// (exact there), and the units per em.
struct DesignAdvances {
    std::vector<int> units;
    int unitsPerEm = 0;
};
DesignAdvances DesignAdvancesOf(const std::string& family, const std::string& text);

// Whether a pixel differs from white.
bool Inked(const QImage& image, int x, int y);
// The columns of the rows top..bottom (inclusive) holding ink.
std::vector<bool> InkedColumns(const QImage& image, int top, int bottom);
// The bounds of the ink in the image (empty when none).
QRect InkBounds(const QImage& image);
// A white ARGB image of a size in device-independent pixels.
QImage WhiteImage(int width, int height, double ratio = 1.0);
