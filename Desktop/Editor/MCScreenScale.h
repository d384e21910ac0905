// The scale that shows a page at its printed size on a widget's screen:
// the screen's logical dots per inch over a page's 72 points an inch.
#pragma once

#include <cstdint>

class QWidget;

class MCScreenScale {
public:
    // Per thousand: 1333 on a screen of 96 logical dots per inch.
    static std::int32_t PermilleFor(const QWidget& widget);
    // Dots per inch every widget is taken to have, for tests (0: each
    // widget's screen's own). The offscreen platform has no screen a page
    // is read on: there a page draws at 72 dots per inch unless told.
    static void SetDotsPerInchForTesting(double dotsPerInch);
};
