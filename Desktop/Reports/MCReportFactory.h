// The desktop's report documents: a new untitled text or script document in
// its window, placed where the source's window is.
#pragma once

#include "Common/Reports/MQReportFactory.h"

#include <functional>

class MCNSDocument;

class MCReportFactory : public MQReportFactory {
public:
    // The program's makers of blank shown documents of each kind.
    using Maker = std::function<MCNSDocument*()>;
    MCReportFactory(Maker newText, Maker newScript);

    // Installs a factory over the makers as the process's, with the report
    // kinds' makers and the documents' way to their dialogs.
    static void Install(Maker newText, Maker newScript);

    // The dialog of the command over the document's window.
    void ShowReportDialog(std::int32_t command, MQSPDocument& document) override;
    NewDocument NewTextDocument() override;
    NewDocument NewScriptDocument() override;
    void PlaceLike(MQTelaDocument& document, MQDocument& source) override;

private:
    static NewDocument Made(MCNSDocument* document);

    Maker mNewText;
    Maker mNewScript;
};
