// The native document as a whole: the root element "Marrowquill" and the
// sections under it, written from one text document or read into one.
#pragma once

#include <memory>
#include <string>

class MQFileSpec;
class MQTelaDocument;
class MQXML;

class MQXMLDocument {
public:
    // The version this program writes.
    static constexpr int kCurrentVersion = 3;

    // A writer of the document (not owned) over a new, empty XML.
    explicit MQXMLDocument(MQTelaDocument& document);
    // A reader of parsed XML, the cursor on its root; the template flag is
    // the root's Template attribute.
    explicit MQXMLDocument(std::shared_ptr<MQXML> xml);
    MQXMLDocument(const MQXMLDocument&) = delete;
    MQXMLDocument& operator=(const MQXMLDocument&) = delete;
    virtual ~MQXMLDocument();

    // The whole document as UTF-8 text. A serialiser failure throws
    // MQException: an empty text must never stand for a document.
    virtual std::string Serialize();
    // "Text" or "Script".
    virtual std::string GetDocumentType() const = 0;
    // Posts "document is being saved", then writes the sections.
    virtual void Write();
    virtual void Read();

    // Makes the root: Version 3, the document type, Template.
    void WriteRoot();
    // Replaces the file only once the whole text is on disk, and only then
    // marks the document as not modified; a failure raises the file
    // exception and leaves both the old file and the modified state.
    void WriteFile(const MQFileSpec& file);
    // Throws MQException when the document cannot be serialised.
    std::string WriteToMemory();
    // Binds the document, sets its template flag from the root, reads. A
    // document with a repeated "Content", "TitlePage" or "PageLayout" is
    // refused as damaged before anything is read.
    void ReadInto(MQTelaDocument& document);

    // The root's Version read as "%d"; -1 when absent.
    int GetVersion() const;
    static int GetCurrentVersion() { return kCurrentVersion; }
    MQTelaDocument* GetDocument() const { return mDocument; }
    MQXML& GetRoot() const { return *mXML; }
    bool IsTemplate() const { return mTemplate; }

protected:
    // Each starts and ends with the cursor on the root.
    virtual void WriteSections() = 0;
    virtual void ReadSections() = 0;
    MQTelaDocument& RequireDocument() const;
    void CheckSingleSections() const;

    MQTelaDocument* mDocument = nullptr;
    bool mTemplate = false;
    std::shared_ptr<MQXML> mXML;
};
