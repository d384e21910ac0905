// Window states: the stream record, applying a state, the null window.
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQNullWindow.h"
#include "Common/Framework/MQWaitCursor.h"
#include "Common/Framework/MQWindow.h"
#include "Common/Framework/MQWindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Concrete window for the tests. SetFrame and SetMode store their value and log the call, so a
// test can check which setters ran and in what order; the fields are public so that a test can
// also set them without adding to the log.
class RecordingWindow : public MQWindow {
public:
    MQRect GetFrame() const override { return frame; }
    void SetFrame(const MQRect& f) override
    {
        frame = f;
        calls.push_back("frame");
    }
    MQRect GetContentFrame() const override { return {}; }
    void Show() override {}
    void Hide() override {}
    bool IsVisible() const override { return true; }
    MQString GetTitle() const override { return "Pilot"; }
    MQWindowState GetWindowState() const override { return MQWindowState(frame, mode, true); }
    std::int32_t GetMode() const override { return mode; }
    void SetMode(std::int32_t m) override
    {
        mode = m;
        calls.push_back("mode " + std::to_string(m));
    }

    MQRect frame{1, 2, 3, 4};
    std::int32_t mode = MQWindowState::kNormal;
    std::vector<std::string> calls;
};

// Copies the block's contents so they can be compared with a literal list. The two pointers in the
// braces select the vector's range constructor, not a list of two elements.
std::vector<unsigned char> Bytes(MQMemObject& block)
{
    const auto* data = reinterpret_cast<const unsigned char*>(block.GetDataConst());
    return {data, data + block.GetLength()};
}

TEST(MQWindowStateTest, TheRecordIsTheFrameSidesTheModeAndTheFlag)
{
    MQMemObject block;
    {
        // The inner scope destroys the output stream before the block is inspected.
        MQOStream out(block);
        out.WriteObject(MQWindowState(MQRect(10, 20, 300, 400), MQWindowState::kMinimized, true));
    }
    // MQRect is built from left, top, width and height, but the record holds the sides: right is
    // 10 + 300 = 310 = 1 * 256 + 54, and bottom is 20 + 400 = 420 = 1 * 256 + 164. The length
    // counts only what follows it: 16 bytes of sides, 4 of mode and 2 of flag make 22.
    EXPECT_EQ(Bytes(block), (std::vector<unsigned char>{0, 0, 0, 22,              // record length
                                                        0, 0, 0, 10, 0, 0, 0, 20, // left, top
                                                        0, 0, 1, 54, 0, 0, 1, 164, // right, bottom
                                                        0, 0, 0, 2,               // mode
                                                        0, 1}));                  // visible
    MQIStream in(block);
    MQWindowState state;
    in.ReadObject(state);
    EXPECT_EQ(state, MQWindowState(MQRect(10, 20, 300, 400), MQWindowState::kMinimized, true));
}

TEST(MQWindowStateTest, TheDefaultStateIsNotValid)
{
    const MQWindowState state;
    EXPECT_FALSE(state.IsValid());
    EXPECT_TRUE(state.GetFrame().IsEmpty());
    EXPECT_FALSE(state.GetVisible());
    // An empty frame and a hidden window still make a valid state, so validity can't be judged
    // from those two values.
    EXPECT_TRUE(MQWindowState(MQRect(), MQWindowState::kNormal, false).IsValid());
}

TEST(MQWindowTest, ApplyingAStateSetsTheFrameThenTheMode)
{
    struct Case {
        const char* name;
        MQWindowState state;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"normal", MQWindowState(MQRect(5, 6, 7, 8), MQWindowState::kNormal, true), {"frame", "mode 0"}},
        {"minimised", MQWindowState(MQRect(5, 6, 7, 8), MQWindowState::kMinimized, false), {"frame", "mode 2"}},
        {"noState", MQWindowState(MQRect(5, 6, 7, 8), MQWindowState::kNoState, true), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so the log starts empty.
        RecordingWindow window;
        window.SetWindowState(c.state);
        EXPECT_EQ(window.calls, c.calls);
    }
}

TEST(MQWindowTest, AWindowStreamsItsStateAndAnAbsentRecordChangesNothing)
{
    MQMemObject block;
    RecordingWindow source;
    source.frame = MQRect(40, 50, 600, 700);
    source.mode = MQWindowState::kMinimized;
    {
        MQOStream out(block);
        source.Write(out);
    }
    RecordingWindow target;
    {
        MQIStream in(block);
        target.Read(in);
    }
    EXPECT_EQ(target.frame, MQRect(40, 50, 600, 700));
    // Read has to go through the setters in the same order as SetWindowState, not just fill the
    // fields.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"frame", "mode 2"}));

    MQMemObject absent;
    {
        MQOStream out(absent);
        // A length of -1 where the record length would stand marks the record as absent, and no
        // further bytes follow it.
        out << int32_t(-1);
    }
    RecordingWindow untouched;
    MQIStream in(absent);
    untouched.Read(in);
    EXPECT_TRUE(untouched.calls.empty());
    EXPECT_EQ(untouched.frame, MQRect(1, 2, 3, 4));
}

TEST(MQWindowTest, TheNullWindowHasNoStateAndIsNeverVisible)
{
    MQNullWindow window;
    window.Show();
    // The null window must drop this frame; the check below still expects an empty one.
    window.SetFrame(MQRect(1, 1, 10, 10));
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.GetMode(), MQWindowState::kNoState);
    EXPECT_TRUE(window.GetFrame().IsEmpty());
    EXPECT_EQ(window.GetTitle(), MQString());
    EXPECT_FALSE(window.GetWindowState().IsValid());
}

std::vector<bool> gBusyCalls;

TEST(MQWaitCursorTest, GuardsCallTheHookWhenTheyBeginAndEnd)
{
    MQWaitCursor::SetBusyCursorHook([](bool busy) { gBusyCalls.push_back(busy); });
    {
        MQWaitCursor outer;
        MQWaitCursor inner;
    }
    // Taking the hook away means the guard below must add nothing to the list, and no hook is left
    // installed for later tests.
    MQWaitCursor::SetBusyCursorHook(nullptr);
    {
        MQWaitCursor unhooked;
    }
    // Nested guards each call the hook, not just the outermost one: two begins, then two ends.
    EXPECT_EQ(gBusyCalls, (std::vector<bool>{true, true, false, false}));
}

} // namespace
