// Our document object, standing in for the platform's document class: it
// owns the platform document (which owns the core document), reads and
// writes by type from bytes through the document factory, saves through
// whole-file replacement, keeps the file URL, type, change count, display
// name, window controllers and undo manager, runs the save and open panels
// and the close prompt, and reports document commands as usage events. It
// remembers which file it read or saved last, and holds it open, so that
// Save follows a file renamed or moved on its disk and asks before writing
// over another program's changes or making again a file that is gone.
#pragma once

#include "Common/Foundation/MQFileStamp.h"
#include "Common/Foundation/MQHeldFile.h"
#include "Desktop/Framework/MCRecoveryCopy.h"
#include "Desktop/Framework/MCResponder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class MCDocument;
class MCDocumentWindowController;
class MCUndoManager;
class QFileDialog;
class QWidget;

class MCNSDocument : public MCResponder, public std::enable_shared_from_this<MCNSDocument> {
public:
    enum ChangeType : int { kChangeDone = 0, kChangeUndone = 1, kChangeCleared = 2 };
    enum SaveOperation : int { kSaveOperation = 0, kSaveAsOperation = 1, kSaveToOperation = 2 };

    MCNSDocument();
    MCNSDocument(const MCNSDocument&) = delete;
    MCNSDocument& operator=(const MCNSDocument&) = delete;
    ~MCNSDocument() override;

    MCDocument* mcDocument() const { return mMCDocument.get(); }
    const std::shared_ptr<MCDocument>& GetMCDocumentHolder() const { return mMCDocument; }

    // A new document: the default template read, then untitled.
    bool initWithType(const QString& type, QString* error);
    // The file read as that type.
    bool initWithContentsOfURL(const QUrl& url, const QString& type, QString* error);
    // The work of a recovery copy an earlier session left, read as a legacy
    // script opens: untitled (Save asks where it goes) and modified (closing
    // asks first), named after the script. The document takes the copy over,
    // so that it goes once the work is saved or let go; a copy that cannot
    // be read stays with the caller.
    bool initWithRecoveryCopy(MCRecoveryCopy& copy, QString* error);

    // Reports "Close", closes the windows, leaves the document controller
    // and drops the platform document. The object itself goes when its
    // last holder lets go.
    virtual void close();
    bool IsOpen() const { return mOpen; }
    // Without the platform document's consent (a collaboration session, a
    // close preventer) false at once, with no prompt. Otherwise true when
    // nothing is unsaved; else the save prompt (a modal loop): Save saves
    // (false when that did not happen), Don't Save answers true, Cancel false.
    virtual bool canCloseDocument();
    // The close box: the prompt, then close when allowed.
    bool performClose();

    // A hook run before the save panels of Save and Save As.
    virtual void firstSaveMessage() {}
    // Set-up of a save panel before it runs; false stops the save. A file
    // name cannot hold a "/" here, so there is nothing to refuse.
    virtual bool prepareSavePanel(QFileDialog& panel);
    static QByteArray writeToDataBuffer(const char* data, std::size_t size);

    const QUrl& fileURL() const { return mFileURL; }
    // A file clears the unique display name. Another file than the one
    // read or saved last is not known: Save then asks nothing about it.
    virtual void setFileURL(const QUrl& url);
    const QString& fileType() const { return mFileType; }
    void setFileType(const QString& type) { mFileType = type; }
    // The unique display name when set; else the file's name; else
    // "Untitled" (with a number from the second untitled document on).
    virtual QString displayName();
    QString description();
    QString nameOfFile() const;
    // The display name of a file that is not native: its name for a legacy
    // script, "Untitled " and its name for a template, "Untitled Document"
    // otherwise; made unique among the open documents with " 2", " 3", ...
    void setUniqueDisplayName(const QString& name);
    static QString CreateUniqueName(const QStringList& names, const QString& baseName);
    void metronaExportEvent(const QString& type);

    static bool isNativeType(const QString& type);
    static bool isScreenplayTemplate(const QString& type);
    static bool isLegacyFileType(const QString& type);
    static bool isLegacyTemplateType(const QString& type);
    static QStringList writableTypes();
    // The types the panel of an operation offers: the native type for Save
    // and Save As (a document is stored natively), every writable type for
    // an export.
    virtual QStringList writableTypesForSaveOperation(SaveOperation operation);
    static QString fileNameExtensionForType(const QString& type, SaveOperation operation);

    // Through the document factory; false for a type it cannot open. A
    // file that is not native becomes untitled, so that saving asks for a
    // name and stores the native type.
    virtual bool readFromData(const QByteArray& data, const QString& type, QString* error);
    // Whether the user was told of the last failed open, read or revert
    // already (the document factory's own alert): then nobody tells again.
    bool failureWasTold() const { return mFailureTold; }
    // Said by the document factory while it reads bytes that lost
    // characters on the way into the document: the read then opens as an
    // untitled copy, "<name> (converted)", so that no save can write the
    // lossy text over the file.
    void openAsConvertedCopy() { mConvertedCopy = true; }
    // Empty (with the reason in error) when the type cannot be written.
    virtual std::optional<QByteArray> dataOfType(const QString& type, QString* error);
    std::optional<QByteArray> writeNativeType();
    std::optional<QByteArray> writeNonNativeType(const QString& type, QString* error);
    const QUrl& writeToURL() const { return mWriteToURL; }

    // Writes the file whole through a new file beside it and a rename, so
    // a failure leaves the old file as it was; tells the platform document
    // the new name after a save other than an export.
    virtual bool writeSafelyToURL(const QUrl& url, const QString& type, SaveOperation operation, QString* error);
    // A save or save-as then binds the document to the file and clears the
    // change count; an export leaves both.
    bool saveToURL(const QUrl& url, const QString& type, SaveOperation operation, QString* error);

    // These run modal loops (panels and alerts) and report failures to the
    // user; each answers whether it saved (reverted). Save writes the file
    // where it now is when it was renamed or moved; when another
    // program changed it, asks first (Save Anyway, Revert, Cancel); when it
    // is gone, asks whether to choose another with the Save As panel.
    // Autosave's Save shows no panel and asks nothing: a document it cannot
    // save into its file (untitled, changed, gone, or failing to write) is
    // kept as a recovery copy instead, and a failure is told once, not at
    // every interval, until a save succeeds.
    bool saveDocument();
    bool saveDocumentAs();
    bool saveDocumentTo();
    // The core document's save-as-PDF panel; false without one.
    bool saveAsPDF();
    bool revertDocumentToSaved();
    // Reads the file before anything is given up: a file that is missing
    // or cannot be read leaves the document and its windows as they are.
    virtual bool revertToContentsOfURL(const QUrl& url, const QString& type, QString* error);
    // When a window of the document comes to the front: a file renamed or
    // moved is followed (the windows take the new name), and an
    // unedited document whose file another program changed reads it again,
    // as Revert does, once for each change. Nothing while a modal run is up.
    void CheckFileOnDisk();

    // A clearing also marks the core document's current undo step saved.
    // The recovery copy goes once the document is unedited.
    void updateChangeCount(ChangeType change);
    bool isDocumentEdited() const { return mChangeCount != 0; }
    int GetChangeCount() const { return mChangeCount; }

    void setUndoManager(std::unique_ptr<MCUndoManager> manager);
    MCUndoManager* undoManager() const { return mUndoManager.get(); }

    // Made by the document factory, one window for our documents.
    virtual void makeWindowControllers();
    void addWindowController(std::unique_ptr<MCDocumentWindowController> controller);
    void removeWindowController(MCDocumentWindowController* controller);
    std::vector<MCDocumentWindowController*> windowControllers() const;
    void showWindows();

    // The responder chain of the document's windows reaches these.
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;
    bool ValidatesItems() const override { return true; }
    bool ValidateUserInterfaceItem(const MCUserInterfaceItem& item) override;
    MQUndoMgr* GetUndoManager() override;

    // Tells the user why something failed (a modal alert).
    void presentError(const QString& message, const QString& reason);
    // An alert that names a file, run through the modal stack: the core's
    // alerts carry Mac Roman text, where a name in another script shows as
    // "?". With an action, that button and Cancel; true when the first is
    // chosen.
    static bool RunFileAlert(QWidget* owner, const QString& message, const QString& informative,
                             const QString& action = {});
    // The same with those actions (the first the default), then Cancel (or
    // the escape button so titled): the index of the action chosen, -1 for
    // the escape button.
    static int RunFileAlert(QWidget* owner, const QString& message, const QString& informative,
                            const QStringList& actions, const QString& escape = QStringLiteral("Cancel"));

protected:
    // Holds a platform document made without bytes (a blank document), with
    // an undo manager over its core document.
    void adoptMCDocument(std::shared_ptr<MCDocument> document);

private:
    // The file against the one read or saved last: one gone from its path
    // and found elsewhere on its disk becomes the document's file, unless
    // it went to the trash (deleted, as the writer sees it). A path that
    // holds another file counts as changed, not moved.
    enum class FileState { kAsSaved, kChanged, kGone };
    FileState FollowFile();
    // Through the common dialog factory's save-as dialog, which this
    // document's saver drives.
    bool runModalSavePanel(SaveOperation operation);
    class OwnSaver;
    // Revert without the question; a failure is told.
    bool RevertOrTell();
    // Autosave's way with a document it could not save into its file (the
    // reason in fileError, empty when the file was not tried): the work as
    // the recovery copy, and a failure told unless one was told already.
    void KeepForAutosave(const QString& fileError);
    void UpdateWindowsEdited();

    std::shared_ptr<MCDocument> mMCDocument;
    std::optional<QString> mDocumentTitle;
    QUrl mWriteToURL;
    QUrl mFileURL;
    QString mFileType;
    // The file as read or saved last; none without a file.
    std::optional<MQFileStamp> mFileStamp;
    // That file held open while the document is, to find it once moved.
    MQHeldFile mHeldFile;
    // A name without its extension.
    static QString BareName(const QString& name);
    // The display names of the other open documents.
    QStringList otherDisplayNames();
    // A change that the window's coming to the front could not read.
    std::optional<MQFileStamp> mUnreadStamp;
    int mChangeCount = 0;
    int mUntitledNumber = 0;
    bool mOpen = true;
    bool mFailureTold = false;
    bool mConvertedCopy = false;
    bool mReverting = false;
    MCRecoveryCopy mRecoveryCopy;
    // Set when an autosave failure was told; a save clears it.
    bool mAutosaveFailureTold = false;
    std::unique_ptr<MCUndoManager> mUndoManager;
    std::vector<std::unique_ptr<MCDocumentWindowController>> mWindowControllers;
};
