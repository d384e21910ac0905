// The display part of a pane: its own cached selection beside other panes
// on the same text, what the text's notifications do to it, the scroll
// announcement and the caret blink.
#include "Common/Editor/tests/EditorTestSupport.h"

#include "Common/Editor/MQTextDisplayBinder.h"
#include "Common/Editor/MQTextPaneCommandHandler.h"

#include "Common/Framework/MQKeyListener.h"

#include "TelaText/Common/MQParagraphDesc.h"

#include "Common/ScriptDocuments/MQScriptTextHooks.h"
#include "Common/ScriptDocuments/MQSPTextCommandDelegate.h"
#include "Common/ScriptDocuments/MQSPTextDelegateTokenBase.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQTextAttributeAccess.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The script reads "The door opens.\rBOB\rHello.", which gives the offsets used in the tests
// below: the action runs from 0 to 15, BOB from 16 to 19 and the dialogue starts at 20. The
// display registers for notifications here, while a second pane made inside a test has to register
// itself.
class TextDisplayTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        Script({{"Action", "The door opens."}, {"Character", "BOB"}, {"Dialogue", "Hello."}});
        display->RegisterNotifications();
    }
    void Post(const char* name) { MQNotificationCenter::GetInstance().PostNotification(name, Subject()); }
    // The conversion to MQSubject goes by way of the MQTextInterface base, so Post and the direct
    // posts below name one and the same subject.
    MQSubject* Subject() { return static_cast<MQTextInterface*>(&Text()); }
};

TEST_F(TextDisplayTest, TwoPanesOnOneTextKeepTheirOwnSelections)
{
    MQTestTextDisplay other(&Text());
    other.RegisterNotifications();
    NotificationLog log{MQNotificationNames::kPaneActivated};

    // Both panes write to the one text, so the later call wins there and it holds 16 to 19. The 2
    // of the first pane survives in that pane's cache alone, which is what Activate has to bring
    // back.
    display->SetSelection(MQRangeSpec(2, 2), false);
    other.SetSelection(MQRangeSpec(16, 19), false);
    ASSERT_EQ(Selection().start, 16);

    // Activating pushes the pane's cached range back into the text. The other pane's cache must
    // stay at 16 to 19 meanwhile, or it would come back with the wrong selection below.
    display->Activate();
    EXPECT_EQ(Selection().start, 2);
    EXPECT_EQ(Selection().end, 2);
    EXPECT_EQ(other.GetCachedSelection(), std::make_pair(16, 19));
    EXPECT_EQ(log.Count(MQNotificationNames::kPaneActivated, Pane()), 1);

    other.Activate();
    EXPECT_EQ(Selection().start, 16);
    EXPECT_EQ(Selection().end, 19);
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(2, 2));
}

TEST_F(TextDisplayTest, TextNotificationsReachOnlyTheFirstResponderExceptNoteUpdates)
{
    // Takes the text's selection into the cache, so that the comparison below starts from a known
    // state.
    display->CheckSelection();
    const auto before = display->GetCachedSelection();
    display->firstResponder = false;
    // Moves the text's own selection behind the pane's back. The post that follows could carry 5,
    // 5 into the cache, and must not while the pane is not first responder.
    Select(5, 5);
    Post(MQNotificationNames::kSelectionChanged);
    EXPECT_EQ(display->GetCachedSelection(), before);

    // The pane is still not first responder here, so two redraws from two posts show that both
    // kinds of note update get past that condition.
    display->redraws = 0;
    Post(MQNotificationNames::kScriptNoteDataUpdated);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kAllScriptNoteDataUpdated, Subject());
    EXPECT_EQ(display->redraws, 2);

    // The same post as before with the flag turned on. That the cache now moves to 5, 5 shows that
    // the flag, and not a lost notification, kept it still earlier.
    display->firstResponder = true;
    Post(MQNotificationNames::kSelectionChanged);
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(5, 5));
}

// The engine draws a caret's moves, and nothing of a range that keys grow or
// shrink: the pane is drawn again for every new range and for one that
// became shorter, not for a caret that moved.
TEST_F(TextDisplayTest, ANewRangeOrAShorterOneRedrawsThePane)
{
    // Each case goes from one selection to another and gives the redraws expected for the second
    // step. A collapse from 2, 9 to 9, 9 ends in a caret but still counts as a shorter range,
    // since the old highlight has to go.
    const struct {
        const char* name;
        MQRange from;
        MQRange to;
        int redraws;
    } cases[] = {
        {"a caret moved", {2, 2}, {5, 5}, 0},
        {"the same range", {2, 6}, {2, 6}, 0},
        {"a range from a caret", {2, 2}, {2, 5}, 1},
        {"a range grown", {2, 5}, {2, 9}, 1},
        {"a range moved", {2, 5}, {4, 7}, 1},
        {"a range shrunk", {2, 9}, {2, 5}, 1},
        {"a range collapsed", {2, 9}, {9, 9}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.from.start, c.from.end);
        // Brings the cache to the starting range first, then clears the counter, so that redraws
        // caused by the setup or by the previous case are not counted.
        display->CheckSelection();
        display->redraws = 0;
        Select(c.to.start, c.to.end);
        display->CheckSelection();
        EXPECT_EQ(display->redraws, c.redraws);
    }
}

TEST_F(TextDisplayTest, SelectionRangesReadAndSetTheCache)
{
    display->SetSelection(MQRangeSpec(4, 8), false);
    EXPECT_EQ(display->GetSelectionRanges(), (std::vector<MQRange>{{4, 8}}));

    // An empty list is no request to deselect: the cache keeps 4 to 8.
    display->SetSelectionRanges({});
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(4, 8));

    // Of several ranges the first is taken, so 9 to 10 is dropped. Both the cache and the text end
    // at 1 to 3.
    display->SetSelectionRanges({{1, 3}, {9, 10}});
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(1, 3));
    EXPECT_EQ(Selection().start, 1);
    EXPECT_EQ(Selection().end, 3);
}

// Answers true to each command and keeps its name, so that a test can see which commands the text
// announced and in what order.
class ScrollToRecorder : public MQSPTextCommandDelegate {
public:
    bool BeginCommand(MQSPText&, MQSPTextDelegateTokenBase& token) override
    {
        names.push_back(token.GetCommandName());
        return true;
    }
    void EndCommand(MQSPText&, MQSPTextDelegateTokenBase&) override {}
    void TextClosing(MQSPText&) override {}
    std::vector<std::string> names;
};

TEST_F(TextDisplayTest, ScrollingToARangeAnnouncesOnlyARangeSelection)
{
    ScrollToRecorder delegate;
    // The text gets a bare pointer to a local object, so the pointer has to be taken back before
    // the test returns. An ASSERT added before that last line could leave early and skip it; the
    // checks in between are EXPECTs.
    Text().SetCollabCommandDelegate(&delegate);

    display->SetSelection(MQRangeSpec(3, 3), false);
    // Drops whatever setting the selection may have announced, so that the list holds the names
    // from ScrollToRange alone.
    delegate.names.clear();
    // The default MQSelectionRangeSpec stands for the current selection. The same call therefore
    // announces nothing at the caret 3, 3 and one ScrollTo at the range 4 to 8.
    display->ScrollToRange(0, MQSelectionRangeSpec());
    EXPECT_TRUE(delegate.names.empty());

    display->SetSelection(MQRangeSpec(4, 8), false);
    delegate.names.clear();
    display->ScrollToRange(0, MQSelectionRangeSpec());
    EXPECT_EQ(delegate.names, std::vector<std::string>{"ScrollTo"});
    Text().SetCollabCommandDelegate(nullptr);
}

// Counts the blink steps it is asked for.
class BlinkCountingText : public MQTelaText {
public:
    BlinkCountingText() : MQTelaText(nullptr, nullptr) {}
    void BlinkCaret() override { ++blinks; }
    int blinks = 0;
};

TEST_F(TextDisplayTest, TheCaretBlinksTenTimesASecondAlsoWhileTyping)
{
    BlinkCountingText text;
    // Declared after the text it points to, so it is destroyed first.
    MQTestTextDisplay pane(&text);
    // The cast holds only while the manual factory is the installed one. Timers from it run when
    // the test calls Fire, so no waiting is needed.
    auto& timers = static_cast<MQManualPeriodicActionFactory&>(MQPeriodicActionFactory::Get());
    // The invoker is looked up by the pane it serves, which keeps it apart from the timer of the
    // fixture's own display.
    MQManualPeriodicActionInvoker* timer = timers.FindInvoker(&pane);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsRepeating());
    EXPECT_DOUBLE_EQ(timer->GetIntervalSeconds(), 0.1);

    text.SetActive(true);
    // Fired while a key is held: the blink runs all the same.
    EXPECT_TRUE(timer->Fire(false));
    EXPECT_EQ(text.blinks, 1);
    // An inactive text does not blink.
    text.SetActive(false);
    // The count stays at 1: the timer may go on firing, but the step is not passed on to an
    // inactive text.
    timer->Fire(true);
    EXPECT_EQ(text.blinks, 1);

    // A pane without a text has nothing to blink.
    MQTestTextDisplay empty(nullptr);
    // A pane made with a null text still has its timer, and firing it must get through without a
    // text to call.
    MQManualPeriodicActionInvoker* idle = timers.FindInvoker(&empty);
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->Fire(false));
}

} // namespace

namespace {

class DropTest : public EditorTest {
public:
    void SetUp() override
    {
        EditorTest::SetUp();
        Script({{"Action", "The old door opens."}});
        display->RegisterNotifications();
        // Writing the script may leave undo steps of its own. They are cleared so that a test sees
        // those of the drop.
        undo.ClearUndo();
    }
};

TEST_F(DropTest, AMoveDeletesFirstAndLandsWhereTheTextNowStands)
{
    struct Case {
        const char* name;
        MQRange selection;
        // Counted in the text as it stands before the move deletes anything, while the selected
        // range below is counted in the text after the drop.
        std::int32_t dropAt;
        std::string dropped;
        std::string after;
        MQRange selected;
    };
    // In the first case "old" and one blank go, four characters, so 18 becomes 14 and the word
    // lands before the full stop, selected from 14 to 17. In the second the deletion lies behind
    // the drop point, so 4 stays 4 and "opens" is selected from 4 to 9.
    const std::vector<Case> cases{
        // "old" takes its blank along: the drop point moves back by four.
        {"a word moved after itself", {4, 7}, 18, "old", "The door opensold.", {14, 17}},
        {"a word moved before itself", {13, 18}, 4, "opens", "The opensold door.", {4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScript();
        Script({{"Action", "The old door opens."}});
        // Without this the final check that nothing is left to undo would also see the steps of
        // writing the script.
        undo.ClearUndo();
        Select(c.selection.start, c.selection.end);

        // The third argument tells a move from foreign text: false here deletes the selection
        // first, true in the next test leaves it alone.
        display->DropText(c.dropAt, true, false, nullptr, MQString(c.dropped));

        EXPECT_EQ(Content(), c.after);
        EXPECT_EQ(Selection().start, c.selected.start);
        EXPECT_EQ(Selection().end, c.selected.end);
        EXPECT_EQ(display->GetCachedSelection(), std::make_pair(c.selected.start, c.selected.end));
        // One step takes the whole drop back.
        ASSERT_TRUE(undo.CanUndo());
        undo.Undo();
        EXPECT_EQ(Content(), "The old door opens.");
        EXPECT_FALSE(undo.CanUndo());
    }
}

TEST_F(DropTest, TextFromElsewhereIsInsertedWithoutDeleting)
{
    // Selects "old" so that a wrong deletion would show in the content. The three characters
    // inserted at 0 become the selection, 0 to 3.
    Select(4, 7);
    display->DropText(0, true, true, nullptr, MQString("So "));
    EXPECT_EQ(Content(), "So The old door opens.");
    EXPECT_EQ(Selection().start, 0);
    EXPECT_EQ(Selection().end, 3);
}

} // namespace

namespace {

TEST_F(TextDisplayTest, ReplacingTheSelectionIsOneUndoStep)
{
    // The range 4 to 8 is "door". Removing it and inserting "gate" are two changes to the text,
    // yet a single Undo has to bring the old word back and leave the undo list empty.
    display->SetSelection(MQRangeSpec(4, 8), false);
    undo.ClearUndo();

    display->ReplaceSelectionText(MQString("gate"), true);

    EXPECT_EQ(Content(), "The gate opens.\rBOB\rHello.");
    EXPECT_EQ(display->GetCachedSelection(), std::make_pair(Selection().start, Selection().end));
    ASSERT_TRUE(undo.CanUndo());
    undo.Undo();
    EXPECT_EQ(Content(), "The door opens.\rBOB\rHello.");
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(TextDisplayTest, TheCaretIsVisibleOnlyInsideTheView)
{
    NewScript();
    Script(std::vector<std::pair<std::string, std::string>>(200, {"Action", "A line of action."}));
    // The 200 paragraphs have to be taller than this surface of 300, or there would be nothing to
    // scroll. The surface is set before it is bound, so that the binding finds the small view.
    display->surface = MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 1000, 300), MQPoint(0, 0)));
    display->BindPaintSurface();
    display->SetSelection(MQRangeSpec(0), true);
    EXPECT_TRUE(display->IsCaretVisible());
    EXPECT_GE(display->GetCaretOffsetFromTop(), 0);

    // Scrolls by twice the height of the view. The caret stays at offset 0 in the text and so lies
    // above the top edge, which is why its offset turns negative.
    display->ScrollByAmount(0, 600);
    EXPECT_GT(Text().GetScrollValues().y, 0);
    EXPECT_FALSE(display->IsCaretVisible());
    EXPECT_LT(display->GetCaretOffsetFromTop(), 0);
}

// The script's hooks as the application installs them: typing takes the
// revision mode into the style.
class TypedFontTest : public EditorTest {
public:
    // GoogleTest runs this once before the first test of the suite, and it hides a function of the
    // same name in EditorTest. The timer factory is installed before the engine starts with the
    // script hooks.
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance(), InstallScriptTextHooks);
    }
    // A new script of two paragraphs, its one revision set active.
    void Fresh()
    {
        NewScript();
        Script({{"Action", "The door opens."}, {"Character", "BOB"}});
        std::vector<MQRevisionObject> sets(2);
        sets[0].SetID(1);
        sets[1].SetID(3);
        Text().GetRevisionMgr().SetRevisions(sets);
        // The index refers to the list just set, so the list has to come first.
        Text().GetRevisionMgr().SetActiveIndex(1);
    }
    void Bold(std::int32_t start, std::int32_t end)
    {
        // With start equal to end there are no characters to format and the bit goes into the
        // pending insertion style; the case that calls Bold(4, 4) relies on this.
        MQTextAttributeAccess(Text()).SetStyleBits({MQFontSpec::kBold, MQFontSpec::kBold}, 0,
                                                   MQRangeSpec(start, end));
    }
};

// After a typed character the pane shows the font the text reads at the new
// caret, the same answer as each attribute read on its own, also where the
// key changed it.
TEST_F(TypedFontTest, ThePaneShowsTheCaretsFontAfterATypedCharacter)
{
    // The step in "before" runs with the caret already placed, and "changes" says whether typing x
    // alters the font shown. In "The door opens." offset 4 is the start of "door", 8 its end and
    // 15 the end of the paragraph.
    const struct {
        const char* name;
        std::int32_t caret;
        std::function<void(TypedFontTest&)> before;
        bool changes;
    } cases[] = {
        {"inside a word", 5, nullptr, false},
        {"at the text's start", 0, nullptr, false},
        {"at the paragraph's end", 15, nullptr, false},
        {"a pending bold insertion style", 4, [](TypedFontTest& t) { t.Bold(4, 4); }, false},
        {"at a bold run's start", 4, [](TypedFontTest& t) { t.Bold(4, 8); }, false},
        {"at a bold run's end", 8, [](TypedFontTest& t) { t.Bold(4, 8); }, false},
        {"after a deleted bold character", 5,
         [](TypedFontTest& t) {
             // Bold covers just the "d" at 4 to 5. The caret at 5 stands right after it, so the
             // key erases that character and no bold one is left in the text.
             t.Bold(4, 5);
             MQKeyEvent erase = Key(MQKey::kDelete);
             t.display->DispatchKeyEvent(erase);
         },
         false},
        {"revision mode set at a standing caret", 4,
         [](TypedFontTest& t) { t.Text().GetRevisionMgr().SetRevisionMode(true); }, false},
        // The caret placed in revision mode holds the set's style; the
        // typed character takes it and the style after it goes without.
        {"revision mode ended at a standing caret", 4,
         [](TypedFontTest& t) {
             t.Text().GetRevisionMgr().SetRevisionMode(true);
             // Going to 5 and back to 4 places the caret anew while the mode is on. Setting the
             // mode alone, as in the case before, does not give a standing caret the style.
             t.display->SetSelection(MQRangeSpec(5), false);
             t.display->SetSelection(MQRangeSpec(4), false);
             t.Text().GetRevisionMgr().SetRevisionMode(false);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        display->SetSelection(MQRangeSpec(c.caret), false);
        if (c.before)
            c.before(*this);
        display->RefreshSelectionFont();
        // A copy on purpose: the display hands out a reference to a font that typing may change,
        // and the last check needs the font from before the key.
        const MQFontDesc shown = display->GetSelectionFont();
        MQKeyEvent typed = Char('x');
        ASSERT_TRUE(display->DispatchKeyEvent(typed));
        ASSERT_EQ(display->GetCachedSelection().first, Selection().start);

        // The expected values are read from the text attribute by attribute, by a route that does
        // not use the display's font, so a stale font in the pane shows up as a difference.
        const MQTextAttributeAccess access(Text());
        const auto name = access.GetFontName(MQSelectionRangeSpec());
        const MQTextAttributeAccess::StyleReadings read = access.GetStyleReadings(MQSelectionRangeSpec());
        const MQFontDesc& font = display->GetSelectionFont();
        EXPECT_EQ(font.GetName(), name.value);
        EXPECT_EQ(font.IsFontValid(), name.consistent);
        EXPECT_EQ(font.GetSize(), read.size.value);
        EXPECT_EQ(font.GetStyle(), read.bits.bits);
        EXPECT_EQ(font.GetValidStyles(), read.bits.mask);
        EXPECT_EQ(font.GetCustomStyle(), read.custom.value);
        EXPECT_EQ(font.IsCustomStyleValid(), read.custom.consistent);
        EXPECT_EQ(font.GetAdornmentStyle(), read.adornment.value);
        EXPECT_EQ(font.GetTextColor(), read.text.value);
        EXPECT_EQ(font.GetBackgroundColor(), read.background.value);
        EXPECT_EQ(font != shown, c.changes);
    }
}

TEST_F(TextDisplayTest, ABoundTextGetsItsDisplayBackHoweverTheScopeEnds)
{
    MQTestTextDisplay other(&Text());
    other.surface = MQPaintSurface(new MQTestViewSurface(MQRect(0, 0, 300, 200), MQPoint(0, 40)));
    // The text is the first display's again.
    display->RebindText();
    ASSERT_EQ(Text().GetDisplay(), display.get());
    const MQPaintSurface own = Text().GetPaintSurface();
    // If both panes had the same surface, the checks for the swap and for its return would pass
    // without proving anything.
    ASSERT_FALSE(own == other.surface);
    struct Case {
        const char* name;
        bool throws;
    };
    for (const Case& c : {Case{"a scope that ends", false}, Case{"a scope left by an exception", true}}) {
        SCOPED_TRACE(c.name);
        try {
            // The binder's destructor gives the text its display back. On the throw below it runs
            // during unwinding, before the handler is entered, so the checks after the catch hold
            // for both cases.
            const MQTextDisplayBinder binder(Text(), other);
            EXPECT_EQ(Text().GetDisplay(), &other);
            EXPECT_TRUE(Text().GetPaintSurface() == other.surface);
            EXPECT_EQ(Text().GetPaintSurfaceRect(), MQRect(0, 0, 300, 200));
            if (c.throws)
                throw std::runtime_error("failed inside");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Text().GetDisplay(), display.get());
        EXPECT_TRUE(Text().GetPaintSurface() == own);
        EXPECT_EQ(Text().GetPaintSurfaceRect(), MQRect(0, 0, 1000, 3000));
    }
}

TEST_F(TextDisplayTest, NestedBindersRestoreInReverseAndTheOwnDisplayStays)
{
    MQTestTextDisplay second(&Text());
    MQTestTextDisplay third(&Text());
    display->RebindText();
    ASSERT_EQ(Text().GetDisplay(), display.get());
    {
        // Bound to the display it has: it keeps it, also after the scope.
        const MQTextDisplayBinder same(Text(), *display);
        EXPECT_EQ(Text().GetDisplay(), display.get());
    }
    EXPECT_EQ(Text().GetDisplay(), display.get());
    {
        const MQTextDisplayBinder outer(Text(), second);
        {
            const MQTextDisplayBinder inner(Text(), third);
            EXPECT_EQ(Text().GetDisplay(), &third);
        }
        // The inner binder restores the display it found, which is the second one and not the one
        // bound before both scopes.
        EXPECT_EQ(Text().GetDisplay(), &second);
    }
    EXPECT_EQ(Text().GetDisplay(), display.get());
}

TEST_F(TextDisplayTest, APaneCommandHandlerFormatsThePanesText)
{
    // The same command through a plain handler on a copy of the text: the
    // pane's handler adds nothing of its own.
    Select(0, 4);
    MQTextPaneCommandHandler handler(display.get(), &Text());
    EXPECT_EQ(handler.GetDisplay(), display.get());
    EXPECT_EQ(handler.GetTextInterface(), &Text());
    ASSERT_TRUE(handler.AlignCenter());
    // Alignment values as the paragraph description reports them: 1 is centred, 2 is right
    // aligned.
    EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(0, 4)).GetAlignment(), 1);
    ASSERT_TRUE(handler.AlignRight());
    EXPECT_EQ(Text().GetParagraphDesc(MQRangeSpec(0, 4)).GetAlignment(), 2);
    // Over no text it refuses, as the plain handler does.
    MQTextPaneCommandHandler none(display.get(), nullptr);
    EXPECT_FALSE(none.AlignCenter());
}

// A pane whose keys go to a listener of its own choosing.
class ListeningDisplay : public MQTestTextDisplay {
public:
    using MQTestTextDisplay::MQTestTextDisplay;
    MQKeyListener* GetKeyListener() const override { return listener; }
    MQKeyListener* listener = nullptr;
};

class CountingListener : public MQKeyListener {
public:
    void KeyDown(MQKeyEvent&) override { ++keys; }
    int keys = 0;
};

TEST_F(TextDisplayTest, APaneHandsItsKeysToItsTextsKeyListener)
{
    // The cast selects the listener base of the text, so that two pointers of the same type are
    // compared.
    EXPECT_EQ(display->GetKeyListener(), static_cast<MQKeyListener*>(&Text()));
    Select(0, 0);
    MQKeyEvent x = Char('x');
    display->KeyDown(x);
    EXPECT_EQ(Text().GetText(MQRangeSpec(0, 4), false, false).str(), "xThe");

    ListeningDisplay other(&Text());
    CountingListener counting;
    other.listener = &counting;
    MQKeyEvent y = Char('y');
    // The key goes to the listener the pane names, even though the pane shows the same text; the
    // text therefore still begins with "xThe".
    other.KeyDown(y);
    EXPECT_EQ(counting.keys, 1);
    EXPECT_EQ(Text().GetText(MQRangeSpec(0, 4), false, false).str(), "xThe") << "the text heard nothing";
    other.listener = nullptr;
    // With no listener the key is dropped, and the pane does not fall back on its text.
    other.KeyDown(y);
    EXPECT_EQ(Text().GetText(MQRangeSpec(0, 4), false, false).str(), "xThe");
}

} // namespace
