// The platform documents of the program's own documents: between our
// document object and a core text-engine document. Their native bytes are
// the document written as MQX.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Desktop/Framework/MCDocument.h"

#include <memory>

class MQRTDocument;
class MQTelaDocument;

class MCTelaDocument : public MCDocument, public MQObserver {
public:
    // The core document is made with this one as its platform document.
    MCTelaDocument(MCNSDocument* document, std::shared_ptr<MQTelaDocument> core);
    ~MCTelaDocument() override;

    void Notify(const MQNotification&) override {}
    // Through the native writer; a failure raises MQException and writes
    // nothing.
    std::string GetNativeData() override;
    void WriteToFile(MQFile& file) override;
    // Tells the display manager the window goes, then closes.
    void Close() override;

    MQTelaDocument* GetTelaDocument() const;
};

// A plain text document.
class MCRTDocument : public MCTelaDocument {
public:
    explicit MCRTDocument(MCNSDocument* document);
    ~MCRTDocument() override;

    int GetFileType() override { return 5; }
    MQRTDocument* GetRTDocument() const;
};
