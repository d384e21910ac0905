// Our document class and controller with a small test document type:
// new, open, edit, Save, Save As, Export, Revert and close with its prompt,
// every panel and alert answered through the modal stack's hook; failing
// writes that leave the old file byte for byte.
#include "DocumentTestApp.h"
#include "MCDialogTestSupport.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQHeldFile.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQManualClock.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Framework/MQAutoSaveMgr.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocClosePreventer.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQSaveAsDialog.h"
#include "Common/Framework/MQDocumentDelegate.h"
#include "Common/Framework/MQUndoObject.h"
#include "Desktop/Foundation/MCEventSystem.h"
#include "Desktop/Framework/MCDeprecatedFileWarningDialog.h"
#include "Desktop/Framework/MCDeprecatedFileWarningDialogController.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCDocumentWindowController.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "Desktop/Framework/MCRecoveryCopy.h"
#include "Desktop/Framework/MCResponderChain.h"
#include "Desktop/Framework/MCSavePanel.h"
#include "Desktop/Framework/MCUndoManager.h"
#include "Desktop/Framework/MCUndoRedoCocoaCommand.h"
#include "Desktop/Framework/MCWindow.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

using namespace doctest;
namespace fs = std::filesystem;

// Each test runs against a new controller, a new document factory and two temporary folders of its
// own, one for documents and one in place of the user's data folder. A test drives the controller
// or a document, answers what pops up through ScopedDialogAnswers, and then compares the file on
// disk, the core text and the window.
class DocumentTest : public ::testing::Test {
protected:
    // The parts go in from the bottom up: timers, string lists, dialogs, document factory, export
    // objects and usage events, and last the controller that calls on them. The data folder is
    // redirected before any of them, so no recovery copy can land in the folder of the person
    // running the tests.
    void SetUp() override
    {
        // Autosave's recovery copies go to the data folder of a user of the test's own.
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            savedDataHome = data;
        ::setenv("XDG_DATA_HOME", (dataHome.Path() / "data").c_str(), 1);
        // From here on periodic actions are driven by hand: a test finds an object's invoker
        // through this pointer and calls Fire once for each second it wants to pass.
        timers = &MQManualPeriodicActionFactory::Install();
        // The framework's texts from the shipped string lists.
        MQDirectoryFactory::SetInstance(
            std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
        MCDialogFactory::Install();
        // The factory is given the document folder, and its default template lies there. That is
        // why counts of the folder's entries come out one higher than the scripts a test has made.
        factory = &DocumentFactory::Install(folder.Path());
        // Exports come out as a first line "EXPORT type name" followed by the core text, so a test
        // can tell an exported file from a native one and see which type was written.
        MQCoreExportObjectFactory::SetInstance(std::make_unique<ExportFactory>());
        usage = &UsageEvents::Install();
        MCDocumentController::SetShared(std::make_unique<MCDocumentController>());
        // The revert progress window stays up a moment; tests do not wait.
        MCProgressDialog::SetFinishWait([](std::chrono::milliseconds) {});
    }
    // The controller goes first, while the dialogs, factories and usage events that its documents
    // may still reach are installed. The write function is cleared here as well as in the tests,
    // because a failed ASSERT leaves a test early and would otherwise carry a failing writer into
    // the next one.
    void TearDown() override
    {
        MCDocumentController::DeleteShared();
        MCProgressDialog::SetFinishWait({});
        MQAtomicFileWriter::SetWriteFunction({});
        MQUsageEventSender::DeleteInstance();
        MQCoreExportObjectFactory::DeleteInstance();
        MCDocumentFactory::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        // A variable that did not exist before is removed again and not set to an empty text,
        // which getenv would report as present.
        if (savedDataHome)
            ::setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }

    static MCDocumentController& Controller() { return MCDocumentController::sharedDocumentController(); }

    // The name is UTF-8 and may hold subfolders or a dot-dot. It is joined as it stands, with no
    // link resolved, so a test can compare the URL a document keeps with the path it was reached
    // by.
    QUrl UrlOf(const std::string& name) const
    {
        return QUrl::fromLocalFile(QString::fromStdString((folder.Path() / name).native()));
    }
    QString PathOf(const std::string& name) const { return QString::fromStdString((folder.Path() / name).native()); }

    // Writes the bytes first and then opens them through the controller, so the file is just as
    // the document knows it. A failed open is reported with EXPECT, since ASSERT cannot be used in
    // a function that returns a value; callers ASSERT on the result before they use it.
    MCNSDocument* Open(const std::string& name, const std::string& bytes)
    {
        folder.Write(name, bytes);
        QString error;
        MCNSDocument* document = Controller().openDocumentWithContentsOfURL(UrlOf(name), true, &error);
        EXPECT_NE(document, nullptr) << error.toStdString();
        return document;
    }

    // Meant for a document that is not null and whose platform document came from the test's
    // factory, since the result of the cast is dereferenced at once.
    static PlatformDocument& Platform(MCNSDocument* document)
    {
        return *dynamic_cast<PlatformDocument*>(document->mcDocument());
    }
    static CoreDocument& Core(MCNSDocument* document) { return Platform(document).Core(); }
    // Null while a document has no window controller. Revert replaces the window, so tests ask
    // here again afterwards and do not go on with an earlier pointer.
    static QWidget* Window(MCNSDocument* document)
    {
        return document->windowControllers().empty() ? nullptr : document->windowControllers().front()->GetWindow();
    }
    std::string Read(const std::string& name) const { return MQTempFolder::Read(folder.Path() / name); }
    // What the window system tells a document window that comes to the front.
    static void Activate(MCNSDocument* document)
    {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(Window(document), &activate);
        // sendEvent delivers the activation at once; this extra round of the event loop lets
        // anything that was queued in answer to it happen before the test looks.
        QApplication::processEvents();
    }

    // Read-only for everyone: refused even for a user the system lets write
    // anywhere. LockFolder locks the folder the file is in.
    static void LockFile(const fs::path& file) { fs::permissions(file, kReadOnly); }
    static void LockFolder(const fs::path& file)
    {
        // The owner keeps the search permission. Without it the file inside could not be reached
        // at all, and a test would see a missing file where it wants a locked folder.
        fs::permissions(file.parent_path(), kReadOnly | fs::perms::owner_exec);
    }
    static constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

    // Where autosave keeps the documents it cannot save into their files.
    fs::path RecoveryFolder() const { return dataHome.Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Autosave"; }
    // The recovery folder's files, hidden ones too, by name with their bytes.
    std::map<std::string, std::string> RecoveryCopies() const
    {
        std::map<std::string, std::string> copies;
        // Given an error code, the iterator of a missing folder is simply an empty range, so a
        // recovery folder that was not made yet reads as no copies and does not throw.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(RecoveryFolder(), error))
            copies[entry.path().filename().native()] = MQTempFolder::Read(entry.path());
        return copies;
    }

    MQManualPeriodicActionFactory* timers = nullptr;
    // Both temporary folders are members of the fixture, so they are still there during TearDown,
    // when the controller and its documents go.
    MQTempFolder dataHome;
    std::optional<std::string> savedDataHome;
    MQTempFolder folder;
    CoreApp coreApp;
    DesktopApp desktopApp;
    // This pointer and usage refer to objects held by the installed instances, not by the fixture;
    // they are good until TearDown deletes those.
    DocumentFactory* factory = nullptr;
    UsageEvents* usage = nullptr;
};

TEST_F(DocumentTest, ANewDocumentStartsFromTheDefaultTemplateAndIsUntitled)
{
    QString error;
    MCNSDocument* document = Controller().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(document, nullptr) << error.toStdString();
    // An empty URL and an empty type are what make the document untitled. Its text and the name
    // "Untitled Default" come from the template, but nothing ties it to the template's file, so a
    // Save has to ask for a name and cannot write over the template.
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_TRUE(document->fileType().isEmpty());
    EXPECT_EQ(document->displayName(), "Untitled Default");
    EXPECT_EQ(Core(document).text, "FADE IN:\n");
    ASSERT_NE(Window(document), nullptr);
    EXPECT_TRUE(Window(document)->isVisible());
    EXPECT_EQ(Window(document)->windowTitle(), "Untitled Default");
    EXPECT_EQ(Core(document).GetTitle(), MQString("Untitled Default"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->mcDocument()->HasFile());
    EXPECT_TRUE(document->mcDocument()->GetFileSpec().IsEmpty());
    // Registered among the open documents through its platform document.
    const auto& open = MQDocument::GetOpenDocuments();
    // Looked up by address: the list must hold this very core document, not one with an equal
    // title or text.
    EXPECT_NE(std::find(open.begin(), open.end(), &Core(document)), open.end());
}

TEST_F(DocumentTest, ANativeFileKeepsItsNameAndOpensOnce)
{
    MCNSDocument* document = Open("Pilot Draft.mqx", NativeBytes("INT. HOUSE - DAY"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->fileType(), "com.marrowquill.mqx");
    EXPECT_EQ(document->displayName(), "Pilot Draft.mqx");
    EXPECT_EQ(Core(document).text, "INT. HOUSE - DAY");
    // madeWith logs each document the factory makes as its type and file name. Its length also
    // serves, further down, to count how often a file was read.
    EXPECT_EQ(factory->madeWith.back(), "mqx Pilot Draft.mqx");
    EXPECT_TRUE(document->mcDocument()->HasFile());
    EXPECT_EQ(document->mcDocument()->GetFileSpec().GetNativePath(), (folder.Path() / "Pilot Draft.mqx").native());
    EXPECT_EQ(Core(document).GetDocumentName(), MQString("Pilot Draft.mqx"));
    EXPECT_EQ(Platform(document).filePath, (folder.Path() / "Pilot Draft.mqx").native());

    // Asking for a file that is open gives back the same pointer and leaves the count at 1. The
    // error pointer may be null when the caller wants no reason.
    EXPECT_EQ(Controller().openDocumentWithContentsOfURL(UrlOf("Pilot Draft.mqx"), true, nullptr), document);
    EXPECT_EQ(Controller().documents().size(), 1u);
}

// However the path reaches an open file, the file's window comes forward:
// two windows on one file would each save over the other's changes.
TEST_F(DocumentTest, AFileOpenedAgainThroughALinkOrAnotherPathIsTheSameDocument)
{
    MCNSDocument* document = Open("drafts/Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    // The link's target is relative to the folder the link is in, so drafts/Link.mqx leads to
    // drafts/Pilot.mqx; the second link makes that folder reachable as current. None of the paths
    // tried below equals the first one as text, so a comparison of path strings would open a
    // second document.
    fs::create_symlink("Pilot.mqx", folder.Path() / "drafts" / "Link.mqx");
    fs::create_directory_symlink("drafts", folder.Path() / "current");
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"a link to the file", "drafts/Link.mqx"},
        {"a path through a linked folder", "current/Pilot.mqx"},
        {"a path with a dot-dot", "drafts/../drafts/Pilot.mqx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(Controller().openDocumentWithContentsOfURL(UrlOf(c.path), true, &error), document);
        EXPECT_EQ(Controller().documents().size(), 1u);
    }
    // A file of the same name elsewhere is another document.
    EXPECT_NE(Open("Pilot.mqx", NativeBytes("two")), document);
    // Two documents now, although both files are called Pilot.mqx: what counts is the file that is
    // reached, not its name.
    EXPECT_EQ(Controller().documents().size(), 2u);
}

TEST_F(DocumentTest, FilesThatAreNotNativeOpenUntitledWithUniqueNames)
{
    struct Case {
        const char* name;
        const char* file;
        const char* displayName;
    };
    // The rows depend on their order. No document is closed in the loop, so each name is chosen
    // against those already open: the first import is "Untitled Document" and the next one gets a
    // 2, and the two Sitcom templates do likewise. The legacy rows keep their bare names, with no
    // "Untitled" in front.
    const Case cases[] = {
        {"an RTF file", "Treatment.rtf", "Untitled Document"},
        {"a text file after it", "Notes.txt", "Untitled Document 2"},
        {"a template", "Sitcom.mqxt", "Untitled Sitcom"},
        {"the same template again", "Sitcom copy/Sitcom.mqxt", "Untitled Sitcom 2"},
        {"a legacy script: its bare name", "Old Pilot.mqr", "Old Pilot"},
        {"a legacy template", "Old Template.mqt", "Old Template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.file;
        // The template rows need native bytes with the template flag set; for the imports and the
        // legacy files the test's factory takes plain text.
        const bool native = name.ends_with(".mqxt");
        MCNSDocument* document = Open(name, native ? NativeBytes("text", true) : "text");
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->displayName(), c.displayName);
        // Without a file of its own, an imported document cannot write back over the source it was
        // read from.
        EXPECT_TRUE(document->fileURL().isEmpty());
        EXPECT_FALSE(document->mcDocument()->HasFile());
        EXPECT_EQ(Window(document)->windowTitle(), c.displayName);
    }
}

TEST_F(DocumentTest, SavingAnImportedFileAsksForANameAndStoresTheNativeType)
{
    MCNSDocument* document = Open("Treatment.rtf", "Rich text");
    ASSERT_NE(document, nullptr);
    QStringList filters;
    // The name is chosen without an extension and the file must still come out as Treatment.mqx:
    // the native type is the one filter on offer, and its extension is added.
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        filters = dynamic_cast<QFileDialog&>(dialog).nameFilters();
        ChooseFile(PathOf("Treatment"))(dialog);
    }});
    EXPECT_TRUE(document->saveDocument());
    EXPECT_EQ(filters, QStringList{"Marrowquill Document (*.mqx)"});
    EXPECT_EQ(Read("Treatment.mqx"), NativeBytes("Rich text"));
    // The source of the import stays as it was. From here on the document belongs to the new
    // native file, which its URL, type, display name and window title all show.
    EXPECT_EQ(Read("Treatment.rtf"), "Rich text");
    EXPECT_EQ(document->fileURL(), UrlOf("Treatment.mqx"));
    EXPECT_EQ(document->fileType(), "com.marrowquill.mqx");
    EXPECT_EQ(document->displayName(), "Treatment.mqx");
    EXPECT_EQ(Window(document)->windowTitle(), "Treatment.mqx");
    EXPECT_EQ(Platform(document).savedAs, std::vector<std::string>{"Treatment.mqx"});
}

TEST_F(DocumentTest, EditAndSaveReplaceTheFile)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("FADE IN:"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" INT. HOUSE");
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(Core(document).IsModified());

    // Earlier events are dropped, so the comparison below sees just what the save reports.
    usage->events.clear();
    EXPECT_TRUE(document->saveDocument());
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("FADE IN: INT. HOUSE"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(usage->events, std::vector<std::string>{"Save"});
    // The count would catch a temporary file left beside the document: the two entries are
    // Pilot.mqx and the template.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2); // and the template

    // The core's Save goes the same way.
    Core(document).Edit("!");
    // Saving from the core's side has to reach the same file and clear the edited state too,
    // because autosave works with core documents and not with platform ones.
    EXPECT_TRUE(Core(document).Save());
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("FADE IN: INT. HOUSE!"));
    EXPECT_FALSE(Core(document).IsModified());
}

TEST_F(DocumentTest, SaveAsMovesTheDocumentToTheNewFile)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" two");
    usage->events.clear();
    ScopedDialogAnswers answers({ChooseFile(PathOf("Pilot v2.mqx"))});
    // The edited text goes to the new file and the old file stays at "one". The document then
    // belongs to the new file, so its URL, its title and its edited mark change together.
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(Read("Pilot v2.mqx"), NativeBytes("one two"));
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("one"));
    EXPECT_EQ(document->fileURL(), UrlOf("Pilot v2.mqx"));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(Platform(document).savedAs, std::vector<std::string>{"Pilot v2.mqx"});
    EXPECT_EQ(usage->events, std::vector<std::string>{"Save As"});
    EXPECT_EQ(Core(document).GetTitle(), MQString("Pilot v2.mqx"));
}

// The program's save-as dialog, as the formats' save-as gets it, asked for
// the native Save As and recorded.
class RecordingSaveAsFactory : public MCMarrowquillCommonDialogFactory {
public:
    struct Asked {
        std::string title;
        std::vector<std::string> names;
        std::vector<std::string> extensions;
        std::string proposed;
    };
    // Notes what was asked for and then lets the base class build the dialog, so the panel the
    // test answers is the program's own and the request is merely observed.
    std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument& document, const std::vector<MQString>& names,
                                                     const std::vector<MQString>& extensions,
                                                     const MQString& panelTitle,
                                                     const MQString& proposedName) override
    {
        Asked seen{panelTitle.str(), {}, {}, proposedName.str()};
        for (const MQString& name : names)
            seen.names.push_back(name.str());
        for (const MQString& extension : extensions)
            seen.extensions.push_back(extension.str());
        asked.push_back(seen);
        return MCMarrowquillCommonDialogFactory::MakeSaveAsDialog(document, names, extensions, panelTitle,
                                                                  proposedName);
    }
    std::vector<Asked> asked;
};

// Save As runs the common save-as dialog: a name with a colon is refused
// while the panel stays, a failed save is told and leaves the document on
// its file and edited, a save moves it to the new file, unedited.
TEST_F(DocumentTest, SaveAsRunsTheCommonSaveAsDialog)
{
    auto owned = std::make_unique<RecordingSaveAsFactory>();
    // The reference outlives the move, since moving the pointer leaves the object where it is. It
    // ends with DeleteInstance at the bottom of the test, so the requests have to be compared
    // before that.
    RecordingSaveAsFactory& dialogs = *owned;
    MQCommonDialogFactory::SetInstance(std::move(owned));
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" two");
    std::vector<std::string> told;
    const auto note = [&told](QDialog& dialog) {
        told.push_back(dynamic_cast<QMessageBox&>(dialog).text().toStdString());
        ClickButton(dialog, "OK");
    };
    bool stayed = false;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
                                     auto& panel = dynamic_cast<QFileDialog&>(dialog);
                                     panel.selectFile(PathOf("Act: One.mqx"));
                                     // QFileDialog declares accept as protected while in QDialog
                                     // it is public. Calling it through the base still runs the
                                     // panel's own override, and with it the check of the name.
                                     static_cast<QDialog&>(panel).accept();
                                     // A panel that let the name through would have the result
                                     // Accepted. A refused name leaves the panel running, so the
                                     // answer has to reject it, or the modal run would not end.
                                     stayed = panel.result() != QDialog::Accepted;
                                     panel.reject();
                                 },
                                 note});
    EXPECT_FALSE(document->saveDocumentAs());
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(fs::exists(folder.Path() / "Act: One.mqx"));

    // The disk is full.
    MQAtomicFileWriter::SetWriteFunction([](int, const void*, std::size_t) -> ssize_t {
        // errno is set along with the -1, as after a real failed write, because the value returned
        // says nothing about the reason.
        errno = ENOSPC;
        return -1;
    });
    answers.Add(ChooseFile(PathOf("Full.mqx")));
    answers.Add(note);
    EXPECT_FALSE(document->saveDocumentAs());
    MQAtomicFileWriter::SetWriteFunction({});
    EXPECT_FALSE(fs::exists(folder.Path() / "Full.mqx"));
    EXPECT_EQ(document->fileURL(), UrlOf("Pilot.mqx"));
    EXPECT_TRUE(document->isDocumentEdited());
    // The colon alert shows its curly quotes, not their UTF-8 bytes read as Mac Roman.
    EXPECT_EQ(told, (std::vector<std::string>{"A file name cannot contain a colon (\u201c:\u201d).",
                                              "The document \u201cPilot.mqx\u201d could not be saved as "
                                              "\u201cFull.mqx\u201d."}));

    answers.Add(ChooseFile(PathOf("Pilot v2.mqx")));
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(Read("Pilot v2.mqx"), NativeBytes("one two"));
    EXPECT_EQ(document->fileURL(), UrlOf("Pilot v2.mqx"));
    EXPECT_FALSE(document->isDocumentEdited());
    // Three requests were made: for the colon name, for the full disk and for the save that
    // worked. The last still proposes "Pilot", because neither failure moved the document to
    // another name.
    ASSERT_EQ(dialogs.asked.size(), 3u);
    const std::string native = MQDocumentTypes::GetDisplayNameForType(MQString(MQDocumentTypes::kMQX)).str();
    for (const RecordingSaveAsFactory::Asked& asked : dialogs.asked) {
        EXPECT_EQ(asked.title, "Save As");
        EXPECT_EQ(asked.names, std::vector<std::string>{native});
        EXPECT_EQ(asked.extensions, std::vector<std::string>{"mqx"});
    }
    EXPECT_EQ(dialogs.asked[0].proposed, "Pilot");
    EXPECT_EQ(dialogs.asked[2].proposed, "Pilot");
    MQCommonDialogFactory::DeleteInstance();
}

// A name Mac Roman cannot hold (Cyrillic): saving, the core's save, Save As
// and revert all reach the file by its own name.
TEST_F(DocumentTest, NamesOutsideMacRomanSaveSaveAsAndRevert)
{
    const std::string scene = "\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0.mqx";
    const std::string copy = "\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0 2.mqx";
    MCNSDocument* document = Open(scene, NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" two");
    EXPECT_TRUE(document->saveDocument());
    EXPECT_EQ(Read(scene), NativeBytes("one two"));
    Core(document).Edit(" three");
    EXPECT_TRUE(Core(document).Save());
    EXPECT_EQ(Read(scene), NativeBytes("one two three"));

    Core(document).Edit(" four");
    ScopedDialogAnswers answers({ChooseFile(PathOf(copy))});
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(Read(copy), NativeBytes("one two three four"));
    EXPECT_EQ(Read(scene), NativeBytes("one two three"));
    EXPECT_EQ(document->fileURL(), UrlOf(copy));

    Core(document).Edit(" five");
    answers.Add(Click("Revert"));
    // Since Save As the document belongs to the copy, so Revert reads that file: " five" is
    // dropped and " four" stays, while the first script still ends at " three".
    EXPECT_TRUE(document->revertDocumentToSaved());
    EXPECT_EQ(Core(document).text, "one two three four");
    // The two scripts and the template, nothing under a substituted name.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
}

// The alerts about a file (replace, could not be saved, revert, could not
// be opened) name it as it is, in any script: Mac Roman,
// which the core's alerts carry, holds neither Japanese nor Cyrillic.
TEST_F(DocumentTest, AlertsNameTheFileInItsOwnScript)
{
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.mqx";
    const std::string cyrillic = "\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD0\xB0.mqx";
    folder.Write(japanese, "keep me");
    MCNSDocument* document = Open(cyrillic, NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" two");
    std::vector<std::string> told;
    // The button is captured by value because the answer runs after record has returned and its
    // parameter is gone. The list outlives the answers and is captured by reference.
    const auto record = [&](const QString& button) {
        return [&told, button](QDialog& dialog) {
            told.push_back(dynamic_cast<QMessageBox&>(dialog).text().toStdString());
            ClickButton(dialog, button);
        };
    };
    ScopedDialogAnswers answers({ChooseFile(PathOf(japanese)), record("Cancel")});
    EXPECT_FALSE(document->saveDocumentAs());
    EXPECT_EQ(Read(japanese), "keep me");

    // The file can still be read but no longer written, so the next Save fails with its alert.
    fs::permissions(folder.Path() / cyrillic, fs::perms::owner_read);
    answers.Add(record("OK"));
    EXPECT_FALSE(document->saveDocument());

    answers.Add(record("Cancel"));
    EXPECT_FALSE(document->revertDocumentToSaved());
    EXPECT_EQ(Core(document).text, "one two");

    const std::string unknown = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8E\xAC.xyz";
    folder.Write(unknown, "not a script");
    std::string reason;
    // The informative text is noted first, then record notes the main text and clicks, which ends
    // the run. The list ends up with four entries in the order of the steps: replace, save,
    // revert, open.
    answers.Add([&](QDialog& dialog) {
        reason = dynamic_cast<QMessageBox&>(dialog).informativeText().toStdString();
        record("OK")(dialog);
    });
    EXPECT_EQ(Controller().openDocumentOrAlert(UrlOf(unknown)), nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "\xE2\x80\x9C" + japanese + "\xE2\x80\x9D already exists. Do you want to replace it?",
                        "The document \xE2\x80\x9C" + cyrillic + "\xE2\x80\x9D could not be saved.",
                        "Do you want to revert to the most recently saved revision of the document \"" + cyrillic +
                            "\"?",
                        "The document \xE2\x80\x9C" + unknown + "\xE2\x80\x9D could not be opened."}));
    EXPECT_EQ(reason, "\xE2\x80\x9C" + unknown +
                          "\xE2\x80\x9D could not be opened because Marrowquill cannot open files of this type.");
}

TEST_F(DocumentTest, ReplacingAnotherFileIsAskedFirst)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    folder.Write("Other.mqx", "keep me");
    // One Save As takes two answers, the file panel and then the question. Cancel at the question
    // ends the whole save with false and leaves the other file's bytes alone.
    ScopedDialogAnswers answers({ChooseFile(PathOf("Other.mqx")), Click("Cancel")});
    EXPECT_FALSE(document->saveDocumentAs());
    EXPECT_EQ(Read("Other.mqx"), "keep me");

    answers.Add(ChooseFile(PathOf("Other.mqx")));
    answers.Add(Click("Replace"));
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(Read("Other.mqx"), NativeBytes("one"));
}

// Saving under the name of a file another window has open would leave two
// windows on one file, each saving over the other: it is refused, told once.
TEST_F(DocumentTest, SavingUnderTheNameOfAnotherOpenDocumentIsRefused)
{
    MCNSDocument* other = Open("Other.mqx", NativeBytes("other's text"));
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(document, nullptr);
    fs::create_symlink("Other.mqx", folder.Path() / "Link.mqx");
    struct Case {
        const char* name;
        std::function<bool()> save;
        const char* file;
    };
    // The rows share one document. Each save is refused, so the " more" of each round stays in the
    // text, and the last save of the test writes "one more more more". The link row shows that the
    // open file is recognised through another path, while the alert names the file as it was
    // chosen.
    const Case cases[] = {
        {"Save As", [&] { return document->saveDocumentAs(); }, "Other.mqx"},
        {"Save As through a link", [&] { return document->saveDocumentAs(); }, "Link.mqx"},
        {"Export", [&] { return document->saveDocumentTo(); }, "Other.mqx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core(document).Edit(" more");
        std::string told;
        ScopedDialogAnswers answers({ChooseFile(PathOf(c.file)), [&](QDialog& dialog) {
                                         told = dynamic_cast<QMessageBox&>(dialog).text().toStdString();
                                         ClickButton(dialog, "OK");
                                     }});
        EXPECT_FALSE(c.save());
        // Two dialogs: the panel and one alert. A question about replacing the file would have
        // been a third, so the refusal comes before any offer to replace.
        EXPECT_EQ(answers.GetSeen(), 2);
        EXPECT_EQ(told, std::string("You can't save this document with the name \u201c") + c.file +
                            "\u201d because a document with the same name is open.");
        EXPECT_EQ(Read("Other.mqx"), NativeBytes("other's text"));
        EXPECT_EQ(document->fileURL(), UrlOf("Pilot.mqx"));
        EXPECT_TRUE(document->isDocumentEdited());
    }
    // Its own file is no other document's.
    ScopedDialogAnswers answers({ChooseFile(PathOf("Pilot.mqx"))});
    // The panel is the one answer provided: the document's own file, unchanged since it was read,
    // is replaced without a question.
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("one more more more"));
}

// The panel reads a name with a quote as a list of quoted names; the file
// gets the name as typed, in the folder chosen.
TEST_F(DocumentTest, ANameWithQuotesIsSavedAsTyped)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    fs::create_directory(folder.Path() / "drafts");
    const char* names[] = {"-dash \"quoted\" name", "\"Pilot\"", "It's \"done\".mqx"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The quotes are part of the name here, so "Pilot" with its quotes must not turn into
        // Pilot without them, and the folder in front of the name has to survive too.
        ScopedDialogAnswers answers({ChooseFile(PathOf(std::string("drafts/") + name))});
        EXPECT_TRUE(document->saveDocumentAs());
        std::string file = name;
        // The extension is added just where it is missing: the second name becomes "Pilot".mqx
        // with its quotes, while the third already ends in .mqx and stays as it is.
        if (!file.ends_with(".mqx"))
            file += ".mqx";
        EXPECT_EQ(document->fileURL(), UrlOf("drafts/" + file));
        EXPECT_EQ(Read("drafts/" + file), NativeBytes("one"));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path() / "drafts"), fs::directory_iterator()), 3);
}

// A name longer than the folder takes is told at once, and the panel stays
// for another; the panel alone refused a long name without a word, and let
// through one of few letters but many bytes (Japanese, three a letter).
TEST_F(DocumentTest, ANameTooLongForTheDiskIsToldAndThePanelStays)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
    ASSERT_NE(document, nullptr);
    std::string japanese;
    for (int i = 0; i < 100; ++i)
        japanese += "\xE6\x97\xA5";
    struct Case {
        const char* name;
        std::string file;
    };
    // Both names are 300 bytes long before the extension, over the 255 bytes that common file
    // systems allow. The second has just 100 characters, so a check that counts characters would
    // let it through.
    const Case cases[] = {
        {"300 letters", std::string(300, 'a')},
        {"100 letters of 300 bytes", japanese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core(document).Edit(" more");
        std::string told;
        bool panelStayed = false;
        // One answer works the panel twice in the same run: it chooses the long name, notes
        // whether the panel is still up, and then chooses a short one. The alert about the long
        // name takes the second answer, which makes two dialogs in all.
        ScopedDialogAnswers answers({[&](QDialog& panel) {
                                         ChooseFile(PathOf(c.file))(panel);
                                         panelStayed = panel.isVisible();
                                         ChooseFile(PathOf("Short"))(panel);
                                     },
                                     [&](QDialog& dialog) {
                                         told = dynamic_cast<QMessageBox&>(dialog).text().toStdString();
                                         ClickButton(dialog, "OK");
                                     }});
        EXPECT_TRUE(document->saveDocumentAs());
        EXPECT_EQ(answers.GetSeen(), 2);
        EXPECT_EQ(told, "The name is too long for its folder.");
        EXPECT_TRUE(panelStayed);
        // In the second round Short.mqx is already the document's own file, so it is saved again
        // without a question about replacing it, and no further file appears.
        EXPECT_EQ(document->fileURL(), UrlOf("Short.mqx"));
        // Without an error code, exists may throw for a name the file system finds too long; with
        // one it returns false.
        std::error_code tooLong;
        EXPECT_FALSE(fs::exists(folder.Path() / (c.file + ".mqx"), tooLong));
    }
    // The script, the template and the copies under the short name only.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);
}

TEST_F(DocumentTest, ExportWritesThroughTheExportObjectAndKeepsTheDocumentsFile)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("FADE IN:"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" more");
    usage->events.clear();
    QStringList filters;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        filters = dynamic_cast<QFileDialog&>(dialog).nameFilters();
        ChooseFile(PathOf("Pilot.rtf"), "Rich Text Format (*.rtf)")(dialog);
    }});
    // An export leaves the document as it was: the same file, still edited, and no entry in
    // savedAs. The edited text goes to the target alone, and the URL being written to is empty
    // again once the export is over.
    EXPECT_TRUE(document->saveDocumentTo());
    EXPECT_EQ(filters.size(), 9);
    EXPECT_EQ(filters.front(), "Marrowquill Document (*.mqx)");
    EXPECT_EQ(Read("Pilot.rtf"), "EXPORT public.rtf Pilot.rtf\nFADE IN: more");
    EXPECT_EQ(document->fileURL(), UrlOf("Pilot.mqx"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(Platform(document).savedAs.empty());
    // The Export command reports "Export" and the type adds "ExportRTF". A direct call of
    // saveToURL, as in the test of the other types below, reports the type's event alone.
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Export", "ExportRTF"}));
    EXPECT_TRUE(document->writeToURL().isEmpty());
}

TEST_F(DocumentTest, ExportingATemplateMarksOnlyThatWrite)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("FADE IN:"));
    ASSERT_NE(document, nullptr);
    usage->events.clear();
    // The list records the core's template flag at each write. A single true entry means one write
    // with the flag on, and the flag is off again afterwards, so a later ordinary save is not
    // written as a template.
    Platform(document).templateOutWhileWriting.clear();
    ScopedDialogAnswers answers({ChooseFile(PathOf("Pilot.mqxt"), "Marrowquill Template (*.mqxt)")});
    EXPECT_TRUE(document->saveDocumentTo());
    EXPECT_EQ(Read("Pilot.mqxt"), NativeBytes("FADE IN:", true));
    EXPECT_EQ(Platform(document).templateOutWhileWriting, std::vector<bool>{true});
    EXPECT_FALSE(Core(document).GetTemplateOut());
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Export", "ExportMQXT"}));
}

TEST_F(DocumentTest, EveryNonNativeTypeReportsItsExportEvent)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("x"));
    ASSERT_NE(document, nullptr);
    // The types go straight to saveToURL, so no panel runs. Each round writes to the same file
    // "out", whose first line names the type; this shows that every export replaced the one before
    // it.
    const std::pair<const char*, const char*> cases[] = {
        {"com.marrowquill.mqf", "ExportMQF"},       {"public.html", "ExportHTML"},
        {"public.plain-text", "ExportTXT"},         {"com.marrowquill.layout.text", "ExportTXTLayout"},
        {"com.marrowquill.asbe.txt", "ExportAvid"}, {"com.marrowquill.tabdelimited.txt", "ExportTabDial"},
    };
    for (const auto& [type, event] : cases) {
        SCOPED_TRACE(type);
        usage->events.clear();
        QString error;
        EXPECT_TRUE(document->saveToURL(UrlOf("out"), type, MCNSDocument::kSaveToOperation, &error));
        EXPECT_EQ(usage->events, std::vector<std::string>{event});
        EXPECT_EQ(Read("out"), std::string("EXPORT ") + type + " out\nx");
    }
    usage->events.clear();
    // The native type through the same call reports no event at all.
    EXPECT_TRUE(document->saveToURL(UrlOf("out"), "com.marrowquill.mqx", MCNSDocument::kSaveToOperation, nullptr));
    EXPECT_TRUE(usage->events.empty());
}

// Each failure leaves the saved file byte for byte, keeps the document's
// changes and tells the user.
TEST_F(DocumentTest, AFailedSaveLeavesTheOldFile)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" and changed");
    const std::string saved = Read("Pilot.mqx");

    // Four bytes reach the descriptor before the failure, so a save that wrote straight into
    // Pilot.mqx would leave it cut short. The comparison with the bytes read beforehand shows that
    // the broken attempt did not touch the script.
    MQAtomicFileWriter::SetWriteFunction([](int fd, const void* data, std::size_t count) -> ssize_t {
        if (count > 4) {
            // Part of it fits, then the disk is full.
            ::write(fd, data, 4);
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, count);
    });
    QString informative;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        informative = dynamic_cast<QMessageBox&>(dialog).informativeText();
        ClickButton(dialog, "OK");
    }});
    EXPECT_FALSE(document->saveDocument());
    EXPECT_EQ(informative, "The disk is full.");
    EXPECT_EQ(Read("Pilot.mqx"), saved);
    EXPECT_TRUE(document->isDocumentEdited());
    // The broken attempt leaves no partial file behind either: the script and the template are all
    // there is in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);

    // Save As into a folder that has gone.
    MQAtomicFileWriter::SetWriteFunction({});
    QString error;
    // Calling saveToURL directly shows no alert and hands the reason back through error. The
    // failed Save As must not move the document, so the URL and the edited mark stay.
    EXPECT_FALSE(document->saveToURL(UrlOf("gone/Pilot.mqx"), "com.marrowquill.mqx", MCNSDocument::kSaveAsOperation,
                                     &error));
    EXPECT_EQ(error, "The folder does not exist.");
    EXPECT_EQ(document->fileURL(), UrlOf("Pilot.mqx"));
    EXPECT_TRUE(document->isDocumentEdited());
}

// Root writes into read-only folders, so only other users see this refused;
// the failing writer above stands in for the root case.
TEST_F(DocumentTest, AReadOnlyFolderKeepsTheOldFile)
{
    fs::create_directory(folder.Path() / "locked");
    MCNSDocument* document = Open("locked/Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(document, nullptr);
    // The folder is locked after the open, since Open itself writes the file there. Read and
    // search permission stay, so the old file can still be compared at the end.
    fs::permissions(folder.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // access succeeds for a user whom the permission bits do not bind. The save would then work
    // and the test would prove nothing, so it is skipped.
    if (::access((folder.Path() / "locked").c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into read-only folders";
    Core(document).Edit(" changed");
    QString error;
    EXPECT_FALSE(document->saveToURL(document->fileURL(), document->fileType(), MCNSDocument::kSaveOperation, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Read("locked/Pilot.mqx"), NativeBytes("saved"));
}

// A read-only file or folder is refused even for a user the system lets
// write anywhere: one alert that says why, the old file byte for byte, the
// document still edited and still the file's.
TEST_F(DocumentTest, SavingOverALockedFileOrIntoALockedFolderIsRefusedOnce)
{
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> lock;
    };
    // The second row has a folder of its own, because LockFolder takes the write permission from
    // the folder the file is in, which for a file at the top would be the test's whole folder.
    const Case cases[] = {
        {"a read-only file", "Pilot.mqx", LockFile},
        {"a read-only folder", "shut/Pilot.mqx", LockFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open(c.file, NativeBytes("saved"));
        ASSERT_NE(document, nullptr);
        Core(document).Edit(" changed");
        const fs::path file = folder.Path() / c.file;
        c.lock(file);
        std::string told;
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            const auto& box = dynamic_cast<QMessageBox&>(dialog);
            told = (box.text() + " " + box.informativeText()).toStdString();
            ClickButton(dialog, "OK");
        }});
        EXPECT_FALSE(document->saveDocument());
        EXPECT_EQ(answers.GetSeen(), 1);
        EXPECT_EQ(told, "The document \u201cPilot.mqx\u201d could not be saved. The file or its folder is locked, or "
                        "you don't have permission to write there.");
        // The core's Save (autosave's) answers what happened too.
        answers.Add(Click("OK"));
        EXPECT_FALSE(Core(document).Save());
        EXPECT_EQ(Read(c.file), NativeBytes("saved"));
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(Window(document)->isWindowModified());
        EXPECT_EQ(document->fileURL(), UrlOf(c.file));
        // Gives the folder its permissions back, so that it and its contents can be removed when
        // the test ends.
        fs::permissions(file.parent_path(), fs::perms::owner_all);
        // close ends the document without asking, although it is still edited; the prompt belongs
        // to performClose. No answers are left here, so a prompt would count as a failure.
        document->close();
    }
}

TEST_F(DocumentTest, RevertReadsTheFileAgainAfterAsking)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" and changed");

    usage->events.clear();
    QString question;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        question = dynamic_cast<QMessageBox&>(dialog).text();
        ClickButton(dialog, "Cancel");
    }});
    // A cancelled revert returns false and keeps the edits, yet it is reported like the other: the
    // event list ends with "Revert" twice, one for each call.
    EXPECT_FALSE(document->revertDocumentToSaved());
    EXPECT_EQ(question, "Do you want to revert to the most recently saved revision of the document \"Pilot.mqx\"?");
    EXPECT_EQ(Core(document).text, "saved and changed");

    answers.Add(Click("Revert"));
    EXPECT_TRUE(document->revertDocumentToSaved());
    EXPECT_EQ(Core(document).text, "saved");
    EXPECT_FALSE(document->isDocumentEdited());
    // The window is asked for again because Revert makes a new one, and its text field has to show
    // the text read from the file.
    ASSERT_NE(Window(document), nullptr);
    EXPECT_TRUE(Window(document)->isVisible());
    EXPECT_EQ(TextFieldOf(Window(document))->toPlainText(), "saved");
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Revert", "Revert"}));
}

// The window Revert makes stands where the old one stood, at its size and
// in its state; it came up at the size and place new windows get.
TEST_F(DocumentTest, RevertShowsTheNewWindowInTheOldOnesPlace)
{
    struct Case {
        const char* name;
        std::function<void(QWidget&)> place;
    };
    const Case cases[] = {
        {"moved and resized", [](QWidget& window) { window.setGeometry(230, 140, 520, 380); }},
        {"maximized", [](QWidget& window) { window.showMaximized(); }},
    };
    // gtest prints the elements of a vector, so a mismatch shows all four numbers.
    const auto box = [](const QRect& r) { return std::vector<int>{r.x(), r.y(), r.width(), r.height()}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
        ASSERT_NE(document, nullptr);
        QWidget* old = Window(document);
        old->setGeometry(40, 30, 300, 200);
        c.place(*old);
        // Moving and maximizing go through the window system and may take effect later. The event
        // loop runs before the geometry is read, here and again after the revert.
        QCoreApplication::processEvents();
        const QRect placed = old->geometry();
        const bool maximized = old->isMaximized();
        Core(document).Edit(" and changed");

        ScopedDialogAnswers answers({Click("Revert")});
        ASSERT_TRUE(document->revertDocumentToSaved());
        QCoreApplication::processEvents();
        QWidget* reverted = Window(document);
        ASSERT_NE(reverted, nullptr);
        // From here on the old pointer is used as an address alone, since the window it pointed to
        // may be gone.
        EXPECT_NE(reverted, old);
        EXPECT_TRUE(reverted->isVisible());
        EXPECT_EQ(box(reverted->geometry()), box(placed));
        // The state is compared besides the geometry: an ordinary window that merely has the size
        // of a maximized one would pass the check above.
        EXPECT_EQ(reverted->isMaximized(), maximized);
        document->close();
    }
}

TEST_F(DocumentTest, RevertToAFileThatIsGoneKeepsTheDocumentAndItsWindow)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& file) { fs::remove(file); }},
        {"no longer readable as a document", [](const fs::path& file) { std::ofstream(file) << "BROKEN"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
        ASSERT_NE(document, nullptr);
        Core(document).Edit(" and changed");
        QWidget* window = Window(document);
        // The file is spoiled after the document was read, so the revert gets past its question
        // and fails at the file. Nothing of the document may be given up by then: the text, the
        // edited mark and the very same window are still there afterwards.
        c.spoil(folder.Path() / "Pilot.mqx");

        QString reason;
        ScopedDialogAnswers answers({Click("Revert"), [&](QDialog& dialog) {
                                         reason = dynamic_cast<QMessageBox&>(dialog).informativeText();
                                         ClickButton(dialog, "OK");
                                     }});
        EXPECT_FALSE(document->revertDocumentToSaved());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(Core(document).text, "saved and changed");
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_EQ(Window(document), window);
        EXPECT_TRUE(window->isVisible());
        document->close();
    }
}

// A file renamed or moved to another folder while open stays the
// document's file: Save (the writer's or autosave's) writes it where it
// now is, leaving no second copy at the old path, Revert reads it there,
// and the window takes the new name when it comes to the front. A move to
// another folder was taken for a file gone.
TEST_F(DocumentTest, AFileRenamedOrMovedWhileOpenIsFollowed)
{
    struct Move {
        const char* name;
        std::string to; // below the test's folder
    };
    const Move moves[] = {
        {"renamed in its folder", "Pilot final.mqx"},
        {"moved to another folder", "Elsewhere/Pilot.mqx"},
        {"moved to another folder under a new name", "Elsewhere/Drafts/Pilot final.mqx"},
    };
    struct Act {
        const char* name;
        std::function<bool(MCNSDocument*)> act;
        std::string file; // after the act
        std::string text;
    };
    // Each act states both sides, what the file holds afterwards and what the document holds. They
    // differ for the window coming to the front, which follows the move but saves nothing: "one"
    // in the file, "one two" in the document.
    const Act acts[] = {
        {"saved", [](MCNSDocument* document) { return document->saveDocument(); }, NativeBytes("one two"),
         "one two"},
        {"autosaved",
         [](MCNSDocument* document) {
             // The call returns nothing the test could use, so success is judged by the edited
             // mark, which a save clears.
             Core(document).SaveThroughCommand();
             return !document->isDocumentEdited();
         },
         NativeBytes("one two"), "one two"},
        {"reverted",
         [](MCNSDocument* document) {
             ScopedDialogAnswers answers({Click("Revert")});
             return document->revertDocumentToSaved();
         },
         NativeBytes("one"), "one"},
        {"its window comes to the front",
         [](MCNSDocument* document) {
             Activate(document);
             return true;
         },
         NativeBytes("one"), "one two"},
    };
    // Three moves by four acts make twelve runs, each with a document opened afresh under the old
    // name. The moved file and the Elsewhere folder are removed at the end of each, so the next
    // run finds no leftovers.
    for (const Move& move : moves) {
        for (const Act& c : acts) {
            SCOPED_TRACE(std::string(move.name) + ", " + c.name);
            MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
            ASSERT_NE(document, nullptr);
            Core(document).Edit(" two");
            const fs::path to = folder.Path() / move.to;
            // A rename does not make missing folders, so they are made first. For the first move
            // the parent is the test's own folder, and there is nothing to make.
            fs::create_directories(to.parent_path());
            fs::rename(folder.Path() / "Pilot.mqx", to);

            // Following the file asks nothing, so a dialog here would be a failure. In the revert
            // act a guard inside the act puts its own hook in place of this one to answer the
            // revert question.
            ScopedDialogAnswers noOtherDialogs;
            EXPECT_TRUE(c.act(document));
            EXPECT_FALSE(fs::exists(folder.Path() / "Pilot.mqx"));
            EXPECT_EQ(Read(move.to), c.file);
            EXPECT_EQ(Core(document).text, c.text);
            EXPECT_EQ(document->fileURL(), UrlOf(move.to));
            EXPECT_EQ(Window(document)->windowTitle(), QString::fromStdString(to.filename().native()));
            EXPECT_EQ(Core(document).GetDocumentName(), MQString(to.filename().native()));
            EXPECT_EQ(Platform(document).filePath, to.native());
            // The recent documents name the file where it is, once.
            const QList<QUrl> recent = Controller().recentDocumentURLs();
            // One entry at the new place and none at the old one: the entry has to be changed, not
            // joined by a second.
            EXPECT_EQ(recent.count(UrlOf(move.to)), 1);
            EXPECT_FALSE(recent.contains(UrlOf("Pilot.mqx")));
            document->close();
            fs::remove(to);
            fs::remove_all(folder.Path() / "Elsewhere");
        }
    }
}

// Each open document holds its file open, and gives it back when closed.
// Past the most held, a document still follows a rename in its folder; a
// move elsewhere then counts as gone.
TEST_F(DocumentTest, PastTheMostFilesHeldOnlyARenameInTheFolderIsFollowed)
{
    // The same small file is opened again and again, which is enough because the limit counts the
    // files held and not how many different ones there are.
    const std::string spare = folder.Write("Spare.mqx", "spare").native();
    std::vector<MQHeldFile> others;
    // Holds one file less than the most allowed, which leaves one place. The document opened next
    // takes it, and gives it back on closing. The list then takes that place too, so the documents
    // in the loop below find none and have to do without.
    for (int i = 0; i + 1 < MQHeldFile::kMostHeld; ++i)
        others.push_back(MQHeldFile::Open(spare));
    ASSERT_TRUE(others.back().IsHeld());
    MCNSDocument* holding = Open("Holding.mqx", NativeBytes("one"));
    ASSERT_NE(holding, nullptr);
    // The probe is a temporary that ends with this statement, so it would not keep a place even if
    // it got one.
    EXPECT_FALSE(MQHeldFile::Open(spare).IsHeld()) << "the document holds the last";
    holding->close();
    others.push_back(MQHeldFile::Open(spare));
    EXPECT_TRUE(others.back().IsHeld()) << "closed, the document gave it back";

    struct Case {
        const char* name;
        std::string to;
        bool followed;
    };
    const Case cases[] = {
        {"renamed in its folder", "Pilot final.mqx", true},
        {"moved to another folder", "Elsewhere/Pilot.mqx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
        ASSERT_NE(document, nullptr);
        Core(document).Edit(" two");
        const fs::path to = folder.Path() / c.to;
        fs::create_directories(to.parent_path());
        fs::rename(folder.Path() / "Pilot.mqx", to);
        // Without a held file, a rename within the folder is still followed and asks nothing. A
        // move elsewhere looks like a missing file: Save asks, Cancel makes it return false, and
        // the URL stays at the old path.
        ScopedDialogAnswers answers;
        if (!c.followed)
            answers.Add(Click("Cancel"));
        EXPECT_EQ(document->saveDocument(), c.followed);
        EXPECT_EQ(answers.GetSeen(), c.followed ? 0 : 1);
        EXPECT_EQ(Read(c.to), NativeBytes(c.followed ? "one two" : "one"));
        EXPECT_EQ(document->fileURL(), UrlOf(c.followed ? c.to : "Pilot.mqx"));
        document->close();
        fs::remove(to);
    }
}

// Save does not write over what another program wrote without asking:
// Save Anyway replaces it, Revert reads it (the edits are lost), Cancel
// leaves both. However the other program wrote.
TEST_F(DocumentTest, SavingOverAFileAnotherProgramChangedIsAskedFirst)
{
    struct Change {
        const char* name;
        std::function<void(const fs::path&)> write;
        std::string theirs;
    };
    // The three ways leave different traces. The first changes the size of the same file, the
    // second puts another file under the name, and the third keeps the size, since "mine" and
    // "them" both have four letters, so that little but the time tells of it.
    const Change changes[] = {
        {"written over in place",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << NativeBytes("theirs"); },
         "theirs"},
        {"replaced by a new file",
         [](const fs::path& file) {
             std::ofstream(file.native() + ".new", std::ios::binary) << NativeBytes("theirs");
             fs::rename(file.native() + ".new", file);
         },
         "theirs"},
        {"written in place at the same size, later",
         [](const fs::path& file) {
             const fs::file_time_type written = fs::last_write_time(file);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << NativeBytes("them");
             // The time is moved on by two seconds because two writes in quick succession could
             // carry the same stamp on a file system that keeps coarse times.
             fs::last_write_time(file, written + std::chrono::seconds(2));
         },
         "them"},
    };
    struct Answer {
        const char* button;
        bool saved;
        bool ours; // the file holds our text afterwards, else theirs
        bool reverted;
    };
    // The first flag is what saveDocument returns. Revert makes it return false, since nothing was
    // written, although the document is clean afterwards.
    const Answer answers[] = {
        {"Cancel", false, false, false},
        {"Revert", false, false, true},
        {"Save Anyway", true, true, false},
    };
    for (const Change& change : changes) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(change.name) + ", " + answer.button);
            MCNSDocument* document = Open("Pilot.mqx", NativeBytes("mine"));
            ASSERT_NE(document, nullptr);
            Core(document).Edit(" edited");
            // The change comes after the open and the edit, so at the Save both sides have
            // something to lose: the document its edits and the file the other program's text.
            change.write(folder.Path() / "Pilot.mqx");

            QString message;
            QStringList buttons;
            ScopedDialogAnswers asked({[&](QDialog& dialog) {
                message = dynamic_cast<QMessageBox&>(dialog).text();
                buttons = VisibleButtonTexts(dialog);
                ClickButton(dialog, answer.button);
            }});
            EXPECT_EQ(document->saveDocument(), answer.saved);
            EXPECT_EQ(message, "The file \u201cPilot.mqx\u201d has been changed by another application.");
            EXPECT_EQ(buttons, (QStringList{"Cancel", "Revert", "Save Anyway"}));
            EXPECT_EQ(Read("Pilot.mqx"), answer.ours ? NativeBytes("mine edited") : NativeBytes(change.theirs));
            EXPECT_EQ(Core(document).text, answer.reverted ? change.theirs : std::string("mine edited"));
            EXPECT_EQ(document->isDocumentEdited(), !answer.saved && !answer.reverted);
            EXPECT_EQ(document->fileURL(), UrlOf("Pilot.mqx"));

            // What was saved or read is the file as it now is: the next
            // Save asks nothing. After Cancel it asks again.
            Core(document).Edit(" again");
            // The count runs on across both saves: 1 means that the second Save was silent, 2 that
            // it asked once more.
            if (answer.saved || answer.reverted) {
                EXPECT_TRUE(document->saveDocument());
                EXPECT_EQ(asked.GetSeen(), 1);
            } else {
                asked.Add(Click("Cancel"));
                EXPECT_FALSE(document->saveDocument());
                EXPECT_EQ(asked.GetSeen(), 2);
            }
            document->close();
        }
    }
}

// Save As onto the document's own file replaces it without a question,
// unless another program wrote it meanwhile.
TEST_F(DocumentTest, SaveAsOverItsOwnFileAsksWhenAnotherProgramChangedIt)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("mine"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" edited");
    ScopedDialogAnswers answers({ChooseFile(PathOf("Pilot.mqx"))});
    EXPECT_TRUE(document->saveDocumentAs());
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("mine edited"));

    // After the save above, the file was what the document last wrote. This write from outside
    // changes it, and the same Save As now asks first. Cancel keeps the other program's text in
    // the file and the edits in the document.
    std::ofstream(folder.Path() / "Pilot.mqx", std::ios::binary | std::ios::trunc) << NativeBytes("theirs");
    Core(document).Edit(" again");
    QString question;
    answers.Add(ChooseFile(PathOf("Pilot.mqx")));
    answers.Add([&](QDialog& dialog) {
        question = dynamic_cast<QMessageBox&>(dialog).text();
        ClickButton(dialog, "Cancel");
    });
    EXPECT_FALSE(document->saveDocumentAs());
    EXPECT_EQ(question, "\u201cPilot.mqx\u201d already exists. Do you want to replace it?");
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("theirs"));
    EXPECT_TRUE(document->isDocumentEdited());
}

// A file no longer where it was, deleted or put in the trash, is not made
// again there by Save: Save asks, and Save As chooses the file.
TEST_F(DocumentTest, SavingAFileThatIsGoneAsksWhereToSave)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& file) { fs::remove(file); }},
        {"put in the trash",
         [](const fs::path& file) {
             // This is the layout the freedesktop trash uses on a volume. After the rename the
             // file still exists on the same disk and could be followed there, as a moved file is,
             // so a place in the trash has to be recognised and counted as gone.
             fs::create_directories(file.parent_path() / ".Trash-1000" / "files");
             fs::rename(file, file.parent_path() / ".Trash-1000" / "files" / file.filename());
         }},
        {"moved to another disk (copied, then deleted)",
         [](const fs::path& file) {
             fs::create_directory(file.parent_path() / "Elsewhere");
             // To the file system the copy is a new file, so nothing connects it with the one the
             // document opened.
             fs::copy_file(file, file.parent_path() / "Elsewhere" / file.filename());
             fs::remove(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open("Pilot.mqx", NativeBytes("one"));
        ASSERT_NE(document, nullptr);
        Core(document).Edit(" two");
        c.spoil(folder.Path() / "Pilot.mqx");

        QString message;
        ScopedDialogAnswers answers({[&](QDialog& dialog) {
            message = dynamic_cast<QMessageBox&>(dialog).text();
            ClickButton(dialog, "Cancel");
        }});
        EXPECT_FALSE(document->saveDocument());
        EXPECT_EQ(message, "The file \u201cPilot.mqx\u201d can no longer be found.");
        EXPECT_FALSE(fs::exists(folder.Path() / "Pilot.mqx"));
        EXPECT_TRUE(document->isDocumentEdited());

        // Save As in the alert goes on to the file panel, and both belong to one call of
        // saveDocument, which then returns true. The old path stays empty throughout.
        answers.Add(Click("Save As\u2026"));
        answers.Add(ChooseFile(PathOf("Pilot again.mqx")));
        EXPECT_TRUE(document->saveDocument());
        EXPECT_EQ(Read("Pilot again.mqx"), NativeBytes("one two"));
        EXPECT_FALSE(fs::exists(folder.Path() / "Pilot.mqx"));
        EXPECT_EQ(document->fileURL(), UrlOf("Pilot again.mqx"));
        EXPECT_FALSE(document->isDocumentEdited());
        document->close();
        fs::remove(folder.Path() / "Pilot again.mqx");
    }
}

// Autosave asks nothing: a file another program changed, or one that is
// gone (deleted or in the trash), is left as it is with the document still edited, for the writer's
// own Save to ask about; a file as it was saved is saved.
TEST_F(DocumentTest, AutosaveLeavesAChangedOrMissingFileForTheWritersSave)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        bool saved;
    };
    // The untouched file is there for contrast: the same two calls have to save it, which shows
    // that the other rows are left alone because of what happened to their file.
    const Case cases[] = {
        {"the file as saved", [](const fs::path&) {}, true},
        {"changed by another program",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << NativeBytes("theirs"); },
         false},
        {"deleted", [](const fs::path& file) { fs::remove(file); }, false},
        {"put in the trash",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path() / ".Trash-1000" / "files");
             fs::rename(file, file.parent_path() / ".Trash-1000" / "files" / file.filename());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open("Pilot.mqx", NativeBytes("mine"));
        ASSERT_NE(document, nullptr);
        Core(document).Edit(" edited");
        const fs::path file = folder.Path() / "Pilot.mqx";
        c.spoil(file);
        // Keeps what the file holds after the change, or an empty text when it is gone. Autosave
        // has to leave exactly this, which includes not making a missing file again.
        const std::string spoiled = fs::exists(file) ? Read("Pilot.mqx") : std::string();
        {
            ScopedDialogAnswers noDialogs;
            // Each interval tries again, and asks again no more than the first.
            Core(document).SaveThroughCommand();
            Core(document).SaveThroughCommand();
            EXPECT_EQ(noDialogs.GetSeen(), 0);
        }
        EXPECT_EQ(document->isDocumentEdited(), !c.saved);
        EXPECT_EQ(fs::exists(file) ? Read("Pilot.mqx") : std::string(), c.saved ? NativeBytes("mine edited") : spoiled);
        EXPECT_EQ(document->fileURL(), UrlOf("Pilot.mqx"));

        // The writer's Save still asks.
        if (!c.saved) {
            // Autosave's silence settles nothing: the writer's first Save afterwards still puts
            // the question.
            ScopedDialogAnswers asked({Click("Cancel")});
            EXPECT_FALSE(document->saveDocument());
            EXPECT_EQ(asked.GetSeen(), 1);
        }
        document->close();
        fs::remove(file);
        fs::remove_all(folder.Path() / "Elsewhere");
    }
}

// Autosave shows no panel for a document never saved: at each interval it
// writes the work whole into the data folder, under a name of its own that
// no other copy there holds (not even one an earlier session left), until
// the document is saved or closed.
TEST_F(DocumentTest, AutosaveKeepsAnUntitledDocumentInTheDataFolderWithoutAPanel)
{
    const std::string leftOver = NativeBytes("an earlier night's work");
    fs::create_directories(RecoveryFolder());
    // The leftover has the very name that the first document's copy would take, so that copy
    // becomes "Untitled Default 2.mqx". The second document is itself called "Untitled Default 2",
    // finds this name taken in turn, and its copy becomes "Untitled Default 2 2.mqx".
    std::ofstream(RecoveryFolder() / "Untitled Default.mqx", std::ios::binary) << leftOver;

    QString error;
    MCNSDocument* first = Controller().openUntitledDocumentAndDisplay(true, &error);
    MCNSDocument* second = Controller().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->displayName(), "Untitled Default 2");
    Core(first).Edit(" one");
    Core(second).Edit(" two");
    MQAutoSaveMgr manager;
    manager.SetAskBeforeSaving(false);
    manager.SetInterval(3);
    coreApp.SetBusy(false);
    // The manager registers its action with the manual timers; without an invoker nothing below
    // would run, so the test stops here if there is none.
    MQManualPeriodicActionInvoker* timer = timers->FindInvoker(&manager);
    ASSERT_NE(timer, nullptr);
    {
        ScopedDialogAnswers noDialogs;
        // An interval of 3 minutes is 180 firings at one a second. The first round makes 181, and
        // the next one 180.
        for (int tick = 0; tick <= 180; ++tick)
            timer->Fire();
        EXPECT_EQ(noDialogs.GetSeen(), 0);
        EXPECT_EQ(RecoveryCopies(), (std::map<std::string, std::string>{
                                        {"Untitled Default.mqx", leftOver},
                                        {"Untitled Default 2.mqx", NativeBytes("FADE IN:\n one")},
                                        {"Untitled Default 2 2.mqx", NativeBytes("FADE IN:\n two")},
                                    }));
        // The next interval replaces the copy.
        Core(first).Edit(" more");
        for (int tick = 0; tick < 180; ++tick)
            timer->Fire();
        EXPECT_EQ(noDialogs.GetSeen(), 0);
    }
    EXPECT_EQ(RecoveryCopies(), (std::map<std::string, std::string>{
                                    {"Untitled Default.mqx", leftOver},
                                    {"Untitled Default 2.mqx", NativeBytes("FADE IN:\n one more")},
                                    {"Untitled Default 2 2.mqx", NativeBytes("FADE IN:\n two")},
                                }));
    // A recovery copy is not a save. Both documents are still edited and still have no file, so
    // closing or saving them asks as it did before.
    for (MCNSDocument* document : {first, second}) {
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(document->fileURL().isEmpty());
    }

    ScopedDialogAnswers answers({ChooseFile(PathOf("Night.mqx"))});
    EXPECT_TRUE(first->saveDocument());
    EXPECT_EQ(Read("Night.mqx"), NativeBytes("FADE IN:\n one more"));
    second->close();
    // What remains is the file that was there before the two documents. Cleaning up takes away a
    // document's own copy and not whatever else has a similar name.
    EXPECT_EQ(RecoveryCopies(), (std::map<std::string, std::string>{{"Untitled Default.mqx", leftOver}}));
}

// A data folder that cannot take the copy is told once, not at every
// interval, and again only after a copy was kept meanwhile.
TEST_F(DocumentTest, AnUntitledDocumentWhoseCopyCannotBeKeptIsToldOnce)
{
    QString error;
    MCNSDocument* document = Controller().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" one");
    // A file where the folder should be.
    fs::create_directories(RecoveryFolder().parent_path());
    // With a plain file of that name in the way the folder cannot be made, and this holds for root
    // too, whom a permission would not stop.
    std::ofstream(RecoveryFolder()) << "in the way";

    QStringList told;
    // A panel is told by its title and cancelled.
    const auto tell = [&](QDialog& dialog) {
        // The cast gives null for a dialog that is not a message box. A file panel that came up by
        // mistake would then be noted by its title and rejected, and the test would go on to
        // report it.
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        told << (box ? box->text() : dialog.windowTitle());
        box ? ClickButton(dialog, "OK") : dialog.reject();
    };
    ScopedDialogAnswers answers({tell});
    Core(document).SaveThroughCommand();
    // This second attempt fails like the first but has to stay silent, so the count stays at 1.
    Core(document).SaveThroughCommand();
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_EQ(told, QStringList{"Autosave could not keep a copy of the document \u201cUntitled Default\u201d."});
    EXPECT_TRUE(document->isDocumentEdited());

    // A copy that was kept ends the silence. With the obstacle gone one copy is written; with the
    // obstacle back, the next failure is told again, once for the two calls that follow.
    fs::remove(RecoveryFolder());
    Core(document).SaveThroughCommand();
    EXPECT_EQ(RecoveryCopies().size(), 1u);
    fs::remove_all(RecoveryFolder());
    std::ofstream(RecoveryFolder()) << "in the way";
    answers.Add(tell);
    Core(document).SaveThroughCommand();
    Core(document).SaveThroughCommand();
    EXPECT_EQ(answers.GetSeen(), 2);
    EXPECT_TRUE(document->isDocumentEdited());
}

// A failing autosave is told once, not at every interval, until a save
// succeeds; the file stays byte for byte, the document stays edited, and
// its work is kept in the data folder when that can be written.
TEST_F(DocumentTest, AFailingAutosaveIsToldOnceAndKeepsTheFileAndTheChanges)
{
    const std::string locked = "The file or its folder is locked, or you don't have permission to write there.";
    struct Case {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> spoil;
        std::function<void(const fs::path&)> mend;
        std::string reason;
        bool copyKept;
    };
    // Whether a copy is kept depends on the cause. The full disk stops whatever goes through the
    // atomic writer, the recovery copy as well, while a locked file or folder leaves the data
    // folder writable.
    const Case cases[] = {
        {"the disk is full", "Pilot.mqx",
         [](const fs::path&) {
             // Writes at most four bytes and then fails whatever the count, so even a small write
             // breaks off with an error.
             MQAtomicFileWriter::SetWriteFunction([](int fd, const void* data, std::size_t count) -> ssize_t {
                 ::write(fd, data, count > 4 ? 4 : count);
                 errno = ENOSPC;
                 return -1;
             });
         },
         [](const fs::path&) { MQAtomicFileWriter::SetWriteFunction({}); }, "The disk is full.", false},
        {"a read-only file", "Pilot.mqx", LockFile,
         [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }, locked,
         true},
        {"a read-only folder", "shut/Pilot.mqx", LockFolder,
         [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms::owner_all); }, locked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder.Path() / c.file;
        MCNSDocument* document = Open(c.file, NativeBytes("saved"));
        ASSERT_NE(document, nullptr);
        Core(document).Edit(" changed");
        c.spoil(file);
        QStringList told;
        const auto tell = [&](QDialog& dialog) {
            const auto* box = qobject_cast<QMessageBox*>(&dialog);
            told << (box ? box->text() + " " + box->informativeText() : dialog.windowTitle());
            box ? ClickButton(dialog, "OK") : dialog.reject();
        };
        // One answer for three intervals: a second alert would find none left and fail the test.
        ScopedDialogAnswers answers({tell});
        for (int interval = 0; interval < 3; ++interval)
            Core(document).SaveThroughCommand();
        EXPECT_EQ(answers.GetSeen(), 1);
        // The alert says where the copy is just when there is one; for the full disk its text ends
        // after the reason.
        const QString kept = QString::fromStdString(
            "\n\nUntil it can be saved, Autosave keeps a copy of it in the folder \u201c" + RecoveryFolder().native() +
            "\u201d.");
        EXPECT_EQ(told, QStringList{"The document \u201cPilot.mqx\u201d could not be saved. " +
                                    QString::fromStdString(c.reason) + (c.copyKept ? kept : QString())});
        EXPECT_EQ(Read(c.file), NativeBytes("saved"));
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(Window(document)->isWindowModified());
        using Copies = std::map<std::string, std::string>;
        EXPECT_EQ(RecoveryCopies(), (c.copyKept ? Copies{{"Pilot.mqx", NativeBytes("saved changed")}} : Copies{}));

        // The writer's own Save tells every time.
        answers.Add(Click("OK"));
        EXPECT_FALSE(document->saveDocument());
        EXPECT_EQ(answers.GetSeen(), 2);

        // Mended, the next interval saves, and a later failure is told again.
        c.mend(file);
        // A save that succeeds clears the edited mark, removes the recovery copy and makes the
        // next failure worth an alert again. The two failing calls further down therefore raise
        // the count from 2 to 3 and no further.
        Core(document).SaveThroughCommand();
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_EQ(Read(c.file), NativeBytes("saved changed"));
        EXPECT_TRUE(RecoveryCopies().empty());
        Core(document).Edit(" again");
        c.spoil(file);
        answers.Add(tell);
        Core(document).SaveThroughCommand();
        Core(document).SaveThroughCommand();
        EXPECT_EQ(answers.GetSeen(), 3);
        EXPECT_EQ(Read(c.file), NativeBytes("saved changed"));
        // The writer or the permissions are put back before the document closes, so the next row
        // starts with a disk and folders that can be written.
        c.mend(file);
        document->close();
        EXPECT_TRUE(RecoveryCopies().empty());
    }
}

// A file another program changed, or one that is gone, is not saved over by
// autosave; its work is kept in the data folder until the writer's Save.
TEST_F(DocumentTest, AutosaveKeepsTheWorkOfADocumentItLeavesForTheWritersSave)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("mine"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" edited");
    // This change from outside makes autosave pass the file by without a word, and the work goes
    // into a copy named after the script. Save Anyway then puts the work into the file itself, and
    // the copy is no longer needed.
    std::ofstream(folder.Path() / "Pilot.mqx", std::ios::binary | std::ios::trunc) << NativeBytes("theirs");
    {
        ScopedDialogAnswers noDialogs;
        Core(document).SaveThroughCommand();
        EXPECT_EQ(noDialogs.GetSeen(), 0);
    }
    EXPECT_EQ(RecoveryCopies(), (std::map<std::string, std::string>{{"Pilot.mqx", NativeBytes("mine edited")}}));
    ScopedDialogAnswers answers({Click("Save Anyway")});
    EXPECT_TRUE(document->saveDocument());
    EXPECT_TRUE(RecoveryCopies().empty());
}

// An unedited document whose file another program wrote reads it again when
// its window comes to the front, as Revert would; an edited one keeps its
// text (Save will ask), and a file that cannot be read is not tried again
// until it changes again.
TEST_F(DocumentTest, AnUneditedDocumentReadsItsChangedFileWhenItsWindowComesToTheFront)
{
    struct Case {
        const char* name;
        bool edit;
        std::string theirs;
        std::string text;
    };
    const Case cases[] = {
        {"unedited", false, NativeBytes("theirs"), "theirs"},
        {"edited", true, NativeBytes("theirs"), "mine edited"},
        {"unedited, and the file is no longer a document", false, "BROKEN", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* document = Open("Pilot.mqx", NativeBytes("mine"));
        ASSERT_NE(document, nullptr);
        if (c.edit)
            Core(document).Edit(" edited");
        // One activation before the change lets the document see its file as it stands, so the
        // next one has a single thing to notice. The number of reads so far is taken after it.
        Activate(document);
        const std::size_t reads = factory->madeWith.size();
        std::ofstream(folder.Path() / "Pilot.mqx", std::ios::binary | std::ios::trunc) << c.theirs;

        // No answers are given: neither reading the file again nor failing to read it may put up a
        // dialog.
        ScopedDialogAnswers noDialogs;
        Activate(document);
        EXPECT_EQ(Core(document).text, c.text);
        if (!c.edit) { // the test's edits reach the core text alone
            EXPECT_EQ(TextFieldOf(Window(document))->toPlainText().toStdString(), c.text);
        }
        EXPECT_EQ(document->isDocumentEdited(), c.edit);
        EXPECT_TRUE(Window(document)->isVisible());
        EXPECT_EQ(Read("Pilot.mqx"), c.theirs);
        const std::size_t afterFirst = factory->madeWith.size();
        // Each unedited row makes one more read, the unreadable file included, and the edited row
        // makes none, since its text must not be replaced. The activation after this adds nothing,
        // as the file has not changed again.
        EXPECT_EQ(afterFirst, reads + (c.edit ? 0 : 1));
        Activate(document);
        EXPECT_EQ(factory->madeWith.size(), afterFirst);
        document->close();
    }
}

TEST_F(DocumentTest, ClosingAnEditedDocumentAsksFirst)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" changed");
    // Kept to look for the document by address once it is closed; it is not dereferenced after
    // that.
    const MQDocument* core = &Core(document);

    QString question;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        question = dynamic_cast<QMessageBox&>(dialog).text();
        ClickButton(dialog, "Cancel");
    }});
    EXPECT_FALSE(document->performClose());
    EXPECT_EQ(question, "Do you want to save the changes made to the document \u201cPilot.mqx\u201d?");
    EXPECT_EQ(Controller().documents().size(), 1u);

    usage->events.clear();
    answers.Add(Click("Don't Save"));
    // Don't Save lets the document go without writing: the file still holds "saved", and the
    // document leaves both the controller's list and the list of open documents.
    EXPECT_TRUE(document->performClose());
    EXPECT_TRUE(Controller().documents().empty());
    EXPECT_EQ(usage->events, std::vector<std::string>{"Close"});
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("saved"));
    const auto& open = MQDocument::GetOpenDocuments();
    EXPECT_EQ(std::find(open.begin(), open.end(), core), open.end());
}

TEST_F(DocumentTest, SaveInTheClosePromptSavesAnUntitledDocumentThenCloses)
{
    MCNSDocument* document = Controller().openUntitledDocumentAndDisplay(true, nullptr);
    ASSERT_NE(document, nullptr);
    Core(document).Edit("THE END");
    // An untitled document takes two answers: the prompt, and the panel that gives it a file. The
    // close goes on when that save succeeds. The second half cancels the panel instead, so
    // performClose returns false and the document stays.
    ScopedDialogAnswers answers({Click("Save"), ChooseFile(PathOf("New Script"))});
    EXPECT_TRUE(document->performClose());
    EXPECT_EQ(Read("New Script.mqx"), NativeBytes("FADE IN:\nTHE END"));
    EXPECT_TRUE(Controller().documents().empty());

    // Cancelling the save panel keeps the document.
    document = Controller().openUntitledDocumentAndDisplay(true, nullptr);
    Core(document).Edit("more");
    answers.Add(Click("Save"));
    answers.Add(CancelPanel());
    EXPECT_FALSE(document->performClose());
    EXPECT_EQ(Controller().documents().size(), 1u);
}

// Closing every window asks of each edited one in turn, that window in
// front: the prompt never stands over another script.
TEST_F(DocumentTest, ClosingAllAsksOfEachWindowWithThatWindowInFront)
{
    MCNSDocument* first = Open("First.mqx", NativeBytes("1"));
    MCNSDocument* second = Open("Second.mqx", NativeBytes("2"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Core(first).Edit(" changed");
    Core(second).Edit(" changed");
    second->showWindows();
    // Activation comes back from the window system in its own time, so this allows up to 100
    // rounds of events and stops early once the second window is active. With that one in front,
    // the test can see whether the first is brought forward.
    for (int i = 0; i < 100 && !Window(second)->isActiveWindow(); ++i)
        QApplication::processEvents();
    ASSERT_TRUE(Window(second)->isActiveWindow());
    // The document windows activated, in order, up to each prompt.
    struct Activations : QObject {
        std::vector<QObject*> windows;
        // Returning false passes each event on, so being watched does not change how the windows
        // behave.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::WindowActivate)
                windows.push_back(watched);
            return false;
        }
    } activations;
    Window(first)->installEventFilter(&activations);
    Window(second)->installEventFilter(&activations);
    // Taken now, because after closeAllDocuments the documents are gone and can no longer be asked
    // for their windows.
    const QObject* firstWindow = Window(first);
    std::vector<std::pair<std::string, QObject*>> asked;
    const auto answer = [&](QDialog& dialog) {
        // What the window system has done by now reaches the windows.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        // Pairs the text of the prompt with the window that was activated last before it. With no
        // activation on record the entry is null, which the comparison below reports as a failure.
        asked.emplace_back(dynamic_cast<QMessageBox&>(dialog).text().toStdString(),
                           activations.windows.empty() ? nullptr : activations.windows.back());
        ClickButton(dialog, "Don't Save");
    };
    ScopedDialogAnswers answers({answer, answer});
    EXPECT_TRUE(Controller().closeAllDocuments());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, "Do you want to save the changes made to the document \u201cFirst.mqx\u201d?");
    EXPECT_EQ(asked[0].second, firstWindow) << "the first window was not brought forward";
    EXPECT_EQ(asked[1].first, "Do you want to save the changes made to the document \u201cSecond.mqx\u201d?");
    EXPECT_TRUE(Controller().documents().empty());
}

// Quitting asks about every edited document before it closes any: a
// Cancel at the second prompt left the first window closed already.
TEST_F(DocumentTest, CancellingClosingAllLeavesEveryWindowOpen)
{
    struct Case {
        const char* name;
        bool firstEdited;
        std::vector<const char*> answers; // the buttons, one a prompt
    };
    // In the first row the first document is clean and asks nothing, so one Cancel is all it
    // takes. In the second row the Don't Save for the first document must not take effect, because
    // the second one is cancelled after it.
    const Case cases[] = {
        {"the first saved, the second cancelled", false, {"Cancel"}},
        {"the first let go, the second cancelled", true, {"Don't Save", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* first = Open("Kitchen.mqx", NativeBytes("1"));
        MCNSDocument* second = Open("Kitchen2.mqx", NativeBytes("2"));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        if (c.firstEdited)
            Core(first).Edit(" changed");
        Core(second).Edit(" changed");
        first->showWindows();
        second->showWindows();
        ScopedDialogAnswers answers;
        for (const char* button : c.answers)
            answers.Add(Click(button));
        EXPECT_FALSE(Controller().closeAllDocuments());
        EXPECT_EQ(answers.GetSeen(), static_cast<int>(c.answers.size()));
        EXPECT_EQ(Controller().documents().size(), 2u);
        EXPECT_TRUE(first->IsOpen());
        EXPECT_TRUE(Window(first)->isVisible());
        EXPECT_TRUE(Window(second)->isVisible());
        EXPECT_EQ(first->isDocumentEdited(), c.firstEdited);
        EXPECT_TRUE(second->isDocumentEdited());
        // Closing again asks about each edited document afresh: the earlier Don't Save was not
        // remembered. This guard takes the hook over from the one above, whose answers have been
        // used up by now.
        ScopedDialogAnswers letGo({Click("Don't Save")});
        if (c.firstEdited)
            letGo.Add(Click("Don't Save"));
        EXPECT_TRUE(Controller().closeAllDocuments());
        EXPECT_TRUE(Controller().documents().empty());
    }
}

TEST_F(DocumentTest, AHeldOrSharedDocumentStaysOpenWithoutAPrompt)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" changed");
    ScopedDialogAnswers noDialogs;
    {
        // The hold lasts as long as this object. It ends with the inner scope, so the refusal
        // further down comes from the delegate and not from here.
        MQDocClosePreventer held(&Core(document));
        EXPECT_FALSE(document->canCloseDocument());
    }
    class Session : public MQDocumentDelegate {
    public:
        bool CanClose(MQDocument&) override { return false; }
    } session;
    Core(document).SetDelegate(&session);
    EXPECT_FALSE(document->performClose());
    // The delegate is a local object and the document outlives it, so it is taken off before the
    // test ends.
    Core(document).SetDelegate(nullptr);
    EXPECT_EQ(noDialogs.GetSeen(), 0);
    EXPECT_EQ(Controller().documents().size(), 1u);
}

TEST_F(DocumentTest, TheWindowsCloseBoxGoesThroughThePrompt)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" changed");
    ScopedDialogAnswers answers({Click("Cancel")});
    // Closing the widget has to lead to the same prompt as performClose: Cancel leaves the window
    // up, Don't Save lets the document go. The event loop runs before each check, in case the
    // close is finished by a queued event.
    Window(document)->close();
    QApplication::processEvents();
    EXPECT_TRUE(Window(document)->isVisible());

    answers.Add(Click("Don't Save"));
    Window(document)->close();
    QApplication::processEvents();
    EXPECT_TRUE(Controller().documents().empty());
}

TEST_F(DocumentTest, AnUntouchedUntitledDocumentGivesWayToAnOpenedFile)
{
    struct Case {
        const char* name;
        bool edit;
        bool stays;
    };
    const Case cases[] = {{"untouched", false, false}, {"edited", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is up just while the untitled document is made, which marks it as one that may
        // give way. The document of an opened file is not marked so.
        desktopApp.startingUp = true;
        MCNSDocument* untitled = Controller().openUntitledDocumentAndDisplay(true, nullptr);
        desktopApp.startingUp = false;
        ASSERT_NE(untitled, nullptr);
        EXPECT_TRUE(untitled->mcDocument()->IsReplaceable());
        if (c.edit)
            Core(untitled).Edit("typed");
        MCNSDocument* opened = Open(std::string("Pilot ") + c.name + ".mqx", NativeBytes("x"));
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->mcDocument()->IsReplaceable());
        // The untouched document is replaced by the opened one, which leaves 1; an edited one
        // stays beside it, which makes 2.
        EXPECT_EQ(Controller().documents().size(), c.stays ? 2u : 1u);
        // Only the edited untitled document asks.
        ScopedDialogAnswers answers;
        if (c.edit)
            answers.Add(Click("Don't Save"));
        EXPECT_TRUE(Controller().closeAllDocuments());
        EXPECT_TRUE(Controller().documents().empty());
    }
}

// The panels start where the writer last saved or opened a file, or in the
// Documents folder (home without one), never in the program's working folder.
TEST_F(DocumentTest, ThePanelsStartInTheLastFolderUsed)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Worked out on the machine that runs the test, which may have no Documents folder; the home
    // folder is expected then.
    const std::string fallback = (QFileInfo(documents).isDir() ? documents : QDir::homePath()).toStdString();
    std::vector<std::string> started;
    // Notes the panel's folder and rejects the panel, so that looking at it opens and saves
    // nothing and leaves the last folder used as it was.
    const auto note = [&started](QDialog& dialog) {
        started.push_back(dynamic_cast<QFileDialog&>(dialog).directory().absolutePath().toStdString());
        dialog.reject();
    };
    const auto savePanelOfAnUntitledScript = [&] {
        MCNSDocument* untitled = Controller().openUntitledDocumentAndDisplay(true, nullptr);
        ASSERT_NE(untitled, nullptr);
        ScopedDialogAnswers answers({note});
        EXPECT_FALSE(untitled->saveDocumentAs());
        untitled->close();
    };
    const auto openPanel = [&] {
        ScopedDialogAnswers answers({note});
        EXPECT_TRUE(Controller().openDocument().empty());
    };
    savePanelOfAnUntitledScript();
    openPanel();

    fs::create_directories(folder.Path() / "Opened");
    MCNSDocument* opened = Open("Opened/Pilot.mqx", NativeBytes("x"));
    ASSERT_NE(opened, nullptr);
    savePanelOfAnUntitledScript();

    fs::create_directories(folder.Path() / "Saved");
    Core(opened).Edit(" more");
    {
        ScopedDialogAnswers answers({ChooseFile(PathOf("Saved/Pilot 2.mqx"))});
        EXPECT_TRUE(opened->saveDocumentAs());
    }
    openPanel();
    // The document is closed before its folder is removed. What remains is a remembered folder
    // that no longer exists, and the next panel has to fall back instead of starting there.
    opened->close();
    fs::remove_all(folder.Path() / "Saved");
    savePanelOfAnUntitledScript();

    // The five panels in order: save and open before any file was used, save after opening from
    // Opened, open after saving into Saved, and save once Saved was deleted.
    EXPECT_EQ(started, (std::vector<std::string>{fallback, fallback, PathOf("Opened").toStdString(),
                                                 PathOf("Saved").toStdString(), fallback}));
}

// The script a start opens is made from the default template, in the
// program's own folder: the first Save offered that folder to the writer.
TEST_F(DocumentTest, AnOpenedTemplateLeavesThePanelsWhereTheyWere)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::string fallback = (QFileInfo(documents).isDir() ? documents : QDir::homePath()).toStdString();
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::string started;
    };
    fs::create_directories(folder.Path() / "Templates");
    fs::create_directories(folder.Path() / "Legacy");
    fs::create_directories(folder.Path() / "Scripts");
    // The order of the rows matters: opening the script makes Scripts the last folder used, and a
    // template row after it would find that folder where the fallback is expected.
    const Case cases[] = {
        {"a template", "Templates/Screenplay.mqxt", NativeBytes("FADE IN:", true), fallback},
        {"a legacy template", "Legacy/Old Template.mqt", "text", fallback},
        {"a script", "Scripts/Pilot.mqx", NativeBytes("x"), PathOf("Scripts").toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MCNSDocument* opened = Open(c.file, c.bytes);
        ASSERT_NE(opened, nullptr);
        // The panel is looked at through an untitled document, which has no file and so no folder
        // of its own that the panel could start in.
        MCNSDocument* untitled = Controller().openUntitledDocumentAndDisplay(true, nullptr);
        ASSERT_NE(untitled, nullptr);
        std::string started;
        {
            ScopedDialogAnswers answers({[&started](QDialog& dialog) {
                started = dynamic_cast<QFileDialog&>(dialog).directory().absolutePath().toStdString();
                dialog.reject();
            }});
            EXPECT_FALSE(untitled->saveDocumentAs());
        }
        EXPECT_EQ(started, c.started);
        untitled->close();
        opened->close();
    }
}

// The files chosen together open one after the other once the panel is
// gone, each behind a progress panel that names it.
TEST_F(DocumentTest, ChosenFilesOpenInOrderEachBehindItsOwnProgressPanel)
{
    folder.Write("One.mqx", NativeBytes("1"));
    folder.Write("Two.mqx", NativeBytes("2"));
    std::vector<std::string> shown;
    // Called with the name of each file as it is being opened. The lambda looks through the
    // visible top-level windows at that moment: one titled "Opening" with a label that equals the
    // name gives "named". The entries also record the order of the files.
    MCDocumentController::SetOpeningHook([&shown](const QString& name) {
        // The open panel is gone; the progress panel names the file.
        std::string panel = "none";
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && qobject_cast<QFileDialog*>(window) != nullptr)
                panel = "open panel still up";
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == "Opening")
                for (const QLabel* label : window->findChildren<QLabel*>())
                    if (label->text() == name)
                        panel = "named";
        shown.push_back(name.toStdString() + ": " + panel);
    });
    ScopedDialogAnswers answers({[this](QDialog& dialog) {
        auto& panel = dynamic_cast<QFileDialog&>(dialog);
        panel.setDirectory(folder.Path().c_str());
        // Several names in quotes with spaces between them are how the file dialog's name field
        // takes more than one file; they are looked up in the folder set above.
        panel.selectFile("\"One.mqx\" \"Two.mqx\"");
        static_cast<QDialog&>(panel).accept();
    }});
    const std::vector<MCNSDocument*> opened = Controller().openDocument();
    // The hook holds a reference to a local list, so it is taken off as soon as the files are
    // open, before an ASSERT could leave the test early.
    MCDocumentController::SetOpeningHook({});
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(Core(opened[0]).text, "1");
    EXPECT_EQ(Core(opened[1]).text, "2");
    EXPECT_EQ(shown, (std::vector<std::string>{"One.mqx: named", "Two.mqx: named"}));
}

TEST_F(DocumentTest, TheOpenPanelOpensTheChosenFiles)
{
    folder.Write("One.mqx", NativeBytes("1"));
    folder.Write("Bad.html", "<html>");
    ScopedDialogAnswers answers({ChooseFile(PathOf("One.mqx"))});
    const std::vector<MCNSDocument*> opened = Controller().openDocument();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(Core(opened.front()).text, "1");

    // A type the factory cannot open is reported, and nothing opens.
    answers.Add(ChooseFile(PathOf("Bad.html")));
    // This answers the alert about the refused file. openDocument then returns an empty list, and
    // One.mqx, opened before, is still the single document.
    answers.Add(Click("OK"));
    EXPECT_TRUE(Controller().openDocument().empty());
    EXPECT_EQ(Controller().documents().size(), 1u);
    QString error;
    // This call gives its reason through error and shows no alert, so no answer is provided for
    // it.
    EXPECT_EQ(Controller().openDocumentWithContentsOfURL(UrlOf("Picture.png"), true, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// A refusal the document factory told the user of itself is not told
// again, whether the open panel, a path or a revert read the file; one it
// did not tell of is told by the caller.
TEST_F(DocumentTest, AFactorysRefusalIsToldOnce)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::string openAlert;
        std::string revertAlert;
    };
    // After a quiet refusal the caller words the alert, one way for opening and another for
    // reverting. When the factory has told the user itself, both columns hold its text, and the
    // caller must add nothing of its own.
    const Case cases[] = {
        {"refused quietly", "BROKEN", "The document \u201cShort.mqx\u201d could not be opened.",
         "The document \u201cPilot.mqx\u201d could not be reverted."},
        {"refused with the factory's own alert", "REFUSED", kRefusedAlert, kRefusedAlert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("Short.mqx", c.bytes);
        std::vector<std::string> alerts;
        // Notes each alert it answers. The list is compared whole, so an alert told twice would
        // show up as a second entry.
        const auto note = [&alerts](QDialog& dialog) {
            alerts.push_back(dynamic_cast<QMessageBox&>(dialog).text().toStdString());
            ClickButton(dialog, "OK");
        };
        {
            SCOPED_TRACE("the open panel");
            ScopedDialogAnswers answers({ChooseFile(PathOf("Short.mqx")), note});
            EXPECT_TRUE(Controller().openDocument().empty());
            EXPECT_EQ(alerts, std::vector<std::string>{c.openAlert});
        }
        alerts.clear();
        {
            SCOPED_TRACE("a path");
            ScopedDialogAnswers answers({note});
            EXPECT_EQ(Controller().openDocumentOrAlert(UrlOf("Short.mqx")), nullptr);
            EXPECT_EQ(alerts, std::vector<std::string>{c.openAlert});
        }
        alerts.clear();
        {
            SCOPED_TRACE("a revert");
            MCNSDocument* document = Open("Pilot.mqx", NativeBytes("saved"));
            ASSERT_NE(document, nullptr);
            Core(document).Edit(" and changed");
            // The file is spoiled after a good open, so the revert gets past its question and
            // meets the refusal while reading. The edited text has to survive that.
            folder.Write("Pilot.mqx", c.bytes);
            ScopedDialogAnswers answers({Click("Revert"), note});
            EXPECT_FALSE(document->revertDocumentToSaved());
            EXPECT_EQ(alerts, std::vector<std::string>{c.revertAlert});
            EXPECT_EQ(Core(document).text, "saved and changed");
            document->close();
        }
        EXPECT_TRUE(Controller().documents().empty());
    }
}

// A file the writer may not read is named with the reason; the reason
// repeated the alert's own words.
TEST_F(DocumentTest, AnUnreadableFileIsToldWithTheReason)
{
    folder.Write("Locked.mqx", NativeBytes("1"));
    const std::filesystem::path path = folder.Path() / "Locked.mqx";
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Trying to open the file shows whether permissions bind this user at all. For one they do not
    // bind, the controller would open it too, and there would be no refusal to look at.
    if (QFile file(PathOf("Locked.mqx")); file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user reads any file";
    std::vector<std::pair<std::string, std::string>> alerts;
    ScopedDialogAnswers answers({[&alerts](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        alerts.emplace_back(box.text().toStdString(), box.informativeText().toStdString());
        ClickButton(dialog, "OK");
    }});
    EXPECT_EQ(Controller().openDocumentOrAlert(UrlOf("Locked.mqx")), nullptr);
    // The main text names the file and the informative text carries the reason alone, so the two
    // are compared as a pair.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"The document \u201cLocked.mqx\u201d could not be opened.", "You don't have permission to read it."}};
    EXPECT_EQ(alerts, expected);
    EXPECT_TRUE(Controller().documents().empty());
}

TEST_F(DocumentTest, TheWindowShowsTheDocumentEditedAndHearsOnlyOfChanges)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("FADE IN:"));
    ASSERT_NE(document, nullptr);
    QWidget* window = Window(document);
    ASSERT_NE(window, nullptr);
    // Counts the modified-state events that reach the window. They belong to a change of the
    // state, so a further edit of a document that is already edited must not add to the count.
    struct Notices : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::ModifiedChange ? 1 : 0;
            return false;
        }
    } notices;
    window->installEventFilter(&notices);
    EXPECT_FALSE(window->isWindowModified());
    struct Step {
        const char* name;
        std::function<void()> run;
        bool edited;
        int notices;
    };
    // The steps build on each other and the last column is a running total. Three edits and one
    // counted change make four; undoing three leaves one, so the document is still edited and no
    // event comes. The save makes 2, clearing a clean document adds nothing, and the last edit and
    // clearing make 3 and 4.
    const Step steps[] = {
        {"an edit", [&] { Core(document).Edit(" INT."); }, true, 1},
        {"more edits", [&] { Core(document).Edit(" HOUSE"); Core(document).Edit("!"); }, true, 1},
        {"changes counted up", [&] { document->updateChangeCount(MCNSDocument::kChangeDone); }, true, 1},
        {"all but one undone",
         [&] {
             for (int i = 0; i < 3; ++i)
                 document->updateChangeCount(MCNSDocument::kChangeUndone);
         },
         true, 1},
        {"the save", [&] { EXPECT_TRUE(document->saveDocument()); }, false, 2},
        {"cleared when clean", [&] { document->updateChangeCount(MCNSDocument::kChangeCleared); }, false, 2},
        {"an edit after the save", [&] { Core(document).Edit("?"); }, true, 3},
        {"cleared", [&] { document->updateChangeCount(MCNSDocument::kChangeCleared); }, false, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(document->isDocumentEdited(), step.edited);
        EXPECT_EQ(window->isWindowModified(), step.edited);
        EXPECT_EQ(notices.count, step.notices);
    }
    // The filter is a local object, while the window lives on until the controller is torn down,
    // so it is removed first.
    window->removeEventFilter(&notices);
}

TEST_F(DocumentTest, UndoAndRedoItemsComeFromTheCoreUndoManager)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("x"));
    ASSERT_NE(document, nullptr);
    MCUndoManager* undo = document->undoManager();
    ASSERT_NE(undo, nullptr);
    // The core document is itself the undo manager; the cast picks out that base, so the two
    // pointers can be compared.
    EXPECT_EQ(undo->GetMQUndoMgr(), static_cast<MQUndoMgr*>(&Core(document)));
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(undo->undoMenuItemTitle(), "Can't Undo");
    EXPECT_EQ(undo->redoMenuItemTitle(), "Can't Redo");

    // The action of this undo object is empty. The test looks at titles and availability and does
    // not run it.
    Core(document).AddUndoObject(std::make_unique<MQUndoObject>("Typing", [](MQUndoObject&, MQUndoObject&) {}));
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(undo->undoMenuItemTitle().toStdString(), Core(document).GetUndoTitle().str());

    // The Undo command of the window finds the document's manager.
    EXPECT_EQ(MCResponderChain::FindUndoManager(Window(document)), static_cast<MQUndoMgr*>(&Core(document)));
    // With one action recorded and none undone, undo: is available and redo: is not. Reverting is
    // refused here as well.
    EXPECT_TRUE(MCResponderChain::ValidateThroughChain(Window(document), {"undo:", 11}));
    EXPECT_FALSE(MCResponderChain::ValidateThroughChain(Window(document), {"redo:", 28}));
    EXPECT_FALSE(MCResponderChain::ValidateThroughChain(Window(document), {"revertDocumentToSaved:", 7}));
}

TEST_F(DocumentTest, ThePlatformDocumentFollowsOurDocument)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("x"));
    ASSERT_NE(document, nullptr);
    MCDocument& platform = *document->mcDocument();
    // The tests above start from our document; here the platform document is told first, and ours
    // has to follow it for both values.
    platform.SetModified(true);
    EXPECT_TRUE(document->isDocumentEdited());
    platform.SetModified(false);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_EQ(platform.GetTitle(), MQString("Pilot.mqx"));
    EXPECT_EQ(platform.GetDisplayName(), MQString("Pilot.mqx"));
    EXPECT_EQ(platform.GetWindowState().GetMode(), MQWindowState::kNormal);
    EXPECT_EQ(platform.GetWindow()->GetPlatformWindow(), Window(document));

    // Without a window the state is a normal one, not the null one.
    PlatformDocument loose(nullptr, "loose");
    // This platform document has no document behind it and so no window to ask. It still answers
    // with a normal state, marked as not visible, and with an empty title.
    EXPECT_EQ(loose.GetWindowState().GetMode(), MQWindowState::kNormal);
    EXPECT_FALSE(loose.GetWindowState().GetVisible());
    EXPECT_EQ(loose.GetTitle(), MQString());

    // Saving in the native type to a file spec binds the document to it.
    platform.SaveToFile(MQFileSpec((folder.Path() / "Copy.mqx").native()));
    EXPECT_EQ(document->fileURL(), UrlOf("Copy.mqx"));
    EXPECT_EQ(Read("Copy.mqx"), NativeBytes("x"));
}

TEST_F(DocumentTest, SaveNonNativeReplacesTheTargetOnlyWhenComplete)
{
    MCNSDocument* document = Open("Pilot.mqx", NativeBytes("x"));
    ASSERT_NE(document, nullptr);
    folder.Write("Backup.mqx", "old backup");
    Core(document).text = "new";
    // The result is 0 on success and something else on failure, here for a folder that does not
    // exist. What is written is the core text of the moment, although it was set directly and not
    // through Edit.
    EXPECT_EQ(document->mcDocument()->SaveNonNative(MQFileSpec((folder.Path() / "Backup.mqx").native())), 0);
    EXPECT_EQ(Read("Backup.mqx"), NativeBytes("new"));
    EXPECT_NE(document->mcDocument()->SaveNonNative(MQFileSpec((folder.Path() / "gone/Backup.mqx").native())), 0);
}

TEST_F(DocumentTest, UniqueNamesCountFromTwo)
{
    EXPECT_EQ(MCNSDocument::CreateUniqueName({}, "Untitled Document"), "Untitled Document");
    EXPECT_EQ(MCNSDocument::CreateUniqueName({"Untitled Document"}, "Untitled Document"), "Untitled Document 2");
    // The first free number is taken and not the one after the highest: with the bare name, 2 and
    // 4 in use, the answer is 3.
    EXPECT_EQ(MCNSDocument::CreateUniqueName({"Untitled Document", "Untitled Document 2", "Untitled Document 4"},
                                             "Untitled Document"),
              "Untitled Document 3");
}

TEST_F(DocumentTest, TheDeprecatedFileWarningAnswersOKAndKeepsItsBox)
{
    auto warning = MQDialogFactory::GetInstance()->NewDeprecatedFileWarning("This format is going away.", "Old File");
    ASSERT_NE(warning, nullptr);
    auto* dialog = dynamic_cast<MCDeprecatedFileWarningDialog*>(warning.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetController()->windowTitle(), "Old File");
    ScopedDialogAnswers answers({[](QDialog& d) {
        auto& controller = dynamic_cast<MCDeprecatedFileWarningDialogController&>(d);
        controller.GetDontAskAgainCheckBox()->setChecked(true);
        controller.GetOKButton()->click();
    }});
    // The box is ticked and OK clicked while the dialog runs. The tick is asked for after the run
    // has ended, so the warning has to have kept it.
    EXPECT_EQ(warning->Run(), MQDeprecatedFileWarningDlgImp::kOK);
    EXPECT_TRUE(warning->GetDontAskAgain());
    // Rejecting the dialog answers kOther, and the same warning can be run a second time.
    answers.Add([](QDialog& d) { d.reject(); });
    EXPECT_EQ(warning->Run(), MQDeprecatedFileWarningDlgImp::kOther);
}

TEST_F(DocumentTest, AutosaveSeesAModalWindow)
{
    MCEventSystem events;
    EXPECT_FALSE(events.HasModalWindow());
    EXPECT_EQ(events.GetPressedMouseButtons(), 0u);
    bool modalSeen = false;
    ScopedDialogAnswers answers({[&](QDialog& dialog) {
        // Asked from inside the alert's own run, where a modal window has to be reported; before
        // the alert the answer was false.
        modalSeen = events.HasModalWindow();
        ClickButton(dialog, "OK");
    }});
    ShowAlert("Message", "", kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, "", "");
    EXPECT_TRUE(modalSeen);
}

// Asking first, autosave asks only about the scripts whose files it would
// write: a script never saved is kept as its recovery copy without a word,
// at every interval, whatever the answer about the others. The question
// came for it at every interval, and declining it kept no copy at all.
TEST_F(DocumentTest, AskingFirstKeepsAnUntitledDocumentsCopyWithoutAsking)
{
    QString error;
    MCNSDocument* untitled = Controller().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(untitled, nullptr);
    Core(untitled).Edit(" one");
    MQAutoSaveMgr manager;
    manager.SetAskBeforeSaving(true);
    manager.SetInterval(3);
    coreApp.SetBusy(false);
    MQManualPeriodicActionInvoker* timer = timers->FindInvoker(&manager);
    ASSERT_NE(timer, nullptr);
    // 180 firings make the 3 minutes, and one more makes sure that each call covers at least one
    // whole interval.
    const auto interval = [&] {
        for (int tick = 0; tick <= 180; ++tick)
            timer->Fire();
    };
    using Copies = std::map<std::string, std::string>;
    {
        ScopedDialogAnswers noDialogs;
        interval();
        Core(untitled).Edit(" two");
        interval();
        EXPECT_EQ(noDialogs.GetSeen(), 0);
    }
    EXPECT_EQ(RecoveryCopies(), (Copies{{"Untitled Default.mqx", NativeBytes("FADE IN:\n one two")}}));

    // A script with a file is asked about, by name, and alone.
    MCNSDocument* pilot = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(pilot, nullptr);
    Core(pilot).Edit(" changed");
    Core(untitled).Edit(" three");
    QStringList asked;
    const auto decline = [&](QDialog& dialog) {
        // The autosave question is a dialog of its own kind, so its text is read from a label
        // inside it and not through QMessageBox.
        asked << dialog.findChild<QLabel*>()->text();
        ClickButton(dialog, "Don't Save");
    };
    // Two refusals are provided. The interval just below uses one, for Pilot.mqx, and the second
    // is for the interval after it. The untitled document's " three" reaches its copy although the
    // question was declined.
    ScopedDialogAnswers answers({decline, decline});
    interval();
    EXPECT_EQ(answers.GetSeen(), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().contains("\"Pilot.mqx\"")) << asked.front().toStdString();
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("saved"));
    EXPECT_TRUE(pilot->isDocumentEdited());
    EXPECT_EQ(RecoveryCopies(), (Copies{{"Untitled Default.mqx", NativeBytes("FADE IN:\n one two three")}}));
    // Declined, the question about the file comes again an interval later.
    for (int tick = 0; tick < 180; ++tick)
        timer->Fire();
    EXPECT_EQ(answers.GetSeen(), 2);
    answers.Add(Click("Save"));
    interval();
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("saved changed"));
    EXPECT_EQ(answers.GetSeen(), 3);
}

// The writer's Save holds autosave back while it runs (its panels and
// progress turn the event loop, where autosave's timer fires) and stands
// for autosave's run for an interval. The question came up over the
// writer's Ctrl+S, and again for the script just saved.
TEST_F(DocumentTest, TheWritersSaveHoldsAutosaveBackAndStandsForItsRun)
{
    MQManualClock& clock = MQManualClock::Install(1000000, 1000);
    // The time of the last input is shared by the whole process. It is moved onto the manual
    // clock's time for this test and put back at the end, before that clock is removed.
    const MQTicks savedLastInput = GetLastInputTicks();
    StampLastInput(clock.GetTicks());
    MCNSDocument* pilot = Open("Pilot.mqx", NativeBytes("saved"));
    ASSERT_NE(pilot, nullptr);
    Core(pilot).Edit(" one");
    MQAutoSaveMgr manager;
    manager.SetAskBeforeSaving(true);
    manager.SetInterval(3);
    coreApp.SetBusy(false);
    MQManualPeriodicActionInvoker* timer = timers->FindInvoker(&manager);
    ASSERT_NE(timer, nullptr);
    // Goes one second at a time, moving the clock before the timer fires, so that the manager sees
    // each second pass. Advancing the clock in one jump would fire the timer just once.
    const auto seconds = [&](int count) {
        for (int second = 0; second < count; ++second) {
            clock.AdvanceTicks(kMQTicksPerSecond);
            clock.AdvanceSeconds(1);
            timer->Fire();
        }
    };
    // Two of the three minutes go by, so without the writer's save autosave would be due a minute
    // later.
    seconds(120);
    // Empty until something is written, so the comparison with false also proves that the writer's
    // save got as far as the write function.
    std::optional<bool> autosaveCouldRun;
    // The write function runs in the middle of the writer's save, which is the moment to ask the
    // manager whether it could run. It then writes for real, so that the save succeeds.
    MQAtomicFileWriter::SetWriteFunction([&](int fd, const void* data, std::size_t count) -> ssize_t {
        autosaveCouldRun = manager.CanRun();
        return ::write(fd, data, count);
    });
    ScopedDialogAnswers answers({Click("Save")});
    // The save is given as a command, the way a menu item names its action, and not as a direct
    // call of saveDocument.
    EXPECT_TRUE(pilot->PerformAction("saveDocument:", 0));
    MQAtomicFileWriter::SetWriteFunction({});
    EXPECT_EQ(autosaveCouldRun, std::optional<bool>(false));
    EXPECT_TRUE(manager.CanRun());

    Core(pilot).Edit(" two");
    // 120 + 61 = 181 seconds have passed on the manager's timer, more than its 180, and still
    // nothing is asked: the count began again with the writer's save. The next 120 make 61 + 120 =
    // 181 since then, and the question comes once.
    seconds(61);
    EXPECT_EQ(answers.GetSeen(), 0);
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("saved one"));
    // Asked three minutes after the writer's save.
    seconds(120);
    EXPECT_EQ(answers.GetSeen(), 1);
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("saved one two"));
    SetLastInputTicks(savedLastInput);
    MQClock::DeleteInstance();
}

// A copy is left over only when no running program keeps it: each copy a
// document keeps is locked by it, across every rewrite, in whichever copy
// of the program, so a launch beside it is not offered the work. A claimed
// copy is locked for the claimer until it is let go or discarded.
TEST_F(DocumentTest, OnlyCopiesNoRunningProgramKeepsAreLeftOver)
{
    fs::create_directories(RecoveryFolder());
    std::ofstream(RecoveryFolder() / "Night.mqx", std::ios::binary) << NativeBytes("an earlier night's work");
    // A save the crash cut short, and a file that is no copy.
    std::ofstream(RecoveryFolder() / ".Night.mqx.mqsave-12345678") << "half";
    std::ofstream(RecoveryFolder() / "notes.txt") << "notes";
    QString error;
    MCNSDocument* document = Controller().openUntitledDocumentAndDisplay(true, &error);
    ASSERT_NE(document, nullptr);
    Core(document).Edit(" one");
    Core(document).SaveThroughCommand();
    // Another running copy of the program keeps one of its own.
    MCRecoveryCopy theirs;
    // An object of its own plays the part of the other program, so the lock has to work between
    // two holders within this one process as well.
    theirs.Write("Theirs", "mqx", NativeBytes("theirs"));
    const auto names = [](const std::vector<MCRecoveryCopy>& copies) {
        std::vector<std::string> found;
        for (const MCRecoveryCopy& copy : copies)
            found.push_back(copy.GetScriptName().toStdString());
        return found;
    };
    for (int rewrite = 0; rewrite < 3; ++rewrite) {
        SCOPED_TRACE(rewrite);
        // Night stays claimed until this vector ends with the round, so the second claim finds
        // nothing, and the next round can claim it again. In between, the two copies in use are
        // rewritten, and their locks have to outlast that, or the next claim would return them
        // too.
        std::vector<MCRecoveryCopy> claimed = MCRecoveryCopy::ClaimLeftOver();
        EXPECT_EQ(names(claimed), std::vector<std::string>{"Night"});
        // A second launch meanwhile finds the claimed copy taken.
        EXPECT_TRUE(MCRecoveryCopy::ClaimLeftOver().empty());
        Core(document).Edit(" more");
        Core(document).SaveThroughCommand();
        theirs.Write("Theirs", "mqx", NativeBytes("theirs again"));
    }
    // Five files: Night, the save that was cut short, the notes, and the copies of the untitled
    // document and of Theirs. The two that are no copies are neither claimed nor cleared away.
    EXPECT_EQ(RecoveryCopies().size(), 5u);

    // Let go, the copy stays and is free again; discarded, it is gone.
    std::vector<MCRecoveryCopy> claimed = MCRecoveryCopy::ClaimLeftOver();
    ASSERT_EQ(claimed.size(), 1u);
    claimed.front().Release();
    claimed = MCRecoveryCopy::ClaimLeftOver();
    ASSERT_EQ(names(claimed), std::vector<std::string>{"Night"});
    claimed.front().Discard();
    EXPECT_FALSE(fs::exists(RecoveryFolder() / "Night.mqx"));
    // Closed without saving, a document's copy goes; a program that stops
    // (or ends) lets its copy go, and a later launch finds it.
    document->close();
    // Assigning an empty object lets the lock go and leaves the file, as when a program ends.
    // Closing the document above removed its copy, so Theirs is the one left to find.
    theirs = MCRecoveryCopy();
    EXPECT_EQ(names(MCRecoveryCopy::ClaimLeftOver()), std::vector<std::string>{"Theirs"});
}

// A recovery copy comes back as a legacy script opens: untitled and
// modified, named after the script, with the copy's work. The document keeps
// the copy, rewrites that same copy at each interval, and removes it once
// the work is saved or let go; a copy that cannot be read stays in the
// folder, still the caller's.
TEST_F(DocumentTest, ARecoveredCopyComesBackUntitledAndModifiedAndGoesWhenSavedOrClosed)
{
    fs::create_directories(RecoveryFolder());
    std::ofstream(RecoveryFolder() / "Pilot.mqx", std::ios::binary) << NativeBytes("pilot's work");
    std::ofstream(RecoveryFolder() / "Untitled.mqx", std::ios::binary) << NativeBytes("untitled work");
    std::ofstream(RecoveryFolder() / "Spoilt.mqx", std::ios::binary) << "BROKEN";
    std::vector<MCRecoveryCopy> claimed = MCRecoveryCopy::ClaimLeftOver();
    ASSERT_EQ(claimed.size(), 3u);
    const QList<QUrl> recent = Controller().recentDocumentURLs();
    std::map<QString, MCNSDocument*> recovered;
    // Taken by reference, because opening a copy changes the claimed object itself, as the check
    // on IsKept shows.
    for (MCRecoveryCopy& copy : claimed) {
        SCOPED_TRACE(copy.GetScriptName().toStdString());
        const QString name = copy.GetScriptName();
        QString error;
        recovered[name] = Controller().openRecoveryCopy(copy, &error);
        // Ownership passes when the open succeeds: the document takes the copy over, and the
        // claimed object no longer keeps it. When it fails the object still holds the copy, so the
        // file that could not be read is not lost.
        EXPECT_EQ(copy.IsKept(), recovered[name] == nullptr);
    }
    EXPECT_EQ(recovered["Spoilt"], nullptr);
    MCNSDocument* pilot = recovered["Pilot"];
    MCNSDocument* untitled = recovered["Untitled"];
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(pilot->displayName(), "Pilot");
    EXPECT_EQ(untitled->displayName(), "Untitled");
    for (MCNSDocument* document : {pilot, untitled}) {
        EXPECT_TRUE(document->fileURL().isEmpty());
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_TRUE(Window(document)->isWindowModified());
        EXPECT_TRUE(Window(document)->isVisible());
    }
    EXPECT_EQ(Core(pilot).text, "pilot's work");
    // Still none of the program's files: the recent list is untouched.
    EXPECT_EQ(Controller().recentDocumentURLs(), recent);
    // The documents keep the copies, not the claim.
    claimed.clear();
    // Clearing the claims frees the copy that no document took, Spoilt. The other two stay locked
    // by their documents, so a new claim finds 1 and not 3.
    EXPECT_EQ(MCRecoveryCopy::ClaimLeftOver().size(), 1u);

    Core(pilot).Edit(" more");
    {
        ScopedDialogAnswers noDialogs;
        Core(pilot).SaveThroughCommand();
        EXPECT_EQ(noDialogs.GetSeen(), 0);
    }
    using Copies = std::map<std::string, std::string>;
    // The new work is under the old name, with no "Pilot 2.mqx" beside it: the document writes
    // into the copy it took over and does not start another.
    EXPECT_EQ(RecoveryCopies(), (Copies{{"Pilot.mqx", NativeBytes("pilot's work more")},
                                        {"Untitled.mqx", NativeBytes("untitled work")},
                                        {"Spoilt.mqx", "BROKEN"}}));
    ScopedDialogAnswers answers({ChooseFile(PathOf("Pilot.mqx"))});
    EXPECT_TRUE(pilot->saveDocument());
    EXPECT_EQ(Read("Pilot.mqx"), NativeBytes("pilot's work more"));
    answers.Add(Click("Don't Save"));
    EXPECT_TRUE(untitled->performClose());
    // Two dialogs in all: the panel for Pilot, which has no file of its own yet, and the prompt on
    // closing the other. Each document takes its own copy away, and the one that no document took
    // over remains.
    EXPECT_EQ(answers.GetSeen(), 2);
    EXPECT_EQ(RecoveryCopies(), (Copies{{"Spoilt.mqx", "BROKEN"}}));
}

} // namespace
