// The paragraph controls of a script view: tool tips by type, the arrow
// over a control and the hovered state on its run, and nothing for a text
// that is no script.
#include "Desktop/Editor/MCParagraphControls.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Moves and clicks the mouse over a text view and checks what its paragraph controls do with it.
// The fixture takes the run of the dialogue paragraph and replaces the layout with fixed
// rectangles, so that a point is known to hit or miss. A hover is reported by the controls and by
// the run, and it changes the view's cursor. Rebuild makes the controls out of date, and the
// layout function is called when they are next needed. The note fixture further down swaps in a
// note marker and listens for the messages its clicks post.
class ParagraphControlsTest : public TwoTextViewTest {
public:
    void SetUp() override
    {
        TwoTextViewTest::SetUp();
        Script({{"Character", "BOB"}, {"Dialogue", "Hello there."}});
        // "BOB" and its return take offsets 0 to 3, so 4 is where the dialogue starts.
        run = MQSceneRef{4, &Text()}.GetOrCreateParagraphRun();
        ASSERT_NE(run, nullptr);
        run->SetButtonShown(2, true);
        run->SetButtonShown(5, true);
        // Switched off explicitly, so the default layout has a button it must leave out.
        run->SetButtonShown(6, false);
        controls = new MCParagraphControls(*first);
        // Two buttons in the view's left strip, beside the dialogue.
        controls->SetLayout([](MCTelaTextView&, MQSPText&) {
            // A control is a rectangle, a button type and its paragraph's offset. The first covers
            // x 2 to 13 and the second 16 to 27, both y 40 to 51: (7, 45) hits type 2, (20, 45)
            // type 5 and (300, 200) neither.
            return std::vector<MCParagraphControls::Control>{{QRect(2, 40, 12, 12), 2, 4},
                                                             {QRect(16, 40, 12, 12), 5, 4}};
        });
        controls->Rebuild();
    }
    void MoveTo(const QPoint& point) { QTest::mouseMove(first, point); }

    MQSPParagraphRun* run = nullptr;
    MCParagraphControls* controls = nullptr;
};

TEST(ParagraphControlTipsTest, EachTypeHasItsTip)
{
    // The index is the type. Types 0 and 8, just outside the range with tips, give an empty
    // string, and 3 and 7 share one text.
    const std::vector<const char*> tips{"",
                                        "Show ScriptNote Text",
                                        "Add New Alt",
                                        "Show Current Alts",
                                        "Delete Current Alt",
                                        "Show Next Alt",
                                        "Show Previous Alt",
                                        "Show Current Alts",
                                        ""};
    for (std::size_t type = 0; type < tips.size(); ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(MCParagraphControls::ToolTipFor(std::int32_t(type)).toStdString(), tips[type]);
    }
}

TEST_F(ParagraphControlsTest, HoveringAControlShowsTheArrowAndMarksItsRun)
{
    const Qt::CursorShape before = first->cursor().shape();
    MoveTo(QPoint(7, 45));
    EXPECT_EQ(controls->GetHoveredType(), 2);
    EXPECT_EQ(run->GetHoveredButton(), 2);
    EXPECT_EQ(first->cursor().shape(), Qt::ArrowCursor);
    // Goes straight from one control to the next, so the run has to change from 2 to 5 without a
    // move over plain text between them.
    MoveTo(QPoint(20, 45));
    EXPECT_EQ(run->GetHoveredButton(), 5);
    MoveTo(QPoint(300, 200));
    EXPECT_EQ(run->GetHoveredButton(), 0);
    EXPECT_EQ(first->cursor().shape(), before);

    for (int i = 0; i < 100; ++i) {
        MoveTo(QPoint(7, 45));
        MoveTo(QPoint(300, 200));
    }
    EXPECT_EQ(first->cursor().shape(), before);
    // The shape alone could match by setting the old cursor again; this asks that the view has no
    // cursor of its own left after a hundred visits.
    EXPECT_FALSE(first->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(run->GetHoveredButton(), 0);
}

TEST_F(ParagraphControlsTest, ScrollReportsLayOutOnceWhenTheControlsAreNextNeeded)
{
    int layouts = 0;
    // Captured by reference, so the test can move the control later without setting a new layout,
    // which would itself disturb the count.
    int top = 40;
    controls->SetLayout([&](MCTelaTextView&, MQSPText&) {
        ++layouts;
        return std::vector<MCParagraphControls::Control>{{QRect(2, top, 12, 12), 2, 4}};
    });
    MoveTo(QPoint(7, 45));
    ASSERT_EQ(run->GetHoveredButton(), 2);
    EXPECT_EQ(layouts, 1);

    // A scroll reports its position several times: the hover ends at the
    // first, the layout waits for the next look.
    top = 100;
    for (int i = 0; i < 4; ++i)
        controls->Rebuild();
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(run->GetHoveredButton(), 0);
    EXPECT_EQ(controls->GetHoveredType(), 0);

    // The control now covers y 100 to 111, so its old place misses. This move causes the second
    // layout, and the next move and GetControls use that result.
    MoveTo(QPoint(7, 45));
    EXPECT_EQ(run->GetHoveredButton(), 0);
    MoveTo(QPoint(7, 105));
    EXPECT_EQ(run->GetHoveredButton(), 2);
    ASSERT_EQ(controls->GetControls().size(), 1U);
    EXPECT_EQ(controls->GetControls()[0].rect.top(), 100);
    EXPECT_EQ(layouts, 2);
}

TEST_F(ParagraphControlsTest, TheDefaultLayoutTakesTheShownButtonsOfVisibleRuns)
{
    const std::vector<MCParagraphControls::Control> shown = MCParagraphControls::DefaultLayout(*first, Text());
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].type, 2);
    EXPECT_EQ(shown[1].type, 5);
    EXPECT_EQ(shown[0].offset, 4);
    // Overlapping rectangles would let one point belong to two buttons.
    EXPECT_FALSE(shown[0].rect.intersects(shown[1].rect));

    // A text that is no script has none.
    MQTelaText plain(nullptr, nullptr);
    // The text lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // view has to let go of it at the end, before the text goes out of scope.
    auto shared = std::shared_ptr<MQTelaText>(&plain, [](MQTelaText*) {});
    first->SetTheTelaText(shared);
    controls->SetLayout(&MCParagraphControls::DefaultLayout);
    controls->Rebuild();
    EXPECT_TRUE(controls->GetControls().empty());
    first->SetTheTelaText(nullptr);
}

} // namespace

namespace {

// Records the navigator's two ScriptNote messages.
class NoteMessages : public MQObserver {
public:
    NoteMessages()
    {
        for (const char* name : {"Select ScriptNote", "Navigate ScriptNote"})
            MQNotificationCenter::GetInstance().AddObserver(this, MQString(name), nullptr);
    }
    ~NoteMessages() override { MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString()); }
    // Name and parameter are joined by a blank, so selecting note 42 is heard as "Select
    // ScriptNote 42".
    void Notify(const MQNotification& n) override { heard.push_back(n.GetName().str() + " " + n.GetParameter().str()); }
    std::vector<std::string> heard;
};

class NoteControlTest : public ParagraphControlsTest {
public:
    void SetUp() override
    {
        ParagraphControlsTest::SetUp();
        // Two notes on one run: the marker's clicks must name the first, 42.
        run->SetScriptNoteIds({42, 43});
        controls->SetLayout([](MCTelaTextView&, MQSPText&) {
            return std::vector<MCParagraphControls::Control>{{QRect(2, 40, 12, 12), 1, 4}};
        });
        controls->Rebuild();
    }
};

TEST_F(NoteControlTest, AClickOnTheNoteMarkerSelectsItsFirstNoteAndADoubleClickGoesThere)
{
    NoteMessages messages;
    MoveTo(QPoint(7, 45));
    ASSERT_EQ(run->GetHoveredButton(), 1);
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(7, 45));
    EXPECT_EQ(messages.heard, std::vector<std::string>{"Select ScriptNote 42"});
    EXPECT_EQ(run->GetHoveredButton(), 0);
    messages.heard.clear();
    // A simulated double click also delivers ordinary presses, which may post a select message
    // first, so just the last message is compared.
    QTest::mouseDClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(7, 45));
    ASSERT_FALSE(messages.heard.empty());
    EXPECT_EQ(messages.heard.back(), "Navigate ScriptNote 42");
    // Beside the marker a click is the text's.
    messages.heard.clear();
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_TRUE(messages.heard.empty());
}

} // namespace
