// The rich-text field of a board item: tabbing out of it, focus in and out
// with their notices and undo step, no focus for an item gone or read-only,
// paste by the clipboard's content, the late right click and drawing.
#include "Desktop/Boards/MCTelaControl.h"

#include "Desktop/Boards/MCItemBox.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQClipboardImp.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Desktop/Editor/tests/DesktopEditorTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTelaUndo.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A box of no item that writes down what its control tells it.
class RecordingItemBox : public MCItemBox {
public:
    explicit RecordingItemBox(const std::shared_ptr<MQItem>& item) : MCItemBox(item, std::weak_ptr<MQListItem>()) {}
    using MCItemBox::setCaching;
    void controlBeganEditing(std::uint32_t tabOrder) override { began.push_back(tabOrder); }
    void controlEndedEditing(QWidget* control, bool tabEnter, bool backtab) override
    {
        ended.push_back({control, tabEnter, backtab});
    }
    void prepareUndoForItemControl(QWidget*, MQUndoable*) override { ++undoPrepared; }

    struct Ended {
        QWidget* control;
        bool tabEnter;
        bool backtab;
    };
    std::vector<std::uint32_t> began;
    std::vector<Ended> ended;
    int undoPrepared = 0;
};

class NoticeLog : public MQObserver {
public:
    NoticeLog()
    {
        for (const char* name : {MCTelaControl::kGainedFocus, MCTelaControl::kLostFocus, MCTelaControl::kBoardEdited})
            MQNotificationCenter::GetInstance().AddObserver(this, name, nullptr);
    }
    ~NoticeLog() override { MQNotificationCenter::GetInstance().RemoveObserver(this, "", nullptr); }
    void Notify(const MQNotification& notification) override { names.push_back(notification.GetName().str()); }
    std::vector<std::string> names;
};

class TelaControlTest : public DesktopScriptTest {
protected:
    void SetUp() override
    {
        DesktopScriptTest::SetUp();
        text = std::make_shared<MQTelaText>(&undo, nullptr);
        text->SetPageRect(MQRect(0, 0, 200, 400));
        value = MakeValue(text);
        item = std::make_shared<MQItem>();
        item->SetListItem(&listItem);
        spec.mType = 1;
        spec.mRect = MQRect(4, 4, 150, 40);
        spec.mTabOrder = 3;
        spec.mCueBanner = MQString("Beat title");
        box = std::make_unique<RecordingItemBox>(item);
        box->resize(200, 120);
        other = new QWidget(box.get());
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(4, 60, 50, 20);
    }
    void TearDown() override
    {
        MCTelaControl::SetApplicationActiveQuery(nullptr);
        box.reset();
        // The steps refer to the text: they go first.
        undo.Clear();
        value.reset();
        text.reset();
        DesktopScriptTest::TearDown();
    }
    static std::shared_ptr<MQTextAttributeValue> MakeValue(const std::shared_ptr<MQTelaText>& text)
    {
        auto made = std::make_shared<MQTextAttributeValue>();
        made->SetRichText(text);
        return made;
    }
    MCTelaControl* MakeControl()
    {
        return new MCTelaControl(spec, "Title", value, item, box.get());
    }
    void ShowBox()
    {
        box->show();
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
    }
    std::string Content() const { return text->GetText(MQDocumentRangeSpec(), false, false).str(); }

    std::shared_ptr<MQTelaText> text;
    std::shared_ptr<MQTextAttributeValue> value;
    MQListItem listItem{MQListItem::kBeat};
    std::shared_ptr<MQItem> item;
    MQAttributeControlSpec spec;
    std::unique_ptr<RecordingItemBox> box;
    QWidget* other = nullptr;
};

TEST_F(TelaControlTest, TabAndShiftTabEndEditingAndOtherKeysAreTyped)
{
    MCTelaControl* control = MakeControl();
    EXPECT_EQ(control->geometry(), QRect(4, 4, 150, 40));
    EXPECT_EQ(control->editControlID(), 3u);
    EXPECT_TRUE(control->isEditable());
    EXPECT_EQ(control->keyName(), "Title");
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool ends;
        bool tabEnter;
        bool backtab;
    } cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true, true, false},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, true, false, true},
        {"Back-tab", Qt::Key_Backtab, Qt::ShiftModifier, true, false, true},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->ended.clear();
        const std::string before = Content();
        QTest::keyClick(control, c.key, c.modifiers);
        ASSERT_EQ(box->ended.size(), c.ends ? 1u : 0u);
        if (c.ends) {
            EXPECT_EQ(box->ended[0].control, control);
            EXPECT_EQ(box->ended[0].tabEnter, c.tabEnter);
            EXPECT_EQ(box->ended[0].backtab, c.backtab);
            EXPECT_EQ(Content(), before);
        } else {
            EXPECT_EQ(Content(), before + "a");
        }
    }
    // A disabled control takes no key at all.
    control->setEnabled(false);
    box->ended.clear();
    QTest::keyClick(control, Qt::Key_Tab);
    EXPECT_TRUE(box->ended.empty());
}

TEST_F(TelaControlTest, FocusInAndOutTellTheBoxAndEndTheUndoStep)
{
    NoticeLog notices;
    MCTelaControl* control = MakeControl();
    ShowBox();
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    EXPECT_EQ(box->began, std::vector<std::uint32_t>{3});
    EXPECT_TRUE(control->IsEditing());
    EXPECT_EQ(notices.names, std::vector<std::string>{"Control Gained Focus"});
    QTest::keyClicks(control, "storm");
    EXPECT_EQ(Content(), "storm");
    auto* step = dynamic_cast<MQTelaUndo*>(undo.GetLastUndo());
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->IsComplete());
    EXPECT_FALSE(item->IsChanged());

    other->setFocus();
    EXPECT_FALSE(control->IsEditing());
    ASSERT_EQ(box->ended.size(), 1u);
    EXPECT_FALSE(box->ended[0].tabEnter);
    EXPECT_FALSE(box->ended[0].backtab);
    EXPECT_TRUE(item->IsChanged());
    EXPECT_TRUE(step->IsComplete());
    EXPECT_EQ(notices.names, (std::vector<std::string>{"Control Gained Focus", "Control Lost Focus"}));
    // Typing after it starts a step of its own.
    control->setFocus();
    QTest::keyClicks(control, "s");
    EXPECT_NE(undo.GetLastUndo(), step);
}

TEST_F(TelaControlTest, AnItemGoneOrReadOnlyTakesNoFocus)
{
    const struct {
        const char* name;
        bool editable;
        bool itemGone;
        bool valueGone;
    } cases[] = {
        {"read-only", false, false, false},
        {"item gone", true, true, false},
        {"value gone", true, false, true},
    };
    ShowBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeLog notices;
        box->began.clear();
        auto caseItem = std::make_shared<MQItem>();
        caseItem->SetEditable(c.editable);
        auto caseValue = MakeValue(text);
        auto* control = new MCTelaControl(spec, "Title", caseValue, caseItem, box.get());
        control->show();
        if (c.itemGone)
            caseItem.reset();
        if (c.valueGone)
            caseValue.reset();
        EXPECT_FALSE(control->acceptsFirstResponder());
        control->setFocus();
        EXPECT_FALSE(control->hasFocus());
        EXPECT_TRUE(box->began.empty());
        EXPECT_TRUE(notices.names.empty());
        if (c.itemGone) {
            // Nothing to draw either.
            EXPECT_FALSE(control->drawRect());
        }
        delete control;
    }
}

TEST_F(TelaControlTest, PasteNeedsPlainTextOrTheEnginesScrap)
{
    auto owned = std::make_unique<MQMemoryClipboard>();
    MQMemoryClipboard& clipboard = *owned;
    MQClipboardImp::SetInstance(std::move(owned));
    MCTelaControl* control = MakeControl();
    const struct {
        const char* name;
        const char* type;
        bool enabled;
    } cases[] = {
        {"nothing", nullptr, false},
        {"plain text", "TEXT", true},
        {"the engine's scrap ('PAG1')", "PAG1", true},
        {"a list of items", "ListItems", false},
        {"a picture", "PICT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard.mBoards[MQClipboardImp::kGeneralPasteboard].clear();
        if (c.type)
            clipboard.mBoards[MQClipboardImp::kGeneralPasteboard][c.type] = "x";
        EXPECT_EQ(control->validatePaste(), c.enabled);
    }
    NoticeLog notices;
    control->paste();
    control->cut();
    EXPECT_EQ(notices.names, (std::vector<std::string>{"Beat Board Was Edited", "Beat Board Was Edited"}));
    MQClipboardImp::DeleteInstance();
}

TEST_F(TelaControlTest, ARightClickWhileInactiveIsHandledAQuarterSecondLater)
{
    MCTelaControl* control = MakeControl();
    bool active = true;
    MCTelaControl::SetApplicationActiveQuery([&active] { return active; });
    QTest::mouseClick(control, Qt::RightButton);
    EXPECT_EQ(control->rightClicksHandled(), 1);

    active = false;
    QTest::mouseClick(control, Qt::RightButton);
    EXPECT_EQ(control->rightClicksHandled(), 1);
    QTest::qWait(MCTelaControl::kRightClickDelayMilliseconds / 2);
    EXPECT_EQ(control->rightClicksHandled(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->rightClicksHandled() == 2; }, 2000));

    // A control that goes before its time takes the click with it.
    QTest::mouseClick(control, Qt::RightButton);
    delete control;
    QTest::qWait(MCTelaControl::kRightClickDelayMilliseconds * 2);
}

// Asked to draw while the box builds its cache and nothing of it shows,
// the control logs and draws nothing; it used to raise into the event loop.
TEST_F(TelaControlTest, DrawingAnInvisibleCachedControlIsSkipped)
{
    MCTelaControl* control = MakeControl();
    box->setCaching(true);
    EXPECT_FALSE(control->isVisible());
    EXPECT_NO_THROW(EXPECT_FALSE(control->drawRect()));
    EXPECT_FALSE(control->isTelaTextInitialized());

    box->setCaching(false);
    ShowBox();
    item->SetHidden(true);
    EXPECT_FALSE(control->drawRect());
    item->SetHidden(false);
    box->setShouldUseCachedImage(true);
    EXPECT_FALSE(control->drawRect());
    box->setShouldUseCachedImage(false);
    listItem.GetAttribute(ColorKey())->SetColor(MQColor(65535, 0, 0));
    EXPECT_TRUE(control->drawRect());
    EXPECT_TRUE(control->isTelaTextInitialized());
    EXPECT_EQ(control->placeholder(), QStringLiteral("Beat title"));
    EXPECT_EQ(control->GetBackgroundColor(), QColor(255, 0, 0));
    // A visible control draws while the box caches.
    box->setCaching(true);
    EXPECT_TRUE(control->drawRect());
}

} // namespace
