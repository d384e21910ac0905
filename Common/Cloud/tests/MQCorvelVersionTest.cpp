// Adding a project, the version requests, the sheets' logic and comparing
// two versions, against the test service's store.
#include "Common/Cloud/MQCorvelAddCommand.h"
#include "Common/Cloud/MQCorvelCompareVersions.h"
#include "Common/Cloud/MQCorvelVersionCommands.h"
#include "Common/Cloud/MQCorvelVersionHistoryDialog.h"
#include "Common/Cloud/MQSaveWithCommentDlg.h"
#include "Common/Cloud/tests/CorvelProjectTestSupport.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQDocClosePreventer.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using corveltest::CorvelProject;
using corveltest::ProjectPlatform;
using namespace std::chrono_literals;

// Runs a command's Update against a stand-alone UI object and returns the enabled state it left
// there. Update must also return true, meaning that the command handled the item. The flag is read
// while item is still in scope, and nothing here deletes object.
bool VersionItemEnabled(MQCommandImp& command)
{
    auto* object = new MQTestUIObject(0);
    MQCommandUIObject item(object);
    EXPECT_TRUE(command.Update(item));
    return object->enabled;
}

// The add sheet without a window: the fields are strings.
class FakeAddSheet : public MQCorvelAddDialog {
public:
    using MQCorvelAddDialog::MQCorvelAddDialog;
    // The overrides only record what the dialog's logic does, so a test plays the user by
    // assigning title, draft and comment and then calling Add.
    void Show() override { shown = true; }
    void SetProjectTitle(const std::string& value) override { title = value; }
    std::string GetProjectTitle() const override { return title; }
    std::string GetDraftName() const override { return draft; }
    std::string GetComment() const override { return comment; }
    void FocusProjectTitle() override { ++focused; }
    std::string title, draft, comment;
    bool shown = false;
    int focused = 0;
};

// Replaces the factory that commands use to show the add sheet. Each request adds a sheet to the
// vector, so its size tells how often a sheet was offered, and earlier sheets remain readable.
class FakeAddSheets : public MQCorvelAddDialogFactory {
public:
    void ShowAddDialog(MQTelaDocument* document) override { ShowAddDialogFilled(document, "", ""); }
    void ShowAddDialogFilled(MQTelaDocument* document, const std::string& draft, const std::string& comment) override
    {
        sheets.push_back(std::make_unique<FakeAddSheet>(document));
        // Init comes first because it works out the proposed title; the draft and comment passed
        // in are assigned afterwards, so they are what the sheet ends up with.
        sheets.back()->Init();
        sheets.back()->draft = draft;
        sheets.back()->comment = comment;
        sheets.back()->Show();
    }
    std::vector<std::unique_ptr<FakeAddSheet>> sheets;
};

// Extends the project fixture with the fake add sheets and with helpers for documents outside the
// project folder. Replies are not handled until a test calls RunNext or RunAll, which lets tests
// look at the state while a request is pending.
class CorvelVersions : public CorvelProject {
protected:
    void SetUp() override
    {
        CorvelProject::SetUp();
        auto sheets = std::make_unique<FakeAddSheets>();
        // The raw pointer is taken before ownership moves to the factory singleton. It stays
        // usable until TearDown deletes that instance.
        addSheets = sheets.get();
        MQCorvelAddDialogFactory::SetInstance(std::move(sheets));
    }
    void TearDown() override
    {
        MQCorvelAddDialogFactory::DeleteInstance();
        CorvelProject::TearDown();
    }

    // An open document with a file outside the project folder.
    ProjectPlatform* OpenOutside(const std::string& name, const std::string& text)
    {
        // The file is really written below the test's data directory, so a later move into the
        // project folder can be checked on disk. The result comes from looking the document up by
        // name, so a caller that needs the open to have worked should test it for null.
        const auto path = mData.Write("scripts/" + name, Native(text));
        mApp->OpenDocument(MQFileSpec(
            MQDirectoryFactory::GetInstance()->GetSpecForPath(path.parent_path().native() + "/"), name));
        return mApp->Find(name);
    }
    // Runs callbacks until nothing is pending.
    void RunAll()
    {
        // One callback may send further requests, so the condition is evaluated again after each.
        // If something is pending but no callback arrives, the assertion leaves this helper
        // instead of looping for ever; being a fatal assertion in a helper, it does not end the
        // calling test.
        while (MQCorvelSendCommand::HasPendingRequests())
            ASSERT_TRUE(mNotify->RunNext());
    }
    // Builds a real script document and returns its XML. Lines are joined by a carriage return
    // with none at the end, so {"A", "B"} becomes "A\rB". ScriptContent goes the other way, which
    // lets a test compare plain text instead of markup.
    static std::string ScriptNative(const std::vector<std::string>& lines)
    {
        MQSPDocument script;
        std::string all;
        for (std::size_t i = 0; i < lines.size(); ++i)
            all += lines[i] + (i + 1 < lines.size() ? "\r" : "");
        script.GetScript().GetText().InsertText(MQString(all), MQRangeSpec(0));
        return MQXMLDocumentFactory::Get().CreateForDocument(script)->WriteToMemory();
    }
    static std::string ScriptContent(const std::string& native)
    {
        MQSPDocument script;
        MQXMLDocumentFactory::Get().OpenString(native)->ReadInto(script);
        return script.GetScript().GetText().GetText(MQDocumentRangeSpec(), false, false).str();
    }

    FakeAddSheets* addSheets = nullptr;
};

// Adding.

TEST_F(CorvelVersions, TheSheetProposesTheNameWithoutItsLastExtension)
{
    // Only the last extension is dropped, so "Pilot.final.mqx" proposes "Pilot.final". That
    // proposal still contains a full stop, which Add refuses, so the user has to edit it first.
    const struct {
        const char* file;
        const char* proposed;
        bool accepted;
    } cases[] = {{"Pilot.mqx", "Pilot", true}, {"Pilot.final.mqx", "Pilot.final", false}};
    SignInWithList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ProjectPlatform* document = OpenOutside(c.file, "text");
        ASSERT_NE(document, nullptr);
        MQCorvelAddCommand(&document->Core()).Execute();
        FakeAddSheet& sheet = *addSheets->sheets.back();
        EXPECT_TRUE(sheet.shown);
        EXPECT_EQ(sheet.title, c.proposed);
        // Alerts are cleared and connections counted just before Add, so the checks cover this
        // call alone. An unchanged count proves that the title was refused locally, without asking
        // the service.
        dialogs->alerts.clear();
        const int before = mService.Connections();
        EXPECT_EQ(sheet.Add(), c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(dialogs->alerts.size(), 1u);
            EXPECT_EQ(dialogs->alerts[0].message, "Invalid Project Title");
            EXPECT_EQ(mService.Connections(), before);
        }
        // Finishes the accepted request before the next round, because the add item is disabled
        // while a request is pending.
        RunAll();
    }
    // An untitled document's title without a full stop is kept whole.
    ProjectPlatform untitled(mApp.get(), MQFileSpec());
    untitled.title = "Untitled 2";
    FakeAddSheet sheet(&untitled.Core());
    sheet.Init();
    EXPECT_EQ(sheet.title, "Untitled 2");
}

TEST_F(CorvelVersions, ATitleMustBeAPlainNameNotYetTaken)
{
    // Two kinds of clash are prepared: Taken.mqx is a project of the service, with a second
    // sign-in after it was seeded, while Here.mqx is just a file in the local copy folder. Both
    // must stop a title, although the service knows nothing of the second.
    SignInWithList();
    Seed("Taken.mqx", "listed");
    SignIn();
    MQAtomicFileWriter::WriteFile(CopyPath("Here.mqx"), Native("only here"));
    ProjectPlatform* document = OpenOutside("Pilot.mqx", "text");
    FakeAddSheet sheet(&document->Core());
    // The title with a control character is written as two adjacent literals on purpose: in one
    // literal the escape would take in the following b as a hex digit and give the single
    // character 0x1B. The 300 letters are all permitted characters, so that case is refused for
    // its length.
    const struct {
        std::string title;
        const char* alert;
    } cases[] = {
        {"", "Invalid Project Title"},      {"a*b", "Invalid Project Title"}, {"a:b", "Invalid Project Title"},
        {"a.b", "Invalid Project Title"},   {"a\"b", "Invalid Project Title"}, {"a<b", "Invalid Project Title"},
        {"a?b", "Invalid Project Title"},   {"a>b", "Invalid Project Title"}, {"a\\b", "Invalid Project Title"},
        {"a|b", "Invalid Project Title"},   {"a/b", "Invalid Project Title"}, {"a\x01" "b", "Invalid Project Title"},
        {std::string(300, 'x'), "Invalid Project Title"},
        {"Taken", "File already exists"},   {"Here", "File already exists"},
    };
    const int before = mService.Connections();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs->alerts.clear();
        sheet.title = c.title;
        EXPECT_FALSE(sheet.Add());
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts[0].message, c.alert);
    }
    // Checked after the whole table: none of the refused titles, including the two clashes, caused
    // a connection.
    EXPECT_EQ(mService.Connections(), before);
    dialogs->alerts.clear();
    sheet.title = "";
    sheet.Add();
    EXPECT_EQ(dialogs->alerts[0].informative,
              "Title cannot be empty or contain any of the characters:\n * : . \" < ? > \\ | /");
    // The clash must leave the existing file's contents alone.
    EXPECT_EQ(CopyText("Here.mqx"), Native("only here"));
}

TEST_F(CorvelVersions, AnAddedDocumentMovesIntoTheProjectFolderUnderItsTitle)
{
    SignInWithList();
    ProjectPlatform* document = OpenOutside("Pilot.draft.mqx", "text");
    // The path is saved now because document->file changes when the reply is handled, and the test
    // must later show that the old file is gone.
    const std::filesystem::path old = document->file.GetNativePath();
    FakeAddSheet sheet(&document->Core());
    sheet.title = "Pilot";
    sheet.draft = "First";
    // True means only that the request was sent. The file, the title and the project record change
    // when the reply is handled, at the RunNext below.
    ASSERT_TRUE(sheet.Add());
    // Pending: the document may not close.
    EXPECT_FALSE(MQDocClosePreventer::IsCloseAllowed(&document->Core()));
    MQTestUIObject* object = new MQTestUIObject(0);
    MQCommandUIObject item(object);
    // An unrelated document serves to show that the pending request disables the add item
    // everywhere, not just for the document being added.
    ProjectPlatform* other = OpenOutside("Other.mqx", "other");
    MQCorvelAddCommand(&other->Core()).Update(item);
    EXPECT_FALSE(object->enabled);
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_TRUE(MQDocClosePreventer::IsCloseAllowed(&document->Core()));
    const MQCorvelData request = mService.LastRequest();
    // The name sent is the typed title plus the extension; the original "Pilot.draft.mqx" plays no
    // part in it.
    EXPECT_EQ(request.GetHeader(MQCorvel::kFilename), "Pilot.mqx");
    EXPECT_EQ(request.GetHeader(MQCorvel::kDraftName), "First");
    EXPECT_EQ(request.GetHeader(MQCorvel::kVersionComment), "");
    EXPECT_EQ(document->file.GetName(), "Pilot.mqx");
    EXPECT_EQ(CopyText("Pilot.mqx"), Native("text"));
    EXPECT_FALSE(std::filesystem::exists(old));
    // Reads the stored record of the new project: the first upload counts as version 1, and the
    // file ID has to be something other than "0".
    const CorvelProjectPrefs record{MQString("Pilot.mqx")};
    EXPECT_EQ(record.GetVersion(), 1u);
    EXPECT_NE(record.GetFileID().str(), "0");
    EXPECT_EQ(document->title, "Pilot.mqx (First)");
    EXPECT_TRUE(document->Core().IsCorvelProjectCopy());
    // The document is now a project copy, so it cannot be added a second time, even though nothing
    // is pending any more.
    EXPECT_FALSE(VersionItemEnabled(*std::make_shared<MQCorvelAddCommand>(&document->Core())));
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Project added successfully");
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "\"Pilot\" Added Successfully");
    EXPECT_EQ(dialogs->alerts[0].informative,
              "You can now access \"Pilot\" through the Marrowquill Connect Project window.");
    EXPECT_TRUE(MQCorvelMgr::GetInstance().HasProject("Pilot.mqx"));
}

TEST_F(CorvelVersions, AServiceRefusalKeepsTheDocumentAndOffersTheSheetAgain)
{
    SignInWithList();
    ProjectPlatform* document = OpenOutside("Pilot.mqx", "text");
    // The handler takes the place of the service's own answer. The response action is the expected
    // one and only the body says "no", so this is a refusal and not a transport failure.
    mService.SetHandler([](const MQCorvelData&) {
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "add document response");
        reply.SetBody("no");
        return reply;
    });
    FakeAddSheet sheet(&document->Core());
    sheet.title = "Pilot";
    sheet.draft = "D";
    sheet.comment = "C";
    ASSERT_TRUE(sheet.Add());
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Error adding project");
    EXPECT_EQ(document->file.GetName(), "Pilot.mqx");
    EXPECT_FALSE(document->Core().IsCorvelProjectCopy());
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message, "File already exists");
    // The sheet used above is a local object and not in this list, so the one entry is the sheet
    // offered again after the refusal. It carries the draft and comment already typed, so the user
    // need not enter them twice.
    ASSERT_EQ(addSheets->sheets.size(), 1u);
    EXPECT_EQ(addSheets->sheets[0]->draft, "D");
    EXPECT_EQ(addSheets->sheets[0]->comment, "C");
}

TEST_F(CorvelVersions, SignedOutTheItemSignsInFirst)
{
    ProjectPlatform* document = OpenOutside("Pilot.mqx", "text");
    // No sign-in dialog is installed: the user stays signed out, no sheet.
    MQCommand command = document->Core().CreateCommand(MQCorvelCommandIDs::kAddProject);
    ASSERT_FALSE(command.IsEmpty());
    command.Execute();
    EXPECT_TRUE(addSheets->sheets.empty());
    SignInWithList();
    document->Core().CreateCommand(MQCorvelCommandIDs::kAddProject).Execute();
    EXPECT_EQ(addSheets->sheets.size(), 1u);
}

// Versions.

TEST_F(CorvelVersions, TheHistoryItemNeedsAProjectASignInAndNoPendingRequest)
{
    Seed("Pilot.mqx", "one");
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Pilot.mqx"));
    ProjectPlatform* project = mApp->Find("Pilot.mqx");
    ProjectPlatform* plain = OpenOutside("Plain.mqx", "plain");
    MQCorvelShowVersionHistoryCommand forProject(&project->Core());
    MQCorvelShowVersionHistoryCommand forPlain(&plain->Core());
    EXPECT_EQ(forProject.GetFileName(), "Pilot.mqx");
    // The same command object is asked again after each change of state: disabled when signed out,
    // enabled when signed in, disabled while the sign-in below is pending. The plain document's
    // item stays disabled even when signed in.
    EXPECT_FALSE(VersionItemEnabled(forProject));
    SignInWithList();
    EXPECT_TRUE(VersionItemEnabled(forProject));
    EXPECT_FALSE(VersionItemEnabled(forPlain));
    MQCorvelSignInCommand::Start("anna", "pw");
    EXPECT_FALSE(VersionItemEnabled(forProject));
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_FALSE(project->Core().CreateCommand(MQCorvelCommandIDs::kVersionHistory).IsEmpty());
}

TEST_F(CorvelVersions, AVersionOpensReadOnlyWithItsNumberAndDraft)
{
    // The draft name is put between the number and the suffix. An empty one takes its space with
    // it, so no double space is left.
    EXPECT_EQ(MQCorvelOpenVersionCommand::ReadOnlyTitle("Pilot.mqx", "3", "Second"),
              "Pilot.mqx v.#3 Second (Read Only)");
    EXPECT_EQ(MQCorvelOpenVersionCommand::ReadOnlyTitle("Pilot.mqx", "3", ""), "Pilot.mqx v.#3 (Read Only)");
    Seed("Pilot.mqx", "one");
    SignInWithList();
    // A version is parsed from one line split at the given separator: here number 1, draft name
    // "First", an empty field and the time.
    MQCorvelOpenVersionCommand::Start("Pilot.mqx", MQCorvelVersion("1\tFirst\t\t2027-01-01 10:00:00", '\t'));
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Version opened successfully");
    ASSERT_FALSE(mApp->documents.empty());
    EXPECT_EQ(mApp->documents.back()->title, "Pilot.mqx v.#1 First (Read Only)");
    EXPECT_EQ(mApp->documents.back()->xml, Native("one"));
}

TEST_F(CorvelVersions, RefusalsFailEveryVersionRequestWithItsOwnStatus)
{
    Seed("Pilot.mqx", "one");
    SignInWithList();
    const MQCorvelVersion version("1\tFirst\t\t2027-01-01 10:00:00", '\t');
    for (const char* body : {"no", "error", "", "<html/>"}) {
        SCOPED_TRACE(body);
        // The reply's action is derived from the request's, so one handler can serve all three
        // commands and the body is the only thing wrong. The body is captured by value because the
        // handler runs outside this scope.
        mService.SetHandler([body](const MQCorvelData& request) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, MQCorvel::ResponseFor(request.GetRawHeader(MQCorvel::kAction)));
            reply.SetBody(body);
            return reply;
        });
        const std::size_t open = mApp->documents.size();
        MQCorvelOpenVersionCommand::Start("Pilot.mqx", version);
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Error opening version");
        // A refused download must not leave an empty or half-filled document open.
        EXPECT_EQ(mApp->documents.size(), open);
        // The markup body is tried only on opening a version, where the body would be the document
        // itself; the remaining requests are checked with the other three bodies.
        if (std::string(body) == "<html/>")
            continue;
        MQCorvelSetAsCurrentCommand::Start("Pilot.mqx", version, "D", "C");
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Error setting draft as current version");
        (new MQCorvelSetDraftNameAndCommentCommand("Pilot.mqx", version, "D", "C"))->Send();
        ASSERT_TRUE(mNotify->RunNext());
        EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Failed to modify draft name and comment");
        // After a failure nothing follows up: the list and the current file are fetched only when
        // the service has accepted the change.
        EXPECT_FALSE(MQCorvelSendCommand::HasPendingRequests());
    }
}

TEST_F(CorvelVersions, MakingAVersionCurrentFetchesTheListAndTheNewCurrentFile)
{
    const std::string id = Seed("Pilot.mqx", "one");
    mService.AddProject("Unused.mqx", Native("x"));
    SignInWithList();
    MQCorvelSetAsCurrentCommand::Start("Pilot.mqx", MQCorvelVersion("1\tFirst\t\t2027-01-01 10:00:00", '\t'),
                                       "Again", "Set as current draft from version #1.");
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Draft successfully set as current version");
    // Two more exchanges: the list and the current file.
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 2);
    RunAll();
    const auto versions = mService.Versions(id);
    ASSERT_EQ(versions.size(), 2u);
    // The service keeps its versions oldest first, so index 1 is the new one. The manager's list
    // runs the other way, which is why the same version is found at index 0 there.
    EXPECT_EQ(versions[1].draftName, "Again");
    EXPECT_EQ(versions[1].comment, "Set as current draft from version #1.");
    ASSERT_EQ(MQCorvelMgr::GetInstance().GetVersionList().size(), 2u);
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetVersionList()[0].GetVersion(), "2");
    // The local record has moved to version 2 as well, which shows that the current file was
    // fetched and not just the list.
    EXPECT_EQ(CorvelProjectPrefs(MQString("Pilot.mqx")).GetVersion(), 2u);
}

TEST_F(CorvelVersions, RenamingTheShownDraftRetitlesTheOpenCopyAtOnce)
{
    const std::string id = Seed("Pilot.mqx", "one");
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Pilot.mqx"));
    ProjectPlatform* open = mApp->Find("Pilot.mqx");
    SignInWithList();
    // The list is loaded first because the new title is worked out from the versions the manager
    // holds.
    MQCorvelMgr::GetInstance().UpdateVersionList("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    ASSERT_EQ(MQCorvelMgr::GetInstance().GetVersionList().size(), 1u);
    const MQCorvelVersion current = MQCorvelMgr::GetInstance().GetVersionList()[0];
    (new MQCorvelSetDraftNameAndCommentCommand("Pilot.mqx", current, "Renamed", "why"))->Send();
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Draft name and comment modified");
    // Checked before RunAll on purpose: the title has to change with the reply to the rename
    // itself, without waiting for the follow-up requests. The manager's list is compared only
    // after those have run.
    EXPECT_EQ(open->title, "Pilot.mqx (Renamed)");
    RunAll();
    EXPECT_EQ(mService.Versions(id)[0].draftName, "Renamed");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetVersionList()[0].GetDraftName(), "Renamed");
}

// Comparing.

class Comparison : public CorvelVersions {
protected:
    // Fills in just the number and a time; the draft name and the field after it are empty, as the
    // comparison tests need nothing but the number.
    static MQCorvelVersion Version(int number)
    {
        return MQCorvelVersion(std::to_string(number) + "\t\t\t2027-01-01 10:00:00", '\t');
    }
};

TEST_F(Comparison, TheFirstVersionGivenIsTheFirstScriptWhateverArrivesFirst)
{
    SignInWithList();
    // The scripts share their first line and differ in one word, so the expected result is easy to
    // follow: "Only in " and the full stop are common, and "five" and "two" stand side by side as
    // "fivetwo".
    std::map<std::string, std::string> bytes = {{"5", ScriptNative({"INT. ROOM - DAY", "Only in five."})},
                                                {"2", ScriptNative({"INT. ROOM - DAY", "Only in two."})}};
    mService.SetHandler([&bytes](const MQCorvelData& request) {
        const std::string version = request.GetRawHeader(MQCorvel::kFileVersion);
        // Version 5's reply comes last.
        if (version == "5")
            std::this_thread::sleep_for(300ms);
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "download file at version response");
        reply.SetBody(bytes[version]);
        return reply;
    });
    // Version 5 is given first although it is the newer one and its reply is delayed by 300 ms.
    // Neither the number nor the order of arrival may decide which script counts as the first.
    MQCorvelCompareVersions::Run("Pilot.mqx", Version(5), Version(2));
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 2);
    RunAll();
    ASSERT_EQ(mApp->documents.size(), 1u);
    EXPECT_EQ(mApp->documents[0]->title, "Pilot.mqx version comparison");
    const std::string result = ScriptContent(mApp->documents[0]->xml);
    // What only the first holds comes first, struck in red.
    EXPECT_EQ(result, "INT. ROOM - DAY\rOnly in fivetwo.");
    const std::string& xml = mApp->documents[0]->xml;
    EXPECT_NE(xml.find("Color=\"#FFFF00000000\" Font=\"Courier Marrowquill\" RevisionID=\"0\" Size=\"12\" "
                       "Style=\"AllCaps+Strikeout\">five<"),
              std::string::npos);
    EXPECT_EQ(std::count(mRecorder.seen.begin(), mRecorder.seen.end(),
                         "Corvel Command Complete: Project downloaded"),
              2);
}

TEST_F(Comparison, AVersionWithItselfComparesEqualScripts)
{
    SignInWithList();
    const std::string script = ScriptNative({"INT. ROOM - DAY", "Same."});
    mService.SetHandler([&script](const MQCorvelData&) {
        MQCorvelData reply;
        reply.AddHeader(MQCorvel::kAction, "download file at version response");
        reply.SetBody(script);
        return reply;
    });
    MQCorvelCompareVersions::Run("Pilot.mqx", Version(3), Version(3));
    RunAll();
    ASSERT_EQ(mApp->documents.size(), 1u);
    // With equal scripts the merged text is the script itself: nothing is doubled and nothing is
    // added.
    EXPECT_EQ(ScriptContent(mApp->documents[0]->xml), "INT. ROOM - DAY\rSame.");
}

TEST_F(Comparison, OneFailedDownloadOpensNothingAndTheOtherStillSucceeds)
{
    SignInWithList();
    const std::string script = ScriptNative({"INT. ROOM - DAY", "Kept."});
    // Refusals, a text document, and XML that the reader refuses.
    for (const std::string& failed : {std::string("no"), std::string("error"), Native("a text document"),
                                     std::string("<!DOCTYPE x [<!ENTITY e \"e\">]><Marrowquill/>")}) {
        SCOPED_TRACE(failed.substr(0, 40));
        // Cleared in every round because the counts below expect exactly one success and one
        // failure for that round.
        mRecorder.seen.clear();
        mService.SetHandler([&](const MQCorvelData& request) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, "download file at version response");
            // Only version 4 gets the bad body, while version 1 gets a good script. The handler
            // refers to the loop variable, so RunAll must finish both downloads before the next
            // round begins.
            reply.SetBody(request.GetRawHeader(MQCorvel::kFileVersion) == "4" ? failed : script);
            return reply;
        });
        MQCorvelCompareVersions::Run("Pilot.mqx", Version(4), Version(1));
        RunAll();
        // The good script alone must not be opened, since a comparison needs both sides.
        EXPECT_TRUE(mApp->documents.empty());
        EXPECT_EQ(std::count(mRecorder.seen.begin(), mRecorder.seen.end(),
                             "Corvel Command Complete: Project downloaded"),
                  1);
        EXPECT_EQ(std::count(mRecorder.seen.begin(), mRecorder.seen.end(),
                             "Corvel Command Complete: Error downloading project"),
                  1);
    }
    // The leak checker sees any comparison left waiting.
}

// The sheets' delegates and the history window's logic.

class FakeSheet : public MQSaveWithCommentDlg {
public:
    explicit FakeSheet(std::shared_ptr<MQSaveWithCommentDlgDelegate> delegate) : mDelegate(std::move(delegate)) {}
    void Show() override { shown = true; }
    std::string GetComment() const override { return comment; }
    void SetComment(const std::string& value) override { comment = value; }
    std::string GetDraftName() const override { return draft; }
    void SetDraftName(const std::string& value) override { draft = value; }
    MQSaveWithCommentDlgDelegate* GetDelegate() const override { return mDelegate.get(); }
    std::string GetTitle() const override { return mDelegate->GetTitle(); }
    std::string comment, draft;
    bool shown = false;

private:
    std::shared_ptr<MQSaveWithCommentDlgDelegate> mDelegate;
};

// Pairs the fake sheets with the real delegates, so that the proposed texts, the titles and what
// is sent on saving come from the production code and only the window is replaced.
class FakeSheets : public MQCorvelSaveWithCommentDialogFactory {
public:
    MQSaveWithCommentDlg* CreateSaveDialog(MQTelaDocument* document) override
    {
        return Keep(std::make_shared<MQNormalSaveCommandWithCommentDlgDelgate>(document));
    }
    MQSaveWithCommentDlg* CreateSetAsCurrentDialog(const std::string& project, const MQCorvelVersion& version) override
    {
        return Keep(std::make_shared<MQRollbackWithCommentDlgDelgate>(project, version));
    }
    MQSaveWithCommentDlg* CreateEditDialog(const std::string& project, const MQCorvelVersion& version) override
    {
        return Keep(std::make_shared<MQModifyCommentDlgDelegate>(project, version));
    }
    std::vector<std::unique_ptr<FakeSheet>> sheets;

private:
    FakeSheet* Keep(std::shared_ptr<MQSaveWithCommentDlgDelegate> delegate)
    {
        // The vector owns the sheet and the caller gets a plain pointer. Since the elements are
        // unique pointers, references to earlier sheets remain valid when the vector grows.
        sheets.push_back(std::make_unique<FakeSheet>(std::move(delegate)));
        return sheets.back().get();
    }
};

// Records which controls the history logic switches on or off. Assigning selected does not itself
// refresh them; that takes UpdateControls or a change in the pending requests. Looking up a
// control that was not yet set creates a false entry.
class FakeHistory : public MQCorvelVersionHistoryDialog {
public:
    void Show(const std::string& project) override { SetProject(project); }
    void SetTitle(const std::string& value) override { title = value; }
    void SetVersions(const MQCorvelVersionList& versions) override { KeepVersions(versions); }
    std::int32_t GetSelectedCount() const override { return selected; }
    void EnableViewReadOnly(bool on) override { enabled["view"] = on; }
    void EnableVersionList(bool on) override { enabled["table"] = on; }
    void EnableMakeCurrent(bool on) override { enabled["current"] = on; }
    void EnableEditComment(bool on) override { enabled["edit"] = on; }
    void EnableCompare(bool on) override { enabled["compare"] = on; }
    std::string title;
    std::int32_t selected = 0;
    std::map<std::string, bool> enabled;
};

TEST_F(CorvelVersions, TheHistorySheetsProposeTheirTextsAndSendWhatWasTyped)
{
    const std::string id = Seed("Pilot.mqx", "one");
    SignInWithList();
    auto sheets = std::make_unique<FakeSheets>();
    // The reference is taken before the factory moves into the singleton, and it may be used until
    // DeleteInstance at the end of the test.
    FakeSheets& made = *sheets;
    MQCorvelSaveWithCommentDialogFactory::SetInstance(std::move(sheets));
    FakeHistory history;
    history.Show("Pilot.mqx");
    EXPECT_EQ(history.title, "Pilot.mqx Version History");
    // Show only names the project and starts the request for its list; the table is filled when
    // this reply is handled.
    ASSERT_TRUE(mNotify->RunNext());
    ASSERT_EQ(history.GetVersions().size(), 1u);

    // Make Current on version 1, whose comment is empty.
    history.SetVersionAsCurrent(0);
    ASSERT_EQ(made.sheets.size(), 1u);
    FakeSheet& current = *made.sheets[0];
    EXPECT_EQ(current.GetTitle(), "Set as Current Draft with Comment");
    EXPECT_EQ(current.GetDelegate()->GetDefaultButtonTitle(), "OK");
    EXPECT_EQ(current.comment, "Set as current draft from version #1.");
    EXPECT_EQ(current.draft, "First");
    current.comment = "Back to the first.";
    current.draft = "Again";
    // Sends the edited texts, not the proposed ones. RunAll then also fetches the new list, so
    // index 0 means the version just created when EditComment(0) is called below.
    current.OnSave();
    RunAll();
    EXPECT_EQ(mService.Versions(id).back().comment, "Back to the first.");
    EXPECT_EQ(mService.Versions(id).back().draftName, "Again");

    // Edit Comment shows the version's own texts.
    history.EditComment(0);
    FakeSheet& edit = *made.sheets.back();
    EXPECT_EQ(edit.GetTitle(), "Edit Draft and Comment");
    EXPECT_EQ(edit.GetDelegate()->GetDefaultButtonTitle(), "Save");
    EXPECT_EQ(edit.comment, "Back to the first.");
    EXPECT_EQ(edit.draft, "Again");
    EXPECT_EQ(made.CreateSaveDialog(nullptr)->GetTitle(), "Save with Comment");

    // Refused while the project is open; the alert leaves an empty draft out.
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Pilot.mqx"));
    // The list is set by hand to get one version without a draft name and one with it, which gives
    // the two wordings of the alert.
    history.SetVersions(MQCorvelVersionList{MQCorvelVersion("4\t\t\t2027-01-01 10:00:00", '\t'),
                                                    MQCorvelVersion("3\tDraft\t\t2027-01-01 10:00:00", '\t')});
    const std::size_t before = made.sheets.size();
    history.SetVersionAsCurrent(0);
    history.SetVersionAsCurrent(1);
    ASSERT_EQ(dialogs->alerts.size(), 2u);
    EXPECT_EQ(dialogs->alerts[0].message,
              "Could not set version 4 as the current draft because the project \"Pilot.mqx\" is open.");
    EXPECT_EQ(dialogs->alerts[1].message,
              "Could not set version 3 \"Draft\" as the current draft because the project \"Pilot.mqx\" is open.");
    // The refusal comes before any sheet is shown, so the user does not type a comment in vain.
    EXPECT_EQ(made.sheets.size(), before);
    EXPECT_EQ(MQCorvel::SetAsCurrentComment(MQCorvelVersion("4\t\t\t", '\t')), "Set as current draft from version #4.");
    // This test installed the factory itself, and the fixture's TearDown deletes only the add
    // sheets' factory. The reference made is invalid from here on.
    MQCorvelSaveWithCommentDialogFactory::DeleteInstance();
}

TEST_F(CorvelVersions, TheHistoryButtonsFollowTheSelectionAndPendingRequests)
{
    SignInWithList();
    FakeHistory history;
    // Viewing, making current and editing need exactly one selected version, and comparing needs
    // exactly two. With 3 selected, none of the four is possible. The list itself stays enabled in
    // each case.
    const struct {
        int selected;
        bool view, edit, compare;
    } cases[] = {{0, false, false, false}, {1, true, true, false}, {2, false, false, true}, {3, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        history.selected = c.selected;
        history.UpdateControls();
        EXPECT_EQ(history.enabled["view"], c.view);
        EXPECT_EQ(history.enabled["current"], c.view);
        EXPECT_EQ(history.enabled["edit"], c.edit);
        EXPECT_EQ(history.enabled["compare"], c.compare);
        EXPECT_TRUE(history.enabled["table"]);
    }
    history.selected = 1;
    // UpdateControls is not called again here: starting a request and finishing it must each
    // refresh the buttons on their own. While it is pending, even the list is disabled.
    MQCorvelSignInCommand::Start("anna", "pw");
    EXPECT_FALSE(history.enabled["view"] || history.enabled["table"]);
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_TRUE(history.enabled["view"] && history.enabled["table"]);
    // Signing out empties the window and retitles it.
    MQCorvelMgr::GetInstance().SignOut();
    EXPECT_EQ(history.title, "Version History");
}

TEST_F(CorvelVersions, TheTitleWalkFindsEachVersionByItsNumber)
{
    const std::string id = Seed("Pilot.mqx", "one");
    mApp->OpenDocument(MQCorvel::CorvelCopySpec("Pilot.mqx"));
    ProjectPlatform* open = mApp->Find("Pilot.mqx");
    SignInWithList();
    // Versions 2 and 3 have no draft name; the list comes newest first.
    for (int save = 0; save < 2; ++save) {
        // Text is typed before each save so that there is a change to send, and each reply is
        // handled before the next save starts. This leaves version 1 with the draft "First" and
        // versions 2 and 3 without a name.
        open->Type("more ");
        MQCorvelSendSaveCommand::Start(&open->Core(), "", "");
        ASSERT_TRUE(mNotify->RunNext());
    }
    MQCorvelMgr::GetInstance().UpdateVersionList("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    const MQCorvelVersionList versions = MQCorvelMgr::GetInstance().GetVersionList();
    ASSERT_EQ(versions.size(), 3u);
    // Fixes the positions used below: index 0 is version 3, index 1 is version 2 and index 2 is
    // version 1. The title shows the first non-empty draft name in that order.
    ASSERT_EQ(versions[2].GetVersion(), "1");
    // Version 1's draft shows while 2 and 3 have none: renaming it retitles.
    (new MQCorvelSetDraftNameAndCommentCommand("Pilot.mqx", versions[2], "Renamed", ""))->Send();
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(open->title, "Pilot.mqx (Renamed)");
    RunAll();
    // Once version 2 has a draft name, version 1's no longer shows.
    const MQCorvelVersionList now = MQCorvelMgr::GetInstance().GetVersionList();
    (new MQCorvelSetDraftNameAndCommentCommand("Pilot.mqx", now[1], "Middle", ""))->Send();
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(open->title, "Pilot.mqx (Middle)");
    RunAll();
    // A marker instead of the real title. Version 2's "Middle" comes before version 1 in the list,
    // so renaming version 1 must not touch the title at all; with the old text in place, setting
    // the same title again would go unnoticed.
    open->title = "unchanged";
    (new MQCorvelSetDraftNameAndCommentCommand("Pilot.mqx", MQCorvelMgr::GetInstance().GetVersionList()[2], "Old",
                                               ""))
        ->Send();
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(open->title, "unchanged");
    RunAll();
    // The service did store the name, at index 0 since its list runs oldest first; only the title
    // was left alone.
    EXPECT_EQ(mService.Versions(id)[0].draftName, "Old");
}

TEST_F(CorvelVersions, AListForAnotherProjectFillsTheHistoryTable)
{
    Seed("Pilot.mqx", "one");
    const std::string other = mService.AddProject("Other.mqx", Native("x"), "Theirs");
    SignInWithList();
    FakeHistory history;
    // The window is opened for Pilot.mqx and first shows that project's single version.
    history.Show("Pilot.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    ASSERT_EQ(history.GetVersions().size(), 1u);
    EXPECT_EQ(history.GetVersions()[0].GetDraftName(), "First");
    // The request names another project while the window still stands on Pilot.mqx. The table
    // takes whatever list the manager receives last; both lists have one entry, so the draft name
    // is what tells them apart.
    MQCorvelMgr::GetInstance().UpdateVersionList("Other.mqx");
    ASSERT_TRUE(mNotify->RunNext());
    ASSERT_EQ(history.GetVersions().size(), 1u);
    EXPECT_EQ(history.GetVersions()[0].GetDraftName(), "Theirs");
    (void)other;
}

} // namespace
