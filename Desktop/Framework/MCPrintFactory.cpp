// The desktop print factory.
#include "Desktop/Framework/MCPrintFactory.h"

#include "Common/Framework/MQPrintSpec.h"
#include "Desktop/Framework/MCPrintArea.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintSession.h"
#include "Desktop/Framework/MCPrintSpec.h"

// Hands out the desktop's print areas, specifications and sessions, and can put itself in place as
// the process factory. Default specifications share one page set-up record, and a session is bound
// to the record found inside the specification it is given.
void MCPrintFactory::Install() { MQPrintFactory::SetInstance(std::make_unique<MCPrintFactory>()); }

std::unique_ptr<MQPrintAreaImp> MCPrintFactory::NewPrintArea() { return std::make_unique<MCPrintArea>(); }

MQPrintSpec MCPrintFactory::NewDefaultPrintSpec()
{
    MCPrintInfo& record = MCPrintInfo::GetDefault();
    // A paper set on the record earlier is kept.
    if (!record.GetPaper())
        record.SetPaper(CreateDocumentPaper());
    return MQPrintSpec(std::make_shared<MCPrintSpec>(record));
}

std::unique_ptr<MQPrintSessionImp> MCPrintFactory::NewPrintSession(const MQPrintSpec& spec)
{
    auto* ours = dynamic_cast<MCPrintSpec*>(spec.GetImp());
    // Another kind of specification holds no record to bind.
    if (!ours)
        return nullptr;
    return std::make_unique<MCPrintSession>(ours->GetRecord());
}

MCPaper MCPrintFactory::CreateDocumentPaper() { return MCPaper::DocumentPaper(MCPaper::DefaultPaper()); }
