// Copy, cut and paste of texts through the offscreen platform's clipboard:
// the text scrap under its own type beside the plain text, and clipboard
// data that is not a scrap refused without a change.
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeQtPlatform.h"

#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQClipboard.h"
#include "Desktop/Framework/MCClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class MCTelaClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeInstallQtPlatform());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    void SetUp() override
    {
        MCClipboard::Install();
        QGuiApplication::clipboard()->clear();
        MQTelaText::SetFailureReporter([this](const std::string& what) { failures.push_back(what); });
    }
    void TearDown() override
    {
        MQTelaText::SetFailureReporter(nullptr);
        MQClipboardImp::DeleteInstance();
    }

    static std::unique_ptr<MQTelaText> Text(const std::string& bytes)
    {
        auto text = std::make_unique<MQTelaText>(nullptr, nullptr);
        text->InsertText(MQString(bytes), MQRangeSpec(0));
        text->SetSelectionRange(MQRangeSpec(text->GetTextLength()), 0);
        return text;
    }
    static std::string Bytes(const MQTelaText& text)
    {
        return text.GetText(MQDocumentRangeSpec(), false, false).str();
    }

    std::vector<std::string> failures;
};

TEST_F(MCTelaClipboardTest, CopyPutsTheScrapAndThePlainText)
{
    const auto source = Text("Int. Caf\x8E\rShe waits.");
    source->SetSelection(MQRangeSpec(0, 10), 0);
    ASSERT_TRUE(source->CopySelectionToClipboard());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat("application/x-marrowquill-PAG1"));
    EXPECT_FALSE(data->data("application/x-marrowquill-PAG1").isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Int. Café\n"));

    const auto target = Text("One\rTwo");
    target->SetSelection(MQRangeSpec(4), 0);
    ASSERT_TRUE(target->PasteFromClipboard());
    EXPECT_EQ(Bytes(*target), "One\rInt. Caf\x8E\rTwo");
    EXPECT_TRUE(failures.empty());
}

TEST_F(MCTelaClipboardTest, CutRemovesWhatItCopiedAndPlainTextPastes)
{
    const auto text = Text("a big dog");
    text->SetSelection(MQRangeSpec(2, 5), 0);
    ASSERT_TRUE(text->CutSelectionToClipboard());
    EXPECT_EQ(Bytes(*text), "a dog");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("big"));

    QGuiApplication::clipboard()->setText(QString::fromUtf8("naïve "));
    text->SetSelection(MQRangeSpec(2), 0);
    ASSERT_TRUE(text->PastePlainTextFromClipboard());
    EXPECT_EQ(Bytes(*text), "a na\x95ve dog");
}

TEST_F(MCTelaClipboardTest, DataThatIsNotAScrapIsRefused)
{
    const auto text = Text("keep me");
    EXPECT_FALSE(text->PasteFromClipboard()) << "nothing there";
    EXPECT_FALSE(text->CopySelectionToClipboard()) << "an empty selection copies nothing";

    auto* foreign = new QMimeData;
    foreign->setData("application/x-marrowquill-PAG1", QByteArray("\x00\x00\x00\x07garbage", 11));
    QGuiApplication::clipboard()->setMimeData(foreign);
    EXPECT_FALSE(text->PasteFromClipboard());
    EXPECT_EQ(Bytes(*text), "keep me");
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(text->IsDrawingSuppressed());
}

} // namespace
