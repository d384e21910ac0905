// Expanding and collapsing all dual dialogues of a script, the dual
// dialogue toggle with its undo, and the element command.
#include "Common/ScriptDocuments/MQChangeCurrentElementCommand.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextDelegateTokenBase.h"
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"
#include "Common/ScriptDocuments/tests/EmbeddedBlockTestSupport.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQUndoMgr.h"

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

using Paragraphs = std::vector<std::pair<std::string, std::string>>;

Paragraphs ThreeDualDialogues()
{
    Paragraphs p{{"Scene Heading", "INT. HALL - DAY"}};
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
        for (std::int32_t at = 0; !Text().FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
            out.push_back(at);
        return out;
    }
    // Collapses the three pairs, last first.
    void CollapseAll()
    {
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
    revisions.SetRevisionMode(true);

    Text().ExpandDualDialogues();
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

TEST_F(MQDualDialogueCommandsTest, ATextReadWithItsDualDialoguesExpandedCollapsesThem)
{
    Script(ThreeDualDialogues());
    CollapseAll();
    const std::string collapsed = Content();
    Text().ExpandDualDialogues();
    const std::string stored = NestedBytes(Text());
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
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQDualDialogueCommandsTest, ToggleCollapsesExpandsAndUndoes)
{
    auto undo = std::make_unique<MQUndoMgr>();
    script = std::make_unique<MQScript>(undo.get());
    Text().SetPageRect(MQRect(0, 0, 1000, 3000));
    Script(ThreeDualDialogues());
    const std::string paragraphs = Content();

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
    std::unique_ptr<MQMouseAction> action = handler.TakePendingMouseAction();
    ASSERT_NE(action, nullptr);
    action->Perform();
    EXPECT_EQ(Content(), paragraphs);
}

TEST_F(MQDualDialogueCommandsTest, ChangeElementCommand)
{
    Script({{"Action", "john"}, {"Action", "Rain."}});
    Text().SetSelection(MQRangeSpec(1), 0);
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
