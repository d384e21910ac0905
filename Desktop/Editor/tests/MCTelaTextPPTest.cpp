// The platform text pane on a real script: the socket and its accessors,
// panes outliving or outlived by their text, the scroll report, keys that
// fail, mouse downs while the application is inactive, the ruler's page and
// guide line, and the text drawn into the pane's image.
#include "Desktop/Editor/MCTelaTextPP.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"

#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"

#include "TelaText/Desktop/TeBackingImage.h"

#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"

#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "Common/Foundation/MQMouseEvent.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A pane that can be told the application is in the background.
class InactivePane : public MCTelaTextPP {
public:
    using MCTelaTextPP::MCTelaTextPP;
    bool IsApplicationActive() const override { return active; }
    void ShowContextMenu(const MQPoint&) override { ++menus; }
    bool active = false;
    int menus = 0;
};

class TelaTextPPTest : public DesktopScriptTest {
public:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        Script({{"Action", "The door opens."}, {"Character", "BOB"}, {"Dialogue", "Hello."}});
        view.resize(800, 600);
        view.setFocusPolicy(Qt::StrongFocus);
        view.show();
        pane = std::make_unique<MCTelaTextPP>(&view);
        pane->ResizeBackingImage(view.size(), 1.0);
    }
    void TearDown() override
    {
        pane.reset();
        DesktopScriptTest::TearDown();
    }
    std::uint32_t EnginePort() { return TeRecordOf(Text().GetEngineRef()).device.port; }
    // A new script on pages of the height, shown whole in a new active pane
    // with the script's keys. The caret is erased by painting the background
    // over it, and the edges of glyphs beside it with it: it starts between
    // two words.
    void ShowScript(const std::vector<std::pair<std::string, std::string>>& paragraphs, int pageHeight,
                    bool scrolls)
    {
        pane.reset();
        undo.ClearUndo();
        script = std::make_unique<MQScript>(&undo);
        Text().SetPageRect(MQRect(0, 0, 612, pageHeight));
        Script(paragraphs);
        if (scrolls)
            Text().SetScrollVertically(true);
        pane = std::make_unique<MCTelaTextPP>(&view);
        pane->ResizeBackingImage(view.size(), 1.0);
        pane->PlugText(script->GetTextPtr());
        pane->SetKeyHandlerFactory(
            std::make_unique<MQScriptPaneKeyHandlerFactory>(Text(), std::make_unique<MCNavigationKeyHandlerFactory>()));
        Text().SetSelection(MQRangeSpec(3, 3), 0);
        pane->CheckSelection();
        pane->Activate();
        pane->DrawText();
    }

    QWidget view;
    std::unique_ptr<MCTelaTextPP> pane;
};

TEST_F(TelaTextPPTest, WithoutATextEveryAccessorIsNullAndNothingIsDone)
{
    EXPECT_FALSE(pane->HasText());
    EXPECT_EQ(pane->GetText(), nullptr);
    EXPECT_EQ(pane->GetTextInterface(), nullptr);
    EXPECT_EQ(pane->GetScrollable(), nullptr);
    EXPECT_EQ(pane->GetUndoable(), nullptr);
    EXPECT_EQ(pane->GetUndoMgr(), nullptr);
    EXPECT_FALSE(pane->HandleKey(MQKey('a', 0)));
    EXPECT_EQ(pane->GetZoom(), 0);
    EXPECT_EQ(pane->GetPageRect(), kZeroRect);
    EXPECT_TRUE(pane->GetTabStops(MQSelectionRangeSpec()).empty());
    EXPECT_FALSE(pane->WantsRedrawOnUpdate());
    pane->SaveSelectionOnResign();
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(std::numeric_limits<std::int32_t>::max(), 0));

    // A text interface that is no text object plugs nothing either.
    pane->PlugText(nullptr);
    EXPECT_FALSE(pane->HasText());
}

TEST_F(TelaTextPPTest, AnswersForItsTextUntilTheTextGoes)
{
    pane->PlugText(script->GetTextPtr());
    ASSERT_TRUE(pane->HasText());
    EXPECT_EQ(pane->GetText(), &Text());
    EXPECT_EQ(pane->GetTextInterface(), static_cast<MQTextInterface*>(&Text()));
    EXPECT_EQ(pane->GetScrollable(), static_cast<MQScrollable*>(&Text()));
    EXPECT_EQ(pane->GetUndoable(), static_cast<MQUndoable*>(&Text()));
    EXPECT_TRUE(pane->IsPlugged());

    pane->Activate();
    ASSERT_EQ(Text().GetDisplay(), pane.get());
    script.reset();
    EXPECT_FALSE(pane->HasText());
    EXPECT_EQ(pane->GetTextInterface(), nullptr);
    EXPECT_FALSE(pane->HandleKey(MQKey('a', 0)));
    pane->Redraw();
    pane->DrawIfNeeded();
}

TEST_F(TelaTextPPTest, ADestroyedPaneLeavesOtherDisplaysOfItsTextAlone)
{
    QWidget otherView;
    otherView.resize(400, 300);
    otherView.show();
    auto other = std::make_unique<MCTelaTextPP>(&otherView);
    pane->PlugText(script->GetTextPtr());
    other->PlugText(script->GetTextPtr());
    EXPECT_EQ(Text().GetSocketCount(), 2u);

    other->Activate();
    ASSERT_EQ(Text().GetDisplay(), other.get());
    const std::uint32_t otherPort = EnginePort();
    const MQPaintSurface surface = Text().GetPaintSurface();

    pane.reset();
    EXPECT_EQ(Text().GetSocketCount(), 1u);
    EXPECT_EQ(Text().GetDisplay(), other.get());
    EXPECT_EQ(EnginePort(), otherPort);
    EXPECT_TRUE(Text().GetPaintSurface() == surface);

    // The pane that showed it gives the text back to the engine's own port.
    other.reset();
    EXPECT_EQ(Text().GetDisplay(), nullptr);
    EXPECT_EQ(EnginePort(), MQTextEngine::Globals().default_device.port);
    EXPECT_FALSE(Text().HasSockets());
}

TEST_F(TelaTextPPTest, SettingTheScrollPositionAlwaysPostsItsChange)
{
    pane->PlugText(script->GetTextPtr());
    int scrolled = 0;
    pane->SetScrolledHandler([&] { ++scrolled; });
    NotificationLog log{MQNotificationNames::kScrollPositionChanged};
    const MQDisplayPane* subject = pane.get();

    pane->SetScrollPosition(MQPoint(0, 40));
    pane->SetScrollPosition(MQPoint(0, 40));
    EXPECT_EQ(log.Count(MQNotificationNames::kScrollPositionChanged, subject), 2);
    EXPECT_EQ(scrolled, 2);
    EXPECT_EQ(pane->GetScrollPosition(), MQPoint(0, 40));
    EXPECT_EQ(pane->GetHorizontalScroll(), 0);
}

TEST_F(TelaTextPPTest, ScrollingByTheScrollBarsReportsThePositionToThePane)
{
    std::string lines;
    for (int i = 0; i < 120; ++i)
        lines += "Line.\r";
    Text().InsertText(MQString(lines), MQRangeSpec(0));
    pane->PlugText(script->GetTextPtr());
    pane->Activate();
    Text().SetScrollVertically(true);
    NotificationLog log{MQNotificationNames::kScrollPositionChanged};

    pane->SetScrollComponent(true, 20);
    EXPECT_EQ(Text().GetScrollValues().y, 20);
    EXPECT_EQ(pane->GetScrollPosition(), Text().GetScrollValues());
    pane->ScrollByCode(3, true);
    EXPECT_GT(Text().GetScrollValues().y, 20);
    EXPECT_EQ(pane->GetScrollPosition(), Text().GetScrollValues());
    EXPECT_GE(log.Count(MQNotificationNames::kScrollPositionChanged, pane.get()), 2);

    const QPoint origin = view.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(pane->GetScreenRect(), MQRect(origin.x(), origin.y(), 800, 600));
}

TEST_F(TelaTextPPTest, TypedKeysReachTheTextAndItsDrawingReachesTheImage)
{
    pane->PlugText(script->GetTextPtr());
    pane->Activate();
    pane->DrawText();
    const int before = InkedPixels(pane->GetBackingImage().Image());
    EXPECT_GT(before, 0);
    Text().SetSelection(MQRangeSpec(3, 3), 0);
    pane->CheckSelection();
    NotificationLog log{MQNotificationNames::kSelectionChanged};
    pane->GetBackingImage().ResetGlyphsDrawn();

    EXPECT_TRUE(pane->HandleKey(MQKey('x', 0)));
    EXPECT_GT(pane->GetBackingImage().GlyphsDrawn(), 0);
    EXPECT_EQ(EnginePort(), TeRecordOf(Text().GetEngineRef()).device.port);
    EXPECT_EQ(Content().substr(0, 5), "Thex ");
    EXPECT_EQ(log.Count(MQNotificationNames::kSelectionChanged, pane.get()), 1);
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(4, 4));
    EXPECT_FALSE(pane->GetBackingImage().TakeDirty().isEmpty());

    // A control byte typed as a character is dropped; a named key is not.
    EXPECT_FALSE(pane->HandleKey(MQKey('\t', 0)));
    EXPECT_TRUE(pane->HandleKeyWithModifiers(MQKey(MQKey::kDelete), 0));
    EXPECT_EQ(Content().substr(0, 4), "The ");
}

TEST_F(TelaTextPPTest, ChangesMadeWhileDrawingWasOffAreDrawnWholeAfterwards)
{
    pane->PlugText(script->GetTextPtr());
    pane->SetKeyHandlerFactory(
        std::make_unique<MQScriptPaneKeyHandlerFactory>(Text(), std::make_unique<MCNavigationKeyHandlerFactory>()));
    pane->Activate();
    pane->DrawText();
    Text().SetSelection(MQRangeSpec(19, 19), 0);
    pane->CheckSelection();
    ASSERT_FALSE(pane->IsFullDrawDue());

    // A batch that puts text in away from the caret draws nothing itself.
    Text().BeginChanges();
    Text().InsertTextAt(MQString("Slowly. "), MQRangeSpec(0), false, 1);
    Text().SetSelection(MQRangeSpec(27, 27), 1);
    Text().EndChanges(1);
    EXPECT_TRUE(pane->IsFullDrawDue());
    pane->GetBackingImage().ResetGlyphsDrawn();
    pane->DrawIfNeeded();
    EXPECT_GT(pane->GetBackingImage().GlyphsDrawn(), 0);

    // Tab at the end of the cue makes a paragraph and changes its element:
    // the element change draws its paragraph and what it moved, not the
    // whole view, and a key drawn as it goes asks for no whole redraw.
    pane->GetBackingImage().ResetGlyphsDrawn();
    const MQScriptPageBreaks& breaks = Text().GetPageBreaks();
    const std::int64_t passes = breaks.GetPassCount();
    EXPECT_TRUE(pane->HandleKey(MQKey(MQKey::kTab)));
    EXPECT_EQ(ElementTypes().size(), 4u);
    // The paragraph and its element are laid out together: the script's
    // one block once, not once for each.
    EXPECT_EQ(breaks.GetPassCount() - passes, 1);
    EXPECT_FALSE(pane->IsFullDrawDue());
    const std::int64_t tabGlyphs = pane->GetBackingImage().GlyphsDrawn();
    EXPECT_GT(tabGlyphs, 0);
    pane->GetBackingImage().ResetGlyphsDrawn();
    pane->DrawText();
    EXPECT_LT(tabGlyphs, pane->GetBackingImage().GlyphsDrawn());
    EXPECT_TRUE(pane->HandleKey(MQKey('x', 0)));
    EXPECT_FALSE(pane->IsFullDrawDue());
}

// Antialiased text drawn again over itself blends twice and looks bold: a
// redraw must leave the image as one drawing on a fresh image would.
TEST_F(TelaTextPPTest, EveryRedrawLooksLikeOneDrawingOnAFreshImage)
{
    using Paragraphs = std::vector<std::pair<std::string, std::string>>;
    const Paragraphs scene{{"Action", "The door opens."}, {"Character", "BOB"}, {"Dialogue", "Hello."}};
    // Short pages: the lines below the cue run over page breaks the
    // screenplay rules place, in view.
    Paragraphs pages = scene;
    for (int i = 0; i < 12; ++i) {
        pages.emplace_back("Action", "He waits by the door and listens.");
        pages.emplace_back("Character", "BOB");
        pages.emplace_back("Dialogue", "Anyone there? Anyone at all?");
    }
    struct Case {
        const char* name;
        std::int32_t caret;
        std::optional<MQKey> key; // none: the whole view drawn again
        int pageHeight;
        const Paragraphs& paragraphs;
    };
    const Case cases[] = {
        {"drawn whole again", 3, std::nullopt, 3000, scene},
        {"a typed character", 3, MQKey('x', 0), 3000, scene},
        {"a Tab that makes a paragraph", 19, MQKey(MQKey::kTab), 3000, scene},
        {"a Return that changes the element", 19, MQKey(MQKey::kEnter), 3000, scene},
        {"a Tab above page breaks", 19, MQKey(MQKey::kTab), 300, pages},
        {"a PageDown", 19, MQKey(MQKey::kPageDown), 300, pages},
        // The view's height is no whole number of pages: where the old
        // view showed text, the new one shows a page's margins.
        {"a PageDown onto page margins", 19, MQKey(MQKey::kPageDown), 350, pages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowScript(c.paragraphs, c.pageHeight, false);
        Text().SetSelection(MQRangeSpec(c.caret, c.caret), 0);
        pane->CheckSelection();
        if (c.key) {
            ASSERT_TRUE(pane->HandleKey(*c.key));
            pane->DrawIfNeeded();
        } else {
            pane->Redraw();
            pane->DrawText();
        }
        // The caret blinks: it is not what is compared.
        Text().SetActive(false);

        MCTelaTextPP fresh;
        fresh.ResizeBackingImage(view.size(), 1.0);
        fresh.PlugText(script->GetTextPtr());
        fresh.DrawText();
        const QImage& drawn = pane->GetBackingImage().Image();
        const QImage& once = fresh.GetBackingImage().Image();
        ASSERT_EQ(drawn.size(), once.size());
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != once.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        EXPECT_GT(InkedPixels(once), 0);
    }
}

// A key typed where the view does not show brings the caret into view. The
// view moves with drawing off (a multi-page text goes on by half a view), so
// the view it lands on is drawn whole, as a redraw of the pane draws it.
TEST_F(TelaTextPPTest, AKeyOutOfViewDrawsTheViewItScrollsTo)
{
    std::vector<std::pair<std::string, std::string>> paragraphs;
    for (int i = 0; i < 30; ++i) {
        paragraphs.emplace_back("Action", "He waits by the door and listens.");
        paragraphs.emplace_back("Character", "BOB");
        paragraphs.emplace_back("Dialogue", "Anyone there? Anyone at all?");
    }
    struct Case {
        const char* name;
        MQKey key;
    };
    const Case cases[] = {{"a typed character", MQKey('x', 0)}, {"a Return", MQKey(MQKey::kEnter)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowScript(paragraphs, 300, true);
        // Inside the last speech, pages below the view.
        const std::int32_t caret = Text().GetTextLength() - 10;
        Text().SetSelection(MQRangeSpec(caret, caret), 0);
        const MQPoint shown = Text().GetScrollValues();
        ASSERT_TRUE(pane->HandleKey(c.key));
        pane->DrawIfNeeded();
        EXPECT_NE(Text().GetScrollValues(), shown);
        Text().SetActive(false);
        const QImage drawn = pane->GetBackingImage().Image().copy();
        pane->Redraw();
        pane->DrawText();
        EXPECT_TRUE(drawn == pane->GetBackingImage().Image());
        EXPECT_GT(InkedPixels(drawn), 0);
    }
}

class ThrowingFactory : public MQKeyHandlerFactory {
public:
    ThrowingFactory() : MQKeyHandlerFactory(std::make_unique<MQNavigationKeyHandlerFactory>()) {}
    std::unique_ptr<MQKeyHandler> CreateHandler(MQTextPane&, const MQKeyEvent&) override
    {
        class Fails : public MQKeyHandler {
        public:
            bool Handle() override { throw 42; }
        };
        return std::make_unique<Fails>();
    }
};

TEST_F(TelaTextPPTest, AKeyThatFailsInAnyWayIsReportedAndNotUsed)
{
    pane->PlugText(script->GetTextPtr());
    pane->SetKeyHandlerFactory(std::make_unique<ThrowingFactory>());
    NotificationLog log{MQNotificationNames::kSelectionChanged};

    EXPECT_FALSE(pane->HandleKey(MQKey('x', 0)));
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(pane->IsInteractionActive());
    EXPECT_TRUE(log.posted.empty());
    EXPECT_EQ(Content().substr(0, 4), "The ");
}

TEST_F(TelaTextPPTest, MouseDownsWaitForTheApplicationToBeActive)
{
    InactivePane inactive(&view);
    inactive.PlugText(script->GetTextPtr());
    inactive.Activate();
    Text().SetSelection(MQRangeSpec(0, 0), 0);
    inactive.CheckSelection();
    const MQMouseEvent press(false, false, false, 0, 1, MQGenericPoint<int>(200, 20), false);
    const MQMouseEvent right(false, false, false, 0, 1, MQGenericPoint<int>(200, 20), true);

    inactive.MouseDown(right, MQPoint(200, 20));
    inactive.MouseDown(press, MQPoint(200, 20));
    EXPECT_EQ(inactive.menus, 0);
    EXPECT_FALSE(inactive.IsInteractionActive());
    EXPECT_EQ(Selection().start, 0);

    inactive.active = true;
    inactive.MouseDown(right, MQPoint(200, 20));
    EXPECT_EQ(inactive.menus, 1);
    EXPECT_FALSE(inactive.IsInteractionActive());
    inactive.MouseDown(press, MQPoint(200, 20));
    EXPECT_TRUE(inactive.IsInteractionActive());
    inactive.MouseUp(press);
    EXPECT_FALSE(inactive.IsInteractionActive());
}

TEST_F(TelaTextPPTest, ThePageIsCentredInAWiderViewAndAtZeroInANarrowerOne)
{
    pane->PlugText(script->GetTextPtr());
    ASSERT_EQ(pane->GetZoom(), 1000);
    const MQRect page = pane->GetPageRect();
    EXPECT_EQ(page.origin.x, 94);
    EXPECT_EQ(page.size.width, 612);

    view.resize(500, 600);
    EXPECT_EQ(pane->GetPageRect().origin.x, 0);
}

TEST_F(TelaTextPPTest, TheRulerGuideShowsOnlyDuringADrag)
{
    pane->PlugText(script->GetTextPtr());
    Text().SetPageRect(MQRect(40, 0, 612, 3000));
    auto guideColumns = [&] {
        QImage image(800, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pane->DrawRulerGuide(painter);
        painter.end();
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, 50) & 0xFFFFFF) != 0xFFFFFF)
                columns.push_back(x);
        return columns;
    };
    EXPECT_TRUE(guideColumns().empty());

    pane->ShowGuide(300);
    EXPECT_EQ(pane->GetRulerTrackPosition(), 300);
    // The ruler hands the x of the view: the page's offset is in it.
    EXPECT_EQ(guideColumns(), std::vector<int>{300});

    pane->HideGuide();
    EXPECT_EQ(pane->GetRulerTrackPosition(), -1);
    EXPECT_TRUE(guideColumns().empty());
}

TEST_F(TelaTextPPTest, ResigningKeepsTheSelectionWithoutANotification)
{
    pane->PlugText(script->GetTextPtr());
    pane->Activate();
    pane->CheckSelection();
    Text().SetSelectionRange(MQRangeSpec(4, 8), 0);
    NotificationLog log{MQNotificationNames::kSelectionChanged, MQNotificationNames::kSelectionDidChange};

    pane->SaveSelectionOnResign();
    EXPECT_EQ(pane->GetCachedSelection(), std::make_pair(4, 8));
    EXPECT_TRUE(log.posted.empty());
}

TEST_F(TelaTextPPTest, TheRulerChangesTheSelectedParagraphsAndTheirTabs)
{
    pane->PlugText(script->GetTextPtr());
    Text().SetSelectionRange(MQRangeSpec(0, 0), 0);
    NotificationLog log{MQNotificationNames::kTextChanged};

    pane->SetTab(MQTabStop(144, 1), MQSelectionRangeSpec());
    const std::vector<MQTabStop> tabs = pane->GetTabStops(MQSelectionRangeSpec());
    ASSERT_FALSE(tabs.empty());
    EXPECT_EQ(tabs.front().GetPosition(), 144);

    MQParagraphDesc desc = pane->GetParagraphSpec(MQSelectionRangeSpec());
    desc.SetLeftIndent(desc.GetLeftIndent() + 36);
    pane->SetParagraphDesc(desc, MQSelectionRangeSpec());
    EXPECT_EQ(pane->GetParagraphSpec(MQSelectionRangeSpec()).GetLeftIndent(), desc.GetLeftIndent());
    EXPECT_GE(log.Count(MQNotificationNames::kTextChanged, static_cast<MQTextInterface*>(&Text())), 1);

    pane->SetSecure(true);
    EXPECT_TRUE(pane->IsRulerLocked());
}

} // namespace
