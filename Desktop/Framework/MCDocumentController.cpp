// The document controller.
#include "Desktop/Framework/MCDocumentController.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCApp.h"
#include "Desktop/Framework/MCDocument.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCIndeterminateProgressDlg.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace {

constexpr const char* kPrefRecentDocuments = "Recent Documents";

// Never deleted at exit: the documents own widgets, which must go while the
// Qt application exists (DeleteShared).
MCDocumentController* sShared = nullptr;

// A file by the path it has on disk: a link, or a path through one, names
// the file it leads to. A file that is gone keeps its written path.
QString FilePathOf(const QUrl& url)
{
    const QFileInfo file(url.toLocalFile());
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

MCDocumentController::MCDocumentController() = default;

MCDocumentController::~MCDocumentController()
{
    // The callback is dropped first, so that the closings below do not call out to an observer
    // while the controller is being destroyed.
    mDocumentsChanged = nullptr;
    // Closing removes each document from the list.
    while (!mDocuments.empty()) {
        // The local shared pointer keeps the document alive while close() takes it off the list.
        // The erase afterwards ensures that the list shrinks on every round, so the loop ends even
        // if close() left the document in it.
        const std::shared_ptr<MCNSDocument> document = mDocuments.back();
        document->close();
        std::erase(mDocuments, document);
    }
}

MCDocumentController& MCDocumentController::sharedDocumentController()
{
    if (!sShared)
        sShared = new MCDocumentController;
    return *sShared;
}

void MCDocumentController::SetShared(std::unique_ptr<MCDocumentController> controller)
{
    // The old controller and its documents go before the new one is put in place, so documents
    // closing here still reach the controller that held them.
    DeleteShared();
    sShared = controller.release();
}

void MCDocumentController::DeleteShared()
{
    // The documents closing meanwhile still find the controller.
    delete sShared;
    sShared = nullptr;
}

void MCDocumentController::addDocument(std::shared_ptr<MCNSDocument> document)
{
    // A null or already listed document is ignored, and the change callback is not run for it.
    if (!document || std::find(mDocuments.begin(), mDocuments.end(), document) != mDocuments.end())
        return;
    mDocuments.push_back(std::move(document));
    if (mDocumentsChanged)
        mDocumentsChanged();
}

void MCDocumentController::removeDocument(MCNSDocument* document)
{
    // The callback runs only when something was really removed, so a second removal of the same
    // document is silent.
    if (std::erase_if(mDocuments, [document](const auto& held) { return held.get() == document; }) > 0 &&
        mDocumentsChanged)
        mDocumentsChanged();
}

MCNSDocument* MCDocumentController::documentForURL(const QUrl& url) const
{
    if (url.isEmpty())
        return nullptr;
    // Both sides are compared by resolved path, so a file opened through a link is found again
    // when it is opened by its real path. Untitled documents have an empty URL and are passed
    // over.
    const QString wanted = FilePathOf(url);
    for (const auto& document : mDocuments) {
        if (!document->fileURL().isEmpty() && FilePathOf(document->fileURL()) == wanted)
            return document.get();
    }
    return nullptr;
}

MCNSDocument* MCDocumentController::currentDocument() const
{
    if (const QWidget* active = QApplication::activeWindow()) {
        for (const auto& document : mDocuments) {
            for (MCDocumentWindowController* controller : document->windowControllers()) {
                if (controller->GetWindow() == active)
                    return document.get();
            }
        }
    }
    // When the active window belongs to no document, such as a dialog, or no window is active, the
    // most recently added document stands in.
    return mDocuments.empty() ? nullptr : mDocuments.back().get();
}

QStringList MCDocumentController::displayNamesOfDocuments() const
{
    QStringList names;
    for (const auto& document : mDocuments)
        names << document->displayName();
    return names;
}

QString MCDocumentController::typeForContentsOfURL(const QUrl& url, QString* error) const
{
    // The type is decided by the last suffix of the file name; the contents are not read. An
    // unknown suffix gives an empty type, which callers take as failure, with the text in error
    // when they asked for one.
    const MQString extension(StdString(QFileInfo(url.toLocalFile()).suffix()));
    const QString type = StringWithMQString(MQDocumentTypes::GetTypeForExtension(extension));
    if (type.isEmpty() && error)
        *error = QString("\u201c%1\u201d could not be opened because Marrowquill cannot open files of this type.")
                     .arg(url.fileName());
    return type;
}

QString MCDocumentController::defaultType() const { return MQDocumentTypes::kMQX; }

std::shared_ptr<MCNSDocument> MCDocumentController::makeDocumentObject() { return std::make_shared<MCNSDocument>(); }

std::shared_ptr<MCNSDocument> MCDocumentController::makeDocumentWithContentsOfURL(const QUrl& url, const QString& type,
                                                                                  QString* error, bool* told)
{
    std::shared_ptr<MCNSDocument> document = makeDocumentObject();
    if (!document || !document->initWithContentsOfURL(url, type, error)) {
        // The told flag says that the user has already been shown this failure. It is written only
        // on failure here, so a caller that reads it after a success must have set it beforehand.
        if (told)
            *told = document && document->failureWasTold();
        return {};
    }
    return document;
}

std::shared_ptr<MCNSDocument> MCDocumentController::makeUntitledDocumentOfType(const QString& type, QString* error,
                                                                              bool* told)
{
    std::shared_ptr<MCNSDocument> document = makeDocumentObject();
    if (!document || !document->initWithType(type, error)) {
        if (told)
            *told = document && document->failureWasTold();
        return {};
    }
    return document;
}

MCNSDocument* MCDocumentController::openRecoveryCopy(MCRecoveryCopy& copy, QString* error, bool* told)
{
    std::shared_ptr<MCNSDocument> document = makeDocumentObject();
    const bool read = document && document->initWithRecoveryCopy(copy, error);
    if (told)
        *told = !read && document && document->failureWasTold();
    if (!read)
        return nullptr;
    // The order matters: the untitled document is closed while the recovered one has no window
    // yet, so that its window state can still be handed over before AddWithWindows makes the
    // window.
    CloseDocumentGivingWayTo(*document);
    return AddWithWindows(document, true);
}

MCNSDocument* MCDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool display, QString* error,
                                                                  bool* told)
{
    // Cleared at the start because the early returns below, such as the one for an unknown type,
    // do not write it.
    if (told)
        *told = false;
    // A file that is already open is not read again: its windows come forward if asked for, and
    // the folder and recent list stay as they are.
    if (MCNSDocument* open = documentForURL(url)) {
        if (display)
            open->showWindows();
        return open;
    }
    const QString type = typeForContentsOfURL(url, error);
    if (type.isEmpty())
        return nullptr;
    const std::shared_ptr<MCNSDocument> made = makeDocumentWithContentsOfURL(url, type, error, told);
    // A template opens untitled from where templates are kept (the
    // program's own folder for the one a start opens): the panels stay
    // where the writer's scripts are. It is a new document (New opens the
    // default template), which leaves the launch's untitled one open.
    const bool fromTemplate = MCNSDocument::isScreenplayTemplate(type) || MCNSDocument::isLegacyTemplateType(type);
    if (made && !fromTemplate)
        CloseDocumentGivingWayTo(*made);
    // A failed read arrives here as null and comes back as null. The folder and the recent list
    // are noted only after a document was really added.
    MCNSDocument* document = AddWithWindows(made, display);
    if (document && !fromTemplate) {
        noteFolderOf(url);
        noteNewRecentDocumentURL(url);
    }
    return document;
}

MCNSDocument* MCDocumentController::openDocumentOrAlert(const QUrl& url)
{
    QString error;
    bool told = false;
    if (MCNSDocument* document = openDocumentWithContentsOfURL(url, true, &error, &told))
        return document;
    // The alert is skipped when the document has already told the user, who would otherwise see
    // two messages for one failure.
    if (!told)
        MCNSDocument::RunFileAlert(nullptr, QString("The document \u201c%1\u201d could not be opened.").arg(url.fileName()),
                                   error);
    return nullptr;
}

MCNSDocument* MCDocumentController::openUntitledDocumentAndDisplay(bool display, QString* error, bool* told)
{
    if (told)
        *told = false;
    return AddWithWindows(makeUntitledDocumentOfType(defaultType(), error, told), display);
}

MCNSDocument* MCDocumentController::openUntitledDocumentOrAlert()
{
    QString error;
    bool told = false;
    if (MCNSDocument* document = openUntitledDocumentAndDisplay(true, &error, &told))
        return document;
    if (!told)
        MCNSDocument::RunFileAlert(nullptr, "A new document could not be made.", error);
    return nullptr;
}

MCDocument* MCDocumentController::documentGivingWay() const
{
    // The active document is null here when there is no application object or when it is not an
    // MCDocument.
    MCApp* app = MCApp::Instance();
    auto* active = app != nullptr ? dynamic_cast<MCDocument*>(app->GetActiveDocument()) : nullptr;
    // At launch no window may be active yet (the recovery offer stood over
    // them): the launch's only script is the one to replace.
    if (active == nullptr && mDocuments.size() == 1)
        active = mDocuments.front()->mcDocument();
    return active != nullptr && active->GivesWayToOpenedFile() ? active : nullptr;
}

void MCDocumentController::CloseDocumentGivingWayTo(const MCNSDocument& opened)
{
    // This must run before the opened document is added to the list: documentGivingWay falls back
    // on the only document there, and with two in the list that fallback would not apply.
    MCDocument* active = documentGivingWay();
    if (active == nullptr || active == opened.mcDocument())
        return;
    // The file's window takes the place the writer gave the untitled one.
    if (active->GetWindow() != nullptr && opened.mcDocument() != nullptr)
        opened.mcDocument()->TakeWindowPlaceOf(active->GetWindowState());
    active->CloseDocument();
}

MCNSDocument* MCDocumentController::AddWithWindows(const std::shared_ptr<MCNSDocument>& document, bool display)
{
    if (!document)
        return nullptr;
    // The document joins the list before its windows are made, and the list's shared pointer keeps
    // it alive once the caller's own is gone. The returned pointer is not owning.
    addDocument(document);
    document->makeWindowControllers();
    if (display)
        document->showWindows();
    return document.get();
}

std::vector<MCNSDocument*> MCDocumentController::openDocument()
{
    QStringList patterns;
    for (const QString& type : readableTypes()) {
        const QString pattern = "*." + MCNSDocument::fileNameExtensionForType(type, MCNSDocument::kSaveOperation);
        // Types can share an extension, so each pattern is entered once. The patterns are joined
        // with spaces, as Qt's name filters expect.
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
    QStringList chosen;
    {
        // Gone before anything opens: the window it belongs to may be the
        // untitled script that gives way to the file, and would take the
        // panel with it.
        QFileDialog panel(QApplication::activeWindow());
        panel.setOption(QFileDialog::DontUseNativeDialog);
        panel.setAcceptMode(QFileDialog::AcceptOpen);
        panel.setFileMode(QFileDialog::ExistingFiles);
        panel.setWindowTitle("Open");
        panel.setDirectory(panelFolder());
        panel.setNameFilters({QString("Marrowquill Documents (%1)").arg(patterns.join(' ')), "All Files (*)"});
        if (MCModalStack::RunModal(panel) == QDialog::Accepted)
            chosen = panel.selectedFiles();
    }
    // Each chosen file is opened on its own: one that fails has its alert and is left out of the
    // result, and the rest still open. A cancelled panel gives an empty vector.
    std::vector<MCNSDocument*> opened;
    for (const QString& path : chosen) {
        const QString name = QFileInfo(path).fileName();
        // A long read shows which file it is; the panel goes when it is done.
        const std::unique_ptr<MCIndeterminateProgressDlg> progress = MCIndeterminateProgressDlg::CreateNonModal(
            MQString("Opening"), MQString(StdString(name)), false);
        progress->Run();
        if (OpeningHookSlot())
            OpeningHookSlot()(name);
        if (MCNSDocument* document = openDocumentOrAlert(QUrl::fromLocalFile(path)))
            opened.push_back(document);
    }
    return opened;
}

MCDocumentController::OpeningHook& MCDocumentController::OpeningHookSlot()
{
    // A function-local static is made at first use, so the hook can be set at any time without
    // depending on the order of static initialisation.
    static OpeningHook hook;
    return hook;
}

void MCDocumentController::SetOpeningHook(OpeningHook hook)
{
    OpeningHookSlot() = std::move(hook);
}

QString MCDocumentController::panelFolder() const
{
    // Not the program's working folder, which the writer never chose.
    if (!mLastFolder.isEmpty() && QFileInfo(mLastFolder).isDir())
        return mLastFolder;
    // The documents folder is used when there is no last folder or it has since gone, and the home
    // folder when the documents folder is missing as well.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void MCDocumentController::noteFolderOf(const QUrl& url)
{
    if (url.isLocalFile())
        mLastFolder = QFileInfo(url.toLocalFile()).absolutePath();
}

QList<QUrl> MCDocumentController::recentDocumentURLs() const
{
    std::string bytes;
    MQPreference().GetData(kPrefRecentDocuments, bytes);
    QList<QUrl> urls;
    for (const QString& path : MCPathsFromData(bytes))
        urls << QUrl::fromLocalFile(path);
    return urls;
}

void MCDocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    const QString path = FilePathOf(url);
    // The new path goes in front, and its older entry is skipped: noting b in a list of a, b, c
    // gives b, a, c. Counting the new path too, the list stays within kMaximumRecentDocuments, and
    // the entries at the end drop out first.
    QStringList paths{path};
    for (const QUrl& recent : recentDocumentURLs()) {
        if (paths.size() < kMaximumRecentDocuments && FilePathOf(recent) != path)
            paths << recent.toLocalFile();
    }
    MQPreference().SetData(kPrefRecentDocuments, MCDataFromPaths(paths));
}

void MCDocumentController::noteMovedRecentDocumentURL(const QUrl& from, const QUrl& to)
{
    if (!from.isLocalFile() || !to.isLocalFile())
        return;
    const QString was = FilePathOf(from);
    const QString now = FilePathOf(to);
    if (was == now)
        return;
    // An older move to the old place goes on to the new one.
    for (QUrl& moved : mRecentMoves) {
        if (FilePathOf(moved) == was)
            moved = to;
    }
    // With a moved to b and then b to c, the loop above turns a's entry into c and this adds b to
    // c, so one lookup is enough for either old place.
    mRecentMoves.insert(was, to);
    QStringList paths;
    for (const QUrl& recent : recentDocumentURLs()) {
        const QString path = FilePathOf(recent);
        // The moved file takes over the position of its old path. With both c and b listed and b
        // moved to c, the old c entry is dropped and b becomes c, so the file is listed once.
        if (path == now)
            continue;
        paths << (path == was ? now : recent.toLocalFile());
    }
    MQPreference().SetData(kPrefRecentDocuments, MCDataFromPaths(paths));
}

QUrl MCDocumentController::movedRecentDocumentURL(const QUrl& url) const
{
    if (!url.isLocalFile() || mRecentMoves.isEmpty())
        return url;
    // A URL with no recorded move is returned unchanged. The moves are kept in this object and not
    // written to the preference.
    return mRecentMoves.value(FilePathOf(url), url);
}

void MCDocumentController::clearRecentDocuments()
{
    MQPreference().Remove(kPrefRecentDocuments);
    // The recorded moves serve only entries of the recent list, so they are emptied with it.
    mRecentMoves.clear();
}

bool MCDocumentController::closeAllDocuments()
{
    // Every document is asked before any closes, so that a Cancel at any
    // prompt leaves every window as it was.
    const std::vector<std::shared_ptr<MCNSDocument>> documents = mDocuments;
    for (const auto& document : documents) {
        if (document->IsOpen() && !document->canCloseDocument())
            return false;
    }
    for (const auto& document : documents) {
        if (document->IsOpen())
            document->close();
    }
    return true;
}

QStringList MCDocumentController::readableTypes()
{
    QStringList types;
    for (const MQString& type : MQDocumentTypes::GetAllTypes())
        types << StringWithMQString(type);
    return types;
}
