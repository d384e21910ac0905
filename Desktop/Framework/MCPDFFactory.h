// The desktop PDF factory: PDF contexts over a document's own page set-up.
#pragma once

#include "Common/Framework/MQPDFFactory.h"

class MCPDFFactory : public MQPDFFactory {
public:
    // Installs a new factory as the process factory.
    static void Install();

    // Null for a document whose print specification is not one of ours.
    std::unique_ptr<MQPrintContextImp> CreatePDFContext(MQDocument& document, const MQFileSpec& file) override;
};
