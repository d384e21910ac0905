// The script commands through a document whose dialogs are answered by
// the test dialog factory.
#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQDerivedListAdapter.h"
#include "Common/ScriptDocuments/MQHidingGuards.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/tests/DocumentTestSupport.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace MQSPCommandIDs;

// The script document as far as the commands need it: a document that is
// its script's undo manager.
class CommandDocument : public MQDocument, public MQSPCommandHndlr {
public:
    MQDocument* GetDocument() override { return this; }
    // The pointer is not owned. It stays null until the fixture has built the script, which itself
    // needs this document first.
    MQScript* GetCommandScript() override { return script; }
    void Read(MQIStream&) override {}
    void Write(MQOStream&) override {}
    std::int32_t CountPages() override { return 1; }

    MQScript* script = nullptr;
};

class CommandPlatform : public doctest::TestPlatformDocument {
public:
    CommandPlatform()
    {
        auto document = std::make_shared<CommandDocument>();
        document->AttachPlatformDocument(this);
        SetDocument(document);
    }
    // The cast holds because the constructor puts in a CommandDocument.
    CommandDocument& Doc() const { return static_cast<CommandDocument&>(*GetDocument()); }
};

// Counts for as long as it lives: it signs up in the constructor and signs off in the destructor,
// so its scope in a test decides which notifications are seen.
class NotificationCounter : public MQObserver {
public:
    explicit NotificationCounter(const char* name) : mName(name)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(name));
    }
    // Without this the notification centre would keep the address of an object that is gone.
    ~NotificationCounter() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString(mName)); }
    void Notify(const MQNotification& notification) override
    {
        if (notification.GetName().str() == mName)
            ++count;
    }
    int count = 0;

private:
    std::string mName;
};

class MQSPCommandHndlrTest : public ScriptTextTest {
protected:
    void SetUp() override
    {
        dialogs = &MQTestDialogFactory::Install();
        platform = std::make_unique<CommandPlatform>();
        // The order matters: the platform makes the document, the script is built on that
        // document, and then the document is told of its script. Text() can be used after that.
        script = std::make_unique<MQScript>(&Doc());
        Doc().script = script.get();
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        // The recorder writes into the fixture's events list. TearDown deletes it while that list
        // still exists.
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
    }
    // Undo steps hold the text's engine blocks: they go first.
    void TearDown() override
    {
        MQUsageEventSender::DeleteInstance();
        Doc().Clear();
        // The script was built on the document that the platform holds, so it goes before the
        // platform.
        script.reset();
        platform.reset();
    }

    CommandDocument& Doc() { return platform->Doc(); }
    void Select(std::int32_t start, std::int32_t end) { Text().SetSelection(MQRangeSpec(start, end), 0); }
    // A caret is a selection whose start and end are the same.
    void Caret(std::int32_t at) { Select(at, at); }
    // The item's state after validation, or "unknown".
    static std::string Entry(std::int32_t number)
    {
        // Tests compare titles and messages with the resource entry of that number, so they do not
        // depend on its wording.
        return MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", number));
    }
    // Puts the outcome into one string that a table can compare, such as "on checked" or "off
    // 'Lock Pages'". The parts come in a fixed order: enabled state, check mark, title.
    std::string Validate(MQCommandID tag)
    {
        auto* imp = new MQTestUIObject(tag);
        const MQCommandUIObject item(imp);
        // Naming the base class calls the script commands' own validation directly, past any
        // override. A false answer means that the tag is not one of theirs, as with 4242.
        if (!Doc().MQSPCommandHndlr::UpdateCommand(item))
            return "unknown";
        std::string out = imp->enabled ? "on" : "off";
        if (imp->checked)
            out += " checked";
        // A title still reading "unset" was not touched by the command, so the result carries no
        // quoted part.
        if (imp->title.str() != "unset")
            out += " '" + imp->title.str() + "'";
        return out;
    }
    bool Modified() const { return platform->modified; }
    std::uint32_t UndoSteps() { return Doc().GetUndoCount(); }

    std::unique_ptr<CommandPlatform> platform;
    std::vector<std::string> events;
};

// ---- Validation by tag

TEST_F(MQSPCommandHndlrTest, ItemsAreValidatedByTheirTag)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Character", "JOHN"}, {"Dialogue", "Hello."}});
    // A script text starts in page view: the cases read the text without pages.
    Text().HidePages();
    // Stands for a shared session: the document counts as shared while this delegate is set, and
    // hasControl says whether this user may edit.
    doctest::TestDelegate session;
    struct Case {
        const char* name;
        MQCommandID tag;
        bool secure;
        bool shared;
        bool control;
        bool notesHidden;
        std::int32_t caret;
        std::string expected;
    };
    // The carets follow from the text: the heading takes 0 to 16 and its paragraph end, the cue
    // starts at 17 and the dialogue at 22. So 18 lies in the cue and 24 in the dialogue.
    const std::vector<Case> cases = {
        {"notes shown", kToggleScriptNotes, false, false, true, false, 0, "on 'Hide ScriptNotes'"},
        {"notes hidden", kToggleScriptNotes, false, false, true, true, 0, "on 'Show ScriptNotes'"},
        {"secure notes", kToggleScriptNotes, true, false, true, false, 0, "off 'Hide ScriptNotes'"},
        {"shared notes", kToggleScriptNotes, false, true, true, false, 0, "off 'Hide ScriptNotes'"},
        {"lock off outside page view", kLockPages, false, false, true, false, 0, "off 'Lock Pages'"},
        {"unlock A without runs", kUnlockAPages, false, false, true, false, 0, "off"},
        {"unlock all without runs", kUnlockAllPages, false, false, true, false, 0, "off"},
        {"relock without runs", kRelockPages, false, false, true, false, 0, "off"},
        {"unlock page without runs", kUnlockPage, false, false, true, false, 0, "off"},
        {"edit locked number without runs", kEditLockedPageNumber, false, false, true, false, 0, "off"},
        {"revision mode", kRevisionMode, false, false, true, false, 0, "on"},
        {"mark revised secure", kMarkRevised, true, false, true, false, 0, "off"},
        {"1302 secure but not shared", 1302, true, false, true, false, 0, "on"},
        {"1302 shared", 1302, false, true, true, false, 0, "off"},
        {"1101 secure", 1101, true, false, true, false, 0, "off"},
        {"1101 shared still on", 1101, false, true, true, false, 0, "on"},
        {"speech unavailable", 1421, false, false, true, false, 0, "off"},
        {"always", -99, true, true, false, false, 0, "on"},
        {"undo for the user in control", kUndo, false, true, true, false, 0, "off 'Can't Undo'"},
        {"undo without control", kUndo, false, true, false, false, 0, "off"},
        {"extension on a cue", kAddOSExtension, false, false, true, false, 18, "on"},
        {"extension on dialogue", kAddVOExtension, false, false, true, false, 24, "off"},
        {"add alt on dialogue without run", kAddAlt, false, false, true, false, 24, "off '&Add Alt'"},
        {"collaboration", kCollabSession, false, true, true, false, 0, "on checked"},
        {"unknown tag", 4242, false, false, true, false, 0, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all of its conditions anew, so none depends on what the one before it
        // left behind.
        Doc().SetSecure(c.secure);
        session.hasControl = c.control;
        Doc().SetDelegate(c.shared ? &session : nullptr);
        Text().GetScriptNoteMgr().SetScriptNotesHidden(c.notesHidden);
        Caret(c.caret);
        EXPECT_EQ(Validate(c.tag), c.expected);
    }
    // The session is local to this test, so the document has to let go of it before the body ends
    // and TearDown clears the document.
    Doc().SetDelegate(nullptr);
}

TEST_F(MQSPCommandHndlrTest, TheLockedPageGroupFollowsTheLockedRuns)
{
    Script({{"Action", std::string(40, 'a')}, {"Action", std::string(40, 'b')}});
    Text().SetPageLayout(true);
    EXPECT_EQ(Validate(kLockPages), "on '" + Entry(46) + "'");
    // Answers the question about revision mode that the first locking asks.
    dialogs->answers = {kMQAnswerNo};
    Doc().LockPages();
    // The same item now takes its title from another entry, because locked runs exist.
    EXPECT_EQ(Validate(kLockPages), "on '" + Entry(45) + "'");
    EXPECT_EQ(Validate(kUnlockAllPages), "on");
    EXPECT_EQ(Validate(kUnlockAPages), "off"); // no A-pages yet
    Caret(3);
    EXPECT_EQ(Validate(kUnlockPage), "on"); // the caret's page carries a locked label
    auto* imp = new MQTestUIObject(kAddLockedPage);
    const MQCommandUIObject item(imp);
    // Cleared by hand, so the check below proves that the update itself switched the item on.
    imp->enabled = false;
    Doc().UpdateAddLockedPage(item);
    EXPECT_TRUE(imp->enabled);
    // Text added after locking flows onto an A-page that no run labels.
    std::string more;
    // Four hundred short paragraphs are far more than the locked page can hold, so the text has to
    // run on to further pages.
    for (int i = 0; i < 400; ++i)
        more += "\rMore action line " + std::to_string(i) + ".";
    Text().InsertText(MQString(more), MQRangeSpec(Text().GetTextLength()));
    Caret(Text().GetTextLength());
    // The case needs a last page whose label belongs to no run. If the layout did not give one,
    // the check below would prove nothing.
    ASSERT_FALSE(Text().GetLockedPageMgr().HasPageNumberText(
        Text().GetLockedPageMgr().GetPageNumberText(Text().GetTextLength(), true)));
    EXPECT_EQ(Validate(kUnlockPage), "off");
}

TEST_F(MQSPCommandHndlrTest, TheScriptDocumentRunsTheCommandsOnItsScript)
{
    auto document = std::make_shared<MQSPDocument>();
    MQSPText& text = document->GetScript().GetText();
    // The leading '\r' ends the paragraph the new document starts with, so the cue becomes the
    // paragraph with index 1.
    text.InsertText(MQString("\rJOHN (O.S.)"), MQRangeSpec(text.GetTextLength()));
    document->GetScript().ApplyElement(*FindElementByName(document->GetScript().GetElements().GetItems(), "Character"),
                                       MQRangeSpec(text.GetTextLength()), true, false);
    // The extension command works on the paragraph of the selection, so the caret has to stand in
    // the cue.
    text.SetSelection(MQRangeSpec(text.GetTextLength()), 0);
    document->AddVOExtension();
    const MQRange cue = text.ResolveRange(MQParagraphRangeSpec(1, MQSelectionRangeSpec()));
    EXPECT_EQ(text.GetText(MQRangeSpec(cue), false, true).str(), "JOHN (V.O.)");
    auto* imp = new MQTestUIObject(kToggleScriptNotes);
    const MQCommandUIObject item(imp);
    document->SetSecure(true);
    EXPECT_TRUE(document->MQSPCommandHndlr::UpdateCommand(item));
    // A secure document still knows the item, hence the true above, but leaves it disabled.
    EXPECT_FALSE(imp->enabled);
    // The undo steps go while the script's text still exists, for the same reason as in the
    // fixture's TearDown.
    document->MQUndoMgr::Clear();
}

// ---- Character extensions

TEST_F(MQSPCommandHndlrTest, ExtensionsActOnTheCuesTrailingGroup)
{
    struct Case {
        const char* name;
        std::string cue;
        // The command is kept as a member pointer, so one loop can run different commands on the
        // same checks.
        void (MQSPCommandHndlr::*command)();
        std::string expected;
    };
    // Parentheses count as the cue's group when nothing but blanks follows them. An extension
    // found in the group takes the whole group away, so O.S. on "JOHN (O.S.) (CONT'D)" leaves
    // "JOHN". One not found replaces the group, or is added after one space.
    const std::vector<Case> cases = {
        {"V.O. replaces O.S.", "JOHN (O.S.)", &MQSPCommandHndlr::AddVOExtension, "JOHN (V.O.)"},
        {"O.S. again takes it off", "JOHN (O.S.)", &MQSPCommandHndlr::AddOSExtension, "JOHN"},
        {"lower o.s.", "JOHN", &MQSPCommandHndlr::AddLowerOSExtension, "JOHN (o.s.)"},
        {"trailing blanks go", "JOHN \t ", &MQSPCommandHndlr::AddVOExtension, "JOHN (V.O.)"},
        {"continued after one space", "JOHN", &MQSPCommandHndlr::AddContdExtension, "JOHN (CONT'D)"},
        {"a group goes whole", "JOHN (O.S.) (CONT'D)", &MQSPCommandHndlr::AddOSExtension, "JOHN"},
        {"a name's own parentheses stay", "JOHN (O.S.) SMITH", &MQSPCommandHndlr::AddVOExtension,
         "JOHN (O.S.) SMITH (V.O.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new document, so the text, the undo steps and the modified flag start
        // afresh.
        TearDown();
        SetUp();
        Script({{"Character", c.cue}, {"Dialogue", "Hi."}});
        Caret(2);
        // Counted after the text is set up, so the difference of one belongs to the command alone.
        const std::uint32_t steps = UndoSteps();
        (Doc().*c.command)();
        EXPECT_EQ(Dump(), "Character:" + c.expected + " | Dialogue:Hi.");
        EXPECT_TRUE(Modified());
        EXPECT_EQ(UndoSteps(), steps + 1);
        Doc().MQUndoMgr::Undo();
        // One undo brings back the cue exactly, with the blanks at its end where it had some.
        EXPECT_EQ(Dump(), "Character:" + c.cue + " | Dialogue:Hi.");
    }
}

TEST_F(MQSPCommandHndlrTest, ALowerCaseExtensionIsNotShownInCapitals)
{
    Script({{"Character", "JOHN"}, {"Dialogue", "Hi."}});
    // Covers the four letters of the name, so text added behind it could take over the capitals.
    Text().ApplyFontDesc(MQFontDesc::FromStyle(MQFontSpec::kAllCaps), MQRangeSpec(0, 4), false);
    Caret(1);
    Doc().AddLowerOSExtension();
    EXPECT_EQ(Dump(), "Character:JOHN (o.s.) | Dialogue:Hi.");
    // In "JOHN (o.s.)" the extension takes the positions 5 up to 11. The letters are stored small,
    // but an all caps style would still show them as capitals.
    EXPECT_FALSE(Text().GetFontDesc(MQRangeSpec(5, 11)).HasStyle(MQFontSpec::kAllCaps));
    EXPECT_TRUE(Text().GetFontDesc(MQRangeSpec(0, 4)).HasStyle(MQFontSpec::kAllCaps));
}

TEST_F(MQSPCommandHndlrTest, ExtensionsLeaveOtherParagraphsAlone)
{
    // The action line ends just like a cue, so this shows that the element decides and not the
    // wording.
    Script({{"Action", "A VOICE (O.S.)"}, {"Character", "JOHN"}});
    Caret(3);
    Doc().AddOSExtension();
    Doc().AddVOExtension();
    EXPECT_EQ(Dump(), "Action:A VOICE (O.S.) | Character:JOHN");
    // A command that finds no cue must not mark the document as changed either.
    EXPECT_FALSE(Modified());
}

// ---- Revert paragraph

TEST_F(MQSPCommandHndlrTest, RevertGivesTheSelectedParagraphsTheirElementsFormat)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He sits."}, {"Character", "JOHN"}, {"Dialogue", "Hi."}});
    // Each start is the one before plus the text and its paragraph end: 0 + 10 + 1 = 11, then 11 +
    // 8 + 1 = 20, then 20 + 4 + 1 = 25.
    const std::vector<std::int32_t> starts = {0, 11, 20, 25};
    std::vector<std::int32_t> own;
    // The elements' own indents are noted before the cases overwrite them, as they are what a
    // revert has to give back.
    for (std::int32_t start : starts)
        own.push_back(Text().GetParagraphDesc(MQRangeSpec(start)).GetLeftIndent());
    struct Case {
        const char* name;
        std::int32_t start;
        std::int32_t end;
        bool clear;
        std::vector<bool> reverted; // per paragraph
    };
    // A paragraph touched in part is reverted whole, so 12 to 27 takes the last three. A range
    // ending at 20 stops short of the cue that starts there, yet a bare caret at 11 does take the
    // paragraph starting there.
    const std::vector<Case> cases = {
        {"caret at a paragraph start", 11, 11, false, {false, true, false, false}},
        {"caret, Alt held", 11, 11, true, {false, true, false, false}},
        {"three paragraphs", 12, 27, false, {false, true, true, true}},
        {"a range ending at a paragraph start", 0, 20, true, {true, true, false, false}},
    };
    MQParagraphDesc moved;
    moved.SetLeftIndent(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves every paragraph to an indent of 300, also those reverted in the round before, so
        // each case starts from the same state.
        Text().MQTelaText::SetParagraphDesc(moved, MQRangeSpec(0, Text().GetTextLength()));
        Select(c.start, c.end);
        const std::uint32_t steps = UndoSteps();
        Doc().RevertParagraph(c.clear);
        // One step, however many paragraphs the selection reaches.
        EXPECT_EQ(UndoSteps(), steps + 1);
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(starts[i])).GetLeftIndent(), c.reverted[i] ? own[i] : 300)
                << "paragraph " << i;
        EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Action:He sits. | Character:JOHN | Dialogue:Hi.");
        EXPECT_TRUE(Modified());
        Doc().MQUndoMgr::Undo();
        // The second paragraph is looked at because every case in the table reverts it.
        EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(starts[1])).GetLeftIndent(), 300);
    }
}

// Alt held also takes away what was set on the characters themselves (a
// bold word); a plain revert gives back only the element's formats.
TEST_F(MQSPCommandHndlrTest, RevertWithAltHeldAlsoClearsCharacterFormatting)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He sits."}});
    // The action starts at 11, so 14 up to 18 is the word "sits".
    const MQRangeSpec sits(14, 18);
    const struct {
        const char* name;
        bool clear;
        bool bold;
    } cases[] = {{"plain revert", false, true}, {"Alt held", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Text().ApplyFontDesc(MQFontDesc::FromStyleMask(MQFontSpec::kBold), sits, false);
        ASSERT_TRUE(Text().GetFontDesc(sits).HasStyle(MQFontSpec::kBold));
        // The caret stands in the paragraph but outside the bold word, so clearing reaches the
        // whole paragraph and not just the selection.
        Caret(12);
        Doc().RevertParagraph(c.clear);
        EXPECT_EQ(Text().GetFontDesc(sits).HasStyle(MQFontSpec::kBold), c.bold);
        EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Action:He sits.");
        Doc().MQUndoMgr::Undo();
        // Holds in both rounds: a plain revert never took the bold away, and the undo of a
        // clearing one has to bring it back.
        EXPECT_TRUE(Text().GetFontDesc(sits).HasStyle(MQFontSpec::kBold));
        // A heading reverted keeps its element's capitals either way.
        Caret(2);
        Doc().RevertParagraph(c.clear);
        // The capitals come from the heading's element, not from formatting set on the characters,
        // so even the clearing revert leaves them.
        EXPECT_TRUE(Text().GetFontDesc(MQRangeSpec(0, 10)).HasStyle(MQFontSpec::kAllCaps));
        // Takes the bold off again, so the next round starts from unformatted characters.
        Text().ApplyFontDesc(MQFontDesc::ClearStyleMask(MQFontSpec::kBold), sits, false);
    }
}

// ---- Revisions

TEST_F(MQSPCommandHndlrTest, ClearRevisionResetsOnlyWhollyCoveredLockedPages)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 200; ++i)
        paragraphs.emplace_back("Action", "Line " + std::to_string(i) + " of the action.");
    Script(paragraphs);
    // Low pages make the 200 lines spread over several, and the check on the run count below makes
    // sure that there are at least three.
    Text().SetPageRect(MQRect(0, 0, 1000, 400));
    Text().SetPageLayout(true);
    dialogs->answers = {kMQAnswerNo};
    Doc().LockPages();
    MQLockedPageMgr& pages = Text().GetLockedPageMgr();
    ASSERT_GE(pages.GetRunCount(), 3);
    // Every run gets 2, so a run that was reset to -1 can be told from one that was left alone.
    for (MQPageRun& run : pages.GetPageRuns())
        run.RevisionIDAtPageCreation = 2;
    // From the second page's start to the end: every page but the first.
    const MQRange second = Text().ResolveRange(MQPageRangeSpec(1));
    Select(second.start, Text().GetTextLength());
    Doc().ClearRevision();
    // Run i belongs to page i here. The first page lies outside the selection and keeps its 2.
    for (std::int32_t i = 0; i < pages.GetRunCount(); ++i)
        EXPECT_EQ(pages.GetPageRuns()[i].RevisionIDAtPageCreation, i == 0 ? 2 : -1) << "run " << i;
    // A selection reaching into the first page only keeps it.
    Select(1, second.start - 2);
    Doc().ClearRevision();
    EXPECT_EQ(pages.GetPageRuns()[0].RevisionIDAtPageCreation, 2);
    // The second clearing is reported although it reset nothing. "Revision Mode" does not appear
    // because the question at locking was answered with no.
    EXPECT_EQ(events, (std::vector<std::string>{"Lock Pages", "Clear Revised", "Clear Revised"}));
}

TEST_F(MQSPCommandHndlrTest, MarkRevisedMarksTheSelectionAsOneStep)
{
    Script({{"Action", "He sits down."}});
    Select(3, 7);
    // A revision mark is kept as the custom style of the characters, and its value is the id of
    // the active revision. Zero stands for unmarked.
    const std::int32_t id = Text().GetRevisionMgr().GetActiveRevision().GetID();
    Doc().MarkRevised();
    // Positions 3 up to 7 are the word "sits", and the text before it must stay unmarked.
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(3, 7)).GetCustomStyle(), id);
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(0, 2)).GetCustomStyle(), 0);
    Doc().MQUndoMgr::Undo();
    EXPECT_EQ(Text().GetFontDesc(MQRangeSpec(3, 7)).GetCustomStyle(), 0);
}

// ---- Dialogs

TEST_F(MQSPCommandHndlrTest, SceneNumbersAndLabelsAreAskedFor)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He sits."}, {"Scene Heading", "EXT. ROAD"}});
    NotificationCounter changed(MQNotificationNames::kSceneNumbersChanged);
    MQSceneNumberMgr& numbers = Text().GetSceneNumberMgr();
    Caret(2);
    // One entry answers one dialog. The second call finds none left, which the test dialogs treat
    // as a cancel.
    dialogs->entries = {"12A"};
    Doc().EditSceneNumber();
    EXPECT_EQ(numbers.GetSceneNumberText(0, 2), "12A");
    EXPECT_EQ(changed.count, 1);
    // A cancelled dialog changes nothing.
    Doc().EditSceneNumber();
    EXPECT_EQ(numbers.GetSceneNumberText(0, 2), "12A");
    EXPECT_EQ(changed.count, 1);

    dialogs->entries = {"TAG"};
    Doc().Label();
    // Numbers and labels are kept side by side, with index 0 for numbers and 1 for labels, so the
    // label does not replace "12A".
    EXPECT_EQ(numbers.GetSceneNumberText(1, 2), "TAG");
    // A label does not announce changed scene numbers, so the count stays at the one from the
    // edit.
    EXPECT_EQ(changed.count, 1);

    // Renumbering asks only when numbers exist and are not kept.
    const MQElement& heading = *Element("Scene Heading");
    // Taken as a base, because what counts below is how many further questions are asked.
    const std::size_t asked = dialogs->alerts.size();
    dialogs->answers = {kMQAnswerNo};
    Doc().RenumberScenes(heading, false, "1", false);
    EXPECT_EQ(dialogs->alerts.size(), asked + 1);
    EXPECT_EQ(numbers.GetSceneNumberText(0, 2), "12A");
    // With true the existing numbers are kept. Nothing can be lost, so no question comes.
    Doc().RenumberScenes(heading, true, "1", false);
    EXPECT_EQ(dialogs->alerts.size(), asked + 1);

    dialogs->answers = {kMQAnswerYes};
    Doc().DeleteSceneNumbers(heading);
    EXPECT_FALSE(numbers.HasNumbers(0));
    // The question names the element whose numbers would go, so the user can tell which kind is
    // meant.
    EXPECT_NE(dialogs->alerts.back().message.find(heading.GetLocalizedName() + " ?"), std::string::npos);
    Doc().RenumberScenes(heading, false, "1", false);
    // The second question was the one of the deletion. The renumbering after it found no numbers
    // and did not ask.
    EXPECT_EQ(dialogs->alerts.size(), asked + 2);
    EXPECT_EQ(numbers.GetSceneNumberText(0, 2), "1");
}

TEST_F(MQSPCommandHndlrTest, OmitSceneOmitsThenOffersToRestore)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He sits."}, {"Scene Heading", "EXT. ROAD"}});
    Caret(2);
    // No answer is prepared, as omitting a scene that is not yet omitted asks nothing.
    Doc().OmitScene();
    script->RebuildSceneList();
    EXPECT_TRUE(script->GetSceneHeading(0).IsOmitted());
    EXPECT_FALSE(script->GetSceneHeading(1).IsOmitted());
    EXPECT_TRUE(Modified());
    Caret(2);
    // The same command on an omitted scene asks first what to do with it.
    dialogs->answers = {2}; // restore
    Doc().OmitScene();
    script->RebuildSceneList();
    EXPECT_FALSE(script->GetSceneHeading(0).IsOmitted());
    EXPECT_EQ(Dump(), "Scene Heading:INT. HOUSE | Action:He sits. | Scene Heading:EXT. ROAD");
    // Restoring runs through the same command and is reported under the same name.
    EXPECT_EQ(events, (std::vector<std::string>{"Omit Scene", "Omit Scene"}));
}

// The scene list is whole again the moment an omission is undone or
// redone, before any idle rebuild: a view asking right away finds its scenes.
TEST_F(MQSPCommandHndlrTest, UndoingAnOmissionGivesTheSceneListBackAtOnce)
{
    Script({{"Scene Heading", "INT. HOUSE"}, {"Action", "He sits."}, {"Scene Heading", "EXT. ROAD"}});
    Caret(2);
    Doc().OmitScene();
    ASSERT_TRUE(script->GetSceneHeading(0).IsOmitted());
    Doc().MQUndoMgr::Undo();
    // Stops the test if the list is short, before the second heading is asked for by its index.
    ASSERT_EQ(script->GetSceneCount(), 2);
    EXPECT_FALSE(script->GetSceneHeading(0).IsOmitted());
    EXPECT_EQ(script->GetSceneHeading(1).GetHeadingText(), "EXT. ROAD");
    Doc().MQUndoMgr::Redo();
    ASSERT_EQ(script->GetSceneCount(), 2);
    EXPECT_TRUE(script->GetSceneHeading(0).IsOmitted());
    // The other scene is checked as well, since a list rebuilt wrongly could lose or shift the
    // heading after the omitted one.
    EXPECT_EQ(script->GetSceneHeading(1).GetHeadingText(), "EXT. ROAD");
}

TEST_F(MQSPCommandHndlrTest, LockingAsksForRevisionModeOnlyTheFirstTime)
{
    Script({{"Action", "one"}, {"Action", "two"}});
    dialogs->answers = {kMQAnswerYes};
    Doc().LockPages();
    ASSERT_EQ(dialogs->alerts.size(), 1U);
    EXPECT_EQ(dialogs->alerts[0].buttonSet, kMQButtonsYesNo);
    // The yes given to the question switches revision mode on as part of the locking.
    EXPECT_TRUE(Text().GetRevisionMgr().IsRevisionMode());
    EXPECT_TRUE(Text().GetLockedPageMgr().HasLockedPages());
    Doc().LockPages();
    ASSERT_EQ(dialogs->alerts.size(), 2U);
    // With pages already locked the command has nothing to ask and shows a plain notice, so no
    // answer is needed.
    EXPECT_EQ(dialogs->alerts[1].buttonSet, kMQButtonsOK);
    EXPECT_EQ(dialogs->alerts[1].message, Entry(252));
    // "Revision Mode" stands between the two because the first locking switched it on and that
    // reports its own use.
    EXPECT_EQ(events, (std::vector<std::string>{"Lock Pages", "Revision Mode", "Lock Pages"}));
}

TEST_F(MQSPCommandHndlrTest, ANoToUnlockingChangesNothing)
{
    Script({{"Action", "one"}, {"Action", "two"}});
    dialogs->answers = {kMQAnswerNo};
    Doc().LockPages();
    Text().TypeText(MQString("x"));
    // Cleared by hand after the locking and typing, so a flag found set in the loop could come
    // from the refused unlocking alone.
    platform->modified = false;
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all" : "A pages");
        const std::uint32_t steps = UndoSteps();
        const std::size_t asked = dialogs->alerts.size();
        dialogs->answers = {kMQAnswerNo};
        all ? Doc().UnlockAllPages() : Doc().UnlockAPages();
        EXPECT_EQ(dialogs->alerts.size(), asked + 1);
        // A refused question must leave neither an undo step nor a changed document, for the A
        // pages as for all pages.
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_FALSE(Modified());
        EXPECT_TRUE(Text().GetLockedPageMgr().HasLockedPages());
    }
    dialogs->answers = {kMQAnswerYes};
    Doc().UnlockAllPages();
    EXPECT_FALSE(Text().GetLockedPageMgr().HasLockedPages());
    // Once confirmed, unlocking all pages empties the undo history, so no step made with locked
    // pages can be undone afterwards.
    EXPECT_EQ(UndoSteps(), 0U);
    EXPECT_TRUE(Modified());
}

TEST_F(MQSPCommandHndlrTest, PageCommandsWithoutLockedPagesOnlyReportTheirUse)
{
    Script({{"Action", "one"}});
    Doc().RelockPages();
    Doc().AdjustCurrentLockedPage();
    Doc().EditLockedPageNumber();
    Doc().UnlockPage();
    Doc().AddLockedPage();
    // With no runs the commands stop before any notice or input dialog.
    EXPECT_TRUE(dialogs->alerts.empty());
    EXPECT_TRUE(dialogs->inputPrompts.empty());
    EXPECT_FALSE(Modified());
    // The use is reported before the search for locked pages ends the command, one name for each
    // of the five calls and in their order.
    EXPECT_EQ(events, (std::vector<std::string>{"Relock pages", "Adjust locked page", "Edit Locked Page #",
                                                 "Unlock Page", "Lock New Page"}));
}

TEST_F(MQSPCommandHndlrTest, ScriptNotesToggleAndTheTitleFollows)
{
    Script({{"Action", "one"}});
    Doc().ToggleScriptNotes();
    // The title names what the next click will do, so it says Show once the notes are hidden.
    EXPECT_EQ(Validate(kToggleScriptNotes), "on 'Show ScriptNotes'");
    Doc().ToggleScriptNotes();
    EXPECT_EQ(Validate(kToggleScriptNotes), "on 'Hide ScriptNotes'");
    EXPECT_EQ(events, (std::vector<std::string>{"ScriptNotes", "ScriptNotes"}));
}

TEST_F(MQSPCommandHndlrTest, AnInsertedNoteUndoesAndComesBackWithItsIdAndAnchor)
{
    Script({{"Action", "one"}, {"Action", "two"}});
    // The second paragraph starts at 4, after "one" and its paragraph end. The caret at 5 lies
    // inside it, and the note is anchored at the start.
    Caret(5);
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    Doc().AddScriptNote(1);
    ASSERT_EQ(notes.GetNoteCount(), 1);
    // Remembered as a number, because the note itself is gone after the undo and the redo has to
    // bring back one with the same id.
    const std::int32_t id = notes.GetNoteAt(0).first->GetID();
    const std::int32_t anchor = notes.FindNoteParagraph(id);
    EXPECT_EQ(anchor, 4);
    EXPECT_EQ(Doc().MQUndoMgr::GetUndoTitle().str(), "Undo Insert ScriptNote");
    Doc().MQUndoMgr::Undo();
    EXPECT_EQ(notes.GetNote(id), nullptr);
    // A lookup for a note that is not there gives -1, not some remaining position.
    EXPECT_EQ(notes.FindNoteParagraph(id), -1);
    Doc().MQUndoMgr::Redo();
    ASSERT_NE(notes.GetNote(id), nullptr);
    EXPECT_EQ(notes.FindNoteParagraph(id), anchor);
    EXPECT_EQ(notes.GetNoteCount(), 1);
    // Undoing once more shows that a redone insertion can be taken back like the first one.
    Doc().MQUndoMgr::Undo();
    EXPECT_EQ(notes.GetNoteCount(), 0);
}

// ---- Hiding guards

TEST_F(MQSPCommandHndlrTest, GuardsKeepWhatTheUserHidAndRestoreOnce)
{
    Script({{"Action", "one"}});
    MQScriptNoteMgr& notes = Text().GetScriptNoteMgr();
    notes.SetScriptNotesHidden(true);
    { StHideScriptNotes guard(Doc()); }
    // The notes were hidden before the guard came, so its end must not show them.
    EXPECT_TRUE(notes.GetScriptNotesHidden());

    notes.SetScriptNotesHidden(false);
    {
        StHideScriptNotes guard(Doc());
        EXPECT_TRUE(notes.GetScriptNotesHidden());
    }
    EXPECT_FALSE(notes.GetScriptNotesHidden());

    {
        StHideOmittedScenes outer(Doc());
        EXPECT_TRUE(notes.GetOmittedScenesHidden());
        {
            // The inner guard finds the scenes hidden already and so leaves them hidden at its
            // end. Showing them again is left to the outer one, which did the hiding.
            StHideOmittedScenes inner(Doc());
        }
        EXPECT_TRUE(notes.GetOmittedScenesHidden());
    }
    EXPECT_FALSE(notes.GetOmittedScenesHidden());

    try {
        StHideScriptNotes hideNotes(Doc());
        StHideOmittedScenes hideScenes(Doc());
        // Leaves the block by an exception, so the guards' destructors have to restore the state
        // while the stack unwinds.
        throw std::runtime_error("export failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(notes.GetScriptNotesHidden());
    EXPECT_FALSE(notes.GetOmittedScenesHidden());
}

TEST(MQCharacterListAdapterTest, CharactersGoInWholeAndNamesBecomeCharacters)
{
    std::vector<MQCharacter> characters{MQCharacter("JOHN")};
    MQDerivedListAdapter<MQNameObject, MQCharacter> adapter(characters);
    // The index just behind the last entry gives null instead of reading past the list.
    EXPECT_EQ(adapter.GetAt(adapter.GetCount()), nullptr);
    // A plain name object is turned into a character of that name. Inserting at the count appends,
    // which gives JOHN, MARY.
    adapter.InsertAt(1, MQNameObject("MARY"));
    MQCharacter bob("BOB");
    bob.SetActorName("Robert Jones");
    // A real character goes in with its other data, not just its name, and the actor's name below
    // shows it. The order is now BOB, JOHN, MARY.
    adapter.InsertAt(0, bob);
    ASSERT_EQ(characters.size(), 3U);
    EXPECT_EQ(characters[0].GetName(), "BOB");
    EXPECT_EQ(characters[0].GetActorName(), "Robert Jones");
    EXPECT_EQ(characters[2].GetName(), "MARY");
    adapter.RemoveAt(1);
    // Removing index 1 takes JOHN out, and MARY moves up from 2 to 1.
    EXPECT_EQ(adapter.GetAt(1)->GetName(), "MARY");
}

} // namespace
