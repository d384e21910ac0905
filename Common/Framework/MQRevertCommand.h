// The Revert command: asks, then reverts the document to its file.
#pragma once

#include "Common/Framework/MQCommandImp.h"

class MQDocument;

class MQRevertCommand : public MQCommandImp {
public:
    // Not owned; may be null.
    explicit MQRevertCommand(MQDocument* document) : mDocument(document) {}
    ~MQRevertCommand() override;

    // False without a document. Runs the question's modal loop; on "Revert"
    // reverts (a missing or unreadable file raises the file exception and
    // the document stays as it is). True otherwise.
    bool Execute() override;
    // Enabled for a document that has a file and unsaved changes.
    bool Update(const MQCommandUIObject& item) override;

private:
    MQDocument* mDocument;
};
