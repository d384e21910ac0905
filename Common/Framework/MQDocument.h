// The platform-independent base of every document. It is its own undo
// manager, keeps a security record and reaches the window, file, title,
// modified state and save panels through its platform document. A
// collaboration session may install a delegate that vetoes some of this.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQDocumentSecurity.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/Framework/MQSaveAsFormat.h"
#include "Common/Framework/MQUndoCmdHandler.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQWindowState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MQDocumentDelegate;
class MQFileSpec;
class MQIStream;
class MQOStream;
class MQPlatformDocument;
class MQWindow;
class MQXMLUserDataCollection;

// Main thread only.
class MQDocument : public MQUndoMgr, public MQUndoCmdHandler, public std::enable_shared_from_this<MQDocument> {
public:
    // The title forms of GetTitle(form).
    enum TitleForm : int { kFullTitle = 0, kTitleWithoutExtension = 1 };

    // No platform document yet; not among the open documents.
    MQDocument();
    MQDocument(const MQDocument&) = delete;
    MQDocument& operator=(const MQDocument&) = delete;
    // Leaves the open documents.
    ~MQDocument() override;

    // Every document that has a platform document, in order of attachment.
    static const std::vector<MQDocument*>& GetOpenDocuments();

    // Stores it (not owned: the platform side owns the core), clears the
    // template flags and the extra value, and enters the open documents.
    void AttachPlatformDocument(MQPlatformDocument* platform);
    MQPlatformDocument* GetPlatformDocument() const { return mPlatform; }
    void ClearFlags();

    virtual MQDocument* GetDocument() { return this; }
    virtual void Read(MQIStream& stream) = 0;
    virtual void Write(MQOStream& stream) = 0;
    virtual std::int32_t CountPages() = 0;
    virtual void SetSecure(bool secure) { mSecurity.SetSecure(secure); }
    virtual void Redraw();
    // Writes the document into that file through the platform document,
    // replacing the file only once the new contents are complete.
    virtual void WriteToFileSpec(const MQFileSpec& file);
    // Runs the common dialog factory's save-as dialog over the formats;
    // false without a factory or when nothing was saved.
    virtual bool RunSaveAsDialog(const std::vector<MQSaveAsFormat>& formats, const MQString& defaultName,
                                 const MQString& actionTitle, bool exportFlag);
    // Closes the document and opens its file again. The file is checked
    // first: when it is missing or cannot be read, the file exception is
    // raised and the document stays open as it is.
    virtual void Revert();
    // The base knows no command: an empty one.
    virtual MQCommand CreateCommand(MQCommandID id);
    // Empty without a platform document.
    virtual MQFileSpec GetFileSpec();
    // The format a save panel's display name stands for: the PDF writer of
    // the document's kind, else a native format, else an export format; the
    // null format when none carries the name.
    virtual MQSaveAsFormat FindSaveAsFormat(const MQString& name);
    virtual bool IsCorvelProjectCopy();
    // The platform document's answer; false without one.
    bool IsAutosavedAsCopy();
    // The platform side notes each save into the document's file; autosave
    // counts its interval for the document from the last one.
    void NoteSaved();
    // Wall-clock seconds since the last save noted; none before one.
    std::optional<std::int64_t> GetSecondsSinceSave() const;
    // The delegate's answer; true without one.
    virtual bool CanClose();
    // New format objects on every call; none here.
    virtual std::vector<MQSaveAsFormat> GetExportFormats() { return {}; }
    virtual std::vector<MQSaveAsFormat> GetNativeFormats() { return {}; }
    // The writer behind the PDF entry of the export list; the null format here.
    virtual MQSaveAsFormat GetPDFWriter() { return MQSaveAsFormat(); }
    // Runs the document's save-as-PDF dialog; true when a PDF was written.
    // None here.
    virtual bool SaveAsPDF() { return false; }
    // By display name, byte for byte, in a fresh list.
    MQSaveAsFormat FindExportFormat(const MQString& name);
    MQSaveAsFormat FindNativeFormat(const MQString& name);

    // The platform document's page set-up and print settings; the null
    // specification without a platform document.
    MQPrintSpec GetPrintSpec();

    // The undo command handler's side: the document is the undo manager;
    // the derived documents name their text.
    MQTextInterface* GetTextInterface() override { return nullptr; }
    std::shared_ptr<MQTextInterface> GetTextInterfacePtr() override { return {}; }
    MQUndoMgr* GetUndoMgr() override { return this; }

    // These need a platform document (MQAssert without one).
    MQString GetTitle();
    // Then tells the delegate.
    void SetTitle(const MQString& title);
    bool Save();
    void SaveThroughCommand();
    void SaveTo(const MQFileSpec& file);
    // Saves as that file in the native type; once that has succeeded, the
    // file the document came from is removed. A failed save raises and
    // keeps the old file.
    void MoveToFile(const MQFileSpec& file);
    void Close();
    bool HasFile();
    void ShowStatus(const MQString& text);
    void ClearStatus();
    void FileLocationChanged();

    // Posts "Active Document Was Marked Dirty" on every call (also for
    // false), then hands the flag to the platform document; nothing
    // without one. False also makes the undo history's current step the
    // saved one, which undo and redo mark unmodified again; true outside
    // the history's recording is a change no undo takes back.
    void SetModified(bool modified);
    // False when the delegate does not have control, or without a platform
    // document.
    bool IsModified();
    // Null without a platform document.
    MQWindow* GetWindow();
    // The state not to apply (mode kNoState) without a platform document.
    MQWindowState GetWindowState();
    // Unless the delegate disallows window states.
    void SetWindowState(const MQWindowState& state);

    // The name of the document's file when it exists, else the title.
    MQString GetDocumentName();
    // kTitleWithoutExtension drops everything from the last period on.
    MQString GetTitle(int form);
    static MQString RemoveExtension(const MQString& title);

    bool IsSecure() const { return mSecurity.IsSecure(); }
    MQDocumentSecurity GetSecurity() const { return mSecurity; }
    void SetSecurity(const MQDocumentSecurity& security);

    // Not owned.
    MQDocumentDelegate* GetDelegate() const { return mDelegate; }
    void SetDelegate(MQDocumentDelegate* delegate) { mDelegate = delegate; }

    // The native formats, no default name, no action title, not an export.
    bool RunSaveAs();
    // The export formats, the title without extension, "Export", an export.
    bool RunExportDialog();

    // Set only while a template is written: the native writer marks the
    // file as a template.
    bool GetTemplateOut() const { return mTemplateOut; }
    void SetTemplateOut(bool flag) { mTemplateOut = flag; }
    // Set by the native reader from the file read.
    bool GetTemplateIn() const { return mTemplateIn; }
    void SetTemplateIn(bool flag) { mTemplateIn = flag; }
    // Opaque to the framework; cleared with the template flags.
    std::int32_t GetExtraValue() const { return mExtraValue; }
    void SetExtraValue(std::int32_t value) { mExtraValue = value; }

    // The XML fragments of an opened file that the document carries unread
    // and writes back. The collection's class lives in the XML format
    // library, which makes it (MQXMLUserDataCollection::Of) so that this
    // library need not depend on that one; null until then.
    MQXMLUserDataCollection* GetUserData() const { return mUserData.get(); }
    void SetUserData(std::shared_ptr<MQXMLUserDataCollection> userData) { mUserData = std::move(userData); }

protected:
    // Modified exactly when the history stands away from the saved step.
    void StepPerformed() override;

private:
    MQPlatformDocument& RequirePlatform();

    MQPlatformDocument* mPlatform = nullptr;
    MQDocumentSecurity mSecurity;
    bool mTemplateOut = false;
    bool mTemplateIn = true;
    std::int32_t mExtraValue = 0;
    MQDocumentDelegate* mDelegate = nullptr;
    bool mRegistered = false;
    std::optional<std::int64_t> mSavedAt;
    // Shared, so that the deleter is bound where the class is complete.
    std::shared_ptr<MQXMLUserDataCollection> mUserData;
};
