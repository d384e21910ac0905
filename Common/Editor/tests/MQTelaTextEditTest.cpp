// The edit field's text binding and its link clicks.
#include "Common/Editor/MQTelaTextEdit.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaCmdHandler.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"

#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"
#include "Common/Framework/tests/MQTestUIObject.h"
#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQMessageHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests the edit field from binding a text through typing, drawing and edit commands to opening
// links. Link clicks end in two recorders, one for the question put to the user and one for the
// launcher, so nothing is really opened and the order of both can be compared. The launcher, the
// question, the user's consent and the last input kind are shared by all fields, so the fixture
// sets them before each test and resets them afterwards. Some tests use a field that records its
// layout calls, others a field with nothing overridden.
class TestEdit : public MQTelaTextEdit {
public:
    TestEdit() : MQTelaTextEdit(7) {}
    void SetText(const MQString& text) override
    {
        // The old text is deleted first, so offset 0 is the start of an empty text and the new
        // text replaces it whole.
        GetText()->DeleteRanges(MQDocumentRangeSpec());
        GetText()->InsertText(text, MQRangeSpec(0));
    }
    bool LayOut(const MQRect& place, bool final) override
    {
        // Notes the left edge and the final flag instead of laying anything out. Tests give each
        // StartEditing a different left edge to tell the calls apart.
        placed.push_back(std::to_string(place.origin.x) + (final ? " final" : ""));
        return true;
    }
    std::vector<std::string> placed;
};

class RecordingLauncher : public MQApplicationLauncher {
public:
    // Keeps a reference to the fixture's list, so the launcher has to be deleted before the
    // fixture goes; TearDown does that.
    explicit RecordingLauncher(std::vector<std::string>& opened) : mOpened(opened) {}
    void OpenURL(const std::string& address) override { mOpened.push_back(address); }

private:
    std::vector<std::string>& mOpened;
};

class MQTelaTextEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Done once for the whole suite: the periodic actions are installed before the engine
        // starts, and the engine runs on the null platform, without a real window system.
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
    void SetUp() override
    {
        MQApplicationLauncher::SetInstance(std::make_unique<RecordingLauncher>(opened));
        // Consent outlives a single field, so an agreement from an earlier test would otherwise
        // suppress the question in this one.
        MQTelaTextEdit::ForgetLinkConsent();
        // The lambda captures the fixture and reads answer at the time of the call, so a test can
        // change the reply between clicks. TearDown clears it before the fixture is destroyed.
        MQTelaTextEdit::SetLinkQuestion([this](const std::string& address) {
            asked.push_back(address);
            return answer;
        });
        // Link clicks are refused after a key, so each test starts as if the mouse had been used
        // last.
        SetLastInputKind(MQInputKind::Mouse);
    }
    void TearDown() override
    {
        MQTelaTextEdit::SetLinkQuestion(nullptr);
        MQTelaTextEdit::ForgetLinkConsent();
        MQApplicationLauncher::DeleteInstance();
        SetLastInputKind(MQInputKind::Plain);
    }

    std::vector<std::string> opened;
    std::vector<std::string> asked;
    bool answer = true;
};

TEST_F(MQTelaTextEditTest, ARestartedFieldKeepsOneHandlerAndOneListener)
{
    TestEdit field;
    EXPECT_EQ(field.GetKind(), 7);
    ASSERT_NE(field.GetText(), nullptr);
    EXPECT_TRUE(field.StartEditing(MQRect(4, 0, 100, 20), MQString("A summary"), 0, true));
    EXPECT_EQ(field.GetOption(), 0);
    // "A summary" has nine characters, so the field's own text holds the string and nothing more.
    EXPECT_EQ(field.GetText()->GetTextLength(), 9);
    EXPECT_NE(field.GetText()->GetMouseListener(), nullptr);

    // A weak pointer, so that the test does not keep the field's first text alive. It must expire
    // once the field takes over card.
    const std::weak_ptr<MQTelaText> own = field.GetText();
    auto card = std::make_shared<MQTelaText>(nullptr, nullptr);
    EXPECT_TRUE(field.StartEditing(MQRect(9, 0, 100, 20), card, 1, false));
    EXPECT_TRUE(own.expired());
    EXPECT_EQ(field.GetText(), card);
    EXPECT_EQ(field.GetTextInterface(), card.get());
    ASSERT_NE(field.GetCommandHandler(), nullptr);
    EXPECT_EQ(card->GetMouseListener(), &field.GetMouseListener());

    auto other = std::make_shared<MQTelaText>(nullptr, nullptr);
    field.StartEditing(MQRect(1, 0, 100, 20), other, 1, false);
    // The test still holds card, so the old text lives on after the field has moved to another.
    // The field therefore has to take its listener off, or clicks in card would still reach it.
    EXPECT_EQ(card->GetMouseListener(), nullptr);
    EXPECT_EQ(other->GetMouseListener(), &field.GetMouseListener());
    // One layout for each StartEditing, in order; the last argument arrives as the final flag,
    // which is true for the first call alone.
    EXPECT_EQ(field.placed, (std::vector<std::string>{"4 final", "9", "1"}));
}

TEST_F(MQTelaTextEditTest, ALinkOpensOnlyOnAClickStrictlyInsideIt)
{
    TestEdit field;
    field.StartEditing(MQRect(), MQString("see https://example.com/x now"), 1, true);
    MQTelaText& text = *field.GetText();
    // The address starts after the four characters of "see " and is 21 long, so the link covers 4
    // up to 25.
    const MQRange link{4, 25};
    const std::string address = "https://example.com/x";
    struct Case {
        const char* name;
        std::int32_t caret;
        int verb;
        bool byKey;
        bool opens;
    };
    // Each refused row breaks one condition, and the last row meets them all: caret strictly
    // between 4 and 25, verb 2, and the mouse as the last input.
    const std::vector<Case> cases = {
        {"at the link's start", 4, 2, false, false},
        {"at its end", 25, 2, false, false},
        {"another verb", 10, 1, false, false},
        {"after an arrow key", 10, 2, true, false},
        {"inside", 10, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The launcher adds to the same list for the whole test, so it is emptied to count the
        // opens of this row.
        opened.clear();
        text.SetSelectionRange(MQRangeSpec(c.caret), 0);
        SetLastInputKind(c.byKey ? MQInputKind::Key : MQInputKind::Mouse);
        EXPECT_EQ(MQTelaTextEdit::LinkClickProc(text, link, c.verb, address), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1U : 0U);
    }
    text.SetSelectionRange(MQRangeSpec(5, 8), 0);
    // The last row left the input kind at Mouse, and 5 to 8 lies inside the link, so the refusal
    // comes from the selection being a range instead of a caret.
    EXPECT_FALSE(MQTelaTextEdit::LinkClickProc(text, link, 2, address));
}

TEST_F(MQTelaTextEditTest, OnlyWebAndMailAddressesOpenAndTheFirstIsAskedFor)
{
    TestEdit field;
    field.StartEditing(MQRect(), MQString("link"), 1, true);
    MQTelaText& text = *field.GetText();
    // Caret 1 is strictly inside the link from 0 to 2, so in the clicks below just the address and
    // the user's answer decide.
    text.SetSelectionRange(MQRangeSpec(1), 0);
    const MQRange link{0, 2};
    struct Case {
        const char* address;
        bool openable;
    };
    // The scheme must be lower case and a host must follow it. Spaces, quotes and bytes beyond
    // ASCII are refused. A mailto needs exactly one @ with a name and a host; its fields may be
    // subject, body, cc, bcc and to, each with an equals sign, and an address in cc must itself be
    // complete.
    const std::vector<Case> cases = {
        {"http://example.com", true},
        {"https://example.com:8443/a?b=c#d", true},
        {"mailto:writer@example.com", true},
        {"HTTP://example.com", false},
        {"https://", false},
        {"https://-example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"https://exa$mple.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:nobody", false},
        {"mailto:a@b@c", false},
        {"mailto:a@b.org?subject=Hi&cc=c@d.org,e@f.org&body=See", true},
        {"mailto:a@b.org?bcc=x@y.org&to=z@w.org", true},
        {"mailto:a@b.org?attach=/etc/passwd", false},
        {"mailto:a@b.org?cc=nobody", false},
        {"mailto:a@b.org?subject", false},
        {"mailto:a@b_c.org", false},
        {"ftp://example.com", false},
        {"https://example.com/\xD5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(MQTelaTextEdit::IsOpenableLink(c.address), c.openable);
    }

    // A refusal opens nothing and is not remembered, so the same address is asked about again
    // further down.
    answer = false;
    EXPECT_FALSE(MQTelaTextEdit::LinkClickProc(text, link, 2, "https://example.com"));
    // The address is checked before the question, so this click leaves no entry in asked.
    EXPECT_FALSE(MQTelaTextEdit::LinkClickProc(text, link, 2, "javascript:alert(1)"));
    answer = true;
    EXPECT_TRUE(MQTelaTextEdit::LinkClickProc(text, link, 2, "https://example.com"));
    // The consent given for the web address covers this mail address too: it opens without a
    // further question.
    EXPECT_TRUE(MQTelaTextEdit::LinkClickProc(text, link, 2, "mailto:writer@example.com"));
    // Asked until the user agreed, and never for an address that cannot open.
    EXPECT_EQ(asked, (std::vector<std::string>{"https://example.com", "https://example.com"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com", "mailto:writer@example.com"}));
}

} // namespace

namespace {

// The field as the scene panes use it, with nothing overridden.
class PlainField : public MQTelaTextEdit {
public:
    PlainField() : MQTelaTextEdit(1) {}
};

class MessageLog : public MQMessageHandler {
public:
    explicit MessageLog(MQMessageDispatcher& dispatcher)
    {
        // The three messages the field is expected to send, listed before the handler joins the
        // dispatcher.
        mMessageNames = {MQString("Edit Modified"), MQString("Edit Escape Key Pressed"), MQString("Tab Key Received")};
        SetDispatcher(&dispatcher);
    }
    void HandleMessage(const MQMessage& message) override
    {
        // Name and parameter are joined without a space, so a tab message with parameter 1 is
        // stored as "Tab Key Received1".
        heard.push_back(message.GetName().str() + message.GetParameter().str());
    }
    std::vector<std::string> heard;
};

class PlaceholderGraphics : public MQTestGraphicsImp {
public:
    explicit PlaceholderGraphics(std::vector<std::string>& texts) : mTexts(texts) {}
    // Records just the string; rectangle, font and flags are ignored, so the tests say nothing
    // about where the text is drawn.
    void DrawTextInRect(const std::string& text, const MQRect&, int32_t, const MQFontSpec&, bool) override
    {
        mTexts.push_back(text);
    }

private:
    std::vector<std::string>& mTexts;
};

} // namespace

TEST_F(MQTelaTextEditTest, AddressesInTheTextBecomeLinksWhereTheyStood)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<MQTextLink> links;
    };
    const std::vector<Case> cases = {
        {"a www word mid-sentence", "see www.x.org now", {{"www.x.org", 4, "http://www.x.org"}}},
        {"mailto at the very end", "write mailto:a@b", {{"mailto:a@b", 6, "mailto:a@b"}}},
        {"http then https",
         "http://a.org and https://b.org",
         {{"http://a.org", 0, "http://a.org"}, {"https://b.org", 17, "https://b.org"}}},
        {"www inside an http link is not found again", "go http://www.a.org\rok",
         {{"http://www.a.org", 3, "http://www.a.org"}}},
        {"no address", "plain words", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s = c.text;
        EXPECT_EQ(MQTelaTextEdit::FindLinks(s), c.links);
        // FindLinks is given a copy that it could change, and must leave the characters as they
        // were.
        EXPECT_EQ(s, c.text);
        PlainField field;
        field.StartEditing(MQRect(0, 0, 300, 20), MQString(c.text), 0, true);
        EXPECT_EQ(field.GetString(), c.text);
        // The field has to find the same links by itself when the text arrives through
        // StartEditing.
        EXPECT_EQ(field.GetLinks(), c.links);
        for (const MQTextLink& link : c.links)
            EXPECT_EQ(c.text.substr(static_cast<std::size_t>(link.offset), link.text.size()), link.text);
    }
}

TEST_F(MQTelaTextEditTest, ASingleLineFieldNeverWrapsAndDropsReturn)
{
    PlainField field;
    MessageLog log(field);
    // The 0 makes a single-line field; the second field below passes 1 and takes several lines.
    field.StartEditing(MQRect(10, 10, 200, 20), MQString(""), 0, true);
    EXPECT_TRUE(field.IsActive());
    EXPECT_FALSE(field.IsMultiLine());
    // The page has a fixed width that does not come from the 200 of the rectangle, so the line has
    // room to run on past the visible edge.
    EXPECT_EQ(field.GetText()->GetPageRect().size.width, MQTelaTextEdit::kSingleLinePageWidth);
    field.TypeKey(MQKeyEvent(MQKey(MQKey::kEnter)));
    // A dropped Return must not announce an edit either, as the text has not changed.
    EXPECT_TRUE(log.heard.empty());
    EXPECT_EQ(field.GetString(), "");
    field.Escape();
    field.SendTabKey(true);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"Edit Escape Key Pressed", "Tab Key Received1"}));
    // A multi-line field keeps its width and takes Return.
    PlainField lines;
    MessageLog linesLog(lines);
    lines.StartEditing(MQRect(10, 10, 200, 80), MQString(""), 1, true);
    // The page is 3 narrower than the rectangle on each side: 200 - 6 = 194.
    EXPECT_EQ(lines.GetText()->GetPageRect().size.width, 200 - 2 * 3);
    lines.TypeKey(MQKeyEvent(MQKey(MQKey::kEnter)));
    EXPECT_EQ(linesLog.heard, std::vector<std::string>{"Edit Modified"});
    lines.EndEditing();
    EXPECT_FALSE(lines.IsActive());
}

TEST_F(MQTelaTextEditTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty)
{
    PlainField field;
    field.StartEditing(MQRect(0, 0, 200, 20), MQString(""), 0, true);
    field.SetPlaceholder("Add Scene Summary");
    std::vector<std::string> drawn;
    // The graphics object writes into drawn, which is declared first and so outlives it.
    MQGraphics graphics(new PlaceholderGraphics(drawn));
    field.Draw(graphics, true);
    EXPECT_EQ(drawn, std::vector<std::string>{"Add Scene Summary"});
    field.TypeKey(MQKeyEvent(MQKey('a', 0)));
    // Emptied before the second drawing, or the placeholder recorded by the first would still be
    // there.
    drawn.clear();
    field.Draw(graphics, true);
    EXPECT_TRUE(drawn.empty());
    // Without the content flag nothing of the text is drawn.
    field.GetText()->DeleteRanges(MQDocumentRangeSpec());
    // The text is empty again, so the placeholder would be due; that it is missing comes from the
    // false flag alone.
    field.Draw(graphics, false);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(MQTelaTextEditTest, TheFieldsEditCommandsAndUndoLeftToTheWindow)
{
    auto clipboard = std::make_unique<MQMemoryClipboard>();
    // A clipboard in memory replaces the system's, so Paste starts off with nothing to offer and
    // the user's own clipboard is not touched.
    MQClipboardImp::SetInstance(std::move(clipboard));
    PlainField field;
    field.StartEditing(MQRect(0, 0, 200, 20), MQString("Night falls."), 1, true);
    const auto state = [&](MQCommandID id) {
        auto* ui = new MQTestUIObject(id);
        const MQCommandUIObject item(ui);
        const bool handled = field.ValidateCommand(item);
        // Both results go into one string, because an item can be claimed by the field and still
        // be off, as Undo is here, or be passed on with its state unchanged.
        return std::string(handled ? "handled " : "passed ") + (ui->enabled ? "on" : "off");
    };
    EXPECT_EQ(state(MQCommandIDs::kUndo), "handled off");
    EXPECT_EQ(state(MQCommandIDs::kRedo), "handled off");
    // The field has a caret but no selected text, so there is nothing to copy; Select All turns
    // the same item on.
    EXPECT_EQ(state(MQCommandIDs::kCopy), "handled off");
    EXPECT_EQ(state(MQCommandIDs::kPaste), "handled off");
    EXPECT_EQ(state(4242), "passed on");
    EXPECT_TRUE(field.DoCommand(MQCommandIDs::kSelectAll));
    EXPECT_EQ(state(MQCommandIDs::kCopy), "handled on");
    // Cut empties the field and fills the clipboard, which is what turns Paste on in the next
    // check.
    EXPECT_TRUE(field.DoCommand(MQCommandIDs::kCut));
    EXPECT_EQ(field.GetString(), "");
    EXPECT_EQ(state(MQCommandIDs::kPaste), "handled on");
    EXPECT_TRUE(field.DoCommand(MQCommandIDs::kPaste));
    EXPECT_EQ(field.GetString(), "Night falls.");
    // A command the field does not know returns false, matching the "passed" answer above, so a
    // caller can try elsewhere.
    EXPECT_FALSE(field.DoCommand(4242));
    // Focus: the text's highlight is active and the field prepares its
    // drawing; leaving puts the caret at the start and undoes both.
    field.Activate();
    EXPECT_TRUE(field.GetText()->IsActive());
    EXPECT_EQ(field.GetText()->GetDisplay(), &field);
    field.Deactivate();
    EXPECT_EQ(field.GetText()->SelectionRange().end, 0);
    EXPECT_FALSE(field.GetText()->IsActive());
    EXPECT_EQ(field.GetText()->GetDisplay(), nullptr);
    // The fixture does not remove the clipboard, so the test has to, or it would stay in place for
    // later ones.
    MQClipboardImp::DeleteInstance();
}
