// The alternates commands on a Dialogue paragraph: next, previous, remove
// and choose with the stored list and the place of the shown version, one
// undo step each, and a refused token.
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/tests/ScriptTextTestSupport.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"

#include "Common/ScriptModel/MQAltManager.h"

#include "Common/Framework/MQUndoMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns down every command at its start, which the commands must take as an order to leave text,
// list and undo steps alone.
class Refusing : public MQSPTextCommandDelegate {
public:
    bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase&) override { return false; }
    void EndCommand(MQSPText&, MQSPTextDelegateTokenBase&) override {}
    void TextClosing(MQSPText&) override {}
};

// Builds its own script on an undo manager, in place of the base class's SetUp, so that the
// commands file steps that can be counted and undone. Store sets up a state directly, without the
// commands; Shown and List read the result back.
class MQAltCommandsTest : public ScriptTextTest {
public:
    void SetUp() override
    {
        dialogs = &MQTestDialogFactory::Install();
        undo = std::make_unique<MQUndoMgr>();
        script = std::make_unique<MQScript>(undo.get());
        Text().SetPageRect(MQRect(0, 0, 1000, 3000));
        Script({{"Character", "JOHN"}, {"Dialogue", "X"}});
    }
    void TearDown() override
    {
        // The order matters: the steps are cleared while the script they belong to still exists,
        // and the script goes before the undo manager whose pointer it was given.
        undo->Clear();
        script.reset();
        undo.reset();
    }
    static constexpr std::int32_t kLine = 5;
    // Stores the alternates with the shown version at the index.
    void Store(const std::vector<std::string>& alternates, std::int32_t current)
    {
        // The run is made to cover the whole speech before it gets its alternates. The ids come
        // from the script's alternates manager, which takes over the stored texts.
        MQSPParagraphRun* run = Text().GetSPParagraphDataMgr().AddRunAt(MQTextPosition(kLine));
        run->SetRange(Text().ParagraphRangeAt(kLine));
        std::vector<std::int32_t> ids;
        for (const std::string& a : alternates) {
            auto stored = std::make_unique<MQTelaText>(nullptr, nullptr);
            stored->InsertText(MQString(a), MQRangeSpec(0));
            ids.push_back(Text().GetAltManager().AddAlt(std::move(stored)));
        }
        run->SetAlts(ids);
        run->SetCurrentAlt(current);
    }
    // The speech is the last paragraph, so the rest of the content is the shown version alone.
    std::string Shown() { return Content().substr(kLine); }
    // The stored texts in list order, and the current index.
    std::string List()
    {
        const MQSPParagraphRun* run = Text().GetParagraphRunAt(kLine);
        std::string out;
        for (const std::int32_t id : run->GetAlts()) {
            const MQTelaText* alt = Text().GetAltManager().GetAlt(id);
            // An id the manager has no text for shows as "?", so a list that points at a lost
            // alternate fails the comparison instead of crashing.
            out += (out.empty() ? "" : ",") + (alt ? alt->GetText(MQRangeSpec(alt->DocumentRange()), false, false).str()
                                                   : std::string("?"));
        }
        return "(" + out + ") " + std::to_string(run->GetCurrentAlt());
    }
    std::unique_ptr<MQUndoMgr> undo;
};

TEST_F(MQAltCommandsTest, NextStepsThroughTheVersionsAndWraps)
{
    // The versions in order are A, X, B with X shown. Next shows B and stores X in its place,
    // giving (A,X) with index 2; the step after that wraps to A, giving (X,B) with index 0. The
    // order of the versions stays the same throughout.
    Store({"A", "B"}, 1);
    ASSERT_TRUE(AltsNextAlt(Text(), kLine));
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(List(), "(A,X) 2");
    ASSERT_TRUE(AltsNextAlt(Text(), kLine));
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(List(), "(X,B) 0");
    EXPECT_EQ(Text().GetElementTypeAt(MQRangeSpec(kLine)), MQElement::kDialogueType);
}

TEST_F(MQAltCommandsTest, PreviousWrapsToTheLast)
{
    // The versions are X, A, so going back from index 0 lands on A at index 1.
    Store({"A"}, 0);
    ASSERT_TRUE(AltsPrevAlt(Text(), kLine));
    EXPECT_EQ(Shown(), "A");
    EXPECT_EQ(List(), "(X) 1");
}

TEST_F(MQAltCommandsTest, RemoveShowsAStoredVersionInstead)
{
    // X is dropped, not stored: B leaves the list to be shown, and only A stays behind.
    Store({"A", "B"}, 2);
    ASSERT_TRUE(AltsRemoveAlt(Text(), kLine));
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(List(), "(A) 0");
}

TEST_F(MQAltCommandsTest, ChoosingTheLastRowShowsTheLastVersion)
{
    Store({"A", "B"}, 0);
    // Rows: X, A, B; index 2 is B.
    ASSERT_TRUE(AltsChooseAlt(Text(), kLine, 2));
    EXPECT_EQ(Shown(), "B");
    // Three versions have the indexes 0 to 2, so an index past the end or below zero is refused.
    EXPECT_FALSE(AltsChooseAlt(Text(), kLine, 4));
    EXPECT_FALSE(AltsChooseAlt(Text(), kLine, -1));
}

TEST_F(MQAltCommandsTest, EachCommandIsOneUndoStepThatPutsEverythingBack)
{
    const struct {
        const char* name;
        std::function<bool(MQSPText&)> run;
    } cases[] = {
        {"next", [](MQSPText& t) { return AltsNextAlt(t, kLine); }},
        {"previous", [](MQSPText& t) { return AltsPrevAlt(t, kLine); }},
        {"remove", [](MQSPText& t) { return AltsRemoveAlt(t, kLine); }},
        {"choose", [](MQSPText& t) { return AltsChooseAlt(t, kLine, 2); }},
    };
    // Each case needs the same start, A, X, B with X shown, so the fixture is rebuilt by hand.
    // From there all four commands change the shown version; for choose, index 2 is B.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Store({"A", "B"}, 1);
        const std::string shown = Shown();
        const std::string list = List();
        // The count is taken after the setup, so steps filed by building the script do not matter.
        const std::size_t steps = undo->GetUndoCount();
        ASSERT_TRUE(c.run(Text()));
        EXPECT_EQ(undo->GetUndoCount(), steps + 1);
        undo->Undo();
        EXPECT_EQ(Shown(), shown);
        EXPECT_EQ(List(), list);
    }
}

TEST_F(MQAltCommandsTest, ARefusedTokenChangesNothing)
{
    Store({"A", "B"}, 1);
    Refusing refusing;
    Text().SetCollabCommandDelegate(&refusing);
    const std::size_t steps = undo->GetUndoCount();
    EXPECT_FALSE(AltsNextAlt(Text(), kLine));
    EXPECT_FALSE(AltsAddAlt(Text(), kLine));
    EXPECT_FALSE(AltsRemoveAlt(Text(), kLine));
    EXPECT_EQ(Shown(), "X");
    EXPECT_EQ(List(), "(A,B) 1");
    EXPECT_EQ(undo->GetUndoCount(), steps);
    // The delegate is a local of this case, so the text must let go of it before it is destroyed.
    Text().SetCollabCommandDelegate(nullptr);
}

TEST_F(MQAltCommandsTest, AddingOnAnEmptyParagraphStoresAnEmptyAlternate)
{
    Text().DeleteRange(MQRangeSpec(kLine, kLine + 1));
    // The emptied paragraph is given its element again, so that the command finds a Dialogue
    // paragraph there.
    script->ApplyElement(*Element("Dialogue"), MQRangeSpec(kLine), true, false);
    ASSERT_TRUE(AltsAddAlt(Text(), kLine));
    // One alternate with no text prints as nothing between the parentheses; the index 1 shows that
    // a version now stands before the new one.
    EXPECT_EQ(List(), "() 1");
}

} // namespace
