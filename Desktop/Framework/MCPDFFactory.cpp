// The desktop PDF factory.
#include "Desktop/Framework/MCPDFFactory.h"

#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Desktop/Framework/MCPrintSpec.h"
#include "Desktop/Framework/MCPrintToPDFContext.h"

void MCPDFFactory::Install() { MQPDFFactory::SetInstance(std::make_unique<MCPDFFactory>()); }

std::unique_ptr<MQPrintContextImp> MCPDFFactory::CreatePDFContext(MQDocument& document, const MQFileSpec& file)
{
    MQPlatformDocument* platform = document.GetPlatformDocument();
    if (!platform)
        return nullptr;
    MCPrintInfo* record = nullptr;
    {
        const MQPrintSpec spec = platform->GetPrintSpec();
        if (auto* ours = dynamic_cast<MCPrintSpec*>(spec.GetImp()))
            record = &ours->GetRecord();
    }
    if (!record)
        return nullptr;
    return std::make_unique<MCPrintToPDFContext>(*record, file);
}
