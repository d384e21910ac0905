// PDF export over the PDF factory.
#include "Common/Framework/MQPDFExport.h"

#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQPDFFactory.h"
#include "Common/Framework/MQPrintContext.h"

bool MQPDFExport::Run(MQDocument& document, const MQFileSpec& file, const Content& content)
{
    mFailure = MQString();
    const bool modified = document.IsModified();
    std::unique_ptr<MQPrintContextImp> imp;
    if (MQPDFFactory* factory = MQPDFFactory::GetInstance())
        imp = factory->CreatePDFContext(document, file);
    if (!imp) {
        mFailure = MQString("The document cannot be written as PDF.");
        return false;
    }
    MQPrintContext context(std::move(imp));
    bool printed = false;
    try {
        printed = content(context);
    } catch (...) {
        // The document keeps its state and the old file stays.
        context.FinishOutput(false);
        document.SetModified(modified);
        throw;
    }
    // A job that failed leaves the old file as it was.
    const bool written = context.FinishOutput(printed);
    document.SetModified(modified);
    if (!written || !printed) {
        mFailure = context.GetFailure();
        if (mFailure.empty())
            mFailure = MQString("The PDF file could not be written.");
    }
    return written && printed;
}
