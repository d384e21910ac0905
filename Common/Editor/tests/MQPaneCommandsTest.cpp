// The pane commands over a clipboard in memory: copy, cut, paste of the
// engine scrap, plain text and list items, foreign bytes that must insert
// nothing, the secure factory, the display modes and the split view's
// commands on a split view without a window.
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/ScriptDocuments/MQListItems.h"
#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQScriptDisplay.h"
#include "Common/Editor/MQScriptPaneCommandFactory.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Editor/MQSplitViewCommandFactory.h"
#include "Common/Editor/MQTelaCommandFactory.h"
#include "Common/Editor/MQView.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/ScriptDocuments/MQRTText.h"

#include "Common/ScriptModel/MQLockedPageMgr.h"

#include "TelaText/Common/MQTelaScrapText.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The item state a command's update leaves.
struct ItemState {
    bool handled;
    bool enabled;
    bool checked;
};

// Asks a command to update a menu item and returns what it left there. The result is built while
// item still lives, so imp is read before the item's destructor can release it.
ItemState UpdateOf(const MQCommand& command, MQCommandID tag)
{
    auto* imp = new MQTestUIObject(tag);
    const MQCommandUIObject item(imp);
    const bool handled = command.Update(item);
    return {handled, imp->enabled, imp->checked};
}

// Bytes as another program might leave them under a type.
std::string Big32(std::int32_t value)
{
    // The value goes through an unsigned type so that shifting a negative number is well defined.
    // The highest byte comes first: 6 gives 00 00 00 06 and -1 gives four bytes of FF.
    const auto v = static_cast<std::uint32_t>(value);
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A data stream around one record of the body, as PutObject frames it.
std::string Framed(const std::string& body)
{
    // A real stream writes the header into a scratch block, and the rest is built by hand so that
    // tests can falsify it. The layout is 8 header bytes, two words of -1, the body's length and
    // the body, which therefore starts at byte 20.
    MQMemObject block(0, 256);
    {
        // The inner block ends the stream's life before the bytes are read.
        MQODataStream stream(block);
        stream << std::int32_t(-1) << std::int32_t(-1);
    }
    // The length is passed along because the header is binary and may contain zero bytes, where a
    // plain C string would stop.
    std::string header(block.GetDataConst(), std::size_t(block.GetLength()));
    header.resize(8); // signature and link
    return header + Big32(-1) + Big32(-1) + Big32(std::int32_t(body.size())) + body;
}

// Replaces the shared clipboard with one in memory and collects reported failures, so a test can
// plant bytes, run a command and see the text, the board and the reports.
class PaneCommandsTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        auto clipboard = std::make_unique<MQMemoryClipboard>();
        // The plain pointer is kept for looking into the board after ownership has moved on. It is
        // valid until TearDown deletes the clipboard instance.
        board = clipboard.get();
        MQClipboardImp::SetInstance(std::move(clipboard));
        MQTelaText::SetFailureReporter([this](const std::string& what) { failures.push_back(what); });
        Script({{"Action", "The door opens."}, {"Character", "BOB"}});
        display->SetCommandFactory(std::make_unique<MQScriptPaneCommandFactory>());
        display->RegisterNotifications();
    }
    void TearDown() override
    {
        // The reporter captures this fixture, so it is taken away first, before the clipboard and
        // the base class are torn down.
        MQTelaText::SetFailureReporter(nullptr);
        MQClipboardImp::DeleteInstance();
        EditorTest::TearDown();
    }
    // Replaces the bytes of one type and leaves the other types on the board, so a test that wants
    // a single type must clear the board first.
    void Put(const char* type, const std::string& bytes) { board->mBoards[0][type] = bytes; }
    // True means that the command was carried out, not that it changed anything: a cut at a caret
    // and a failed paste both answer true.
    bool Run(MQCommandID command) { return display->RunCommand(command); }

    MQMemoryClipboard* board = nullptr;
    std::vector<std::string> failures;
};

TEST_F(PaneCommandsTest, CopyPutsTheEngineScrapAndItsPlainText)
{
    Select(4, 8);
    EXPECT_TRUE(Run(MQCommandIDs::kCopy));
    ASSERT_EQ(board->mBoards[0].count("PAG1"), 1U);
    EXPECT_EQ(board->mBoards[0].at("TEXT"), "door");
    EXPECT_EQ(Content(), "The door opens.\rBOB");

    // The scrap pastes back as it was copied.
    Select(0, 0);
    EXPECT_TRUE(Run(MQCommandIDs::kPaste));
    // Four characters were copied but five arrive: pasted before a word, "door" gets a blank after
    // it.
    EXPECT_EQ(Content(), "door The door opens.\rBOB");

    // Cut copies and deletes (with its blank) as one undo step; a caret
    // cuts nothing.
    Select(9, 13);
    // The paste moved everything by five, so the word once at 4 to 8 is now at 9 to 13.
    EXPECT_TRUE(Run(MQCommandIDs::kCut));
    EXPECT_EQ(board->mBoards[0].at("TEXT"), "door");
    EXPECT_EQ(Content(), "door The opens.\rBOB");
    undo.Undo();
    EXPECT_EQ(Content(), "door The door opens.\rBOB");
    // Without this the earlier cut's bytes would still be there, and the empty board below could
    // not show that a caret copies nothing.
    board->mBoards[0].clear();
    Select(3, 3);
    EXPECT_TRUE(Run(MQCommandIDs::kCut));
    EXPECT_TRUE(board->mBoards[0].empty());
}

TEST_F(PaneCommandsTest, PasteTakesTheScrapThenTextThenListItems)
{
    MQListItems two;
    two.AddString("a");
    two.AddString("b");
    MQClipboard::PutObject(MQClipboard::ListItemsDataType(), two, 0);
    Select(0, 0);
    Run(MQCommandIDs::kPaste);
    // Each list item is followed by a line feed, so two items of one character make four
    // characters and the caret lands at 4.
    EXPECT_EQ(Content(), "a\nb\nThe door opens.\rBOB");
    EXPECT_EQ(Selection().start, 4);

    // The list items are still on the board, so getting "Hi " shows that plain text is preferred
    // to them. The selection 0 to 4 is the earlier paste, which is replaced.
    Put("TEXT", "Hi ");
    Select(0, 4);
    Run(MQCommandIDs::kPaste);
    EXPECT_EQ(Content(), "Hi The door opens.\rBOB");

    // One undo step per paste.
    undo.Undo();
    // A single undo removes the new text and also brings back the range it had replaced.
    EXPECT_EQ(Content(), "a\nb\nThe door opens.\rBOB");
}

TEST_F(PaneCommandsTest, ListItemsTravelThroughOneRecordFraming)
{
    auto scrap = Text().CopyToScrap(MQRangeSpec(4, 8));
    MQListItems items;
    items.AddString("INT. HOUSE");
    items.AddScrap(std::shared_ptr<MQTelaScrapText>(std::move(scrap)));
    MQClipboard::PutObject(MQClipboard::ListItemsDataType(), items, 0);

    MQListItems back;
    ASSERT_TRUE(MQClipboard::GetObject(MQClipboard::ListItemsDataType(), back, 0));
    EXPECT_EQ(back.GetItemCount(), 2);
    // An item made from a scrap gives the scrap's plain text, and each item ends with a line feed
    // whatever its kind.
    EXPECT_EQ(back.GetPlainText(), "INT. HOUSE\ndoor\n");
    MQListItems none;
    EXPECT_FALSE(MQClipboard::GetObject(MQFourCharCode::FromText("None"), none, 0));

    // Other programs' kinds are passed over; an empty record is skipped.
    const std::string body = Big32(1) + Big32(9) + Big32(3) + "xyz" + Big32(2) + Big32(0) + Big32(2) + Big32(6)
                             + Big32(2) + "ok" + Big32(8) + Big32(0);
    Put("List", Framed(body));
    ASSERT_TRUE(MQClipboard::GetObject(MQClipboard::ListItemsDataType(), back, 0));
    EXPECT_EQ(back.GetPlainText(), "ok\n");
}

TEST_F(PaneCommandsTest, ForeignBytesInsertNothingAndKeepTheSelection)
{
    // One sound string attribute: kind 2, then 6 bytes made up of the 4-byte string length and the
    // two letters. The cases build their damage around it.
    const std::string ok = Big32(2) + Big32(6) + Big32(2) + "ok";
    struct Case {
        const char* name;
        const char* type;
        std::string bytes;
    };
    // Framed cases carry a good header so that reading gets as far as the damaged body; the
    // unframed ones fail at the header. The case with a record length beyond the data keeps the
    // first 16 bytes and writes 999 where the true length, 4, stood.
    const std::vector<Case> cases{
        {"no data stream header", "List", Big32(1) + ok + Big32(8) + Big32(0)},
        {"an item count beyond the bytes", "List", Framed(Big32(0x7FFFFFFF) + ok + Big32(8) + Big32(0))},
        {"a negative item count", "List", Framed(Big32(-5) + ok + Big32(8) + Big32(0))},
        {"an attribute longer than the record", "List", Framed(Big32(1) + Big32(2) + Big32(4000) + "ok")},
        {"a string longer than its attribute", "List", Framed(Big32(1) + Big32(2) + Big32(6) + Big32(90) + "ok"
                                                             + Big32(8) + Big32(0))},
        {"a negative attribute length", "List", Framed(Big32(1) + Big32(2) + Big32(-7) + Big32(8) + Big32(0))},
        {"an item without its end", "List", Framed(Big32(1) + ok)},
        {"a second item cut short", "List", Framed(Big32(2) + ok + Big32(8) + Big32(0) + Big32(2))},
        {"a record length beyond the data", "List", Framed(Big32(1)).substr(0, 16) + Big32(999) + Big32(1)},
        {"a scrap attribute of garbage", "List", Framed(Big32(1) + Big32(6) + Big32(8) + "garbage!" + Big32(8)
                                                        + Big32(0))},
        {"an engine scrap of garbage", "PAG1", Framed("\x01\x02\x03\x04 not a scrap")},
        {"an engine scrap without a header", "PAG1", "PAG1 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A sound type left from before could be pasted in place of the damaged one.
        board->mBoards[0].clear();
        Put(c.type, c.bytes);
        failures.clear();
        Select(4, 8);
        // The pane's cache has to hold 4 to 8 before the paste, or the check of the cached
        // selection below would prove nothing.
        display->CheckSelection();
        const std::uint32_t steps = undo.GetUndoCount();
        EXPECT_TRUE(Run(MQCommandIDs::kPaste));
        EXPECT_EQ(Content(), "The door opens.\rBOB");
        EXPECT_EQ(Selection().start, 4);
        EXPECT_EQ(Selection().end, 8);
        EXPECT_EQ(display->GetCachedSelection(), std::make_pair(4, 8));
        EXPECT_EQ(failures.size(), 1U);
        // A failed paste may leave one undo step behind, but no more, and undoing that step must
        // not alter the text either.
        EXPECT_LE(undo.GetUndoCount(), steps + 1);
        if (undo.GetUndoCount() > steps) {
            undo.Undo();
            EXPECT_EQ(Content(), "The door opens.\rBOB");
        }
    }
}

TEST_F(PaneCommandsTest, SecureDocumentsRefuseWhatCopiesOrChangesTheScript)
{
    // The field madeInScriptPane tells whether the plain factory makes a command for the id, and
    // enabledWhenSecure whether the secure factory's command leaves its menu item enabled.
    struct Case {
        MQCommandID command;
        bool madeInScriptPane;
        bool enabledWhenSecure;
    };
    const std::vector<Case> cases{
        {12, true, false},    {13, true, false},     {14, true, false},     {15, true, false},
        {16, true, true},     {5009, true, false},   {1211, true, false},  {7102, true, false},
        {50308, true, false}, {50309, true, false},  {7101, false, false},  {1400, true, true},  
        {1250, false, false}, {10000, false, false}, {2205, true, true},    {2206, true, true},    {99999, false, false},
    };
    // With a range selected, a disabled cut or copy cannot be explained by an empty selection.
    Select(4, 8);
    MQScriptPaneCommandFactory plain;
    MQSecureScriptPaneCommandFactory secure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(!plain.MakeCommand(c.command, *display).IsEmpty(), c.madeInScriptPane);
        const MQCommand made = secure.MakeCommand(c.command, *display);
        const bool refused = c.madeInScriptPane || c.command == 1211;
        // Ids that the script pane does not make, such as 99999, must come back empty from the
        // secure factory too, and an empty command has no item state to look at.
        if (!refused) {
            EXPECT_TRUE(made.IsEmpty());
            continue;
        }
        const ItemState state = UpdateOf(made, c.command);
        // A refused command is not an empty one: it takes charge of its menu item and leaves it
        // disabled.
        EXPECT_TRUE(state.handled);
        EXPECT_EQ(state.enabled, c.enabledWhenSecure);
    }
    // Refused commands run as done and change nothing.
    display->SetCommandFactory(std::make_unique<MQSecureScriptPaneCommandFactory>());
    EXPECT_TRUE(Run(MQCommandIDs::kCut));
    EXPECT_TRUE(Run(MQCommandIDs::kClear));
    EXPECT_EQ(Content(), "The door opens.\rBOB");
    EXPECT_TRUE(board->mBoards[0].empty());
    EXPECT_TRUE(Run(MQCommandIDs::kSelectAll));
    EXPECT_EQ(Selection().end, Text().GetTextLength());
}

TEST_F(PaneCommandsTest, EditItemsFollowTheSelectionAndTheClipboard)
{
    // Builds a new item for each question, so no state is carried over from an earlier answer.
    const auto enabled = [this](MQCommandID id) {
        auto* imp = new MQTestUIObject(id);
        const MQCommandUIObject item(imp);
        EXPECT_TRUE(display->UpdateCommand(item));
        return imp->enabled;
    };
    Select(3, 3);
    EXPECT_FALSE(enabled(MQCommandIDs::kCut));
    EXPECT_FALSE(enabled(MQCommandIDs::kCopy));
    EXPECT_FALSE(enabled(MQCommandIDs::kClear));
    EXPECT_FALSE(enabled(MQCommandIDs::kPaste));
    EXPECT_TRUE(enabled(MQCommandIDs::kSelectAll));
    // One byte is no readable list, yet Paste is enabled: the update goes by the type being
    // present, and the bytes are not tried until the paste itself.
    Put("List", "x");
    EXPECT_TRUE(enabled(MQCommandIDs::kPaste));
    Select(4, 8);
    EXPECT_TRUE(enabled(MQCommandIDs::kCut));
    EXPECT_TRUE(enabled(MQCommandIDs::kCopy));
    EXPECT_TRUE(enabled(MQCommandIDs::kClear));

    // Clear deletes as one undo step and copies nothing.
    board->mBoards[0].clear();
    EXPECT_TRUE(Run(MQCommandIDs::kClear));
    EXPECT_EQ(Content(), "The opens.\rBOB");
    EXPECT_TRUE(board->mBoards[0].empty());
    undo.Undo();
    EXPECT_EQ(Content(), "The door opens.\rBOB");

    Select(0, Text().GetTextLength());
    // The default range spec stands for the current selection, which the line before set to the
    // whole text. With nothing left, Select All is disabled.
    Text().DeleteRange(MQSelectionRangeSpec());
    EXPECT_FALSE(enabled(MQCommandIDs::kSelectAll));
}

TEST_F(PaneCommandsTest, MenuCommandsWithAnArgumentReachTheText)
{
    MQTelaCommandFactory& factory = MQTelaCommandFactory::Get();
    EXPECT_TRUE(factory.CreateCommand(MQCommandIDs::kZoomByArgument, *display, "125")->Execute());
    EXPECT_EQ(Text().GetScale(), 1285);
    auto* imp = new MQTestUIObject(MQCommandIDs::kZoomByArgument);
    const MQCommandUIObject item(imp);
    // This is a new command that was never executed. It is checked because its argument matches
    // the scale the text has now.
    EXPECT_TRUE(factory.CreateCommand(MQCommandIDs::kZoomByArgument, *display, "125")->Update(item));
    EXPECT_TRUE(imp->checked);

    // For an unknown id the factory still returns an object, so callers can use it without a null
    // check; it runs nothing, claims no item and is disabled.
    const std::unique_ptr<MQCommandImp> other = factory.CreateCommand(4711, *display, "x");
    EXPECT_FALSE(other->Execute());
    EXPECT_FALSE(other->Update(item));
    EXPECT_FALSE(other->IsEnabled());
    MQTelaCommandFactory::DeleteInstance();
}

} // namespace

TEST_F(PaneCommandsTest, CopiedScenesPasteWholeBeforeTheCaretsSceneInOneStep)
{
    Script({{"Scene Heading", "INT. ONE - DAY"}, {"Action", "First."}, {"Scene Heading", "INT. TWO - DAY"},
            {"Action", "Second."}});
    // The scene headings are looked up by index in this list, so it must be rebuilt after the new
    // script. Clearing the undo record then makes the single step expected below the paste's own.
    script->RebuildSceneList();
    undo.Clear();
    script->CopyScenes({script->GetSceneHeading(0)});
    const std::string before = Content();
    // The caret inside scene 1's action.
    const std::int32_t second = script->GetSceneHeading(1).position;
    // The heading takes 14 characters and its return one more, so 18 is three characters into
    // "Second.".
    Select(second + 18, second + 18);
    EXPECT_TRUE(Run(MQCommandIDs::kPaste));
    // A copy of scene 0 placed in front of scene 1 reads the same as one placed in front of the
    // whole text, which is why the expected content is a simple sum.
    EXPECT_EQ(Content(), "INT. ONE - DAY\rFirst.\r" + before);
    ASSERT_EQ(undo.GetUndoCount(), 1u);
    EXPECT_EQ(undo.GetUndoTitle().str(), "Undo Paste");
    undo.Undo();
    EXPECT_EQ(Content(), before);
    // Damaged scene bytes insert nothing; the failure is reported.
    const std::string scenes = board->mBoards[0]["SCNE"];
    // Only the end is cut off, so the bytes begin like a proper copy and the damage lies in the
    // last six.
    Put("SCNE", scenes.substr(0, scenes.size() - 6));
    Run(MQCommandIDs::kPaste);
    EXPECT_EQ(Content(), before);
    // Here the failed paste must leave no undo step at all, which is stricter than for the foreign
    // bytes above.
    EXPECT_EQ(undo.GetUndoCount(), 0u);
    EXPECT_FALSE(failures.empty());
}
