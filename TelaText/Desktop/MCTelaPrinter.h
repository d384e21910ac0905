// Pages of a multi-page text drawn through Qt into print, PDF and preview
// painters: the whole sheet from its origin, at full size, without the
// page background, with each page's header and footer.
#pragma once

#include "TelaText/Common/MQTelaPrinter.h"

#include <cstdint>

class QPainter;

class MCTelaPrinter : public MQTelaPrinter {
public:
    // Makes this the program's text printer.
    static void Install();

    bool DrawPage(MQMultiPageText& text, std::int32_t pageIndex, MQGraphics& target) override;

    // One page with its corner at the painter's origin, in a draw mode of
    // the engine. Print style leaves out the page background and frame; the
    // sheet view draws them.
    static void DrawPageOnPainter(MQMultiPageText& text, std::int32_t pageIndex, QPainter& painter, bool printStyle,
                                  std::int16_t drawMode);
};
