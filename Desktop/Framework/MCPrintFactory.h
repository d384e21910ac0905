// The desktop print factory: print areas, the default specification and
// print sessions over page set-up records, and the document paper.
#pragma once

#include "Common/Framework/MQPrintFactory.h"

class MCPaper;

class MCPrintFactory : public MQPrintFactory {
public:
    // Installs a new factory as the process factory.
    static void Install();

    std::unique_ptr<MQPrintAreaImp> NewPrintArea() override;
    // Over the default record, which gets the document paper the first time.
    MQPrintSpec NewDefaultPrintSpec() override;
    // Null for a specification that is not one of ours.
    std::unique_ptr<MQPrintSessionImp> NewPrintSession(const MQPrintSpec& spec) override;

    // The default paper with top and bottom margins of 29 points.
    static MCPaper CreateDocumentPaper();
};
