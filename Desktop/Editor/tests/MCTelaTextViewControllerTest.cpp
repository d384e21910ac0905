// The panel around a text view: scroll bars the controller drives, the
// ruler and its preference, the zoom pop-up and its items, the page
// placard, the drop caret, and the script pane that a script view plugs.
#include "Desktop/Editor/MCRuler.h"
#include "Desktop/Editor/MCRulerView.h"
#include "Desktop/Editor/MCScriptDisplay.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"

#include "Desktop/Editor/MCScreenScale.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Common/Editor/MQScriptPaneCommandFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"

#include "Common/ScriptDocuments/MQRTText.h"
#include "TelaText/Common/MQMultiPageText.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/MQAltButtons.h"
#include "Common/Framework/tests/MQTestUIObject.h"

#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the names of usage events in the order they were sent. Tests can so compare the whole
// list, as with {"HideAlts", "ShowAlts"}, and an event sent twice fails as much as one left out.
class UsageLog : public MQUsageEventSender {
public:
    void Send(const MQString& eventName) override { events.push_back(eventName.str()); }
    std::vector<std::string> events;
};

// What a command's update left on its item.
struct Item {
    // What UpdateCommand returned: false for a tag the controller does not know, as 4711. The
    // other three fields are read from the command's object.
    bool handled;
    bool enabled;
    bool checked;
    std::string title;
};

// Puts a panel around the script of the base fixture and catches the usage events it sends. A test
// fills the script first and then calls Open; after a change that moves or resizes things it calls
// Relayout before it looks at sizes.
class ViewControllerTest : public DesktopScriptTest {
public:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        auto log = std::make_unique<UsageLog>();
        // Taken before the move, which leaves log empty. The sender owns the object from then on,
        // so usage is good until TearDown deletes the instance.
        usage = log.get();
        MQUsageEventSender::SetInstance(std::move(log));
    }
    void TearDown() override
    {
        // The panel goes first, while the usage sender and the script it was opened on still
        // exist; the base fixture's part is torn down last.
        controller.reset();
        MQUsageEventSender::DeleteInstance();
        DesktopScriptTest::TearDown();
    }
    // A panel of 700 x 500 around the script.
    void Open()
    {
        // A second Open in one test replaces the panel: the new one is constructed, the old one is
        // destroyed by the assignment, and then the new one gets the text. The script stays the
        // same.
        controller = std::make_unique<MCTelaTextViewController>();
        controller->resize(700, 500);
        controller->InitWithText(script->GetTextPtr());
        controller->show();
        // Sizes and visibility mean little before the window is exposed. A failure here ends Open,
        // not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
        Relayout();
    }
    // The layout's sizes reach the view and the scroll bars.
    void Relayout()
    {
        // Activated at once instead of waiting for the posted layout request. The order matters:
        // the text view needs its new size before its visible rectangle is worked out, and the
        // scroll bars come last because their page step follows from that view.
        controller->layout()->activate();
        controller->GetTextView()->UpdateVisibleRect();
        controller->AdjustScrollers();
    }
    void LongScript()
    {
        std::vector<std::pair<std::string, std::string>> paragraphs;
        // Two hundred paragraphs take at least as many lines, far more than a panel 500 high can
        // show, so there is something to scroll.
        for (int i = 0; i < 200; ++i)
            paragraphs.emplace_back("Action", "The rain goes on and on, line after line.");
        Script(paragraphs);
        // The caret at the top, as a new script has it: the panel's first
        // activation shows the caret.
        Text().SetSelection(MQRangeSpec(0), 1);
    }
    // The position as the pane was told it, not the bar's value. Comparing it with the bar shows
    // that text, pane and bar moved together.
    std::int32_t Top() const { return controller->GetPane()->GetScrollPosition().y; }
    // Runs one menu update through the controller and copies out what it left. The fields are read
    // through imp while item is still alive: the returned value is built before the locals go.
    Item Update(std::int32_t tag)
    {
        auto* imp = new MQTestUIObject(tag);
        const MQCommandUIObject item(imp);
        const bool handled = controller->UpdateCommand(item);
        return {handled, imp->enabled, imp->checked, imp->title.str()};
    }
    // Declared ahead of controller, so it is built earlier and destroyed later. A panel opened
    // second in a test can still read what the first one wrote.
    PreferenceFolder preferences;
    UsageLog* usage = nullptr;
    std::unique_ptr<MCTelaTextViewController> controller;
};

// The steps are compared with one another, not with fixed pixel counts, so the test does not
// depend on the font's line height.
TEST_F(ViewControllerTest, ScrollBarsStepByLineAndPageAndFollowTheKnob)
{
    LongScript();
    Open();
    QScrollBar* bar = controller->GetVerticalScroller();
    const MQPoint max = controller->GetTelaText()->GetScrollMaxima();
    ASSERT_GT(max.y, 0);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), max.y);
    // At the starting zoom of 100 % the scale is 1000, so a unit of the text is one pixel of the
    // view and the height needs no division. The next test covers a scale where it does.
    EXPECT_EQ(bar->pageStep(), controller->GetTextView()->height());
    EXPECT_FALSE(controller->GetHorizontalScroller()->isEnabled());

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const std::int32_t line = Top();
    EXPECT_GT(line, 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The first step's distance is taken off, leaving what the page step alone moved. It must
    // exceed five lines; stepping back then has to land exactly on line and on 0.
    const std::int32_t page = Top() - line;
    EXPECT_GT(page, 5 * line);
    EXPECT_EQ(bar->value(), Top());
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Top(), line);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Top(), 0);

    // The knob dragged half way puts the text half way.
    bar->setSliderDown(true);
    // With the slider held down Qt reports the new position as a drag, as it does for the mouse.
    // The half is an integer division on both sides, so an odd maximum of 101 would give 50 in the
    // bar and in the pane.
    bar->setSliderPosition(max.y / 2);
    bar->setSliderDown(false);
    EXPECT_EQ(Top(), max.y / 2);
    EXPECT_EQ(bar->value(), max.y / 2);
}

// Each knob is the view's share of the text: the view's extent in the
// text's units, as the bars' values are, at every zoom; zoomed past the
// view's width the horizontal bar takes the rest of the page.
TEST_F(ViewControllerTest, TheKnobsAreTheViewsExtentInTheTextsUnits)
{
    LongScript();
    Open();
    QScrollBar* down = controller->GetVerticalScroller();
    QScrollBar* across = controller->GetHorizontalScroller();
    // Steps 2 and 8 are 100 % and 300 %, scales 1000 and 2857. A view 400 pixels high would show
    // 400 / 2.857, rounded to 140 units, at the second.
    for (const int index : {2, 8}) {
        controller->ChangeZoomLevel(index);
        const double zoom = controller->GetTelaText()->GetScale() / 1000.0;
        SCOPED_TRACE(zoom);
        const QSize view = controller->GetTextView()->size();
        EXPECT_EQ(down->pageStep(), std::lround(view.height() / zoom));
        EXPECT_EQ(across->maximum(), controller->GetTelaText()->GetScrollMaxima().x);
        if (across->isEnabled()) {
            EXPECT_EQ(across->pageStep(), std::lround(view.width() / zoom));
        }
    }
    // Makes sure the check inside the if has run. The loop ends at 300 %, where a page 612 points
    // wide takes about 1748 pixels, against a panel of 700.
    EXPECT_TRUE(across->isEnabled()) << "at 300 % the page is wider than the view";
}

// A short text in normal view has nothing to scroll; in page view the
// page's bottom, below the view, is scrolled to.
TEST_F(ViewControllerTest, AShortTextDisablesItsScrollBars)
{
    Script({{"Action", "Short."}});
    Open();
    EXPECT_TRUE(controller->GetVerticalScroller()->isEnabled()) << "the page is taller than the view";
    auto* paged = dynamic_cast<MQMultiPageText*>(controller->GetTelaText());
    ASSERT_NE(paged, nullptr);
    // The panel opened in page view, where the page's full height counts. After this call just the
    // text's own height is left, and one short line fits the view.
    paged->ShowPageBreaks();
    Relayout();
    EXPECT_FALSE(controller->GetVerticalScroller()->isEnabled());
    EXPECT_FALSE(controller->GetHorizontalScroller()->isEnabled());
    // Qt carries out triggerAction on a disabled bar too. The position staying at 0 therefore
    // shows that the range is empty, not merely that the bar takes no mouse.
    controller->GetVerticalScroller()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Top(), 0);
}

TEST_F(ViewControllerTest, TheRulerIsShownUnlessThePreferenceSaysNo)
{
    Script({{"Action", "Short."}});
    Open();
    EXPECT_TRUE(controller->IsRulerShown());
    EXPECT_EQ(controller->GetRulerView()->GetClient(), controller->GetPane());
    const int withRuler = controller->GetTextView()->height();
    // The title names what choosing the item would do, so it says Hide while the ruler is shown
    // and Show once it is hidden.
    EXPECT_EQ(Update(1300).title, "Hide Ruler");

    controller->ToggleRuler();
    Relayout();
    EXPECT_FALSE(controller->IsRulerShown());
    EXPECT_EQ(controller->GetTextView()->height(), withRuler + MCRulerView::kHeight);
    // Hiding a ruler that is hidden already changes nothing: the view keeps its height, and the
    // list below still holds the single event of the toggle.
    controller->ShowHideRuler(false);
    Relayout();
    EXPECT_EQ(controller->GetTextView()->height(), withRuler + MCRulerView::kHeight);
    EXPECT_EQ(usage->events, std::vector<std::string>{"Ruler"});
    const Item item = Update(1300);
    EXPECT_EQ(item.title, "Show Ruler");
    EXPECT_TRUE(item.enabled);
    EXPECT_FALSE(item.checked);

    // The next panel reads what the toggle wrote.
    Open();
    EXPECT_FALSE(controller->IsRulerShown());
}

// The titles are names of steps, not a formula for the scale: 125% is 1285 and 200% is 2000. A
// change to a step has to be made in the table, since nothing can be computed from the title.
TEST_F(ViewControllerTest, TheZoomPopupMapsItsStepsToScales)
{
    Script({{"Action", "Short."}});
    Open();
    QComboBox* zoom = controller->GetZoomPopup();
    ASSERT_EQ(zoom->count(), 9);
    const std::vector<std::pair<const char*, std::int32_t>> steps{
        {"75%", 714},   {"90%", 857},   {"100%", 1000}, {"125%", 1285}, {"150%", 1571},
        {"175%", 1857}, {"200%", 2000}, {"250%", 2429}, {"300%", 2857},
    };
    EXPECT_EQ(zoom->currentText(), "100%");
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(steps[i].first);
        EXPECT_EQ(zoom->itemText(i), steps[i].first);
        // An item's data is its menu tag, counted up from the first step: index 3, 125%, has
        // 13124. The checks after the loop use the same tags.
        EXPECT_EQ(zoom->itemData(i).toInt(), 13121 + i);
        controller->ChangeZoomLevel(i);
        EXPECT_EQ(controller->GetTelaText()->GetScale(), steps[i].second);
        EXPECT_EQ(zoom->currentText(), steps[i].first);
        // The event carries the step's title, so the list ends with "Zoom 75%" after the first
        // round and "Zoom 300%" after the last.
        EXPECT_EQ(usage->events.back(), std::string("Zoom ") + steps[i].first);
    }
    controller->ChangeZoomLevel(3);
    EXPECT_TRUE(Update(13124).checked);
    EXPECT_TRUE(Update(13124).enabled);
    // 13123 is index 2, the step beside the current one: the check mark has to leave the steps not
    // in use.
    EXPECT_FALSE(Update(13123).checked);
    EXPECT_FALSE(Update(4711).handled);
}

// On a screen of 96 logical dots per inch a page shows at its printed size
// at 100 %: 8.5 inches are 816 pixels, and five inches of the screenplay
// font's ten characters an inch are 480. The zoom steps scale that, and
// the zoom the pop-up, the menu and the saved file tell is still the step.
TEST_F(ViewControllerTest, APageShowsAtItsPrintedSizeOnTheScreen)
{
    // Set before the panel is opened, so the panel is laid out for 96 dots from the start. The
    // destructor passes 0 when the test is left, also through a failed ASSERT, and so the 96 does
    // not reach the tests after this one.
    struct Dots {
        Dots() { MCScreenScale::SetDotsPerInchForTesting(96); }
        ~Dots() { MCScreenScale::SetDotsPerInchForTesting(0); }
    } dots;
    const std::string fifty(50, 'M');
    Script({{"Action", fifty}});
    Open();
    MQTelaText& text = *controller->GetTelaText();
    struct Step {
        int index;
        const char* title;
        std::int32_t zoom; // the zoom table's scale of the step
    };
    const Step steps[] = {{2, "100%", 1000}, {4, "150%", 1571}, {6, "200%", 2000}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.title);
        controller->ChangeZoomLevel(s.index);
        Relayout();
        // At 150 % the factor is 1.571: the page should be about 1282 pixels wide (816 x 1.571)
        // and the fifty letters about 754 (480 x 1.571).
        const double factor = s.zoom / 1000.0;
        // The zoom must be the table's number without the screen's share in it. That share, 96 /
        // 72, shows in the widths measured below.
        EXPECT_EQ(text.GetZoom(), s.zoom);
        EXPECT_EQ(controller->GetZoomPopup()->currentText(), s.title);
        EXPECT_TRUE(Update(13121 + s.index).checked);
        EXPECT_NEAR(text.GetPageRectInView().size.width, 816 * factor, 1.0);
        const MQRect first = text.GetCharRect(true, true, MQTextPosition(0));
        const MQRect last = text.GetCharRect(true, true, MQTextPosition(49));
        // From the left edge of letter 0 to the right edge of letter 49, which is fifty full
        // cells. They must stand on one line for this to be a width; two pixels are allowed for
        // rounding.
        EXPECT_NEAR(last.origin.x + last.size.width - first.origin.x, 480 * factor, 2.0);
    }
}

TEST_F(ViewControllerTest, SecureTextsTurnOffSpeedViewAndAlternates)
{
    Script({{"Action", "Short."}});
    Open();
    EXPECT_TRUE(Update(50308).enabled);
    EXPECT_TRUE(Update(2702).enabled);
    EXPECT_EQ(Update(2702).title, "Hide Alts.");
    // Set on the pane, not on the controller. The items are asked for again after it, and the
    // answer has to come from the pane's state at that moment.
    controller->GetPane()->SetSecure(true);
    EXPECT_FALSE(Update(50308).enabled);
    EXPECT_FALSE(Update(2702).enabled);
}

// The alternates item says what the alternates buttons show; the toggle
// flips the application's preference each way and logs which.
TEST_F(ViewControllerTest, TheAlternatesItemFlipsTheApplicationsPreference)
{
    bool shown = true;
    struct Source {
        explicit Source(bool& value)
        {
            // Both functions refer to the caller's variable, not to the parameter: capturing a
            // reference by reference binds to what it refers to. They stay good after the
            // constructor returns.
            SetAltsShownPreference([&value] { return value; }, [&value](bool v) { value = v; });
        }
        // Empties the preference before shown goes out of scope, since source is declared later
        // and so destroyed earlier. The panel lives on until TearDown and must not reach the
        // variable by then.
        ~Source() { SetAltsShownPreference({}, {}); }
    } source(shown);
    Script({{"Action", "Short."}});
    Open();
    EXPECT_EQ(Update(2702).title, "Hide Alts.");
    controller->ToggleShowAlts();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Update(2702).title, "Show Alts.");
    controller->ToggleShowAlts();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Update(2702).title, "Hide Alts.");
    EXPECT_EQ(usage->events, (std::vector<std::string>{"HideAlts", "ShowAlts"}));
}

TEST_F(ViewControllerTest, ThePlacardOfAWindowNotInFrontFollowsTheCachedSelection)
{
    // Lives on the stack. The shared pointer below has a deleter that does nothing, so the panel
    // may share the text without freeing it.
    MQRTText paged(nullptr, nullptr);
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "Line of a text long enough for several pages.\r";
    paged.InsertTextAt(MQString(many), MQRangeSpec(0), false, 0);
    auto shared = std::shared_ptr<MQTelaText>(&paged, [](MQTelaText*) {});
    controller = std::make_unique<MCTelaTextViewController>();
    controller->resize(700, 500);
    controller->InitWithText(shared);
    const std::int32_t pages = paged.CountPages(true);
    ASSERT_GT(pages, 2);
    // The panel is never shown here, so its window cannot be active. That is the case in which the
    // page comes from the pane's cached selection, and the test would prove nothing about it
    // otherwise.
    ASSERT_FALSE(controller->window()->isActiveWindow());

    // Page ranges count from 0 and the placard from 1: range 1 is shown as "2". Three characters
    // past the start keep the caret clear of the page's edge.
    const std::int32_t onPageTwo = paged.ResolveRange(MQPageRangeSpec(1)).start + 3;
    controller->GetPane()->SetSelection(MQRangeSpec(onPageTwo, onPageTwo), false);
    controller->UpdatePageString();
    EXPECT_EQ(controller->GetPageButton()->text().toStdString(),
              "2" + std::string(MCTelaTextViewController::kPageSeparator) + std::to_string(pages));

    // Another page, and the pages shown again after none, each show anew.
    const std::int32_t onPageThree = paged.ResolveRange(MQPageRangeSpec(2)).start + 3;
    controller->GetPane()->SetSelection(MQRangeSpec(onPageThree, onPageThree), false);
    controller->UpdatePageString();
    const std::string third = "3" + std::string(MCTelaTextViewController::kPageSeparator) + std::to_string(pages);
    EXPECT_EQ(controller->GetPageButton()->text().toStdString(), third);

    paged.HidePages();
    controller->UpdatePageString();
    // The title gives way to the one for no pages although the selection is still on page three.
    // Once pages are shown again, the same selection gives the same number back.
    EXPECT_EQ(controller->GetPageButton()->text().toStdString(), MCTelaTextViewController::kNoPagesTitle);
    paged.ShowPages();
    controller->UpdatePageString();
    EXPECT_EQ(controller->GetPageButton()->text().toStdString(), third);
    // Must go before paged does. Left to TearDown, the panel would outlive the text on this
    // function's stack.
    controller.reset();
}

// A new page number as wide as the last lays nothing out (a text change
// of a button otherwise has every layout up to the window's laid out
// again); one of another width still gives the placard its room.
TEST_F(ViewControllerTest, ThePagePlacardLaysOutAgainOnlyWhenItsWidthChanges)
{
    MQRTText paged(nullptr, nullptr);
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "Line of a text long enough for several pages.\r";
    paged.InsertTextAt(MQString(many), MQRangeSpec(0), false, 0);
    auto shared = std::shared_ptr<MQTelaText>(&paged, [](MQTelaText*) {});
    controller = std::make_unique<MCTelaTextViewController>();
    controller->resize(700, 500);
    controller->InitWithText(shared);
    controller->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
    const std::int32_t pages = paged.CountPages(true);
    ASSERT_GE(pages, 3);
    QPushButton* placard = controller->GetPageButton();
    // Brings the caret and the view to a page, counted from 0, and returns the placard's title.
    // Posted events are sent before it returns, so a layout request caused by the new title has
    // been delivered, and counted, by then.
    const auto showPage = [&](std::int32_t page) {
        const std::int32_t at = paged.ResolveRange(MQPageRangeSpec(page)).start + 3;
        controller->GetPane()->SetSelection(MQRangeSpec(at, at), false);
        paged.ScrollToRange(1, MQRangeSpec(at));
        controller->UpdatePageString();
        QCoreApplication::sendPostedEvents();
        controller->layout()->activate();
        return placard->text().toStdString();
    };
    const std::string of = std::string(MCTelaTextViewController::kPageSeparator) + std::to_string(pages);
    ASSERT_EQ(showPage(1), "2" + of);
    // Clears what the first title and the showing of the window left in the queue, so that the
    // count below starts from a panel at rest.
    QCoreApplication::processEvents();

    struct LayoutRequests : QObject {
        QWidget* within = nullptr;
        int count = 0;
        // Installed on the application, it sees the events of other windows' objects as well, and
        // counts the layout requests to the panel and the widgets inside it. isWidgetType comes
        // before the cast, which is valid for widgets alone. Returning false lets the event go on
        // to its receiver.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()
                && (watched == within || within->isAncestorOf(static_cast<QWidget*>(watched))))
                ++count;
            return false;
        }
    } requests;
    requests.within = controller.get();
    QCoreApplication::instance()->installEventFilter(&requests);
    const QFontMetrics metrics(placard->font());
    // The premise of the count: in a font whose digits differ in width, going from "2" to "3"
    // would rightly lay out again. Such a font stops the test here instead of failing the count.
    ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("2")), metrics.horizontalAdvance(QStringLiteral("3")));
    EXPECT_EQ(showPage(2), "3" + of);
    EXPECT_EQ(requests.count, 0);

    // The titles that follow do change width and are expected to cause layouts, so the counting
    // ends here.
    QCoreApplication::instance()->removeEventFilter(&requests);

    // A title of another width (none, out of page view, and back) still
    // gives the placard its hint's room.
    const int pagedWidth = placard->width();
    // Hidden first, then shown, so that the second round returns to the title whose width was just
    // measured.
    for (const bool pageView : {false, true}) {
        if (pageView)
            paged.ShowPages();
        else
            paged.HidePages();
        EXPECT_EQ(showPage(2), pageView ? "3" + of : std::string(MCTelaTextViewController::kNoPagesTitle));
        QCoreApplication::processEvents();
        EXPECT_EQ(placard->size(), placard->sizeHint()) << pageView;
        // Checks both ways at once: the width must differ from pagedWidth while the pages are
        // hidden and equal it once they are back.
        EXPECT_EQ(placard->width() == pagedWidth, pageView);
    }
    controller.reset();
}

// Mode 0 blinks, 1 stands still and 2 hides. The parent is shown first, because Qt calls a child
// visible just when its ancestors are too; the parent also owns the caret and deletes it.
TEST(DropCaretTest, ModesBlinkShowAndHideWithOneTimer)
{
    QWidget parent;
    auto* caret = new MCTelaCaretView(&parent);
    parent.show();
    caret->SetDisplayMode(0);
    EXPECT_TRUE(caret->IsBlinking());
    EXPECT_TRUE(caret->isVisible());
    EXPECT_EQ(caret->GetBlinkInterval(), 700);
    caret->SetDisplayMode(0);
    // Setting the blinking mode again must not add a second timer, which would upset the rhythm.
    EXPECT_EQ(caret->findChildren<QTimer*>().size(), 1);
    caret->SetDisplayMode(1);
    EXPECT_FALSE(caret->IsBlinking());
    EXPECT_TRUE(caret->isVisible());
    // A mode with no meaning of its own leaves the caret as it was, here visible and steady from
    // mode 1.
    caret->SetDisplayMode(7);
    EXPECT_TRUE(caret->isVisible());
    caret->SetDisplayMode(2);
    EXPECT_FALSE(caret->isVisible());
    // The timer has to be gone as a child when the call returns; one merely marked for later
    // deletion would still be found.
    EXPECT_TRUE(caret->findChildren<QTimer*>().empty());
}

class ScriptViewTest : public DesktopScriptTest {
public:
    PreferenceFolder preferences;
};

// Checks what a pane gets by being plugged through the script view: the key handler factory for
// scripts, the script itself, and commands that heed a secure document.
TEST_F(ScriptViewTest, PluggingAScriptInstallsTheScriptPanesRulesAndCommands)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "The door opens."}});
    MCScriptTelaTextView view;
    view.resize(600, 300);
    view.SetTheTelaText(script->GetTextPtr());
    MCScriptDisplay* pane = view.GetScriptDisplay();
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(dynamic_cast<MQScriptPaneKeyHandlerFactory*>(pane->GetKeyHandlerFactory()), nullptr);
    EXPECT_EQ(pane->GetScript(), script.get());

    // The second paragraph starts at 17, after sixteen letters and a return, so 20 to 24 is a real
    // range inside it. Copy has something to copy, and when it goes off below the cause is the
    // secure document. CheckSelection hands the range to the pane.
    Text().SetSelection(MQRangeSpec(20, 24), 0);
    pane->CheckSelection();
    const auto enabled = [pane](MQCommandID id) {
        auto* imp = new MQTestUIObject(id);
        const MQCommandUIObject item(imp);
        pane->UpdateCommand(item);
        return imp->enabled;
    };
    EXPECT_TRUE(enabled(MQCommandIDs::kCopy));
    pane->SetDocumentSecure(true);
    EXPECT_FALSE(enabled(MQCommandIDs::kCopy));
    // A secure document stops the text from being taken out, not from being selected.
    EXPECT_TRUE(enabled(MQCommandIDs::kSelectAll));
    EXPECT_TRUE(pane->IsRulerLocked());
}

// Go To Page opens the find window's go-to page; without a find window the
// placard is disabled and a click does nothing.
TEST_F(ViewControllerTest, ThePagePlacardGoesToAPageOnlyWhileAFindWindowCanOpen)
{
    Script({{"Action", "Short."}});
    Open();
    QPushButton* placard = controller->GetPageButton();
    EXPECT_FALSE(placard->isEnabled());
    std::vector<MCTelaTextViewController*> opened;
    QTest::mouseClick(placard, Qt::LeftButton);
    // The command can come without the placard, so a disabled button is not enough: the command
    // itself must do nothing when there is no opener.
    controller->PerformGotoPageCommand();
    EXPECT_TRUE(opened.empty());

    MCTelaTextViewController::SetGotoPageOpener([&](MCTelaTextViewController& c) { opened.push_back(&c); });
    // The opener belongs to the class and not to one panel. Refreshing the page string is what
    // brings this panel's placard in line with it, here and after the opener is taken away.
    controller->UpdatePageString();
    EXPECT_TRUE(placard->isEnabled());
    QTest::mouseClick(placard, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<MCTelaTextViewController*>{controller.get()});

    // The opener refers to the local list, and being static it would outlast this test, so it is
    // taken out before the list goes.
    MCTelaTextViewController::SetGotoPageOpener(nullptr);
    controller->UpdatePageString();
    EXPECT_FALSE(placard->isEnabled());
}

TEST_F(ViewControllerTest, AnOpenerMayReplaceItselfWhileItRuns)
{
    Script({{"Action", "Short."}});
    Open();
    std::vector<std::string> log;
    // Forty letters are more than the common libraries keep inside a string object, so the
    // captured copy has memory of its own. Reading it after the opener was destroyed would touch
    // freed memory.
    const std::string name(40, 'n');
    // Its captures must live until it returns, even once it is replaced.
    MCTelaTextViewController::SetGotoPageOpener([&log, name](MCTelaTextViewController&) {
        // Replaces the function that is running. The next line still reads the captured name, so
        // the caller has to keep the function alive until it returns.
        MCTelaTextViewController::SetGotoPageOpener(nullptr);
        log.push_back(name);
    });
    controller->PerformGotoPageCommand();
    EXPECT_EQ(log, std::vector<std::string>{name});
    EXPECT_FALSE(MCTelaTextViewController::CanGotoPage());
}

TEST_F(ViewControllerTest, TheRulerShowsAndDragsTheSelectedParagraphsIndents)
{
    Script({{"Action", "The door opens slowly."}, {"Character", "BOB"}, {"Dialogue", "Hello there."}});
    Open();
    MCRulerView* view = controller->GetRulerView();
    MCRuler* ruler = view->GetRuler();
    ASSERT_NE(ruler, nullptr);
    // A marker holds its position in inches. It is turned into points and then into an x of the
    // ruler view, the same path the expected indents take from points on.
    const auto markerX = [&](std::int32_t kind) {
        return view->XOf(MQRuler::InchesToPoints(ruler->GetMarker(kind).GetPosition()));
    };
    const auto indents = [&](std::int32_t at) { return Text().GetParagraphDesc(MQRangeSpec(at)); };

    // The markers follow the selection from paragraph to paragraph.
    std::vector<std::int32_t> lefts;
    // NextParagraphStart answers with a negative number after the last paragraph, which ends the
    // loop; three paragraphs give the three entries checked below.
    for (std::int32_t s = 0; s >= 0; s = Text().NextParagraphStart(s)) {
        Text().SetSelection(MQRangeSpec(s), 0);
        const MQParagraphDesc desc = indents(s);
        EXPECT_EQ(markerX(MQRulerMarginMarker::kLeft), view->XOf(desc.GetLeftIndent()));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kRight), view->XOf(desc.GetRightIndent()));
        // The first indent is measured from the left one, so the marker of the first line stands
        // at their sum, and on the left marker when the first indent is 0.
        EXPECT_EQ(markerX(MQRulerMarginMarker::kFirstLine), view->XOf(desc.GetLeftIndent() + desc.GetFirstIndent()));
        lefts.push_back(desc.GetLeftIndent());
    }
    ASSERT_EQ(lefts.size(), 3U);
    // If the action and the dialogue had the same indent, markers that did not move at all would
    // pass the loop.
    EXPECT_NE(lefts[0], lefts[2]);

    // The action's left marker stands over its first letter.
    Text().SetSelection(MQRangeSpec(0), 0);
    const QImage image = controller->GetTextView()->grab().toImage();
    // Starts at the image's width, so a blank picture fails the check. Anything darker than middle
    // grey counts as ink, and three pixels allow for the space a letter leaves at its left.
    int ink = image.width();
    for (int y = 0; y < image.height() / 4; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink = std::min(ink, x);
    EXPECT_NEAR(ink, markerX(MQRulerMarginMarker::kLeft), 3);

    // The dialogue's left marker dragged half an inch to the right with its
    // first line, as one undo step; the undo puts it back.
    const std::int32_t dialogue = Text().NextParagraphStart(Text().NextParagraphStart(0));
    Text().SetSelection(MQRangeSpec(dialogue + 2), 0);
    const MQParagraphDesc before = indents(dialogue);
    const std::uint32_t steps = undo.GetUndoCount();
    const int x = markerX(MQRulerMarginMarker::kLeft);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, MCRulerView::kHeight - 3));
    // The distance counts from the press, not from the last move: 20 and then 36 must end as 36
    // points, not 56.
    QTest::mouseMove(view, QPoint(x + 20, MCRulerView::kHeight - 3));
    QTest::mouseMove(view, QPoint(x + 36, MCRulerView::kHeight - 3));
    // The text view's own paint shows the guide over its image while the
    // drag lasts, in that one column, and not after.
    const auto columnsOffTheImage = [&] {
        MCTelaTextView* textView = controller->GetTextView();
        const QImage shown = textView->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage image =
            controller->GetPane()->GetBackingImage().Image().convertToFormat(QImage::Format_RGB32);
        std::vector<int> columns;
        for (int column = 0; column < std::min(shown.width(), image.width()); ++column)
            for (int y = 0; y < std::min(shown.height(), image.height()); ++y)
                if (shown.pixel(column, y) != image.pixel(column, y)) {
                    columns.push_back(column);
                    break;
                }
        return columns;
    };
    const std::int32_t track = controller->GetPane()->GetRulerTrackPosition();
    // Without a drag the track position is -1, and comparing columns with that would say nothing
    // about the guide.
    ASSERT_GE(track, 0);
    EXPECT_EQ(columnsOffTheImage(), std::vector<int>{track});
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x + 36, MCRulerView::kHeight - 3));
    EXPECT_TRUE(columnsOffTheImage().empty());
    EXPECT_EQ(indents(dialogue).GetLeftIndent(), before.GetLeftIndent() + 36);
    // The first indent is relative, so leaving it unchanged is what makes the first line move
    // along with the left marker.
    EXPECT_EQ(indents(dialogue).GetFirstIndent(), before.GetFirstIndent());
    EXPECT_EQ(indents(0).GetLeftIndent(), lefts[0]);
    EXPECT_EQ(markerX(MQRulerMarginMarker::kLeft), x + 36);
    EXPECT_EQ(controller->GetPane()->GetRulerTrackPosition(), -1);
    // Two moves and a release leave one step, so a single Undo takes back the entire drag.
    EXPECT_EQ(undo.GetUndoCount(), steps + 1);
    undo.Undo();
    EXPECT_EQ(indents(dialogue).GetLeftIndent(), before.GetLeftIndent());
    EXPECT_EQ(markerX(MQRulerMarginMarker::kLeft), x);

    // A secure document's ruler drags nothing.
    controller->GetPane()->SetSecure(true);
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(x, MCRulerView::kHeight - 3));
    QTest::mouseMove(view, QPoint(x + 36, MCRulerView::kHeight - 3));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x + 36, MCRulerView::kHeight - 3));
    EXPECT_EQ(indents(dialogue).GetLeftIndent(), before.GetLeftIndent());
    // The undo above took the drag's step off again, so the count is back at steps, and the locked
    // drag must not add to it.
    EXPECT_EQ(undo.GetUndoCount(), steps);
}

// The cases run in order, each from where the last one left the caret: cue, speech, still the
// speech, then the action again. They cannot be reordered without changing what lefts holds.
TEST_F(ViewControllerTest, TheRulerFollowsTheCaretsParagraphOnceEachKeyEnds)
{
    Script({{"Action", "The door opens slowly."}, {"Character", "BOB"}, {"Dialogue", "Hello there."}});
    Open();
    MCRulerView* view = controller->GetRulerView();
    MCRuler* ruler = view->GetRuler();
    ASSERT_NE(ruler, nullptr);
    MCTelaTextView* textView = controller->GetTextView();
    const auto markerX = [&](std::int32_t kind) {
        return view->XOf(MQRuler::InchesToPoints(ruler->GetMarker(kind).GetPosition()));
    };
    Text().SetSelection(MQRangeSpec(0), 0);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The notices of a key come while it is handled; the markers show the
    // paragraph the caret is in when it ends.
    const Case cases[] = {
        {"down into the cue", Qt::Key_Down, Qt::NoModifier},
        {"to the text's end, in the speech", Qt::Key_End, Qt::ControlModifier},
        {"a character typed there", Qt::Key_A, Qt::NoModifier},
        {"back to the text's start", Qt::Key_Home, Qt::ControlModifier},
    };
    std::vector<std::int32_t> lefts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(textView, c.key, c.modifiers);
        // The ruler catches up when a key ends, so the markers are worth reading just after the
        // view has left its key handling.
        ASSERT_FALSE(textView->IsHandlingKey());
        // The expected indents come from the paragraph the caret is really in, so the test does
        // not assume where a key takes it.
        const MQParagraphDesc desc = Text().GetParagraphDesc(MQRangeSpec(Text().SelectionRange().start));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kLeft), view->XOf(desc.GetLeftIndent()));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kRight), view->XOf(desc.GetRightIndent()));
        EXPECT_EQ(markerX(MQRulerMarginMarker::kFirstLine), view->XOf(desc.GetLeftIndent() + desc.GetFirstIndent()));
        lefts.push_back(desc.GetLeftIndent());
    }
    // The keys did reach paragraphs of other indents.
    EXPECT_NE(lefts[0], lefts[1]);
    // Entry 2 is the letter typed in the speech, so it is left out; entry 3 is the action, reached
    // from the speech.
    EXPECT_NE(lefts[1], lefts[3]);
}

TEST_F(ViewControllerTest, TheRulerLetsGoOfAPaneThatEnds)
{
    Script({{"Action", "The door opens slowly."}, {"Dialogue", "Hello there."}});
    Open();
    MCRulerView* view = controller->GetRulerView();
    // A closing note window ends its text view's pane while the panel stays.
    controller->GetTextView()->EndTelaText();
    EXPECT_EQ(view->GetClient(), nullptr);
    // The ruler still hears every text's selection; it must not ask the pane gone.
    Text().SetSelection(MQRangeSpec(Text().NextParagraphStart(0)), 0);
    // repaint draws at once and not at the next event, so the ruler is made to paint with no
    // client. The press and release after it must likewise find nothing to drag; getting through
    // them is the check.
    view->repaint();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, MCRulerView::kHeight - 3));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(100, MCRulerView::kHeight - 3));
}

} // namespace
