// Expanding and collapsing all dual dialogues of a script, the dual
// dialogue toggle with its undo, and the element command.
#include "Common/ScriptDocuments/MQChangeCurrentElementCommand.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextDelegateTokenBase.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQUndoMgr.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Refuses the first token of one command name, lets the rest run.
class RefuseOnce : public MQSPTextCommandDelegate {
public:
    explicit RefuseOnce(std::string name) : mName(std::move(name)) {}
    bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase& token) override
    {
        // The flag is set at the first match, so the same command passes when asked again; a walk
        // over several blocks loses just the first one it asks about.
        if (!mRefused && token.GetCommandName() == mName) {
            mRefused = true;
            return false;
        }
        return true;
    }
    void EndCommand(MQSPText&, MQSPTextDelegateTokenBase&) override {}
    void TextClosing(MQSPText&) override {}

private:
    std::string mName;
    bool mRefused = false;
};

// Usage events and SmartType offers written down.
class CommandUsageLog : public MQUsageEventSender {
public:
    // Holds the log by reference, so the log must outlive the sender; the tests call
    // DeleteInstance() before the vector goes out of scope.
    explicit CommandUsageLog(std::vector<std::string>& log) : mLog(log) {}
    void Send(const MQString& eventName) override { mLog.push_back("usage " + eventName.str()); }

private:
    std::vector<std::string>& mLog;
};

class CommandSmartTypeLog : public MQSmartTypeOffer {
public:
    CommandSmartTypeLog(std::vector<std::string>& log, bool enabled) : mLog(log), mEnabled(enabled) {}
    // Records the question and gives the fixed answer. A const method may still append here,
    // because the member is a reference and constness does not reach what it refers to.
    bool IsEnabledFor(std::int32_t elementType) const override
    {
        mLog.push_back("enabled? " + std::to_string(elementType));
        return mEnabled;
    }
    void ShowListAtSelection(MQSPText& text) override
    {
        mLog.push_back("list at " + std::to_string(text.SelectionRange().start));
    }

private:
    std::vector<std::string>& mLog;
    bool mEnabled;
};

// Lets every token run and writes their names down.
class TokenLog : public MQSPTextCommandDelegate {
public:
    explicit TokenLog(std::vector<std::string>& log) : mLog(log) {}
    bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase& token) override
    {
        // Written down before the verdict, so a refused command appears in the log too. Unlike in
        // RefuseOnce, the refusal applies each time.
        mLog.push_back("token " + token.GetCommandName());
        return token.GetCommandName() != refused;
    }
    void EndCommand(MQSPText&, MQSPTextDelegateTokenBase&) override {}
    void TextClosing(MQSPText&) override {}
    std::string refused;

private:
    std::vector<std::string>& mLog;
};

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

Paragraphs ThreeDualDialogues()
{
    Paragraphs p{{"Scene Heading", "INT. HALL - DAY"}};
    // One round takes 37 characters with its returns: 7 for the first cue, 5 for Now., 7 for the
    // second cue, 7 for Later. and 11 for They wait. The heading takes 16, so the left cues start
    // at 16, 53 and 90.
    for (const char* pair : {"A", "B", "C"}) {
        p.push_back({"Character", std::string("JOHN ") + pair});
        p.push_back({"Dialogue", "Now."});
        p.push_back({"Character", std::string("MARY ") + pair});
        p.push_back({"Dialogue", "Later."});
        p.push_back({"Action", "They wait."});
    }
    return p;
}

} // namespace

class MQDualDialogueCommandsTest : public ScriptTextTest {
public:
    // Positions the text data keeps for dual dialogues while they are expanded; the list is empty
    // again once they are collapsed. Blocks() instead finds those standing in the text as blocks.
    std::vector<std::int32_t> Record()
    {
        std::vector<std::int32_t> out;
        for (const MQDualDialogueObject& o : Text().GetTextData().GetDualDialogues())
            out.push_back(o.GetPosition());
        return out;
    }
    std::vector<std::int32_t> Blocks()
    {
        std::vector<std::int32_t> out;
        // FindEmbeddedRef() writes the place of the find into `at`; the step of two goes past that
        // block, or the loop would find the same one for ever.
        for (std::int32_t at = 0; !Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            out.push_back(at);
        return out;
    }
    // Collapses the three pairs, last first.
    void CollapseAll()
    {
        // Collapsing shortens the text behind a cue, so going from the last to the first keeps the
        // remaining offsets right. A pair of 26 characters shrinks to three, return included,
        // which is why the blocks end up at 16, 30 and 44.
        const std::vector<std::int32_t> cues{16, 53, 90};
        for (auto it = cues.rbegin(); it != cues.rend(); ++it)
            ASSERT_EQ(Text().CollapseDualDialogueAt(MQRangeSpec(*it)), *it);
    }
};

TEST_F(MQDualDialogueCommandsTest, ExpandAllRecordsThePositionsAndCollapseAllRestoresTheText)
{
    Script(ThreeDualDialogues());
    CollapseAll();
    const std::vector<std::int32_t> blocks = Blocks();
    ASSERT_EQ(blocks, (std::vector<std::int32_t>{16, 30, 44}));
    const std::string collapsed = Content();
    MQRevisionMgr& revisions = Text().GetRevisionMgr();
    // Switched on so that the test can tell whether expanding or collapsing leaves it off.
    revisions.SetRevisionMode(true);

    Text().ExpandDualDialogues();
    // The recorded positions are those of the collapsed text, 16, 30 and 44, although the expanded
    // cues stand at 16, 53 and 90. They fit a collapse from first to last: with the first pair
    // folded, the second cue has moved from 53 to 30.
    EXPECT_EQ(Record(), blocks);
    EXPECT_TRUE(Blocks().empty());
    EXPECT_TRUE(revisions.IsRevisionMode());
    const std::string expanded = Content();
    Text().ExpandDualDialogues();
    EXPECT_EQ(Content(), expanded);

    Text().CollapseDualDialogues();
    EXPECT_EQ(Content(), collapsed);
    EXPECT_EQ(Blocks(), blocks);
    EXPECT_TRUE(Record().empty());
    EXPECT_TRUE(revisions.IsRevisionMode());
    EXPECT_TRUE(dialogs->alerts.empty());
}

// Expanding all and collapsing all again (as around an export) gives back
// every paragraph of the columns with its element, empty ones included.
TEST_F(MQDualDialogueCommandsTest, ExpandAllAndCollapseAllKeepEmptyColumnParagraphs)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> paragraphs;
    };
    const Case cases[] = {
        {"empty dialogues ending both columns",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Dialogue", ""}, {"Character", "MARY"}, {"Dialogue", ""},
          {"Action", "End."}}},
        {"empty parentheticals ending both columns",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Parenthetical", ""}, {"Character", "MARY"},
          {"Parenthetical", ""}, {"Action", "End."}}},
        {"an empty dialogue after a parenthetical",
         {{"Action", "Rain."}, {"Character", "JOHN"}, {"Parenthetical", "(low)"}, {"Dialogue", ""},
          {"Character", "MARY"}, {"Dialogue", "Yes."}, {"Action", "End."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(c.paragraphs);
        // Dump() is compared rather than Content() because it names each paragraph's element; an
        // empty paragraph that came back with another element would not show in the characters
        // alone.
        const std::string written = Dump();
        // Rain. and its return take six characters, so the first cue is at 6.
        ASSERT_EQ(Text().CollapseDualDialogueAt(MQRangeSpec(6)), 6);
        const std::string collapsed = Dump();

        Text().ExpandDualDialogues();
        EXPECT_EQ(Dump(), written);
        Text().CollapseDualDialogues();
        EXPECT_EQ(Dump(), collapsed);
        EXPECT_EQ(Blocks(), (std::vector<std::int32_t>{6}));
        EXPECT_TRUE(dialogs->alerts.empty());
    }
}

TEST_F(MQDualDialogueCommandsTest, ATextReadWithItsDualDialoguesExpandedCollapsesThem)
{
    Script(ThreeDualDialogues());
    CollapseAll();
    const std::string collapsed = Content();
    Text().ExpandDualDialogues();
    const std::string stored = NestedBytes(Text());
    // The bytes were written while the pairs stood expanded. Reading them folds the pairs again
    // and uses up the record, so the content is as it was before the expansion.
    ReadNested(stored, Text());
    EXPECT_EQ(Content(), collapsed);
    EXPECT_TRUE(Record().empty());
}

TEST_F(MQDualDialogueCommandsTest, ARefusedTokenSkipsOneBlock)
{
    Script(ThreeDualDialogues());
    CollapseAll();
    RefuseOnce refuse("ExpandDualDialogue");
    Text().SetCollabCommandDelegate(&refuse);
    Text().ExpandDualDialogues();
    // The last block is refused (the walk goes backwards), the others expand.
    EXPECT_EQ(Blocks().size(), 1u);
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(16)), MQElement::kCharacterType);
    EXPECT_EQ(Record().size(), 3u);
    // The delegate is local to this test while the text belongs to the fixture, so the pointer is
    // taken back before it dangles.
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQDualDialogueCommandsTest, ToggleCollapsesExpandsAndUndoes)
{
    // The script holds a pointer to this manager, and the fixture's member outlives the test body,
    // so the script is released on the last line, before the manager goes.
    auto undo = std::make_unique<MQUndoMgr>();
    script = std::make_unique<MQScript>(undo.get());
    Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    Script(ThreeDualDialogues());
    const std::string paragraphs = Content();

    // 18 is inside JOHN A, which starts at 16: the caret need not stand at the start of the cue,
    // and the block still goes to that start.
    Text().SetSelection(MQRangeSpec(18), 0);
    MQToggleDualDialogueCommand toggle(script->GetTextInterface());
    EXPECT_TRUE(toggle.Execute());
    EXPECT_EQ(Blocks(), (std::vector<std::int32_t>{16}));
    ASSERT_TRUE(undo->CanUndo());
    undo->Undo();
    EXPECT_EQ(Content(), paragraphs);
    EXPECT_TRUE(Blocks().empty());
    undo->Redo();
    EXPECT_EQ(Blocks(), (std::vector<std::int32_t>{16}));

    // Toggling on the block expands it.
    Text().SetSelection(MQRangeSpec(16), 0);
    EXPECT_TRUE(MQToggleDualDialogueCommand(script->GetTextInterface()).Execute());
    EXPECT_EQ(Content(), paragraphs);

    // Not a cue: the user is told, handled, nothing to undo.
    const std::uint32_t undoable = undo->GetUndoCount();
    // Offset 2 is in the scene heading. Execute() answers true although nothing was toggled, since
    // the alert has dealt with the request; false is the answer to a refused command, as below.
    Text().SetSelection(MQRangeSpec(2), 0);
    EXPECT_TRUE(MQToggleDualDialogueCommand(script->GetTextInterface()).Execute());
    EXPECT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(undo->GetUndoCount(), undoable);

    // A refusing delegate: not handled.
    RefuseOnce refuse("InsertDualDialogue");
    Text().SetCollabCommandDelegate(&refuse);
    Text().SetSelection(MQRangeSpec(16), 0);
    EXPECT_FALSE(MQToggleDualDialogueCommand(script->GetTextInterface()).Execute());
    EXPECT_EQ(Content(), paragraphs);
    Text().SetCollabCommandDelegate(nullptr);
    script.reset();
}

TEST_F(MQDualDialogueCommandsTest, ADoubleClickOnABlockExpandsIt)
{
    Script(ThreeDualDialogues());
    const std::string paragraphs = Content();
    ASSERT_EQ(Text().CollapseDualDialogueAt(MQRangeSpec(16)), 16);
    auto& handler = dynamic_cast<MQEmbeddedMQTextMsgHandler&>(*Text().GetEmbeddedMsgHandler());
    handler.Click(kMQEmbedDualDialogue, Text(), Text().GetEmbeddedRefAt(16).GetEngineEmbed(), 16, true);
    // The click does not expand the block itself but leaves an action behind. The test takes
    // ownership of it, and the text changes at Perform().
    std::unique_ptr<MQMouseAction> action = handler.TakePendingMouseAction();
    ASSERT_NE(action, nullptr);
    action->Perform();
    EXPECT_EQ(Content(), paragraphs);
}

TEST_F(MQDualDialogueCommandsTest, ChangeElementCommand)
{
    Script({{"Action", "john"}, {"Action", "Rain."}});
    Text().SetSelection(MQRangeSpec(1), 0);
    // A name the script has no element for gives index -1, and Execute() then fails without
    // touching the text, as it does for an index out of range.
    MQChangeCurrentElementCommand unknown(script.get(), "Montage");
    EXPECT_EQ(unknown.GetElementIndex(), -1);
    EXPECT_FALSE(unknown.Execute());
    EXPECT_EQ(Dump(), "Action:john | Action:Rain.");
    MQChangeCurrentElementCommand outside(script.get(), 99);
    EXPECT_FALSE(outside.Execute());
    EXPECT_EQ(Dump(), "Action:john | Action:Rain.");
    MQChangeCurrentElementCommand character(script.get(), "Character");
    EXPECT_TRUE(character.Execute());
    EXPECT_EQ(Dump(), "Character:john | Action:Rain.");
}

TEST_F(MQDualDialogueCommandsTest, CommandsReportTheirUseAndAnEmptyCueGetsTheSmartTypeList)
{
    struct Case {
        const char* name;
        Paragraphs paragraphs;
        bool smartTypeOn;
        const char* refused;
        std::vector<std::string> log;
    };
    // The list is offered when three things hold: the token is allowed, SmartType is on and the
    // paragraph is empty. A refused token ends the matter before SmartType is asked, while a
    // paragraph with text still leaves an "enabled?" entry but gets no list.
    const Case cases[] = {
        {"an empty paragraph with SmartType on",
         {{"Action", ""}, {"Action", "Rain."}},
         true,
         "",
         {"usage Change Element To", "token ApplyElement", "token SmartTypeEnabled", "enabled? 5", "list at 0"}},
        {"a paragraph with text",
         {{"Action", "john"}, {"Action", "Rain."}},
         true,
         "",
         {"usage Change Element To", "token ApplyElement", "token SmartTypeEnabled", "enabled? 5"}},
        {"SmartType off",
         {{"Action", ""}, {"Action", "Rain."}},
         false,
         "",
         {"usage Change Element To", "token ApplyElement", "token SmartTypeEnabled", "enabled? 5"}},
        {"the SmartType question refused",
         {{"Action", ""}, {"Action", "Rain."}},
         true,
         "SmartTypeEnabled",
         {"usage Change Element To", "token ApplyElement", "token SmartTypeEnabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Script(c.paragraphs);
        Text().SetSelection(MQRangeSpec(0), 0);
        std::vector<std::string> log;
        MQUsageEventSender::SetInstance(std::make_unique<CommandUsageLog>(log));
        MQSmartTypeOffer::SetInstance(std::make_unique<CommandSmartTypeLog>(log, c.smartTypeOn));
        TokenLog tokens(log);
        tokens.refused = c.refused;
        Text().SetCollabCommandDelegate(&tokens);
        EXPECT_TRUE(MQChangeCurrentElementCommand(script.get(), "Character").Execute());
        Text().SetCollabCommandDelegate(nullptr);
        EXPECT_EQ(log, c.log);
        // The element change stands in each row, whatever became of the offer.
        EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(0)), MQElement::kCharacterType);
        // Both instances refer to the log of this row, so they go before it does.
        MQSmartTypeOffer::DeleteInstance();
        MQUsageEventSender::DeleteInstance();
    }

    // Without SmartType installed nothing is offered; the toggle reports
    // its use also when it is refused.
    std::vector<std::string> log;
    MQUsageEventSender::SetInstance(std::make_unique<CommandUsageLog>(log));
    EXPECT_FALSE(Text().OfferSmartTypeAfterElementChange());
    // The script of the last row is still in place: an empty cue, then Rain., six characters up to
    // its end, so 6 is the end of Rain. No cue stands there and nothing can be folded, yet the
    // toggle reports its use and returns true.
    Text().SetSelection(MQRangeSpec(6), 0);
    EXPECT_TRUE(MQToggleDualDialogueCommand(script->GetTextInterface()).Execute());
    EXPECT_EQ(log, (std::vector<std::string>{"usage Dual Dialogue"}));
    MQUsageEventSender::DeleteInstance();
}
