// The program's document object.
#include "Desktop/Shell/MCMarrowquillDocument.h"

#include "Common/Formats/MQAutoBackup.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/ScriptDocuments/MQRTDocument.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCUndoManager.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"

#include <QFileInfo>
#include <QUrl>

#include <iostream>

// Adds the program's own ways of making, refreshing and saving a document to MCNSDocument. A new
// document is filled first, then added to the shared controller, and only then given windows, so
// one that cannot be filled is never listed. Refreshing keeps the object and swaps the platform
// document inside it, while the document factory does the reading. The controller at the end makes
// objects of this class, so documents made through it behave the same way.
MCMarrowquillDocument::MCMarrowquillDocument() = default;

MCMarrowquillDocument::~MCMarrowquillDocument() = default;

QStringList MCMarrowquillDocument::writableTypes()
{
    QStringList types;
    for (const MQString& type : MQDocumentTypes::GetWritableTextTypes())
        types << QString::fromStdString(type.str());
    return types;
}

QStringList MCMarrowquillDocument::writableTypesForSaveOperation(SaveOperation operation)
{
    if (operation != kSaveToOperation)
        return {QString(MQDocumentTypes::kMQX)};
    MCDocument* platform = mcDocument();
    // A text is recognised by the type of its core document. A script, or an object that has no
    // platform document yet, gets the base's list.
    if (platform != nullptr && dynamic_cast<MQRTDocument*>(platform->GetDocument()) != nullptr)
        return writableTypes();
    return MCNSDocument::writableTypesForSaveOperation(operation);
}

bool MCMarrowquillDocument::writeSafelyToURL(const QUrl& url, const QString& type, SaveOperation operation,
                                             QString* error)
{
    if (!MCNSDocument::writeSafelyToURL(url, type, operation, error))
        return false;
    MQDocument* core = mcDocument() != nullptr ? mcDocument()->GetDocument() : nullptr;
    // The backup is given the last part of the path only: /work/acts/one.txt gives one.txt.
    if (operation != kSaveToOperation && core != nullptr && IsBackupEnabled())
        BackupOnSave(*core, QFileInfo(url.toLocalFile()).fileName().toStdString());
    return true;
}

std::shared_ptr<MCMarrowquillDocument> MCMarrowquillDocument::documentWithBlankTextDoc(bool display)
{
    auto* factory = dynamic_cast<MCMarrowquillDocumentFactory*>(MCDocumentFactory::GetInstance());
    // Another factory, or none, ends here before anything has been made.
    if (factory == nullptr)
        return nullptr;
    auto document = std::make_shared<MCMarrowquillDocument>();
    // The factory wants the document that will own the text, so the empty object exists first and
    // adopts the content afterwards.
    document->adoptMCDocument(factory->CreateBlankText(*document));
    MCDocumentController::sharedDocumentController().addDocument(document);
    document->makeWindowControllers();
    if (display)
        document->showWindows();
    return document;
}

std::shared_ptr<MCMarrowquillDocument> MCMarrowquillDocument::documentWithXmlString(const QByteArray& data)
{
    auto document = std::make_shared<MCMarrowquillDocument>();
    QString error;
    // Bytes that cannot be read return before the controller hears of the document, so there is
    // nothing to take back.
    if (!document->readFromData(data, MQDocumentTypes::kMQX, &error))
        return nullptr;
    MCDocumentController::sharedDocumentController().addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
    return document;
}

bool MCMarrowquillDocument::replaceWithXmlString(const QByteArray& data)
{
    return refreshWithData(data, MQDocumentTypes::kMQX);
}

bool MCMarrowquillDocument::refreshWithData(const QByteArray& data, const QString& type)
{
    MCDocument* platform = mcDocument();
    auto* factory = dynamic_cast<MCMarrowquillDocumentFactory*>(MCDocumentFactory::GetInstance());
    if (platform == nullptr || factory == nullptr) {
        // Reported here: nothing may leave for the event loop.
        std::cerr << "Attempting to refresh with no document." << std::endl;
        return false;
    }
    // The factory chooses by file name extension, so the type is turned into one first.
    const QString extension = fileNameExtensionForType(type, kSaveOperation);
    std::shared_ptr<MCDocument> refreshed =
        factory->RefreshDocument(*this, *platform, data.toStdString(), StdString(extension), StdString(displayName()));
    // Noted before the move below, which leaves refreshed null.
    const bool replaced = refreshed != nullptr;
    if (replaced) {
        // Content that came from elsewhere never gives way to an opened file.
        refreshed->SetReplaceable(false);
        adoptMCDocument(std::move(refreshed));
    }
    else if (MQDocument* core = platform->GetDocument())
        setUndoManager(std::make_unique<MCUndoManager>(core));
    if (!isNativeType(type)) {
        setUniqueDisplayName(displayName());
        setFileURL(QUrl());
    }
    return replaced;
}

std::shared_ptr<MCNSDocument> MCMarrowquillDocumentController::makeDocumentObject()
{
    return std::make_shared<MCMarrowquillDocument>();
}
