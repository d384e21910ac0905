// The platform's maker of PDF print contexts: every job run on one context
// lands in one PDF file, page after page.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>

class MQDocument;
class MQFileSpec;
class MQPrintContextImp;

class MQPDFFactory : public MQAbstractSingleton<MQPDFFactory> {
public:
    ~MQPDFFactory() override;

    // Over the document's page set-up, writing that file; null when the
    // document has no platform page set-up.
    virtual std::unique_ptr<MQPrintContextImp> CreatePDFContext(MQDocument& document, const MQFileSpec& file) = 0;

protected:
    MQPDFFactory() = default;
};
