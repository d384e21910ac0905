// Makes the document settings dialogs' factories the process's ones.
#pragma once

#include "TelaText/Common/MQPageLayoutCommand.h"

// Opens the dialog of a document command: elements, revisions, header and
// footer.
class MCDocumentDialogFactory : public MQDocumentDialogFactory {
public:
    void RunDocumentDialog(std::int32_t id, MQTelaDocument& document) override;
    void RunHeaderDialog(MQTelaDocument& document, MQMultiPageText& text, bool titlePage) override;
};

void MCInstallDialogs();
