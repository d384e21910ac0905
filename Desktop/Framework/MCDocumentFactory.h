// What our document object asks of the product: the platform document for
// a file's bytes, the native bytes of a document, its window controller and
// the template new documents start from. The product installs its factory.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQString.h"

#include <QUrl>

#include <memory>
#include <string>

class MCDocument;
class MCDocumentWindowController;
class MCNSDocument;

class MCDocumentFactory : public MQAbstractSingleton<MCDocumentFactory> {
public:
    ~MCDocumentFactory() override;

    // A new platform document owning its core document, read from the bytes
    // by the file's extension; null for a type it cannot open. For some types
    // it tells the user why first (an alert of its own) and sets told, so
    // that the caller does not tell again.
    virtual std::shared_ptr<MCDocument> MakeDocument(MCNSDocument& document, const std::string& data,
                                                     const MQString& extension, const MQString& displayName,
                                                     bool& told) = 0;
    // The platform document's native bytes; empty for none.
    virtual std::string GetNativeData(MCDocument* document);
    virtual std::unique_ptr<MCDocumentWindowController> MakeWindowController(MCNSDocument& document) = 0;
    virtual QUrl GetDefaultTemplate() = 0;
};
