// The Save As command of a document.
#pragma once

#include "Common/Framework/MQCommandImp.h"

class MQDocument;

class MQSaveDocumentAsCommand : public MQCommandImp {
public:
    // Not owned; may be null.
    explicit MQSaveDocumentAsCommand(MQDocument* document) : mDocument(document) {}
    ~MQSaveDocumentAsCommand() override;

    // Runs the platform document's save-as panel; always true.
    bool Execute() override;
    // Enabled for a document that is not secure.
    bool Update(const MQCommandUIObject& item) override;

protected:
    MQDocument* GetDocument() const { return mDocument; }

private:
    MQDocument* mDocument;
};
