// Project requests against the test service's store: download, open,
// save, delete, versions, and the manager's list of local copies.
#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/MQCorvelDialog.h"
#include "Common/Cloud/MQCorvelMenuCommands.h"
#include "Common/Cloud/tests/CorvelProjectTestSupport.h"
#include "Common/Framework/MQCommandID.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQSaveDocumentCommand.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include <gtest/gtest.h>

namespace {

using corveltest::CorvelProject;
using corveltest::ProjectPlatform;

// Returns the enabled state that the command's Update leaves in a test UI object. Update must also
// report that it handled the item.
bool EnabledBy(MQCommandImp& command)
{
    auto* object = new MQTestUIObject(0);
    MQCommandUIObject item(object);
    EXPECT_TRUE(command.Update(item));
    return object->enabled;
}

// Download.

TEST_F(CorvelProject, ADownloadWritesTheCopyAndStoresTheRecordBeforeItsCompletion)
{
    // The project has another name on the service than the one asked for below. The copy and its
    // record go by the requested name, and the service's name reaches just the completion
    // callback.
    const std::string id = mService.AddProject("Server name.mqx", Native("from the service"), "Second");
    SignInWithList();
    std::uint32_t versionSeen = 0;
    std::string nameSeen;
    int failures = 0;
    MQCorvelDownloadFileCommand::Start(
        id, "Pilot.mqx",
        [&](const std::string& contents, const std::string& fileName) {
            // Reading the record inside the callback proves the order: a completion that opens the
            // project can rely on the stored version.
            versionSeen = CorvelProjectPrefs(MQString("Pilot.mqx")).GetVersion();
            nameSeen = fileName;
            EXPECT_EQ(contents, CopyText("Pilot.mqx"));
        },
        [&] { ++failures; });
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(versionSeen, 1u);
    EXPECT_EQ(nameSeen, "Server name.mqx");
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(CopyText("Pilot.mqx"), Native("from the service"));
    const CorvelProjectPrefs record{MQString("Pilot.mqx")};
    EXPECT_EQ(record.GetFileID().str(), id);
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.GetDraftName().str(), "Second");
    // A name without a record reads as file ID "0", so this shows that nothing was stored under
    // the service's name.
    EXPECT_FALSE(CorvelProjectPrefs(MQString("Server name.mqx")).GetFileID() != "0");
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Project downloaded");
    ASSERT_EQ(dialogs->dialogs.size(), 1u);
}

TEST_F(CorvelProject, ABodyThatIsNoProjectNeverReplacesTheCopy)
{
    const std::string id = Seed("Pilot.mqx", "mine", 1);
    SignInWithList();
    const std::string native = Native("theirs");
    std::string otherType = native;
    otherType.replace(otherType.find("DocumentType=\"Text\""), 20, "DocumentType=\"Cast\"");
    // The bodies include the service's plain refusals, a project cut off halfway and one with text
    // before its start.
    const std::string bodies[] = {"no", "error", "", "<html>not a script</html>", native.substr(0, native.size() / 2),
                                  otherType, "trailing" + native};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 60));
        mService.SetHandler([body](const MQCorvelData&) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, "open file response");
            // The action is right and the version is newer than the local 1, so the body alone
            // decides. If the record were updated before the body is checked, the version below
            // would be 9.
            reply.AddHeader(MQCorvel::kFileVersion, 9);
            reply.SetBody(body);
            return reply;
        });
        bool completed = false;
        MQCorvelDownloadFileCommand::Start(id, "Pilot.mqx", [&](const std::string&, const std::string&) { completed = true; },
                                           [] {});
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_FALSE(completed);
        EXPECT_EQ(CopyText("Pilot.mqx"), Native("mine"));
        EXPECT_EQ(CorvelProjectPrefs(MQString("Pilot.mqx")).GetVersion(), 1u);
        EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Error downloading project");
    }
}

TEST_F(CorvelProject, ALinkInTheCopysPlaceIsNotFollowed)
{
    const std::string id = mService.AddProject("Pilot.mqx", Native("from the service"));
    const auto outside = mData.Write("elsewhere.txt", "keep me");
    // The copy's path now leads to a file outside the project folder. Writing through the link
    // would overwrite that file, so the download has to fail instead.
    std::filesystem::create_symlink(outside, CopyPath("Pilot.mqx"));
    SignInWithList();
    MQCorvelDownloadFileCommand::Start(id, "Pilot.mqx", [](const std::string&, const std::string&) {}, [] {});
    ASSERT_TRUE(mNotify->RunNext());
    std::ifstream in(outside);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Error downloading project");
}

TEST_F(CorvelProject, AnUnreachableDownloadFailsOnceAndNeverCompletes)
{
    SignInWithList();
    // The sign-in needs the working service, so the host is switched afterwards; the lost
    // connection then has a signed-in user to sign out.
    UseService("no-such-host.invalid");
    int completions = 0;
    int failures = 0;
    MQCorvelDownloadFileCommand::Start("00", "Pilot.mqx", [&](const std::string&, const std::string&) { ++completions; },
                                       [&] { ++failures; });
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Could not connect");
}

// Opening.

TEST_F(CorvelProject, EqualVersionsOpenTheLocalCopyAndUploadItWhenChangedHere)
{
    // The record has version 1, as the service does, and the last argument marks the copy as
    // changed since.
    Seed("Pilot.mqx", "changed offline", 1, true);
    SignInWithList();
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    // The document is open before a reply has been handled, so it came from the local copy. The
    // reply run below belongs to the upload.
    ASSERT_NE(mApp->Find("Pilot.mqx"), nullptr);
    EXPECT_TRUE(dialogs->alerts.empty());
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Project saved successfully");
    const CorvelProjectPrefs record{MQString("Pilot.mqx")};
    // The accepted upload raises the version from 1 to 2 and clears the changed mark, so the next
    // open has nothing to send.
    EXPECT_EQ(record.GetVersion(), 2u);
    EXPECT_FALSE(record.IsModified());
}

TEST_F(CorvelProject, ANewerServerCopyDownloadsAndOpensWithItsDraftName)
{
    const std::string id = Seed("Pilot.mqx", "old", 1);
    // The list names version 3 while the local record says 1. The copy is not marked as changed,
    // so it can be replaced without asking.
    mService.SetProjectList(id + "\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    SignInWithList();
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    ProjectPlatform* opened = mApp->Find("Pilot.mqx");
    ASSERT_NE(opened, nullptr);
    // The draft name from the list follows the file name in parentheses.
    EXPECT_EQ(opened->title, "Pilot.mqx (Second)");
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(CorvelProject, BothChangedAsksWhichCopyToKeep)
{
    // Both sides differ now: the copy is marked as changed, and the list below offers version 3
    // against the local 1.
    const std::string id = Seed("Pilot.mqx", "mine", 1, true);
    mService.SetProjectList(id + "\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    SignInWithList();
    struct Case {
        int answer;
        bool downloads;
    };
    // OK stands for the first button, Keep Local, and leads to an upload; Cancel stands for Keep
    // Server and leads to a download.
    for (const Case c : {Case{kMQAnswerOK, false}, Case{kMQAnswerCancel, true}}) {
        CorvelProjectPrefs record{MQString("Pilot.mqx")};
        // The upload of the first pass changes the version and clears the mark, so both are put
        // back; otherwise the second pass would not start from a conflict.
        record.SetVersion(1);
        record.SetModified(true);
        dialogs->alerts.clear();
        dialogs->answers = {c.answer};
        MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts[0].message, "Your local copy and the server copy of the project are different.");
        EXPECT_EQ(dialogs->alerts[0].first, "Keep Local");
        EXPECT_EQ(dialogs->alerts[0].second, "Keep Server");
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_EQ(mRecorder.seen.back(), c.downloads ? "Corvel Command Complete: Project downloaded"
                                                     : "Corvel Command Complete: Project saved successfully");
        // The next pass has to start without an open document, as the first one did.
        mApp->documents.clear();
    }
}

TEST_F(CorvelProject, WithoutALocalCopyTheProjectIsDownloadedUnasked)
{
    // The project is added to the service alone; nothing is written to the local folder before the
    // download.
    const std::string id = mService.AddProject("Pilot.mqx", Native("only there"));
    SignInWithList();
    ASSERT_TRUE(MQCorvelMgr::GetInstance().HasProject("Pilot.mqx"));
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_EQ(CopyText("Pilot.mqx"), Native("only there"));
    EXPECT_NE(mApp->Find("Pilot.mqx"), nullptr);
    EXPECT_EQ(CorvelProjectPrefs(MQString("Pilot.mqx")).GetFileID().str(), id);
}

// Saving.

TEST_F(CorvelProject, ASignedInSaveUploadsVersionNPlusOne)
{
    const std::string id = Seed("Pilot.mqx", "one", 1);
    SignInWithList();
    mService.SetClock([] { return std::string("2027-03-05 14:07:09"); });
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    ProjectPlatform* document = mApp->Find("Pilot.mqx");
    ASSERT_NE(document, nullptr);
    // The command is enabled only while there is something to save, so the document has to change
    // first.
    document->Type("two ");
    MQCommand save = document->Core().CreateCommand(MQCommandIDs::kSave);
    ASSERT_NE(dynamic_cast<MQCorvelSaveCommand*>(save.GetImp()), nullptr);
    EXPECT_TRUE(EnabledBy(*save.GetImp()));
    mRecorder.seen.clear();
    // Saves the file and starts the upload, but the record changes only when the reply is handled
    // in RunNext.
    save.Execute();
    // One upload at a time.
    EXPECT_FALSE(EnabledBy(*save.GetImp()));
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{"Corvel Command Sent: Saving project",
                                                        "Corvel Command Complete: Project saved successfully"}));
    const auto versions = mService.Versions(id);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[1].number, 2u);
    // The service must hold the very bytes of the local file, and the announced length must match
    // their count.
    EXPECT_EQ(versions[1].bytes, CopyText("Pilot.mqx"));
    EXPECT_EQ(mService.LastRequest().GetIntHeader(MQCorvel::kContentLength), versions[1].bytes.size());
    const CorvelProjectPrefs record{MQString("Pilot.mqx")};
    EXPECT_EQ(record.GetVersion(), 2u);
    EXPECT_FALSE(record.IsModified());
    // A plain save makes a version without a draft name, so the old name leaves both the record
    // and the window title.
    EXPECT_EQ(record.GetDraftName().str(), "");
    EXPECT_EQ(document->title, "Pilot.mqx");
    // Nothing changed since: nothing to save.
    EXPECT_FALSE(EnabledBy(*save.GetImp()));
}

TEST_F(CorvelProject, ASaveWhileSignedOutStaysLocalAndMarksTheCopy)
{
    Seed("Pilot.mqx", "one", 4);
    // Without a sign-in no list comes from the service, so the list is filled from the local
    // copies before the project is opened.
    MQCorvelMgr::GetInstance().ReloadLocalProjects();
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    ProjectPlatform* document = mApp->Find("Pilot.mqx");
    ASSERT_NE(document, nullptr);
    document->Type("offline ");
    mRecorder.seen.clear();
    document->Core().CreateCommand(MQCommandIDs::kSave).Execute();
    // No "Command Sent" text appears, because nothing goes to the service.
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{"Corvel Command Complete: Project saved locally"}));
    const CorvelProjectPrefs record{MQString("Pilot.mqx")};
    // The mark is what later makes an open upload the copy, while the version stays at 4, the last
    // one shared with the service.
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.GetVersion(), 4u);
    EXPECT_FALSE(MQCorvelSendCommand::HasPendingRequests());
}

TEST_F(CorvelProject, AnUploadThatFailsLeavesTheCopyMarkedChanged)
{
    Seed("Pilot.mqx", "one", 1);
    SignInWithList();
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    ProjectPlatform* document = mApp->Find("Pilot.mqx");
    ASSERT_NE(document, nullptr);
    struct Case {
        const char* name;
        const char* action;
        const char* body;
        const char* status;
    };
    // A refusal and an error share one status. The third reply says "yes" under the wrong action
    // and counts as a connection error, so the body is not enough.
    const Case cases[] = {
        {"refused", "save document response", "no", "Could not save project on server"},
        {"an error", "save document response", "error", "Could not save project on server"},
        {"another action", "open file response", "yes", "Connection error. Please try again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mService.SetHandler([c](const MQCorvelData&) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, c.action);
            reply.SetBody(c.body);
            return reply;
        });
        // Clearing the mark first makes each pass prove that its own save set it, and not the one
        // before.
        CorvelProjectPrefs(MQString("Pilot.mqx")).SetModified(false);
        document->Type("more ");
        document->Core().CreateCommand(MQCommandIDs::kSave).Execute();
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_EQ(mRecorder.seen.back(), std::string("Corvel Command Complete: ") + c.status);
        EXPECT_TRUE(CorvelProjectPrefs(MQString("Pilot.mqx")).IsModified());
        EXPECT_EQ(CorvelProjectPrefs(MQString("Pilot.mqx")).GetVersion(), 1u);
    }
    // Unreachable: the user hears of it, is signed out, and the mark stays.
    UseService("no-such-host.invalid");
    document->Type("more ");
    document->Core().CreateCommand(MQCommandIDs::kSave).Execute();
    ASSERT_TRUE(mNotify->RunNext());
    ASSERT_FALSE(dialogs->alerts.empty());
    EXPECT_EQ(dialogs->alerts.back().message, "Connection Lost");
    EXPECT_TRUE(CorvelProjectPrefs(MQString("Pilot.mqx")).IsModified());
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
}

TEST_F(CorvelProject, AFailedLocalSaveUploadsNothing)
{
    Seed("Pilot.mqx", "one", 1);
    SignInWithList();
    MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
    ProjectPlatform* document = mApp->Find("Pilot.mqx");
    ASSERT_NE(document, nullptr);
    document->failSave = true;
    document->Type("more ");
    // Counted after the sign-in, so that a connection made by the save itself would show.
    const int before = mService.Connections();
    document->Core().CreateCommand(MQCommandIDs::kSave).Execute();
    EXPECT_FALSE(MQCorvelSendCommand::HasPendingRequests());
    EXPECT_EQ(mService.Connections(), before);
    // The failed attempt is counted too: the save was tried once and not repeated.
    EXPECT_EQ(document->saves, 1);
}

TEST_F(CorvelProject, OnlyProjectCopiesGetTheProjectSaveCommands)
{
    // The file has the name of a project but lies outside the project folder, so the choice of
    // command depends on the place and not on the name.
    const auto elsewhere = mData.Write("Pilot.mqx", Native("not a copy"));
    mApp->OpenDocument(MQFileSpec::FromNativePath(elsewhere.native()));
    ProjectPlatform* plain = mApp->documents.back().get();
    EXPECT_EQ(dynamic_cast<MQCorvelSaveCommand*>(plain->Core().CreateCommand(MQCommandIDs::kSave).GetImp()), nullptr);
    Seed("Copy.mqx", "copy");
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Copy.mqx"));
    ProjectPlatform* copy = mApp->Find("Copy.mqx");
    EXPECT_NE(dynamic_cast<MQCorvelSaveCommand*>(copy->Core().CreateCommand(MQCommandIDs::kSave).GetImp()), nullptr);
    // The command is kept in a variable because its implementation is used again below; the
    // temporaries above are looked at within one expression.
    MQCommand saveAs = copy->Core().CreateCommand(MQCommandIDs::kSaveAs);
    ASSERT_NE(dynamic_cast<MQCorvelSaveAsCommand*>(saveAs.GetImp()), nullptr);
    // Save As needs the service.
    EXPECT_FALSE(EnabledBy(*saveAs.GetImp()));
}

// Deleting.

TEST_F(CorvelProject, DeletingRemovesTheCopyAndTakesTheServicesList)
{
    Seed("Pilot.mqx", "one");
    Seed("Other.mqx", "two");
    SignInWithList();
    MQCorvelMgr::GetInstance().DeleteProject("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Project deleted successfully");
    EXPECT_FALSE(std::filesystem::exists(CopyPath("Pilot.mqx")));
    EXPECT_TRUE(std::filesystem::exists(CopyPath("Other.mqx")));
    EXPECT_FALSE(MQCorvelMgr::GetInstance().HasProject("Pilot.mqx"));
    EXPECT_TRUE(MQCorvelMgr::GetInstance().HasProject("Other.mqx"));

    // The copy went by other means.
    std::filesystem::remove(CopyPath("Other.mqx"));
    // The service accepts the deletion although the local file is already gone. The status reports
    // the missing file, but the project still leaves the list.
    MQCorvelMgr::GetInstance().DeleteProject("Other.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Could not delete local file");
    EXPECT_TRUE(MQCorvelMgr::GetInstance().GetProjects().empty());
}

TEST_F(CorvelProject, ADeleteAnsweredOtherwiseDeletesNothing)
{
    Seed("Pilot.mqx", "one");
    SignInWithList();
    struct Case {
        const char* action;
        const char* body;
        const char* status;
        // Tells whether the list in the reply header replaces the manager's. It does for the reply
        // with another action and does not for the two refusals.
        bool takesList;
    };
    const Case cases[] = {
        {"add document response", "yes", "Connection error. Please try again.", true},
        {"mark document as deleted response", "no", "Error deleting project on server", false},
        {"mark document as deleted response", "error", "Error deleting project on server", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The first case leaves a list with just New.mqx in it, so the store's list is put back to
        // have Pilot.mqx there for the next delete.
        MQCorvelMgr::GetInstance().ParseProjectList(mService.StoreList());
        mService.SetHandler([c](const MQCorvelData&) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, c.action);
            reply.AddHeader(MQCorvel::kProjectList, "ab\tNew.mqx\t1");
            reply.SetBody(c.body);
            return reply;
        });
        MQCorvelMgr::GetInstance().DeleteProject("Pilot.mqx");
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_EQ(mRecorder.seen.back(), std::string("Corvel Command Complete: ") + c.status);
        EXPECT_TRUE(std::filesystem::exists(CopyPath("Pilot.mqx")));
        EXPECT_EQ(MQCorvelMgr::GetInstance().HasProject("New.mqx"), c.takesList);
    }
}

// Versions.

TEST(CorvelVersionList, RepliesReadAsOneVersionPerLine)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case {
        const char* name;
        const char* body;
        std::size_t count;
    };
    // A line holds version, draft name, comment and time, split by tabs. Either line end is
    // accepted, blank lines are skipped and a fifth field is ignored. The plain answers "no" and
    // "error" give an empty list, not a version by that name.
    const Case cases[] = {
        {"CR LF", "12\tSecond\tfix\t2027-03-05 14:07:09\r\n11\t\t\t2027-03-04 09:00:00\r\n", 2},
        {"lone LF", "12\tSecond\tfix\t2027-03-05 14:07:09\n11\t\t\t2027-03-04 09:00:00\n", 2},
        {"blank lines", "12\tSecond\tfix\t2027-03-05 14:07:09\r\n\r\n\n11\t\t\t2027-03-04 09:00:00", 2},
        {"a fifth field", "12\tSecond\tfix\t2027-03-05 14:07:09\tignored\n11\t\t\t2027-03-04 09:00:00", 2},
        {"no", "no", 0},
        {"error", "error", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry put in beforehand must be gone in each case, even when the reply holds no
        // versions.
        MQCorvelVersionList list{MQCorvelVersion("99", '\t')};
        ParseCorvelVersionList(list, c.body);
        ASSERT_EQ(list.size(), c.count);
        if (c.count == 0)
            continue;
        EXPECT_EQ(list[0].GetVersion(), "12");
        EXPECT_EQ(list[0].GetDraftName(), "Second");
        EXPECT_EQ(list[0].GetComment(), "fix");
        // The hour changes from the 24-hour form to the 12-hour form, 14:07 to 02:07 PM. The zone
        // was set to UTC above, so the result does not depend on the machine's zone.
        EXPECT_EQ(list[0].GetSaved(), "Mar 05, 2027 02:07 PM");
        EXPECT_EQ(list[1].GetVersion(), "11");
        EXPECT_EQ(list[1].GetDraftName(), "");
        EXPECT_EQ(list[1].GetComment(), "");
        EXPECT_EQ(list[1].GetSaved(), "Mar 04, 2027 09:00 AM");
    }
    const MQCorvelVersion bare("7", '\t');
    // Fields missing at the end of a line equal empty ones.
    EXPECT_EQ(bare, MQCorvelVersion("7\t\t\t", '\t'));
    // A time that cannot be read gives an empty text and leaves the other fields usable.
    EXPECT_EQ(MQCorvelVersion("7\ta\tb\tyesterday", '\t').GetSaved(), "");
}

TEST_F(CorvelProject, TheVersionListComesNewestFirstAndIsReplacedWhole)
{
    const std::string pilot = Seed("Pilot.mqx", "one");
    Seed("Other.mqx", "two");
    SignInWithList();
    // The project starts at version 1, so two saves bring it to 3.
    for (int i = 0; i < 2; ++i) {
        MQCorvelMgr::GetInstance().OpenProject("Pilot.mqx");
        mApp->Find("Pilot.mqx")->Type("more ");
        mApp->Find("Pilot.mqx")->Core().CreateCommand(MQCommandIDs::kSave).Execute();
        ASSERT_TRUE(mNotify->RunNext());
    }
    MQCorvelMgr::GetInstance().UpdateVersionList("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Version list updated");
    const MQCorvelVersionList& versions = MQCorvelMgr::GetInstance().GetVersionList();
    ASSERT_EQ(versions.size(), 3u);
    // Index 0 holds the latest version and the last index the seeded one, which still has its
    // draft name.
    EXPECT_EQ(versions[0].GetVersion(), "3");
    EXPECT_EQ(versions[2].GetVersion(), "1");
    EXPECT_EQ(versions[2].GetDraftName(), "First");

    MQCorvelMgr::GetInstance().UpdateVersionList("Other.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    // The three versions of the other project are gone; appending would have given 4.
    ASSERT_EQ(MQCorvelMgr::GetInstance().GetVersionList().size(), 1u);

    // Another action leaves the list alone.
    mService.SetHandler([](const MQCorvelData&) {
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "open file response");
        reply.SetBody("12\tx\ty\t2027-03-05 14:07:09");
        return reply;
    });
    MQCorvelMgr::GetInstance().UpdateVersionList("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Connection error. Please try again.");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetVersionList().size(), 1u);
    (void)pilot;
}

// The manager.

TEST_F(CorvelProject, WhileSignedOutTheListIsTheLocalCopies)
{
    Seed("Pilot.mqx", "one");
    CorvelProjectPrefs(MQString("Pilot.mqx")).SetDraftName(MQString("Second"));
    // None of these counts as a project: a bare extension, an extension in upper case and a
    // different file type.
    for (const char* name : {".mqx", "X.MQX", "notes.txt"})
        mData.Write(std::string("data/Marrowquill/Corvel/") + name, "x");
    // A folder with a fitting name must not be listed either.
    std::filesystem::create_directories(CopyPath("Folder.mqx"));
    MQCorvelMgr::GetInstance().ReloadLocalProjects();
    const std::vector<CorvelProjectInfo>& projects = MQCorvelMgr::GetInstance().GetProjects();
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].GetFileName(), "Pilot.mqx");
    EXPECT_EQ(projects[0].GetDraftName(), "Second");
    // Nothing has been heard from the service, so the version is the constant for an unknown one
    // and not the number in the local record.
    EXPECT_EQ(projects[0].GetServerVersion(), CorvelProjectInfo::kNoServerVersion);
    EXPECT_FALSE(projects[0].GetSaveDate().empty());

    mRecorder.seen.clear();
    MQNotificationCenter::GetInstance().AddObserver(&mRecorder, MQString(MQCorvel::kProjectListUpdated));
    MQCorvelMgr::GetInstance().UpdateProject("Pilot.mqx", "2027-03-05 14:07:09", "Third");
    MQCorvelMgr::GetInstance().UpdateProject("Unlisted.mqx", "2027-03-05 14:07:09", "Third");
    // Two calls give one notification: a name that is not in the list changes nothing and is not
    // announced.
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{"Project list updated: "}));
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetProject("Pilot.mqx").GetDraftName(), "Third");
}

TEST_F(CorvelProject, TheServiceIsAskedWhetherItKnowsAFile)
{
    const std::string id = Seed("Pilot.mqx", "one");
    SignInWithList();
    // The answer comes back from the call itself, with no RunNext, unlike the commands in the
    // other tests.
    EXPECT_TRUE(MQCorvelMgr::GetInstance().FileIdExists(id));
    // This ID has the same form as a real one, 16 lower-case hexadecimal digits, but the service
    // has no such file.
    EXPECT_FALSE(MQCorvelMgr::GetInstance().FileIdExists("0123456789abcdef"));
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    UseService("no-such-host.invalid");
    // A failed connection also reads as false, so false does not prove that the file is unknown to
    // the service.
    EXPECT_FALSE(MQCorvelMgr::GetInstance().FileIdExists(id));
}

TEST_F(CorvelProject, ASignInBringsOpenCopiesUpToDate)
{
    const std::string id = Seed("Pilot.mqx", "old");
    // Opened before the sign-in, since the check for outdated copies is made when the list
    // arrives.
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Pilot.mqx"));
    mService.SetProjectList(id + "\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    SignIn();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "An updated version of your project is available and will be downloaded.");
    // The outdated window is closed during the sign-in itself; the new copy opens only after the
    // download's reply has been handled.
    EXPECT_EQ(mApp->log, "open Pilot.mqx;close Pilot.mqx;");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mApp->log, "open Pilot.mqx;close Pilot.mqx;open Pilot.mqx;");
    EXPECT_EQ(mApp->Find("Pilot.mqx")->title, "Pilot.mqx (Second)");
}

TEST_F(CorvelProject, ASignInAsksAboutAnOpenCopyChangedOnBothSides)
{
    const std::string id = Seed("Pilot.mqx", "old");
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Pilot.mqx"));
    // The change exists only in the open document and has not been saved, yet it has to count as a
    // local change.
    mApp->Find("Pilot.mqx")->Type("unsaved ");
    mService.SetProjectList(id + "\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    dialogs->answers = {kMQAnswerOK};
    SignIn();
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "Your local copy and the server copy of the project are different.");
    // Keep Local: saved here, then sent as a new version; nothing closed.
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Project saved successfully");
    // The list claimed version 3, but the store held just the seeded version, so the upload makes
    // two.
    EXPECT_EQ(mService.Versions(id).size(), 2u);
    EXPECT_EQ(mApp->log, "open Pilot.mqx;");
    EXPECT_FALSE(mApp->Find("Pilot.mqx")->modified);
}

// The menu commands.

// A project window that only shows or hides.
class ShownWindow : public MQCorvelDialog {
public:
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    void MakeKey() override {}
    void SetTitle(const std::string&) override {}
    void SetInfoText(const std::string&) override {}
    void EnableOpen(bool) override {}
    void EnableDelete(bool) override {}
    void EnableViewHistory(bool) override {}
    void EnableProjectList(bool) override {}
    void SetProjects(const std::vector<CorvelProjectInfo>&) override {}
    // No row is ever selected: the name is empty and the row is -1.
    std::string GetSelectedProjectName() const override { return {}; }
    std::int32_t GetSelectedRow() const override { return -1; }
    bool visible = false;
};

class ShownWindows : public MQCorvelDialogFactory {
protected:
    std::unique_ptr<MQCorvelDialog> NewDialog() override { return std::make_unique<ShownWindow>(); }
};

TEST_F(CorvelProject, SigningOutIsImmediateAndTheWindowThenOpensWithoutTheDialog)
{
    // The factory takes over the object and is shared by the whole program, so the test removes it
    // again at its end.
    MQCorvelDialogFactory::SetInstance(std::make_unique<ShownWindows>());
    SignInWithList();
    MQCorvelSignInOutCommand signInOut;
    mRecorder.seen.clear();
    // The command acts on the current state: signed in, it signs out at once, with no request and
    // no reply to wait for.
    signInOut.Execute();
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{"Forced or manual sign out of corvel: ",
                                                        "Corvel Command Complete: Signed out successfully"}));
    MQOpenCorvelProjectCommand open;
    open.Execute();
    EXPECT_TRUE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());
    MQCorvelCommand toggle;
    // This command flips the visibility, so the window shown by the open command is hidden.
    toggle.Execute();
    EXPECT_FALSE(MQCorvelDialogFactory::GetInstance()->IsDialogVisible());

    // Pending requests disable all three; the title follows the state.
    MQCorvelSignInCommand::Start("anna", "pw");
    auto* object = new MQTestUIObject(0);
    MQCommandUIObject item(object);
    for (MQCommandImp* command : std::initializer_list<MQCommandImp*>{&signInOut, &open, &toggle}) {
        // Set to true before each command, so that a false below must come from that command's own
        // Update.
        object->enabled = true;
        command->Update(item);
        EXPECT_FALSE(object->enabled);
    }
    signInOut.Update(item);
    // The user is still signed out while the request is pending. The byte C9 is the ellipsis in
    // Mac Roman.
    EXPECT_EQ(object->title.str(), "Sign In\xC9");
    ASSERT_TRUE(mNotify->RunNext());
    signInOut.Update(item);
    // The loop left the flag false, so Update has to switch it on again now that the reply has
    // been handled.
    EXPECT_TRUE(object->enabled);
    EXPECT_EQ(object->title.str(), "Sign Out");
    MQCorvelDialogFactory::DeleteInstance();
}

} // namespace
