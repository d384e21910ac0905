// Our document object: reading and writing by type, whole-file saves, the
// panels, the close prompt, revert, the file's moves and changes on disk
// and the window controllers.
#include "Desktop/Framework/MCNSDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Framework/MQCommand.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQAutoSaveBusyGuard.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQCoreExportObject.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQProgressDialog.h"
#include "Common/Framework/MQProgressMessages.h"
#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentFactory.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCSaveAsDialog.h"
#include "Desktop/Framework/MCSavePanel.h"
#include "Desktop/Framework/MCUndoManager.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

// Keeps one open document: its file, its title, the platform document through which the core is
// reached, the undo manager and the window controllers. Opening and reverting pass a file's bytes
// to readFromData, which has the document factory make a new platform document and swaps it in
// once it exists. Saving leads through saveToURL to writeSafelyToURL, which builds the bytes with
// dataOfType before it writes them. Switching to another URL drops what was known of the file on
// disk, so the stamp and the held file are recorded after setFileURL. FollowFile compares that
// stamp with the disk before a save, a revert or an automatic reload.
MQString ToMQ(const QString& text) { return MQString(StdString(text)); }

QString ToQt(const MQString& text) { return StringWithMQString(text); }

// What the user is told about a failed write.
QString ReasonFor(const MQException& failure) { return StringWithStdString(DescribeFailure(failure)); }

// A null error is allowed, so the code that reports a reason need not test for it.
void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The path bytes of a file URL as the file system holds them.
std::string NativePath(const QUrl& url) { return MCNativePath(url.toLocalFile()); }

QString LastPathComponent(const QUrl& url) { return url.isEmpty() ? QString() : url.fileName(); }

// Null when the document has no window; alerts then open without an owner.
QWidget* FirstWindow(const std::vector<MCDocumentWindowController*>& controllers)
{
    return controllers.empty() ? nullptr : controllers.front()->GetWindow();
}

} // namespace

MCNSDocument::MCNSDocument() = default;

MCNSDocument::~MCNSDocument()
{
    // The platform document may outlive us in other holders.
    if (mMCDocument)
        mMCDocument->ForgetNSDocument();
    // The undo manager was built on the core document, so it goes before the platform document
    // that leads to that core.
    mUndoManager.reset();
    mMCDocument.reset();
    mDocumentTitle.reset();
}

// A new document is the default template read like any file. Its URL and type are cleared
// afterwards, so the first Save asks for a place instead of writing over the template.
bool MCNSDocument::initWithType(const QString&, QString* error)
{
    MCDocumentFactory* factory = MCDocumentFactory::GetInstance();
    if (!factory) {
        SetError(error, "No document factory is installed.");
        return false;
    }
    if (!initWithContentsOfURL(factory->GetDefaultTemplate(), MQDocumentTypes::kMQXT, error))
        return false;
    setFileURL(QUrl());
    setFileType(QString());
    return true;
}

bool MCNSDocument::initWithContentsOfURL(const QUrl& url, const QString& type, QString* error)
{
    mFailureTold = false;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        // The alert above this names the file: the reason says why.
        SetError(error, file.error() == QFileDevice::PermissionsError
                            ? QStringLiteral("You don't have permission to read it.")
                            : QString("The file \u201c%1\u201d could not be opened.").arg(LastPathComponent(url)));
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SetError(error, QString("The file \u201c%1\u201d could not be read.").arg(LastPathComponent(url)));
        return false;
    }
    // Taken from the open descriptor, so the stamp belongs to the file whose bytes were read even
    // if another file takes over the path meanwhile.
    const std::optional<MQFileStamp> read = MQFileStamp::OfDescriptor(file.handle());
    // URL and type come before the read: readFromData takes the document's name from displayName,
    // and it may clear the URL again.
    setFileURL(url);
    setFileType(type);
    if (!readFromData(data, type, error)) {
        // After a failed read the document must not claim a file whose contents it does not hold.
        setFileURL(QUrl());
        return false;
    }
    // The URL is empty here if the read turned the file into an untitled document, which follows
    // no file on disk. Otherwise the stamp and the held file are stored now, since setFileURL
    // dropped the earlier ones.
    if (!mFileURL.isEmpty()) {
        mFileStamp = read;
        mHeldFile = MQHeldFile::OfDescriptor(file.handle());
    }
    return true;
}

bool MCNSDocument::initWithRecoveryCopy(MCRecoveryCopy& copy, QString* error)
{
    if (!initWithContentsOfURL(QUrl::fromLocalFile(copy.GetPath()), MQDocumentTypes::kMQX, error))
        return false;
    // The copy is no file of the writer's.
    setFileURL(QUrl());
    // Unique among the documents that stay: the untitled one it replaces
    // goes, and an untitled script's copy takes its name.
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    QStringList names;
    const MCDocument* givingWay = controller.documentGivingWay();
    for (const auto& document : controller.documents())
        if (document.get() != this && (givingWay == nullptr || document->mcDocument() != givingWay))
            names << document->displayName();
    // With "Draft" already open, a recovered script of that name is titled "Draft 2". The title is
    // set after the URL was cleared, and clearing does not remove it.
    mDocumentTitle = CreateUniqueName(names, copy.GetScriptName());
    // Outside the undo history: no Undo takes the work back to unmodified.
    if (MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr)
        core->SetModified(true);
    else
        updateChangeCount(kChangeDone);
    // Taken over last, so a read that fails leaves the copy with the caller. From here on this
    // document discards it when it is closed or when its change count comes back to 0.
    mRecoveryCopy = std::move(copy);
    return true;
}

// Closes without asking; performClose is the way that prompts first. Windows go before the
// platform document, because they show it.
void MCNSDocument::close()
{
    SendUsageEvent("Close");
    // The controller's list may hold the last reference.
    const std::shared_ptr<MCNSDocument> keepAlive = weak_from_this().lock();
    // Makes CheckFileOnDisk return at once, so an event during the teardown cannot start a reload.
    mOpen = false;
    // Each window is told and taken out of the responder chain while its controller still exists,
    // so no menu command is routed to a document that is going away.
    for (const auto& controller : mWindowControllers) {
        controller->WindowWillClose();
        MCResponderChain::SetDocumentResponder(controller->GetWindow(), nullptr);
    }
    mWindowControllers.clear();
    MCDocumentController::sharedDocumentController().removeDocument(this);
    // Closed without saving: the writer chose to let the changes go.
    mRecoveryCopy.Discard();
    mHeldFile = MQHeldFile();
    mUndoManager.reset();
    if (mMCDocument)
        mMCDocument->ForgetNSDocument();
    mMCDocument.reset();
}

// Answers whether closing may go on. The platform document can refuse first, and an unedited
// document passes without a question. Choosing Save lets the close go on only if the save
// succeeded, so a cancelled panel or a failed write keeps the document open.
bool MCNSDocument::canCloseDocument()
{
    if (mMCDocument && !mMCDocument->CanClose())
        return false;
    if (!isDocumentEdited())
        return true;

    // Quitting asks of each window in turn: the one asked about comes to
    // the front, not the prompt alone over another script.
    if (!mWindowControllers.empty())
        mWindowControllers.front()->ShowWindow();
    QMessageBox box(FirstWindow(windowControllers()));
    box.setIcon(QMessageBox::Warning);
    box.setText(QString("Do you want to save the changes made to the document \u201c%1\u201d?").arg(displayName()));
    box.setInformativeText("Your changes will be lost if you don't save them.");
    QPushButton* save = box.addButton("Save", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
    QPushButton* dontSave = box.addButton("Don't Save", QMessageBox::DestructiveRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    MCModalStack::RunModal(box);
    if (box.clickedButton() == save)
        return saveDocument();
    // Don't Save is the one other answer that lets the document go. Cancel, Escape and a run ended
    // without a click all keep it open.
    return box.clickedButton() == dontSave;
}

bool MCNSDocument::performClose()
{
    if (!canCloseDocument())
        return false;
    close();
    return true;
}

bool MCNSDocument::prepareSavePanel(QFileDialog&) { return true; }

QByteArray MCNSDocument::writeToDataBuffer(const char* data, std::size_t size)
{
    return QByteArray(data, static_cast<qsizetype>(size));
}

// Ties the document to a file, or to none when the URL is empty. A real URL ends the use of a
// made-up title, while an empty one leaves the title alone. A different URL drops the stamps and
// the held file, as they describe the old file; setting the same URL again keeps them. Window
// titles are refreshed in either case.
void MCNSDocument::setFileURL(const QUrl& url)
{
    if (!url.isEmpty())
        mDocumentTitle.reset();
    if (url != mFileURL) {
        mFileStamp.reset();
        mUnreadStamp.reset();
        mHeldFile = MQHeldFile();
    }
    mFileURL = url;
    for (MCDocumentWindowController* controller : windowControllers()) {
        if (QWidget* window = controller->GetWindow())
            window->setWindowTitle(displayName());
    }
}

// A made-up title wins over the file name. An untitled document draws its number at the first call
// and keeps it, so asking for the name has a side effect: number 1 shows as "Untitled" and number
// 2 as "Untitled 2".
QString MCNSDocument::displayName()
{
    if (mDocumentTitle)
        return *mDocumentTitle;
    if (!mFileURL.isEmpty())
        return LastPathComponent(mFileURL);
    if (mUntitledNumber == 0)
        mUntitledNumber = MCDocumentController::sharedDocumentController().NextUntitledNumber();
    return mUntitledNumber == 1 ? QString("Untitled") : QString("Untitled %1").arg(mUntitledNumber);
}

// Follows the same order as displayName but draws no untitled number; without a title and a file
// it gives the platform document's title, or nothing.
QString MCNSDocument::description()
{
    if (mDocumentTitle)
        return *mDocumentTitle;
    if (!mFileURL.isEmpty())
        return LastPathComponent(mFileURL);
    return mMCDocument ? ToQt(mMCDocument->GetTitle()) : QString();
}

QString MCNSDocument::nameOfFile() const { return LastPathComponent(mFileURL); }

// Cuts at the last period: "Act.One.txt" gives "Act.One", and a name without a period comes back
// whole.
QString MCNSDocument::BareName(const QString& name)
{
    const qsizetype period = name.lastIndexOf('.');
    return period >= 0 ? name.left(period) : name;
}

// This document is left out, so its own present name does not count as taken.
QStringList MCNSDocument::otherDisplayNames()
{
    QStringList names;
    for (const auto& document : MCDocumentController::sharedDocumentController().documents()) {
        if (document.get() != this)
            names << document->displayName();
    }
    return names;
}

// Names a document read from a file that it will not save back to. A legacy file keeps its bare
// name even if another document has it, and a legacy template gets that name made unique. A
// screenplay template "Sitcom.txt" becomes "Untitled Sitcom", or "Untitled Sitcom 2" if that is
// taken, and other types become "Untitled Document". The choice rests on mFileType, which must be
// set before.
void MCNSDocument::setUniqueDisplayName(const QString& name)
{
    const QString bare = BareName(name);
    if (isLegacyFileType(mFileType)) {
        mDocumentTitle = bare;
        return;
    }
    QString baseName;
    if (isLegacyTemplateType(mFileType))
        baseName = bare;
    else
        baseName = "Untitled " + (isScreenplayTemplate(mFileType) ? bare : QString("Document"));
    mDocumentTitle = CreateUniqueName(otherDisplayNames(), baseName);
}

// Numbering starts at 2: with "Draft" and "Draft 2" taken, the answer is "Draft 3". The comparison
// is exact, so "draft" does not clash with "Draft".
QString MCNSDocument::CreateUniqueName(const QStringList& names, const QString& baseName)
{
    if (!names.contains(baseName))
        return baseName;
    for (int number = 2;; ++number) {
        const QString candidate = QString("%1 %2").arg(baseName).arg(number);
        if (!names.contains(candidate))
            return candidate;
    }
}

void MCNSDocument::metronaExportEvent(const QString& type)
{
    const MQString event = MQDocumentTypes::GetExportEventForType(ToMQ(type));
    // Types without an export event send nothing.
    if (!event.empty())
        SendUsageEvent(event);
}

bool MCNSDocument::isNativeType(const QString& type) { return MQDocumentTypes::IsNativeType(ToMQ(type)); }

bool MCNSDocument::isScreenplayTemplate(const QString& type)
{
    return MQDocumentTypes::IsScreenplayTemplate(ToMQ(type));
}

bool MCNSDocument::isLegacyFileType(const QString& type) { return MQDocumentTypes::IsLegacyFileType(ToMQ(type)); }

bool MCNSDocument::isLegacyTemplateType(const QString& type)
{
    return MQDocumentTypes::IsLegacyTemplateType(ToMQ(type));
}

QStringList MCNSDocument::writableTypes()
{
    QStringList types;
    for (const MQString& type : MQDocumentTypes::GetWritableTypes())
        types << ToQt(type);
    return types;
}

// Save and Save As offer one type. The full list is for exports, which leave the document's own
// URL, type and change count as they are.
QStringList MCNSDocument::writableTypesForSaveOperation(SaveOperation operation)
{
    if (operation == kSaveToOperation)
        return writableTypes();
    return {QString(MQDocumentTypes::kMQX)};
}

QString MCNSDocument::fileNameExtensionForType(const QString& type, SaveOperation)
{
    return ToQt(MQDocumentTypes::GetExtensionForType(ToMQ(type)));
}

// Replaces the document's contents with what the factory makes from the bytes. Title, URL and
// contents change only after the factory has delivered. The type also decides whether the result
// may keep its URL: a converted copy or a non-native type becomes an untitled document.
bool MCNSDocument::readFromData(const QByteArray& data, const QString& type, QString* error)
{
    const QString extension = fileNameExtensionForType(type, kSaveOperation);
    const QString name = displayName();
    mFailureTold = false;
    // Cleared before the factory runs and tested after it, so a mark from an earlier read cannot
    // turn this one into a converted copy.
    mConvertedCopy = false;
    MCDocumentFactory* factory = MCDocumentFactory::GetInstance();
    if (!factory) {
        SetError(error, "No document factory is installed.");
        return false;
    }
    std::shared_ptr<MCDocument> document;
    // Both kinds of exception become error text and false, so a factory that throws leaves the
    // present contents in place.
    try {
        document = factory->MakeDocument(*this, data.toStdString(), ToMQ(extension), ToMQ(name), mFailureTold);
    } catch (const MQException& failure) {
        SetError(error, StringWithStdString(failure.GetMessage()));
        return false;
    } catch (const std::exception& failure) {
        SetError(error, QString::fromLocal8Bit(failure.what()));
        return false;
    }
    // A read that failed keeps the document it had (a failed revert loses
    // nothing).
    if (!document) {
        SetError(error, QString("\u201c%1\u201d could not be opened.").arg(name));
        return false;
    }
    // The old undo manager goes first, then the old platform document is told to forget us. It may
    // live on after the swap, since a revert keeps a reference to it until its windows are gone.
    mUndoManager.reset();
    if (mMCDocument)
        mMCDocument->ForgetNSDocument();
    mMCDocument = std::move(document);
    // "Draft.txt" becomes "Draft (converted)". Without a URL the next Save asks for a place, so
    // the file that was converted is not written over.
    if (mConvertedCopy) {
        mConvertedCopy = false;
        mDocumentTitle = CreateUniqueName(otherDisplayNames(), BareName(name) + " (converted)");
        setFileURL(QUrl());
    } else if (!isNativeType(type)) {
        setUniqueDisplayName(name);
        setFileURL(QUrl());
    }
    if (MQDocument* core = mMCDocument->GetDocument())
        setUndoManager(std::make_unique<MCUndoManager>(core));
    // Posted after the swap and after the undo manager is set, so observers find the new document
    // complete.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kActiveDocumentChanged);
    return true;
}

// Takes in a ready platform document in the same order as readFromData, but leaves title, URL and
// type alone and posts no notification. Null leaves the document without contents and without an
// undo manager.
void MCNSDocument::adoptMCDocument(std::shared_ptr<MCDocument> document)
{
    mUndoManager.reset();
    if (mMCDocument)
        mMCDocument->ForgetNSDocument();
    mMCDocument = std::move(document);
    if (mMCDocument != nullptr)
        if (MQDocument* core = mMCDocument->GetDocument())
            setUndoManager(std::make_unique<MCUndoManager>(core));
}

// Builds the bytes for a type without touching the disk. Exceptions from either writer end here as
// error text, and nullopt tells the caller that there is nothing to write.
std::optional<QByteArray> MCNSDocument::dataOfType(const QString& type, QString* error)
{
    if (!mMCDocument) {
        SetError(error, "The document has nothing to write.");
        return std::nullopt;
    }
    try {
        if (isNativeType(type))
            return writeNativeType();
        return writeNonNativeType(type, error);
    } catch (const MQException& failure) {
        SetError(error, StringWithStdString(failure.GetMessage()));
    } catch (const std::exception& failure) {
        SetError(error, QString::fromLocal8Bit(failure.what()));
    }
    return std::nullopt;
}

std::optional<QByteArray> MCNSDocument::writeNativeType()
{
    MCDocumentFactory* factory = MCDocumentFactory::GetInstance();
    if (!factory || !mMCDocument)
        throw MQException("No document factory is installed.");
    const std::string bytes = factory->GetNativeData(mMCDocument.get());
    // Called after the factory has delivered, so a failure to build the bytes leaves it uncalled.
    // Writing a screenplay template comes through here too.
    mMCDocument->DidWriteNative();
    return writeToDataBuffer(bytes.data(), bytes.size());
}

// Screenplay templates are native data written with a flag set; the other types are made by an
// exporter working into a memory block. The export event is sent before the outcome is known, so a
// failed export has sent it as well.
std::optional<QByteArray> MCNSDocument::writeNonNativeType(const QString& type, QString* error)
{
    metronaExportEvent(type);
    MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr;
    if (!core) {
        SetError(error, "The document has nothing to write.");
        return std::nullopt;
    }
    if (isScreenplayTemplate(type)) {
        // The flag marks the file as a template for this write only.
        struct Restore {
            MQDocument& document;
            bool previous;
            ~Restore() { document.SetTemplateOut(previous); }
        } restore{*core, core->GetTemplateOut()};
        // Set once the guard above holds the previous value; its destructor puts that back even
        // when writeNativeType throws.
        core->SetTemplateOut(true);
        return writeNativeType();
    }
    MQCoreExportObjectFactory* factory = MQCoreExportObjectFactory::GetInstance();
    if (!factory) {
        const QString format = ToQt(MQDocumentTypes::GetDisplayNameForType(ToMQ(type)));
        SetError(error, QString("There is no exporter for %1.").arg(format));
        return std::nullopt;
    }
    MQMemObject memory(0, 256);
    std::unique_ptr<MQCoreExportObject> exporter =
        factory->CreateForMemory(ToMQ(type), *core, ToMQ(LastPathComponent(mWriteToURL)), memory);
    if (!exporter) {
        SetError(error, "The document could not be exported in this format.");
        return std::nullopt;
    }
    const char* bytes = nullptr;
    const std::int32_t count = exporter->ExportToMemory(bytes);
    // Copied out now, because the pointer came from the exporter, which is destroyed next.
    QByteArray data = bytes && count > 0 ? writeToDataBuffer(bytes, static_cast<std::size_t>(count)) : QByteArray();
    exporter.reset();
    return data;
}

// Builds all the bytes before the target is opened, so a document that cannot be turned into this
// type leaves an existing file as it was.
bool MCNSDocument::writeSafelyToURL(const QUrl& url, const QString& type, SaveOperation operation, QString* error)
{
    // Remembered for the length of the write, since writeNonNativeType passes the target's file
    // name to the exporter.
    mWriteToURL = url;
    bool saved = false;
    if (!url.isLocalFile()) {
        SetError(error, "Only files on this computer can be saved.");
    } else if (const std::optional<QByteArray> data = dataOfType(type, error)) {
        try {
            MQAtomicFileWriter::WriteFile(NativePath(url), std::string_view(data->constData(), data->size()));
            saved = true;
        } catch (const MQException& failure) {
            SetError(error, ReasonFor(failure));
        }
    }
    // Exports are left out: writing a copy elsewhere does not change which file the document
    // belongs to.
    if (saved && operation != kSaveToOperation && mMCDocument)
        mMCDocument->DidSaveAs(StdString(LastPathComponent(url)));
    mWriteToURL = QUrl();
    return saved;
}

// Writes the file and then makes it the document's own. An export stops after the write, so URL,
// type, stamp, recent list and change count stay as they were. On failure none of these has
// changed either.
bool MCNSDocument::saveToURL(const QUrl& url, const QString& type, SaveOperation operation, QString* error)
{
    if (!writeSafelyToURL(url, type, operation, error))
        return false;
    if (operation != kSaveToOperation) {
        // Opening noted the file already; a new name joins the recent list.
        if (url != mFileURL)
            MCDocumentController::sharedDocumentController().noteNewRecentDocumentURL(url);
        setFileURL(url);
        setFileType(type);
        // Taken after the write and after setFileURL, which drops the old values when the URL
        // changes. Without a fresh stamp FollowFile would take our own save for a change by
        // another program.
        mFileStamp = MQFileStamp::Of(NativePath(url));
        mHeldFile = MQHeldFile::Open(NativePath(url));
        mAutosaveFailureTold = false;
        if (MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr)
            core->NoteSaved();
        updateChangeCount(kChangeCleared);
    }
    return true;
}

// Saves to the document's own file after checking that it is still there and unchanged. Autosave
// takes the same path but puts no question: where a person would get a panel or an alert about the
// file's state, it keeps a recovery copy and answers false.
bool MCNSDocument::saveDocument()
{
    // Autosave's timer may fire under the save's panels and progress, and
    // its question would come up over them.
    const MQAutoSaveBusyGuard saving;
    SendUsageEvent("Save");
    firstSaveMessage();
    // Autosave asks nothing; it comes back at every interval.
    const bool autosaving = mMCDocument && mMCDocument->IsAutosaving();
    if (mFileURL.isEmpty() || mFileType.isEmpty()) {
        if (!autosaving)
            return runModalSavePanel(kSaveOperation);
        KeepForAutosave(QString());
        return false;
    }
    QWidget* window = FirstWindow(windowControllers());
    const FileState state = FollowFile();
    if (state != FileState::kAsSaved && autosaving) {
        KeepForAutosave(QString());
        return false;
    }
    switch (state) {
    case FileState::kAsSaved: break;
    case FileState::kGone:
        if (!RunFileAlert(window, QString("The file \u201c%1\u201d can no longer be found.").arg(nameOfFile()),
                          "It was moved, renamed or deleted. Choose where to save the document.", "Save As\u2026"))
            return false;
        return runModalSavePanel(kSaveAsOperation);
    case FileState::kChanged:
        // The answer is an index into the two actions: 0 goes on to the save, 1 reverts, and
        // anything else leaves things as they are. Revert answers false even when it works, since
        // nothing was saved.
        switch (RunFileAlert(
            window, QString("The file \u201c%1\u201d has been changed by another application.").arg(nameOfFile()),
            "Save Anyway replaces its contents with this document. Revert reads the file again, and your changes are "
            "lost.",
            {"Save Anyway", "Revert"})) {
        case 0: break;
        case 1: RevertOrTell(); return false;
        default: return false;
        }
        break;
    }
    QString error;
    if (saveToURL(mFileURL, mFileType, kSaveOperation, &error))
        return true;
    // A failed autosave still tries to keep a copy. The fallback text matters, because
    // KeepForAutosave takes an empty fileError to mean that the file itself was not the trouble.
    if (autosaving)
        KeepForAutosave(error.isEmpty() ? QString("The file could not be written.") : error);
    else
        presentError(QString("The document \u201c%1\u201d could not be saved.").arg(displayName()), error);
    return false;
}

// Writes a recovery copy and reports trouble without repeating itself at each interval. An empty
// fileError means that writing the document's file was not tried, as for an untitled, missing or
// changed file; otherwise it holds the reason the write failed.
void MCNSDocument::KeepForAutosave(const QString& fileError)
{
    QString copyError;
    try {
        const QString type = writableTypesForSaveOperation(kSaveOperation).value(0, MQDocumentTypes::kMQX);
        // completeBaseName cuts only the last extension, so "Draft.v2.txt" gives "Draft.v2". An
        // untitled document uses its display name.
        const QString name = mFileURL.isEmpty() ? displayName() : QFileInfo(nameOfFile()).completeBaseName();
        if (const std::optional<QByteArray> data = dataOfType(type, &copyError)) {
            mRecoveryCopy.Write(name, fileNameExtensionForType(type, kSaveOperation),
                                std::string_view(data->constData(), data->size()));
            copyError.clear();
        } else if (copyError.isEmpty()) {
            copyError = "The document has nothing to write.";
        }
    } catch (const MQException& failure) {
        copyError = ReasonFor(failure);
    } catch (const std::exception& failure) {
        copyError = QString::fromLocal8Bit(failure.what());
    }
    // The copy was written and no file had failed, so the flag is lifted and a later failure will
    // be told again.
    if (fileError.isEmpty() && copyError.isEmpty()) {
        mAutosaveFailureTold = false;
        return;
    }
    // The next intervals would fail alike: told once until a save succeeds.
    if (std::exchange(mAutosaveFailureTold, true))
        return;
    if (fileError.isEmpty()) {
        presentError(QString("Autosave could not keep a copy of the document \u201c%1\u201d.").arg(displayName()),
                     copyError);
        return;
    }
    QString reason = fileError;
    // The folder is mentioned only if a copy was written this time; with both the file and the
    // copy failing, the user reads just the file's reason.
    if (copyError.isEmpty())
        reason += QString("\n\nUntil it can be saved, Autosave keeps a copy of it in the folder \u201c%1\u201d.")
                      .arg(QFileInfo(mRecoveryCopy.GetPath()).absolutePath());
    presentError(QString("The document \u201c%1\u201d could not be saved.").arg(displayName()), reason);
}

bool MCNSDocument::saveDocumentAs()
{
    const MQAutoSaveBusyGuard saving;
    SendUsageEvent("Save As");
    firstSaveMessage();
    return runModalSavePanel(kSaveAsOperation);
}

bool MCNSDocument::saveDocumentTo()
{
    const MQAutoSaveBusyGuard saving;
    SendUsageEvent("Export");
    // The core document's export formats, through the common dialog
    // factory's save-as dialog when the program has one.
    MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr;
    // The core runs its own export dialog only when a common dialog factory is installed.
    // Otherwise this document's save panel offers its writable types.
    if (core != nullptr && MQCommonDialogFactory::GetInstance() != nullptr)
        return core->RunExportDialog();
    return runModalSavePanel(kSaveToOperation);
}

bool MCNSDocument::saveAsPDF()
{
    const MQAutoSaveBusyGuard saving;
    MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr;
    return core != nullptr && core->SaveAsPDF();
}

// The document's side of its own save panels.
class MCNSDocument::OwnSaver final : public MCSaveAsDialogSaver {
public:
    // Lives on the stack of runModalSavePanel for one panel run. The types must stand in the same
    // order as the names and extensions given to the dialog, because SaveToFile picks the type by
    // the format's index.
    OwnSaver(MCNSDocument& document, SaveOperation operation, QStringList types, QString proposed)
        : mDocument(document), mOperation(operation), mTypes(std::move(types)), mProposed(std::move(proposed))
    {
    }

    QWidget* GetPanelParent() override { return FirstWindow(mDocument.windowControllers()); }

    QString GetPanelFolder() override
    {
        // The file's folder may be gone with the file.
        const QUrl& file = mDocument.mFileURL;
        const QString folder = file.isEmpty() ? QString() : QFileInfo(file.toLocalFile()).absolutePath();
        // An untitled document has an empty folder here, which is no directory, so it too falls
        // back to the controller's panel folder.
        return QFileInfo(folder).isDir() ? folder : MCDocumentController::sharedDocumentController().panelFolder();
    }

    QString GetProposedFileName() override { return mProposed; }

    bool PreparePanel(MCSavePanel& panel) override { return mDocument.prepareSavePanel(panel); }

    // Decides whether the chosen path may be written. A path open in another document is refused
    // outright, and an existing file needs a confirmation unless it is this document's own and
    // unchanged.
    bool MayWriteFile(const QString& path) override
    {
        const QUrl url = QUrl::fromLocalFile(path);
        // The other window would later save its own text over this one.
        if (MCNSDocument* open = MCDocumentController::sharedDocumentController().documentForURL(url);
            open != nullptr && open != &mDocument) {
            mDocument.presentError(
                QString("You can't save this document with the name \u201c%1\u201d because a document with the "
                        "same name is open.")
                    .arg(QFileInfo(path).fileName()),
                "Choose another name, or close the other document first.");
            return false;
        }
        // The document's own file is replaced without a question, unless
        // another program wrote it meanwhile.
        if (QFileInfo::exists(path) && (url != mDocument.mFileURL || mDocument.FollowFile() == FileState::kChanged)) {
            const QString question =
                QString("\u201c%1\u201d already exists. Do you want to replace it?").arg(QFileInfo(path).fileName());
            return RunFileAlert(GetPanelParent(), question, "Replacing it will overwrite its current contents.",
                                "Replace");
        }
        return true;
    }

    bool SaveToFile(const QString& path, qsizetype format) override
    {
        // An index outside the list writes nothing, since there is no type to write.
        if (format < 0 || format >= mTypes.size())
            return false;
        const QUrl url = QUrl::fromLocalFile(path);
        QString error;
        // Going through saveToURL is what ties the document to the new file after Save As, while
        // an export by the same route leaves it alone.
        if (mDocument.saveToURL(url, mTypes[format], mOperation, &error)) {
            MCDocumentController::sharedDocumentController().noteFolderOf(url);
            return true;
        }
        mDocument.presentError(QString("The document \u201c%1\u201d could not be saved as \u201c%2\u201d.")
                                   .arg(mDocument.displayName(), QFileInfo(path).fileName()),
                               error);
        return false;
    }

private:
    MCNSDocument& mDocument;
    SaveOperation mOperation;
    QStringList mTypes;
    QString mProposed;
};

// Runs the save-as dialog with this document as its saver. Without a core document there is
// nothing to hand to the dialog, so it answers false before anything is shown.
bool MCNSDocument::runModalSavePanel(SaveOperation operation)
{
    const QStringList types = writableTypesForSaveOperation(operation);
    MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr;
    if (types.isEmpty() || core == nullptr)
        return false;
    std::vector<MQString> names;
    std::vector<MQString> extensions;
    // Filled in step with types, so one index means the same format in all three lists.
    for (const QString& type : types) {
        extensions.push_back(ToMQ(fileNameExtensionForType(type, operation)));
        names.push_back(MQDocumentTypes::GetDisplayNameForType(ToMQ(type)));
    }
    QString proposed = displayName();
    // An extension is cut only from the name of a document with a file; in an untitled document's
    // title a period is part of the name. The test for more than 0 keeps a name such as ".notes"
    // from becoming empty.
    if (const qsizetype period = proposed.lastIndexOf('.'); period > 0 && !mFileURL.isEmpty())
        proposed = proposed.left(period);
    OwnSaver saver(*this, operation, types, proposed + "." + fileNameExtensionForType(types.front(), operation));

    // The same dialog as the formats' save-as, made by the program's
    // factory when it has one; this document saves itself through it.
    const MQString title(operation == kSaveToOperation ? "Export" : "Save As");
    MQCommonDialogFactory* factory = MQCommonDialogFactory::GetInstance();
    std::unique_ptr<MQSaveAsDialog> made =
        factory != nullptr ? factory->MakeSaveAsDialog(*core, names, extensions, title, ToMQ(proposed)) : nullptr;
    // The cast gives null when the factory made no dialog or one of another class, to which no
    // saver can be given. The desktop's own dialog is made then.
    auto* dialog = dynamic_cast<MCSaveAsDialogBase*>(made.get());
    std::unique_ptr<MCSaveAsDialogBase> own;
    if (dialog == nullptr) {
        own = std::make_unique<MCSaveAsDialog>(*core, names, extensions, title, ToMQ(proposed));
        dialog = own.get();
    }
    // Must be set before Run, because the dialog writes through it. The saver is a local here and
    // stays valid until Run returns.
    dialog->SetSaver(&saver);
    return dialog->Run(false);
}

bool MCNSDocument::revertDocumentToSaved()
{
    SendUsageEvent("Revert");
    if (mFileURL.isEmpty())
        return false;
    // If the file was renamed or moved, this brings the URL up to date, so the revert reads it at
    // its new place. The answer is not needed, as reverting to a changed file is allowed too.
    FollowFile();
    const QString question =
        QString("Do you want to revert to the most recently saved revision of the document \"%1\"?").arg(displayName());
    if (!RunFileAlert(FirstWindow(windowControllers()), question, "Your current changes will be lost.", "Revert"))
        return false;
    return RevertOrTell();
}

bool MCNSDocument::RevertOrTell()
{
    QString error;
    mFailureTold = false;
    if (revertToContentsOfURL(mFileURL, mFileType, &error))
        return true;
    // The flag is cleared before the read and looked at after it. When it is set, no second alert
    // follows.
    if (!mFailureTold)
        presentError(QString("The document \u201c%1\u201d could not be reverted.").arg(displayName()), error);
    return false;
}

// Reads the file again and rebuilds the windows on the new contents. The steps up to readFromData
// can fail without loss: the old document and its windows still exist, and a hidden window is
// shown again.
bool MCNSDocument::revertToContentsOfURL(const QUrl& url, const QString& type, QString* error)
{
    const QString name = LastPathComponent(url);
    // Everything is read before anything is given up.
    QFile file(url.toLocalFile());
    if (!file.exists()) {
        SetError(error, QString("The file \u201c%1\u201d no longer exists.").arg(name));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, QString("The file \u201c%1\u201d could not be opened.").arg(name));
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SetError(error, QString("The file \u201c%1\u201d could not be read.").arg(name));
        return false;
    }
    const std::optional<MQFileStamp> read = MQFileStamp::OfDescriptor(file.handle());

    // The progress window lets events through, a window's coming to the
    // front among them.
    const QScopedValueRollback reverting(mReverting, true);
    std::unique_ptr<MQProgressDialog> progress;
    if (MQDialogFactory* factory = MQDialogFactory::GetInstance()) {
        progress = factory->NewProgressDialog(MQString(), false, false);
        if (progress)
            progress->StartProgress(ToMQ("Reverting " + name), {0, 0});
    }
    QWidget* window = FirstWindow(windowControllers());
    // The new window takes the old one's place, size and state, and stands
    // where it stood in the text.
    const QByteArray placement = window ? window->saveGeometry() : QByteArray();
    // Taken from the old window while it still stands, and given to the new one after it is shown.
    const std::any reading = mWindowControllers.empty() ? std::any() : mWindowControllers.front()->GetReadingPlace();
    if (window)
        window->hide();

    // The windows show the platform document the read replaces: it stays
    // until they are gone.
    std::shared_ptr<MCDocument> replaced = mMCDocument;
    const bool reverted = readFromData(data, type, error);
    if (reverted) {
        for (const auto& controller : mWindowControllers) {
            controller->WindowWillClose();
            MCResponderChain::SetDocumentResponder(controller->GetWindow(), nullptr);
        }
        mWindowControllers.clear();
        replaced.reset();
        // The read may have made an untitled document by clearing the URL. The stamp of the file
        // then no longer belongs to this document and is not stored.
        if (url == mFileURL) {
            mFileStamp = read;
            mHeldFile = MQHeldFile::OfDescriptor(file.handle());
        }
        // Done before the windows are made. It also discards a recovery copy and marks the saved
        // step in the new core's undo history.
        updateChangeCount(kChangeCleared);
        makeWindowControllers();
        if (QWidget* made = FirstWindow(windowControllers()); made && !placement.isEmpty())
            made->restoreGeometry(placement);
        showWindows();
        if (!mWindowControllers.empty())
            mWindowControllers.front()->TakeReadingPlace(reading);
    } else if (window) {
        window->show();
    }
    // Reached whether or not the read succeeded, so the progress ends in both cases.
    MQNotificationCenter::GetInstance().PostNotification(MQProgressMessages::kStopProgress);
    progress.reset();
    return reverted;
}

// Compares the file on disk with the stamp kept from the last read or save. If the file has gone
// from its path but is found elsewhere, the document moves with it: its URL, the recent list and
// the platform document's path all change. Callers must therefore use mFileURL as it is after the
// call.
MCNSDocument::FileState MCNSDocument::FollowFile()
{
    // Nothing known of the file: it is taken as it is.
    if (!mFileStamp || !mFileURL.isLocalFile())
        return FileState::kAsSaved;
    // Some file at the known path settles the matter, and the search below is for a path where
    // none is left.
    if (const std::optional<MQFileStamp> now = MQFileStamp::Of(NativePath(mFileURL)))
        return *now == *mFileStamp ? FileState::kAsSaved : FileState::kChanged;
    // The held file tells where it went on its disk; without it a move is
    // found only where it is cheap to look: a rename within the folder.
    std::string moved = mHeldFile.GetPath();
    if (moved.empty())
        moved = mFileStamp->FindInFolder(MCNativePath(QFileInfo(mFileURL.toLocalFile()).absolutePath()));
    const std::optional<MQFileStamp> there = MQFileStamp::Of(moved);
    const QUrl url = QUrl::fromLocalFile(MCPathFromNative(moved));
    // Found only as the file known, not in the trash, and no other
    // document's: two documents on one file would each save over the other.
    if (!there || !there->IsSameFile(*mFileStamp) || MQFilePaths::IsInTrash(moved) ||
        MCDocumentController::sharedDocumentController().documentForURL(url) != nullptr)
        return FileState::kGone;
    // setFileURL drops the stamp and the held file because the URL differs, so both are put aside
    // first and restored after it.
    const MQFileStamp known = *mFileStamp;
    MQHeldFile held = std::move(mHeldFile);
    MCDocumentController::sharedDocumentController().noteMovedRecentDocumentURL(mFileURL, url);
    setFileURL(url);
    mFileStamp = known;
    mHeldFile = std::move(held);
    if (mMCDocument)
        mMCDocument->SetFilePath(moved);
    // The old stamp was kept rather than the new one, so a file that was both moved and edited
    // counts as changed now and at the next check.
    return *there == known ? FileState::kAsSaved : FileState::kChanged;
}

// Reloads a file that another program has changed, without asking, as long as the document has no
// unsaved edits. An edited document is left alone here; saveDocument puts the question when it is
// saved.
void MCNSDocument::CheckFileOnDisk()
{
    // Reading replaces the windows, which a modal run or a read under way
    // may stand on.
    if (!mOpen || mReverting || MCModalStack::GetDepth() > 0)
        return;
    if (FollowFile() != FileState::kChanged || isDocumentEdited())
        return;
    const std::optional<MQFileStamp> now = MQFileStamp::Of(NativePath(mFileURL));
    // A stamp equal to mUnreadStamp means that this state of the file was already tried. Another
    // write to the file gives a new stamp and one more try.
    if (!now || now == mUnreadStamp)
        return;
    // Tried once: a file that cannot be read is left as it is (Save will
    // ask), and the windows coming up while it is read do not try again.
    mUnreadStamp = now;
    QString error;
    revertToContentsOfURL(mFileURL, mFileType, &error);
}

// Keeps the count as a distance from the saved state: two edits and two undos lead back to 0. An
// undo past the last save gives -1, which is not 0 and so does not discard the recovery copy.
void MCNSDocument::updateChangeCount(ChangeType change)
{
    switch (change) {
    case kChangeDone: ++mChangeCount; break;
    case kChangeUndone: --mChangeCount; break;
    case kChangeCleared:
        mChangeCount = 0;
        // Undo and redo back to this step find the document unmodified.
        if (MQUndoMgr* history = GetUndoManager())
            history->MarkSavedStep();
        break;
    }
    // Saved, reverted or undone to the saved text: nothing left to recover.
    if (mChangeCount == 0)
        mRecoveryCopy.Discard();
    UpdateWindowsEdited();
}

void MCNSDocument::UpdateWindowsEdited()
{
    // Every edit comes here, several times a key; Qt redoes the title and
    // sends its notice even for an unchanged state.
    const bool edited = isDocumentEdited();
    for (MCDocumentWindowController* controller : windowControllers()) {
        if (QWidget* window = controller->GetWindow(); window != nullptr && window->isWindowModified() != edited)
            window->setWindowModified(edited);
    }
}

void MCNSDocument::setUndoManager(std::unique_ptr<MCUndoManager> manager) { mUndoManager = std::move(manager); }

// Without a factory, or when it makes no controller, the document stays without a window and no
// error is reported.
void MCNSDocument::makeWindowControllers()
{
    MCDocumentFactory* factory = MCDocumentFactory::GetInstance();
    if (!factory)
        return;
    std::unique_ptr<MCDocumentWindowController> controller = factory->MakeWindowController(*this);
    if (!controller)
        return;
    if (mMCDocument && mFileURL.isLocalFile() && !mFileURL.toLocalFile().isEmpty())
        mMCDocument->SetFilePath(NativePath(mFileURL));
    addWindowController(std::move(controller));
}

// Takes ownership of the controller; null is ignored. The window gets its title, its modified mark
// and its place in the responder chain before the controller joins the list.
void MCNSDocument::addWindowController(std::unique_ptr<MCDocumentWindowController> controller)
{
    if (!controller)
        return;
    controller->SetDocument(this);
    if (QWidget* window = controller->GetWindow()) {
        window->setWindowTitle(displayName());
        window->setWindowModified(isDocumentEdited());
        MCResponderChain::SetDocumentResponder(window, this);
    }
    mWindowControllers.push_back(std::move(controller));
}

// Undoes the responder link while the window can still be reached, as erasing destroys the
// controller. The caller's pointer is dead afterwards; a controller not in the list is ignored.
void MCNSDocument::removeWindowController(MCDocumentWindowController* controller)
{
    auto it = std::find_if(mWindowControllers.begin(), mWindowControllers.end(),
                           [controller](const auto& held) { return held.get() == controller; });
    if (it == mWindowControllers.end())
        return;
    MCResponderChain::SetDocumentResponder((*it)->GetWindow(), nullptr);
    mWindowControllers.erase(it);
}

// Gives a separate list of plain pointers, so a loop over it is not upset when controllers are
// added meanwhile. The document still owns them, and a pointer is good only until its controller
// is removed.
std::vector<MCDocumentWindowController*> MCNSDocument::windowControllers() const
{
    std::vector<MCDocumentWindowController*> controllers;
    for (const auto& controller : mWindowControllers)
        controllers.push_back(controller.get());
    return controllers;
}

void MCNSDocument::showWindows()
{
    for (const auto& controller : mWindowControllers)
        controller->ShowWindow();
}

// These names must match the ones PerformAction handles, because ValidateUserInterfaceItem relies
// on this list to enable menu items.
bool MCNSDocument::RespondsToAction(const std::string& action) const
{
    static const char* const kActions[] = {"saveDocument:", "saveDocumentAs:", "saveDocumentTo:", "saveAsPDF:",
                                           "revertDocumentToSaved:", "performClose:", "undo:", "redo:"};
    return std::any_of(std::begin(kActions), std::end(kActions), [&](const char* a) { return action == a; });
}

// Answers whether the action is known here, not how it went: a cancelled save still gives true. An
// unknown action gives false.
bool MCNSDocument::PerformAction(const std::string& action, MQCommandID)
{
    // A cloud project copy saves through its document's own commands, which
    // upload it once it is on disk.
    if (action == "saveDocument:" || action == "saveDocumentAs:") {
        MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr;
        if (core && core->IsCorvelProjectCopy()) {
            const MQCommand command =
                core->CreateCommand(action == "saveDocument:" ? MQCommandIDs::kSave : MQCommandIDs::kSaveAs);
            // An empty command means the core offers none, and the ordinary save below takes over.
            if (!command.IsEmpty()) {
                command.Execute();
                return true;
            }
        }
    }
    if (action == "saveDocument:")
        saveDocument();
    else if (action == "saveDocumentAs:")
        saveDocumentAs();
    else if (action == "saveDocumentTo:")
        saveDocumentTo();
    else if (action == "saveAsPDF:")
        saveAsPDF();
    else if (action == "revertDocumentToSaved:")
        revertDocumentToSaved();
    else if (action == "performClose:")
        performClose();
    else if (action == "undo:" || action == "redo:") {
        // The handler reports a failed step itself.
        MQDocument* core = mMCDocument ? mMCDocument->GetDocument() : nullptr;
        // Naming the class in the call picks MQUndoCmdHandler's own Undo, even if a derived class
        // overrides it. Without a core document nothing is done, and the action still counts as
        // handled.
        if (core && action == "undo:")
            core->MQUndoCmdHandler::Undo();
        else if (core)
            core->MQUndoCmdHandler::Redo();
    } else
        return false;
    return true;
}

// Revert needs a file and unsaved edits, and undo and redo need a step to take. Other actions are
// enabled whenever RespondsToAction knows them.
bool MCNSDocument::ValidateUserInterfaceItem(const MCUserInterfaceItem& item)
{
    if (item.action == "revertDocumentToSaved:")
        return !mFileURL.isEmpty() && isDocumentEdited();
    if (item.action == "undo:")
        return mUndoManager && mUndoManager->canUndo();
    if (item.action == "redo:")
        return mUndoManager && mUndoManager->canRedo();
    return RespondsToAction(item.action);
}

// The core document is itself the undo history handed out here. mUndoManager is a different
// object, built on that core. Null when there is no core.
MQUndoMgr* MCNSDocument::GetUndoManager()
{
    return mMCDocument && mMCDocument->GetDocument() ? mMCDocument->GetDocument() : nullptr;
}

// The yes-or-no form: true when the action's button, index 0, was pressed. With an empty action
// the box has just OK, which is its Escape button as well, so dismissing it either way answers
// true.
bool MCNSDocument::RunFileAlert(QWidget* owner, const QString& message, const QString& informative,
                                const QString& action)
{
    return RunFileAlert(owner, message, informative, action.isEmpty() ? QStringList() : QStringList{action}) == 0;
}

// Answers the index of the pressed action, or -1 for the escape button or a run that ended without
// a click. With "Save Anyway" and "Revert" as actions, pressing Revert gives 1. The first action
// is the default button.
int MCNSDocument::RunFileAlert(QWidget* owner, const QString& message, const QString& informative,
                               const QStringList& actions, const QString& escape)
{
    QMessageBox box(owner);
    box.setIcon(QMessageBox::Warning);
    box.setText(message);
    box.setInformativeText(informative);
    std::vector<QPushButton*> buttons;
    for (const QString& action : actions.isEmpty() ? QStringList{QStringLiteral("OK")} : actions)
        buttons.push_back(box.addButton(action, QMessageBox::AcceptRole));
    box.setEscapeButton(actions.isEmpty() ? buttons.front()
                                          : box.addButton(escape, QMessageBox::RejectRole));
    box.setDefaultButton(buttons.front());
    MCModalStack::RunModal(box);
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? -1 : static_cast<int>(chosen - buttons.begin());
}

// Blocks in a modal run until the alert is dismissed, with the document's first window as owner if
// it has one.
void MCNSDocument::presentError(const QString& message, const QString& reason)
{
    RunFileAlert(FirstWindow(windowControllers()), message, reason);
}
