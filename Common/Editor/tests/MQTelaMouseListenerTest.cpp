// Clicks through a pane's mouse listener: the engine tracks them, a
// Command-click selects the sentence on mouse up, and a click used by a
// mouse action ignores its drags.
#include "Common/Editor/MQTelaMouseListener.h"
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/Foundation/MQMouseEvent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MouseListenerTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        Script({{"Action", "He waits. The door opens slowly. Nobody comes."}});
        listener = std::make_shared<MQTelaMouseListener>(Text());
        display->SetMouseListener(listener);
        display->SetSelection(MQRangeSpec(0), true);
    }
    // The listener goes with the display, before the text.
    void TearDown() override
    {
        listener.reset();
        EditorTest::TearDown();
    }
    // A point just inside the left edge of the character at the offset.
    MQPoint PointAt(std::int32_t offset)
    {
        const MQRect r = Text().GetDefaultCharRect(MQTextPosition(offset));
        return MQPoint(r.origin.x + 1, r.origin.y + r.size.height / 2);
    }
    static MQMouseEvent Mouse(const MQPoint& point, bool command = false)
    {
        return MQMouseEvent(command, false, false, 0, 1, point, false);
    }
    void Click(std::int32_t offset, bool command)
    {
        display->OnMouseDown(Mouse(PointAt(offset), command));
        display->OnMouseUp(Mouse(PointAt(offset), command));
    }

    std::shared_ptr<MQTelaMouseListener> listener;
};

TEST_F(MouseListenerTest, ACommandClickSelectsTheSentenceOnMouseUp)
{
    Click(14, false);
    EXPECT_EQ(Selection().start, Selection().end);
    EXPECT_FALSE(display->IsInteractionActive());

    Click(14, true);
    const MQRange sentence = Text().ResolveRange(MQSentenceRangeSpec(MQRangeSpec(14)));
    EXPECT_EQ(Selection().start, sentence.start);
    EXPECT_EQ(Selection().end, sentence.end);
    EXPECT_LT(sentence.start, 14);
    EXPECT_GT(sentence.end, 14);
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(sentence.start, sentence.end));
}

TEST_F(MouseListenerTest, ACommandDragThatMadeARangeKeepsIt)
{
    display->OnMouseDown(Mouse(PointAt(3), true));
    display->OnMouseDragged(Mouse(PointAt(20), true));
    display->OnMouseUp(Mouse(PointAt(20), true));
    EXPECT_LT(Selection().start, Selection().end);
    EXPECT_LE(Selection().start, 3);
    EXPECT_GE(Selection().end, 20);
}

class CountingAction : public MQMouseAction {
public:
    explicit CountingAction(int& runs) : mRuns(runs) {}
    void Perform() override { ++mRuns; }

private:
    int& mRuns;
};

TEST_F(MouseListenerTest, AClickAnActionConsumedIgnoresItsDrags)
{
    int runs = 0;
    // Left by the text during an earlier click that it did not run for.
    listener->SetPendingAction(std::make_unique<CountingAction>(runs));
    display->OnMouseDown(Mouse(PointAt(3)));
    const MQRange afterDown = Selection();
    display->OnMouseDragged(Mouse(PointAt(25)));
    EXPECT_EQ(Selection().start, afterDown.start);
    EXPECT_EQ(Selection().end, afterDown.end);
    display->OnMouseUp(Mouse(PointAt(25)));
    EXPECT_EQ(runs, 0);

    // The next click drags as usual.
    display->OnMouseDown(Mouse(PointAt(3)));
    display->OnMouseDragged(Mouse(PointAt(25)));
    display->OnMouseUp(Mouse(PointAt(25)));
    EXPECT_LT(Selection().start, Selection().end);
}

} // namespace
