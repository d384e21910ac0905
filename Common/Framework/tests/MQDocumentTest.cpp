// The document core over a test platform document: titles, the modified
// state and its notification, the delegate's vetoes, the open documents,
// the security record, the save-as dialogs, the safe write and revert.
#include "Common/Framework/MQDocument.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQDocumentSecurity.h"
#include "Common/Framework/MQNotAMarrowquillFileException.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQSaveAsDialog.h"
#include "DocumentTestSupport.h"
#include "tests/support/MQTempFolder.h"
#include "Common/Framework/tests/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

using doctest::TestDelegate;
using doctest::TestPlatformDocument;

namespace {

// Keeps the name of each notification in order of arrival, so the list's size is the number of
// posts.
class CountingObserver : public MQObserver {
public:
    void Notify(const MQNotification& notification) override { names.push_back(notification.GetName().str()); }
    std::vector<std::string> names;
};

class DocumentTest : public ::testing::Test {
protected:
    // Runs before the test body, so documents made there find the manual factory already
    // installed.
    void SetUp() override { MQManualPeriodicActionFactory::Install(); }
    // The write function is shared by the whole process. Clearing it here also covers a test that
    // stopped at a failed ASSERT, so a replacement can't leak into the next one.
    void TearDown() override { MQAtomicFileWriter::SetWriteFunction({}); }
};

TEST_F(DocumentTest, TitleWithoutItsLastExtension)
{
    struct Case {
        const char* name;
        const char* title;
        const char* form1;
    };
    // The cut is made at the last period, wherever it stands: ".mqx" becomes empty, and "Pilot."
    // loses just the period.
    const Case cases[] = {
        {"one extension", "Pilot.mqx", "Pilot"},
        {"two periods lose only the last part", "Pilot.draft.mqx", "Pilot.draft"},
        {"no period", "Pilot", "Pilot"},
        {"only a leading period", ".mqx", ""},
        {"a trailing period", "Pilot.", "Pilot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlatformDocument platform(c.title);
        EXPECT_EQ(platform.Core().GetTitle(MQDocument::kTitleWithoutExtension), MQString(c.form1));
        EXPECT_EQ(platform.Core().GetTitle(MQDocument::kFullTitle), MQString(c.title));
    }
}

TEST_F(DocumentTest, EveryModifiedChangeIsAnnounced)
{
    TestPlatformDocument platform;
    CountingObserver observer;
    // The centre is given the address of a local object, so the observer has to be removed before
    // the test returns.
    MQNotificationCenter::GetInstance().AddObserver(&observer, MQNotificationNames::kActiveDocumentWasMarkedDirty);

    platform.Core().SetModified(true);
    EXPECT_TRUE(platform.Core().IsModified());
    // Clearing is news as well: observers read the state again themselves.
    platform.Core().SetModified(false);
    EXPECT_FALSE(platform.Core().IsModified());
    // One post for setting and one for clearing. The same total is expected after the loose
    // document's change below, which shows that it added none.
    EXPECT_EQ(observer.names.size(), 2u);

    // Without a platform side nothing is posted and nothing is modified.
    doctest::TestDocument loose(nullptr);
    loose.SetModified(true);
    EXPECT_FALSE(loose.IsModified());
    EXPECT_EQ(observer.names.size(), 2u);
    MQNotificationCenter::GetInstance().RemoveObserverForName(&observer, "");
}

TEST_F(DocumentTest, TheDelegateHearsTitlesAndMayVeto)
{
    TestPlatformDocument platform;
    TestDelegate delegate;
    MQDocument& document = platform.Core();
    document.SetDelegate(&delegate);

    document.SetTitle("Shared.mqx");
    EXPECT_EQ(platform.title, "Shared.mqx");
    // A title set on the core goes both ways: the platform stores it and the delegate is told.
    EXPECT_EQ(delegate.titles, std::vector<std::string>{"Shared.mqx"});

    platform.modified = true;
    EXPECT_TRUE(document.IsModified());
    // The platform's own flag stays true here; a delegate without control makes the core answer
    // false regardless of it.
    delegate.hasControl = false;
    EXPECT_FALSE(document.IsModified());

    EXPECT_TRUE(platform.CanClose());
    delegate.canClose = false;
    EXPECT_FALSE(document.CanClose());
    // The veto has to hold from both entry points. The platform's CanClose must ask the core, or
    // closing from that side would bypass the delegate.
    EXPECT_FALSE(platform.CanClose());

    const MQWindowState state(MQRect{10, 20, 300, 400}, MQWindowState::kNormal, true);
    delegate.windowStateAllowed = false;
    document.SetWindowState(state);
    // A refused state is dropped before it reaches the platform, which still holds its default
    // state.
    EXPECT_EQ(platform.state, MQWindowState());
    delegate.windowStateAllowed = true;
    document.SetWindowState(state);
    EXPECT_EQ(platform.state, state);
    // The delegate was declared after the platform and so is destroyed first. Detaching it keeps
    // the core from holding a dangling pointer while it shuts down.
    document.SetDelegate(nullptr);
}

TEST_F(DocumentTest, SafeAnswersWithoutAPlatformDocument)
{
    // With a null platform each getter needs a neutral answer of its own: no window, an invalid
    // state, an empty file, and permission to close.
    doctest::TestDocument document(nullptr);
    EXPECT_EQ(document.GetWindow(), nullptr);
    EXPECT_EQ(document.GetWindowState().GetMode(), MQWindowState::kNoState);
    EXPECT_FALSE(document.GetWindowState().IsValid());
    EXPECT_TRUE(document.GetFileSpec().IsEmpty());
    EXPECT_FALSE(document.IsCorvelProjectCopy());
    EXPECT_TRUE(document.CanClose());
    EXPECT_TRUE(document.GetTemplateIn());
    // These two calls have nothing to check; they only have to return without a platform behind
    // them.
    document.Redraw();
    document.SetWindowState(MQWindowState(MQRect{0, 0, 1, 1}, 0, true));

    MQNullPlatformDocument null;
    EXPECT_EQ(null.GetWindowState().GetMode(), MQWindowState::kNoState);
    // Differs from the core above: the null platform document does return a window object, where a
    // core without a platform returns nullptr.
    EXPECT_NE(null.GetWindow(), nullptr);
    EXPECT_TRUE(null.Save());
    EXPECT_FALSE(null.IsModified());
    EXPECT_TRUE(null.GetFileSpec().IsEmpty());
    EXPECT_TRUE(null.CanClose());
}

TEST_F(DocumentTest, OpenDocumentsKeepTheirOrder)
{
    // The list is shared by the whole process, so the test counts from its size at the start and
    // not from zero.
    const std::size_t before = MQDocument::GetOpenDocuments().size();
    auto first = std::make_unique<TestPlatformDocument>("first");
    auto second = std::make_unique<TestPlatformDocument>("second");
    auto third = std::make_unique<TestPlatformDocument>("third");
    {
        // Never attached: never listed, and its end changes nothing.
        doctest::TestDocument loose(nullptr);
    }
    ASSERT_EQ(MQDocument::GetOpenDocuments().size(), before + 3);
    // False with a platform attached; the document without one answered true above.
    EXPECT_FALSE(first->Core().GetTemplateIn());

    // Removing the middle one tests the order: first stays at index before, and third moves up
    // from before + 2 to before + 1.
    second.reset();
    const auto& open = MQDocument::GetOpenDocuments();
    ASSERT_EQ(open.size(), before + 2);
    EXPECT_EQ(open[before], first->GetDocument());
    EXPECT_EQ(open[before + 1], third->GetDocument());
}

TEST_F(DocumentTest, TheCoreIsItsOwnUndoManagerAndSharesItsOwner)
{
    TestPlatformDocument platform;
    MQDocument& document = platform.Core();
    // The cast converts to the base class pointer, so the comparison holds even if that base
    // doesn't sit at the start of the document.
    EXPECT_EQ(document.GetUndoMgr(), static_cast<MQUndoMgr*>(&document));
    EXPECT_EQ(document.GetDocument(), &document);
    // Both must belong to one ownership group. A second, separate owner of the same document would
    // delete it twice.
    EXPECT_EQ(document.shared_from_this(), platform.GetDocumentHolder());
    EXPECT_EQ(document.GetPlatformDocument(), &platform);
}

TEST_F(DocumentTest, DocumentNameIsTheFileOnlyWhileItExists)
{
    MQTempFolder folder;
    TestPlatformDocument platform("Untitled 3");
    MQDocument& document = platform.Core();
    EXPECT_EQ(document.GetDocumentName(), MQString("Untitled 3"));

    platform.Core().text = "saved";
    // The title is still "Untitled 3" after saving; the name now comes from the file the document
    // was saved to.
    document.SaveTo(MQFileSpec(folder.Text() + "Pilot.mqx"));
    EXPECT_EQ(document.GetDocumentName(), MQString("Pilot.mqx"));

    std::filesystem::remove(folder.Path() / "Pilot.mqx");
    // The file's existence is checked again on the call, not remembered from the save, so deleting
    // it brings the title back.
    EXPECT_EQ(document.GetDocumentName(), MQString("Untitled 3"));
}

TEST_F(DocumentTest, SecurityRecordStreamsItsFlagAlone)
{
    MQDocumentSecurity secure(true);
    // The id is set to show where it doesn't go: the record below is two bytes long, with no room
    // for it.
    secure.SetStreamID(17);
    MQMemObject memory;
    {
        MQOStream out(memory);
        secure.Write(out);
    }
    // A bool is a 16-bit value.
    ASSERT_EQ(memory.GetLength(), 2);
    // The first byte is zero, so both strings are built with an explicit length; otherwise they
    // would be empty and compare equal whatever was written.
    EXPECT_EQ(std::string(memory.GetDataConst(), 2), std::string("\x00\x01", 2));
    MQDocumentSecurity read;
    MQIStream in(memory);
    read.Read(in);
    EXPECT_TRUE(read.IsSecure());
    // The id takes no part in equality.
    EXPECT_EQ(read, secure);
    EXPECT_FALSE(read == MQDocumentSecurity(false));

    TestPlatformDocument platform;
    platform.Core().SetSecurity(secure);
    EXPECT_TRUE(platform.Core().IsSecure());
    // The id isn't streamed or compared, but handing the record to a document does keep it.
    EXPECT_EQ(platform.Core().GetSecurity().GetStreamID(), 17);
    platform.Core().SetSecure(false);
    EXPECT_FALSE(platform.Core().IsSecure());
}

TEST_F(DocumentTest, NotAMarrowquillFileHasItsFixedText)
{
    const MQNotAMarrowquillFileException failure;
    EXPECT_EQ(failure.GetMessage(), "File header indicates that this is not a Marrowquill file.");
    EXPECT_EQ(failure.GetCode(), 0);
}

// The save-as dialog of the common dialog factory, recorded.
class RecordingSaveAsDialog : public MQSaveAsDialog {
public:
    RecordingSaveAsDialog(MQDocument& document, std::vector<MQString> names, std::vector<MQString> extensions,
                          std::vector<std::string>& log)
        : MQSaveAsDialog(document, std::move(names), std::move(extensions)), mLog(log)
    {
    }
    // Logging from the destructor places the deletion in the sequence, so a test can see that it
    // follows the run.
    ~RecordingSaveAsDialog() override { mLog.push_back("dialog deleted"); }
    bool Run(bool saveFlag) override
    {
        // The entry is logged before the throw, so a failing run still leaves its trace.
        mLog.push_back(std::string("run ") + (saveFlag ? "export" : "save"));
        if (throwOnRun)
            throw MQException("panel failed");
        return true;
    }
    bool throwOnRun = false;

private:
    // Belongs to the factory, which must outlive the dialog because the destructor still writes to
    // it.
    std::vector<std::string>& mLog;
};

class RecordingCommonDialogFactory : public MQCommonDialogFactory {
public:
    std::unique_ptr<MQSaveAsDialog> MakeSaveAsDialog(MQDocument& document, const std::vector<MQString>& names,
                                                     const std::vector<MQString>& extensions,
                                                     const MQString& panelTitle, const MQString& proposedName) override
    {
        // The line reads "make [panel title] [proposed name]", followed by name=extension pairs.
        // Both lists are read with one index, so they must be equally long and in the same order.
        std::string line = "make [" + panelTitle.str() + "] [" + proposedName.str() + "]";
        for (std::size_t i = 0; i < names.size(); ++i)
            line += " " + names[i].str() + "=" + extensions[i].str();
        log.push_back(line);
        auto dialog = std::make_unique<RecordingSaveAsDialog>(document, names, extensions, log);
        // The flag is copied when the dialog is made, so a test has to set it on the factory
        // before the dialog is requested.
        dialog->throwOnRun = throwOnRun;
        return dialog;
    }
    std::vector<std::string> log;
    bool throwOnRun = false;
};

TEST_F(DocumentTest, SaveAsAndExportDialogsOverTheFormatLists)
{
    // The reference is taken first because the unique_ptr then owns the factory. It must not be
    // used after DeleteInstance.
    auto& factory = *new RecordingCommonDialogFactory;
    MQCommonDialogFactory::SetInstance(std::unique_ptr<MQCommonDialogFactory>(&factory));
    TestPlatformDocument platform("Pilot.draft.mqx");
    std::vector<std::string> saves;
    platform.Core().nativeFormats = {MQSaveAsFormat(new doctest::TestFormat("mqx", "Marrowquill", saves))};
    platform.Core().exportFormats = {MQSaveAsFormat(new doctest::TestFormat("rtf", "Rich Text", saves)),
                                     MQSaveAsFormat(new doctest::TestFormat("txt", "Text Only", saves))};

    EXPECT_TRUE(platform.Core().RunSaveAs());
    EXPECT_TRUE(platform.Core().RunExportDialog());
    // Save-as passes an empty panel title and name. Export passes "Export" and the title without
    // its last extension, so "Pilot.draft.mqx" proposes "Pilot.draft". In both cases the dialog is
    // gone once the call returns.
    const std::vector<std::string> expected{
        "make [] [] Marrowquill=mqx", "run save", "dialog deleted",
        "make [Export] [Pilot.draft] Rich Text=rtf Text Only=txt", "run export", "dialog deleted"};
    EXPECT_EQ(factory.log, expected);

    // The dialog goes also when its run fails.
    factory.log.clear();
    factory.throwOnRun = true;
    EXPECT_THROW(platform.Core().RunSaveAs(), MQException);
    EXPECT_EQ(factory.log.back(), "dialog deleted");

    MQCommonDialogFactory::DeleteInstance();
    // Without a factory the call answers false, as if nothing was saved, and doesn't throw.
    EXPECT_FALSE(platform.Core().RunSaveAs());
}

TEST_F(DocumentTest, WriteToFileSpecReplacesTheFileOnlyWhenComplete)
{
    MQTempFolder folder;
    const auto target = folder.Write("Pilot.mqx", "old contents");
    const std::string saved(50000, 'n');
    TestPlatformDocument platform;
    platform.Core().text = saved;
    platform.Core().WriteToFileSpec(MQFileSpec(target.native()));
    // Compared inside EXPECT_TRUE so that a failure doesn't print 50000 characters twice.
    EXPECT_TRUE(MQTempFolder::Read(target) == saved);

    // The disk fills up half-way through the document's own writer.
    platform.failHalfWay = true;
    platform.Core().text = "new contents that never arrive";
    EXPECT_THROW(platform.Core().WriteToFileSpec(MQFileSpec(target.native())), MQDiskFullException);
    // The file still holds the 50000 bytes of the first write, so the failed one replaced nothing.
    EXPECT_TRUE(MQTempFolder::Read(target) == saved);
    // Counts the folder's entries: just Pilot.mqx is left, so the failed write leaves no partial
    // file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()),
              1);

    // A folder that is not there.
    platform.failHalfWay = false;
    // The half-way failure is switched off first, so this exception can come only from the folder
    // that doesn't exist.
    EXPECT_THROW(platform.Core().WriteToFileSpec(MQFileSpec(folder.Text() + "missing/Pilot.mqx")), MQFileException);
}

TEST_F(DocumentTest, RevertReopensTheFile)
{
    apptest::TestApp app;
    MQTempFolder folder;
    const auto file = folder.Write("Pilot.mqx", "saved");
    TestPlatformDocument platform("Pilot.mqx");
    platform.file = MQFileSpec(file.native());

    platform.Core().Revert();
    // The platform is asked just to close. Opening the file again goes through the application,
    // which is why it appears in the other log.
    EXPECT_EQ(platform.log, std::vector<std::string>{"close"});
    EXPECT_EQ(app.log, "open Pilot.mqx;");
}

TEST_F(DocumentTest, RevertKeepsTheDocumentWhenItsFileIsGoneOrUnreadable)
{
    apptest::TestApp app;
    MQTempFolder folder;
    TestPlatformDocument platform("Pilot.mqx");

    // Untitled: nothing to go back to.
    EXPECT_THROW(platform.Core().Revert(), MQPathNotFoundException);

    platform.file = MQFileSpec(folder.Text() + "Deleted.mqx");
    // A named file that no longer exists fails with the same exception as a document that has no
    // file.
    EXPECT_THROW(platform.Core().Revert(), MQPathNotFoundException);

    // A folder where the file was cannot be read as one.
    std::filesystem::create_directory(folder.Path() / "Folder.mqx");
    platform.file = MQFileSpec(folder.Text() + "Folder.mqx");
    EXPECT_THROW(platform.Core().Revert(), MQFileException);

    // Covers all three failures: nothing was closed and nothing opened. Revert has to find the
    // file readable before it closes, or the user would lose the open document with nothing to
    // replace it.
    EXPECT_TRUE(platform.log.empty());
    EXPECT_EQ(app.log, "");
}

} // namespace
