// Pages of a multi-page text drawn through Qt into print, PDF and preview
// painters: the whole sheet from its origin, at full size, without the
// page background, with each page's header and footer.
#pragma once

#include "TelaText/Common/MQTelaPrinter.h"

class MCTelaPrinter : public MQTelaPrinter {
public:
    // Makes this the program's text printer.
    static void Install();

    bool DrawPage(MQMultiPageText& text, std::int32_t pageIndex, MQGraphics& target) override;
};
