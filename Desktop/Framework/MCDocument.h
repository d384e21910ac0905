// The desktop platform document: maps the platform-document interface onto
// our document object (MCNSDocument) and the document's window.
#pragma once

#include "Common/Framework/MQPlatformDocument.h"
#include "Common/Framework/MQWindowState.h"

#include <memory>
#include <string>

class MCNSDocument;
class MCPrintInfo;
class MCWindow;
class MQFile;

class MCDocument : public MQPlatformDocument {
public:
    // Without a document object: replaceable.
    MCDocument();
    // Takes the replaceable flag from the application: a document made
    // while it starts up may give way to a file opened later.
    explicit MCDocument(MCNSDocument* document);
    ~MCDocument() override;

    void Redraw() override;
    void SetModified(bool modified) override;
    bool IsModified() override;
    // The window's title; empty without a window.
    MQString GetTitle() override;
    void SetTitle(const MQString& title) override;
    void ShowStatus(const MQString&) override {}
    void ClearStatus() override {}
    // Our document's Save; true.
    // Whether the document was saved (a cancelled panel or a failed write
    // answers false); true without our document, which has nothing to save.
    bool Save() override;
    // Autosave's save, through the core's Save command; while it runs, Save
    // asks nothing of a file another program changed or one that is gone,
    // and leaves it for the writer's own Save.
    void SaveThroughCommand() override;
    bool IsAutosaving() const { return mAutosaving; }
    // A document without a file: autosave keeps its recovery copy.
    bool IsAutosavedAsCopy() override { return !HasFile(); }
    MQWindow* GetWindow() override;
    // Without a window: mode kNormal, empty frame, not visible.
    MQWindowState GetWindowState() override;
    // A state set before the window is made (a file read) is kept for it.
    void SetWindowState(const MQWindowState& state) override;
    // The state of the window this document's window replaces on screen
    // (the launch's untitled script giving way), kept for the window yet to
    // be made unless the file gave a state of its own.
    void TakeWindowPlaceOf(const MQWindowState& state);
    // A save-as of our document to that file in the native type.
    void SaveToFile(const MQFileSpec& file) override;
    bool HasFile() override;
    void SetFileSpec(const MQFileSpec&) override {}
    // Empty without a file.
    MQFileSpec GetFileSpec() override;
    void Close() override;
    void FileLocationChanged() override {}
    void SaveAs() override;
    // A new specification over the document's own page set-up.
    MQPrintSpec GetPrintSpec() override;

    virtual MCWindow* GetMCWindow() { return mWindow.get(); }
    virtual void ShowWindow();
    // Closes our document object, when there is one.
    virtual void CloseDocument();
    // Told after the native bytes have been made.
    virtual void DidWriteNative() {}
    // Writes the document in its own way (WriteToFile) as the target file,
    // replacing it only once complete. 0, or the file exception's code when
    // writing failed (the old file is then as it was).
    virtual int SaveNonNative(const MQFileSpec& target);
    // The document serialised in the native format.
    virtual std::string GetNativeData() = 0;
    // Told the file path when window controllers are made.
    virtual void SetFilePath(const std::string&) {}
    // Told the new file name after a save other than an export.
    virtual void DidSaveAs(const std::string&) {}
    virtual int GetFileType() = 0;

    // Our document object's display name; empty without one.
    MQString GetDisplayName();
    // The page set-up, which starts with the document paper.
    MCPrintInfo& GetPrintInfo() const { return *mPrintInfo; }
    MCNSDocument* GetNSDocument() const { return mNSDocument; }
    void ForgetNSDocument() { mNSDocument = nullptr; }
    const std::shared_ptr<MQFile>& GetFile() const { return mFile; }
    void SetFile(std::shared_ptr<MQFile> file) { mFile = std::move(file); }
    bool IsReplaceable() const { return mReplaceable; }
    void SetReplaceable(bool replaceable) { mReplaceable = replaceable; }
    // Replaceable, untouched and without a file: the untitled document of
    // the launch, which a file being opened closes.
    bool GivesWayToOpenedFile();

protected:
    // The derived document makes the window with its window controller;
    // the window takes the state kept for it.
    void SetMCWindow(std::unique_ptr<MCWindow> window);

private:
    std::unique_ptr<MCWindow> mWindow;
    MQWindowState mStateForWindow;
    MCNSDocument* mNSDocument = nullptr; // not owned: it owns us
    bool mAutosaving = false;
    std::shared_ptr<MQFile> mFile;
    std::unique_ptr<MCPrintInfo> mPrintInfo;
    bool mReplaceable = false;
};
