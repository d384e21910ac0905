// The program's document object: blank documents, documents made from
// native text, refreshing an open document from new bytes, and the types a
// save offers.
#pragma once

#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QByteArray>
#include <QString>

#include <memory>

class MCMarrowquillDocument : public MCNSDocument {
public:
    MCMarrowquillDocument();
    ~MCMarrowquillDocument() override;

    // Native, template, HTML, RTF, plain and layout text, in that order.
    static QStringList writableTypes();
    // Save To of a plain text offers every writable type, of a script the
    // base's; any other save only the native type.
    QStringList writableTypesForSaveOperation(SaveOperation operation) override;
    // After every write that succeeded, except one of a copy (save to),
    // the automatic backup of the document.
    bool writeSafelyToURL(const QUrl& url, const QString& type, SaveOperation operation, QString* error) override;

    // A blank plain text in a new document, added to the controller.
    static std::shared_ptr<MCMarrowquillDocument> documentWithBlankTextDoc(bool display);
    // A new document read from native bytes; null (after telling the user)
    // when they are not a document.
    static std::shared_ptr<MCMarrowquillDocument> documentWithXmlString(const QByteArray& data);
    bool replaceWithXmlString(const QByteArray& data);
    // Replaces the content with the bytes when they are native bytes of the
    // document's own type; otherwise the content stays. Without a platform
    // document nothing happens: the failure is reported and false answered.
    bool refreshWithData(const QByteArray& data, const QString& type);
};

// Makes the program's document objects.
class MCMarrowquillDocumentController : public MCDocumentController {
public:
    std::shared_ptr<MCNSDocument> makeDocumentObject() override;
};
