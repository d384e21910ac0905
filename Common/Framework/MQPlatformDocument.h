// The platform side of a document: window, title, modified state, file,
// save panels and closing. It owns its core document; the core keeps a
// plain pointer back.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQWindowState.h"

#include <memory>

class MQDocument;
class MQFile;
class MQFileSpec;
class MQWindow;

class MQPlatformDocument {
public:
    MQPlatformDocument();
    MQPlatformDocument(const MQPlatformDocument&) = delete;
    MQPlatformDocument& operator=(const MQPlatformDocument&) = delete;
    // Releases the core document.
    virtual ~MQPlatformDocument();

    virtual void Redraw() = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool IsModified() = 0;
    virtual MQString GetTitle() = 0;
    virtual void SetTitle(const MQString& title) = 0;
    // A short status text while autosave saves this document.
    virtual void ShowStatus(const MQString& text) = 0;
    virtual void ClearStatus() = 0;
    virtual bool Save() = 0;
    // Executes the core document's Save command; nothing without one.
    virtual void SaveThroughCommand();
    // Whether autosave's save of the document writes none of the writer's
    // files, keeping only a copy for recovery (a document never saved):
    // autosave then keeps it without asking. False here.
    virtual bool IsAutosavedAsCopy() { return false; }
    virtual MQWindow* GetWindow() = 0;
    virtual MQWindowState GetWindowState() = 0;
    virtual void SetWindowState(const MQWindowState& state) = 0;
    // Saves as that file in the native type; the document then belongs to it.
    virtual void SaveToFile(const MQFileSpec& file) = 0;
    // Writes the document's bytes into an open file.
    virtual void WriteToFile(MQFile& file) = 0;
    virtual bool HasFile() = 0;
    // Told when a save-as format has saved the document under a new file.
    virtual void SetFileSpec(const MQFileSpec& file) = 0;
    virtual MQFileSpec GetFileSpec() = 0;
    virtual void Close() = 0;
    // Told after the cloud project code has saved the document into its
    // local project folder.
    virtual void FileLocationChanged() = 0;
    // Whether the document is the local copy of a cloud project.
    virtual bool IsCorvelProjectCopy();
    // Runs the save-as panel.
    virtual void SaveAs() = 0;
    // The document's page set-up and print settings; the null specification
    // for a document without a platform page set-up.
    virtual MQPrintSpec GetPrintSpec();

    // True without a core document; otherwise the core must agree and no
    // close preventer may hold it.
    bool CanClose();

    // Writes the document (WriteToFile) into a new file beside the target
    // and renames it over the target once complete: a failure raises the
    // file exception and leaves the old file as it was.
    void WriteToFileSafely(const MQFileSpec& target);

    MQDocument* GetDocument() const { return mDocument.get(); }
    const std::shared_ptr<MQDocument>& GetDocumentHolder() const { return mDocument; }

protected:
    // The derived platform document makes its core document with itself as
    // the platform document, then hands it over here.
    void SetDocument(std::shared_ptr<MQDocument> document);

private:
    std::shared_ptr<MQDocument> mDocument;
};
