// The installed text printer.
#include "TelaText/Common/MQTelaPrinter.h"

#include <utility>

namespace {

// The maker is built on first use, so a platform can install one during static initialisation of
// another source.
MQTelaPrinterMaker& Maker()
{
    static MQTelaPrinterMaker maker;
    return maker;
}

} // namespace

void SetTelaPrinterMaker(MQTelaPrinterMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<MQTelaPrinter> GetTelaPrinter()
{
    return Maker() ? Maker()() : nullptr;
}
