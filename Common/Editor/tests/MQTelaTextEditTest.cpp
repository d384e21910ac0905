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

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TestEdit : public MQTelaTextEdit {
public:
    TestEdit() : MQTelaTextEdit(7) {}
    void SetText(const MQString& text) override
    {
        GetText()->DeleteRanges(MQDocumentRangeSpec());
        GetText()->InsertText(text, MQRangeSpec(0));
    }
    bool LayOut(const MQRect& place, bool final) override
    {
        placed.push_back(std::to_string(place.origin.x) + (final ? " final" : ""));
        return true;
    }
    std::vector<std::string> placed;
};

class RecordingLauncher : public MQApplicationLauncher {
public:
    explicit RecordingLauncher(std::vector<std::string>& opened) : mOpened(opened) {}
    void OpenURL(const std::string& address) override { mOpened.push_back(address); }

private:
    std::vector<std::string>& mOpened;
};

class MQTelaTextEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }
    void SetUp() override
    {
        MQApplicationLauncher::SetInstance(std::make_unique<RecordingLauncher>(opened));
        MQTelaTextEdit::ForgetLinkConsent();
        MQTelaTextEdit::SetLinkQuestion([this](const std::string& address) {
            asked.push_back(address);
            return answer;
        });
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
    EXPECT_EQ(field.GetText()->GetTextLength(), 9);
    EXPECT_NE(field.GetText()->GetMouseListener(), nullptr);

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
    EXPECT_EQ(card->GetMouseListener(), nullptr);
    EXPECT_EQ(other->GetMouseListener(), &field.GetMouseListener());
    EXPECT_EQ(field.placed, (std::vector<std::string>{"4 final", "9", "1"}));
}

TEST_F(MQTelaTextEditTest, ALinkOpensOnlyOnAClickStrictlyInsideIt)
{
    TestEdit field;
    field.StartEditing(MQRect(), MQString("see https://example.com/x now"), 1, true);
    MQTelaText& text = *field.GetText();
    const MQRange link{4, 25};
    const std::string address = "https://example.com/x";
    struct Case {
        const char* name;
        std::int32_t caret;
        int verb;
        bool byKey;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"at the link's start", 4, 2, false, false},
        {"at its end", 25, 2, false, false},
        {"another verb", 10, 1, false, false},
        {"after an arrow key", 10, 2, true, false},
        {"inside", 10, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        text.SetSelectionRange(MQRangeSpec(c.caret), 0);
        SetLastInputKind(c.byKey ? MQInputKind::Key : MQInputKind::Mouse);
        EXPECT_EQ(MQTelaTextEdit::LinkClickProc(text, link, c.verb, address), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1U : 0U);
    }
    text.SetSelectionRange(MQRangeSpec(5, 8), 0);
    EXPECT_FALSE(MQTelaTextEdit::LinkClickProc(text, link, 2, address));
}

TEST_F(MQTelaTextEditTest, OnlyWebAndMailAddressesOpenAndTheFirstIsAskedFor)
{
    TestEdit field;
    field.StartEditing(MQRect(), MQString("link"), 1, true);
    MQTelaText& text = *field.GetText();
    text.SetSelectionRange(MQRangeSpec(1), 0);
    const MQRange link{0, 2};
    struct Case {
        const char* address;
        bool openable;
    };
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
        {"ftp://example.com", false},
        {"https://example.com/\xD5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(MQTelaTextEdit::IsOpenableLink(c.address), c.openable);
    }

    answer = false;
    EXPECT_FALSE(MQTelaTextEdit::LinkClickProc(text, link, 2, "https://example.com"));
    EXPECT_FALSE(MQTelaTextEdit::LinkClickProc(text, link, 2, "javascript:alert(1)"));
    answer = true;
    EXPECT_TRUE(MQTelaTextEdit::LinkClickProc(text, link, 2, "https://example.com"));
    EXPECT_TRUE(MQTelaTextEdit::LinkClickProc(text, link, 2, "mailto:writer@example.com"));
    // Asked until the user agreed, and never for an address that cannot open.
    EXPECT_EQ(asked, (std::vector<std::string>{"https://example.com", "https://example.com"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com", "mailto:writer@example.com"}));
}

} // namespace
