// The split view's stored layout: its bytes, its upgrades and its validity.
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/tests/StreamTestSupport.h"
#include "Common/Framework/MQSplitViewState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using streamtest::Bytes;
using streamtest::Hex;

// The inner block ends the output stream before the content is taken, so the bytes are read only
// once the writer is finished.
std::string StateBytes(const MQSplitViewState& state)
{
    MQMemObject block;
    {
        MQOStream out(block);
        state.Write(out);
    }
    return streamtest::Content(block);
}

// Reading starts from an empty state, which is also what the caller gets back when the bytes do
// not suffice.
MQSplitViewState ReadState(const std::string& bytes)
{
    MQMemObject block;
    streamtest::Load(block, bytes);
    MQIStream in(block);
    MQSplitViewState state;
    state.Read(in);
    return state;
}

// The stored form as the format's description writes it, in groups.
std::string Stored(const char* groups)
{
    return Hex(Bytes(groups));
}

TEST(SplitViewState, ASideBySideLayoutHasItsStoredBytesAndReadsBack)
{
    // The arguments are divider, split mode, first and second pane type, active pane, first and
    // second pane mode. Stored, 300 is 012C, and 0012 packs the active pane 1 above the split mode
    // 2. Pane types take two bytes each and modes four, which makes 24 bytes with tag and version.
    const MQSplitViewState state(300, 2, 1, 1, 1, 0, 2);
    EXPECT_EQ(Hex(StateBytes(state)), Stored("53706C74 00000001 012C 0012 0001 0001 00000000 00000002"));
    const MQSplitViewState back = ReadState(StateBytes(state));
    EXPECT_EQ(back, state);
    EXPECT_FALSE(back.GetCommandsDisabled());

    MQSplitViewState disabled = state;
    disabled.SetCommandsDisabled(true);
    EXPECT_EQ(StateBytes(disabled), StateBytes(state)) << "the command flag is never stored";
    EXPECT_EQ(ReadState(StateBytes(disabled)), state);
}

TEST(SplitViewState, ReadingKeepsWhatIsStoredAndUpgradesTheOldOutline)
{
    struct Case {
        const char* name;
        const char* hex;
        MQSplitViewState expected;
    };
    // Pane type 4 is read as type 5, and its mode becomes 5 whatever was stored: 2 in the first
    // row, 3 in the second. The other pane keeps its type and mode. In the last row FF21 yields
    // split mode 1 and active pane 2.
    const Case cases[] = {
        {"second pane of the old outline type", "53706C74 00000001 0064 0011 0001 0004 00000001 00000002",
         MQSplitViewState(100, 1, 1, 5, 1, 1, 5)},
        {"first pane of the old outline type", "53706C74 00000001 0064 0011 0004 0001 00000003 00000002",
         MQSplitViewState(100, 1, 5, 1, 1, 5, 2)},
        {"high bits of the packed word ignored", "53706C74 00000001 0064 FF21 0003 0005 00000003 00000005",
         MQSplitViewState(100, 1, 3, 5, 2, 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadState(Bytes(c.hex)), c.expected);
    }

    // Neither the tag nor the version is checked.
    const MQSplitViewState foreign = ReadState(Bytes("41424344 00000007 0000 0000 0001 0000 00000001 00000000"));
    // The foreign tag and version are kept as read, and they do not count against validity either.
    EXPECT_EQ(foreign.GetStreamTag(), 0x41424344u);
    EXPECT_EQ(foreign.GetVersion(), 7);
    EXPECT_EQ(foreign.GetFirstPaneType(), 1);
    EXPECT_EQ(foreign.GetFirstPaneMode(), 1);
    EXPECT_TRUE(foreign.IsValid());
}

TEST(SplitViewState, AStateCutShortReadsAsTheEmptyState)
{
    // The first input has 22 of the 24 bytes. Nothing of it is kept, not even the divider of 300
    // that could be read in full; no bytes at all give the same result.
    for (const char* hex : {"53706C74 00000001 012C 0012 0001 0001 00000000 0000", ""}) {
        SCOPED_TRACE(hex);
        const MQSplitViewState state = ReadState(Bytes(hex));
        EXPECT_EQ(state, MQSplitViewState());
        EXPECT_FALSE(state.IsValid());
    }
}

TEST(SplitViewState, Validity)
{
    struct Case {
        const char* name;
        MQSplitViewState state;
        bool valid;
    };
    // A second pane must be there exactly when the split mode is not 0, and only then may pane 2
    // be active; active pane 0 is accepted as well. The divider may be 0 but not negative. Pane
    // type 6 is valid only with mode 6, in either position.
    const Case cases[] = {
        {"empty", MQSplitViewState(), false},
        {"one script pane", MQSplitViewState(0, 0, 1, 0, 1, 2, 0), true},
        {"side by side", MQSplitViewState(300, 2, 1, 1, 1, 0, 2), true},
        {"no active pane given", MQSplitViewState(0, 1, 1, 3, 0, 0, 3), true},
        {"negative divider", MQSplitViewState(-1, 0, 1, 0, 1, 0, 0), false},
        {"split mode 3", MQSplitViewState(0, 3, 1, 1, 1, 0, 0), false},
        {"no first pane", MQSplitViewState(0, 0, 0, 0, 1, 0, 0), false},
        {"first pane type 7", MQSplitViewState(0, 0, 7, 0, 1, 0, 0), false},
        {"active pane 3", MQSplitViewState(0, 1, 1, 1, 3, 0, 0), false},
        {"second pane without a split", MQSplitViewState(0, 0, 1, 3, 1, 0, 3), false},
        {"split without a second pane", MQSplitViewState(0, 2, 1, 0, 1, 0, 0), false},
        {"second pane active while unsplit", MQSplitViewState(0, 0, 1, 0, 2, 0, 0), false},
        // A beat-board layout must come back: the board in its own mode.
        {"beat board first", MQSplitViewState(0, 0, 6, 0, 1, 6, 0), true},
        {"beat board second", MQSplitViewState(200, 1, 1, 6, 2, 0, 6), true},
        {"beat board in a script mode", MQSplitViewState(0, 0, 6, 0, 1, 0, 0), false},
        {"beat board second in another mode", MQSplitViewState(200, 1, 1, 6, 2, 0, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.IsValid(), c.valid);
    }
}

TEST(SplitViewState, AnInvalidStateWritesTheDefaultLayout)
{
    struct Case {
        const char* name;
        MQSplitViewState state;
        MQSplitViewState written;
    };
    // The replacement keeps one thing from the invalid state: the mode of a first pane of type 1,
    // if that mode is known. So mode 2 leads to Default(2), while mode 9 or a first pane of type 3
    // leads to Default(0).
    const Case cases[] = {
        {"empty", MQSplitViewState(), MQSplitViewState::Default(0)},
        {"script pane in Normal View, split without a second pane", MQSplitViewState(40, 2, 1, 0, 1, 2, 0),
         MQSplitViewState::Default(2)},
        {"scene pane first", MQSplitViewState(0, 0, 3, 3, 1, 3, 3), MQSplitViewState::Default(0)},
        {"script pane in an unknown mode", MQSplitViewState(-5, 0, 1, 0, 1, 9, 0), MQSplitViewState::Default(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected layout must itself be valid, or writing it would not give it back and the
        // comparison would prove little.
        ASSERT_TRUE(c.written.IsValid());
        EXPECT_EQ(ReadState(StateBytes(c.state)), c.written);
    }
    // Default(0) in bytes: divider 0, no split, active pane 1, and a single pane of type 1 in mode
    // 0. An empty state thus never reaches the stream as it is.
    EXPECT_EQ(Hex(StateBytes(MQSplitViewState())), Stored("53706C74 00000001 0000 0010 0001 0000 00000000 00000000"));
}

} // namespace
