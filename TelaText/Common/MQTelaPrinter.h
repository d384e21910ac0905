// The platform's drawing of a multi-page text's pages into print or
// preview graphics, made by the printer maker the platform installs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class MQGraphics;
class MQMultiPageText;

class MQTelaPrinter {
public:
    virtual ~MQTelaPrinter() = default;
    // Draws the page (from 0), with its header and footer, at the target's
    // sheet origin and at full size. False when the target cannot take
    // engine drawing.
    virtual bool DrawPage(MQMultiPageText& text, std::int32_t pageIndex, MQGraphics& target) = 0;
};

using MQTelaPrinterMaker = std::function<std::unique_ptr<MQTelaPrinter>()>;
void SetTelaPrinterMaker(MQTelaPrinterMaker maker);
// Null when the platform installed none.
std::unique_ptr<MQTelaPrinter> GetTelaPrinter();
