// The Save command of a document (the cloud project save derives from it).
#pragma once

#include "Common/Framework/MQCommandImp.h"

class MQDocument;

class MQSaveDocumentCommand : public MQCommandImp {
public:
    // Not owned; may be null.
    explicit MQSaveDocumentCommand(MQDocument* document) : mDocument(document) {}
    ~MQSaveDocumentCommand() override;

    // The document's save; true without a document.
    bool Execute() override;
    // Enabled for a document that is not secure and has unsaved changes or
    // no file yet (a new document can always be saved).
    bool Update(const MQCommandUIObject& item) override;

protected:
    MQDocument* GetDocument() const { return mDocument; }

private:
    MQDocument* mDocument;
};
