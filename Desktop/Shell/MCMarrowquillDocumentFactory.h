// The program's document factory: which reader a file's bytes go to, by
// its type; blank documents; refreshing an open document from new bytes;
// the native bytes and the window of each document; the template untitled
// documents start from. Bytes are checked before any document is made or
// touched, so bad bytes never half-open a document.
#pragma once

#include "Desktop/Framework/MCDocumentFactory.h"

#include <cstdint>

class MCTelaDocument;
class MQMemObject;
class MQXMLDocument;

class MCMarrowquillDocumentFactory : public MCDocumentFactory {
public:
    ~MCMarrowquillDocumentFactory() override;

    // Installs a new factory as the process's.
    static MCMarrowquillDocumentFactory& Install();

    // Unreadable or foreign XML, and the types no reader takes yet, tell the
    // user "Marrowquill" 149; dictionary, phonetic and lexicon files 336.
    // Native bytes with characters a script cannot hold open as a copy,
    // after an alert that names them.
    std::shared_ptr<MCDocument> MakeDocument(MCNSDocument& document, const std::string& data,
                                             const MQString& extension, const MQString& displayName,
                                             bool& told) override;
    std::unique_ptr<MCDocumentWindowController> MakeWindowController(MCNSDocument& document) override;
    // The preferences' default template, else Templates/Scripts/Screenplay.mqxt.
    QUrl GetDefaultTemplate() override;

    // Only native bytes of the document's own type replace its content:
    // they are read whole into a new platform document for the document
    // object to take. Anything else tells the user 149 (other types nothing)
    // and answers null, the open document as it was.
    std::shared_ptr<MCDocument> RefreshDocument(MCNSDocument& owner, MCDocument& document, const std::string& data,
                                                const MQString& extension, const MQString& displayName);
    std::shared_ptr<MCDocument> CreateBlankText(MCNSDocument& document);
    virtual std::shared_ptr<MCTelaDocument> CreateScriptDocument(MCNSDocument& document);

    // The default frame of a template's window: the screen's origin, 800
    // points wide and as high as the screen.
    static void SetDefaultFrame(MCDocument& document);

protected:
    // Reads a checked native reader into a new document of its type; null
    // (after 149) for a type nothing makes.
    std::shared_ptr<MCDocument> ReadXML(MCNSDocument& document, MQXMLDocument& reader, const MQString& displayName);
    // RTF and plain text: the user chooses script or text (or neither);
    // the document is kept only when its bytes were read to their end.
    std::shared_ptr<MCDocument> ImportOutsideText(MCNSDocument& document, const std::string& data, bool rtf,
                                                  const MQString& displayName, bool& told);
    std::shared_ptr<MCDocument> ImportScript(MCNSDocument& document, const std::string& data, bool rtf,
                                             const MQString& displayName);
    std::shared_ptr<MCDocument> ImportText(MCNSDocument& document, const std::string& data, bool rtf,
                                           const MQString& displayName);
    // The binary form (legacy script and template types, secure scripts): a
    // script, or with textToo a text, read whole and marked modified;
    // anything else is refused with 149.
    std::shared_ptr<MCDocument> ReadBinary(MCNSDocument& document, const std::string& data, bool textToo, bool& told);
    // An older version's file into a new script; null when the bytes are no such file.
    std::shared_ptr<MCDocument> ReadLegacy(MCNSDocument& document, const std::string& data, bool& told);
    static bool IsBinaryText(MQMemObject& block);
    // A file converter file as a script on the shipped template; damage is
    // told as such.
    std::shared_ptr<MCDocument> ImportFileConverter(MCNSDocument& document, const std::string& data,
                                                    const MQString& displayName, bool& told);
    // The shipped screenplay template's elements and settings, when it is there.
    static void LoadStationery(MCTelaDocument& made);
    // Characters of the bytes that the document cannot hold are told to the
    // user, and the document opens as a converted copy of its file.
    static void TellUnheldText(MCNSDocument& document, const MQXMLDocument& reader);
};
