// The text document over the engine: its text as the document's text
// interface, the stored form after the data-stream header, what marks it
// modified, the page layout kept or given back around printing, and its
// commands and page labels.
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderDisplayObject.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Common/MQWatermarkDialog.h"
#include "TelaText/Common/tests/MQTelaTestText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQTextEvent.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQNullPrintSpecImp.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A platform document whose modified state is a flag.
class FlagPlatform : public MQNullPlatformDocument {
public:
    void SetModified(bool value) override { modified = value; }
    bool IsModified() override { return modified; }
    MQString GetTitle() override { return "Pilot.mqt"; }
    bool modified = false;
};

class MQTelaDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        MQManualPeriodicActionFactory::Install();
        MQTextEngine::Start(&TeNullPlatform::Instance());
    }
    static void TearDownTestSuite() { MQTextEngine::Stop(); }

    static std::string Stored(MQTelaDocument& document)
    {
        MQMemObject memory(0, 256);
        {
            MQODataStream out(memory);
            document.Write(out);
            // A second write starts the stream again.
            document.Write(out);
        }
        return std::string(memory.GetDataConst(), static_cast<std::size_t>(memory.GetLength()));
    }
};

TEST_F(MQTelaDocumentTest, TheTextIsTheDocumentsAndComesBackFromItsStoredForm)
{
    MQTelaDocument document;
    MQMultiPageText& text = *document.GetMultiPageText();
    EXPECT_EQ(document.GetTextInterface(), static_cast<MQTextInterface*>(&text));
    EXPECT_EQ(document.GetMultiPageTextShared().get(), &text);
    EXPECT_EQ(text.GetUndoMgr(), static_cast<MQUndoMgr*>(&document));
    text.TypeText("EXT. PIER - DAWN\r");
    text.GetMultiPageData().SetBottomMargin(50);

    const std::string bytes = Stored(document);
    MQMemObject once(0, 256);
    {
        MQODataStream out(once);
        document.Write(out);
    }
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(once.GetLength())) << "writing again rewinds the stream";

    MQTelaDocument read;
    read.ReadFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()) - 1);
    EXPECT_EQ(TextOf(*read.GetMultiPageText()), "EXT. PIER - DAWN\r");
    EXPECT_EQ(read.GetMultiPageText()->GetMultiPageData().GetBottomMargin(), 50);
    EXPECT_EQ(read.CountPages(), 1);

    // A cut-off stream is refused, not half read.
    MQTelaDocument damaged;
    EXPECT_THROW(damaged.ReadFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size()) / 2), MQException);
}

TEST_F(MQTelaDocumentTest, ContentChangesMarkTheDocumentModifiedAndTheFileNameFieldNamesIt)
{
    FlagPlatform platform;
    {
        MQTelaDocument document;
        document.AttachPlatformDocument(&platform);
        document.ObserveText();
        document.TextChanged(MQTextEvent(2));
        EXPECT_FALSE(platform.modified) << "a selection change is no change";
        document.TextChanged(MQTextEvent(1));
        EXPECT_TRUE(platform.modified);
        // Typing is seen through the listener and through "Text Changed".
        platform.modified = false;
        document.GetMultiPageText()->TypeText("A");
        EXPECT_TRUE(platform.modified);

        MQHeaderDisplayObject name(kMQHeaderFieldFileName, *document.GetMultiPageText());
        EXPECT_EQ(name.GetText(0), "Pilot.mqt");
    }
    MQMultiPageText alone(nullptr, nullptr);
    EXPECT_EQ(MQHeaderDisplayObject(kMQHeaderFieldFileName, alone).GetText(0), "") << "a text of no open document";
}

TEST_F(MQTelaDocumentTest, PrintingGivesBackThePageLayoutItFound)
{
    MQTelaDocument document;
    MQMultiPageText& text = *document.GetMultiPageText();
    struct Case {
        const char* name;
        void (MQMultiPageText::*show)();
        bool pageView;
        bool sheets;
    };
    for (const Case& c : {Case{"sheets", &MQMultiPageText::ShowPages, true, true},
                          Case{"page breaks", &MQMultiPageText::ShowPageBreaks, true, false},
                          Case{"no pages", &MQMultiPageText::HidePages, false, false}}) {
        SCOPED_TRACE(c.name);
        (text.*c.show)();
        {
            const MQPageViewScope scope(text);
            EXPECT_TRUE(text.IsPageView());
        }
        EXPECT_EQ(text.IsPageView(), c.pageView);
        EXPECT_EQ(text.ArePagesShownAsSheets(), c.sheets);
        // Without a platform printer nothing is printed or drawn.
        EXPECT_FALSE(document.PrintDocument());
        EXPECT_EQ(text.IsPageView(), c.pageView);
    }
}

TEST_F(MQTelaDocumentTest, ANewDocumentsPagesAndItsCommandsAndLabels)
{
    MQTelaDocument document;
    document.InitPageLayout();
    MQMultiPageText& text = *document.GetMultiPageText();
    EXPECT_EQ(text.GetPageGap(), 14);
    EXPECT_EQ(text.GetPageRect(), (MQRect{0, 7, 612, 792}));
    EXPECT_EQ(text.GetPageRectForPaper(), (MQRect{0, 7, 612, 792})) << "the origin is remembered";
    EXPECT_TRUE(text.GetData().IsCenterPage()) << "a view shows the pages in its middle";
    EXPECT_FALSE(document.CreateCommand(MQCommandIDs::kSave).IsEmpty());
    EXPECT_FALSE(document.CreateCommand(MQCommandIDs::kSaveAs).IsEmpty());
    EXPECT_TRUE(document.CreateCommand(MQCommandID(9999)).IsEmpty());
    EXPECT_NE(dynamic_cast<MQNullPrintSpecImp*>(document.GetPrintSpec().GetImp()), nullptr)
        << "no platform document: the null settings";
    text.GetHeaderMgr().SetPageNumberOffset(9);
    EXPECT_EQ(document.GetPreviewPageLabel(0), "10");
    EXPECT_EQ(document.ParsePreviewPageLabel("10"), 0);
    EXPECT_EQ(document.ClampPreviewPage(-3), 0);
    EXPECT_EQ(document.ClampPreviewPage(5), 1);
}

std::vector<std::string> gUsage;
int gRuns = 0;
MQTelaDocument* gDialogDocument = nullptr;

class WatermarkUsageSender : public MQUsageEventSender {
public:
    void Send(const MQString& eventName) override { gUsage.push_back(eventName.str()); }
};

// A dialog that the user answers with OK at once.
class AnsweredDialog : public MQWatermarkDialog {
public:
    using MQWatermarkDialog::MQWatermarkDialog;
    void Run() override
    {
        ++gRuns;
        gDialogDocument = GetDocument();
        field = GetText();
        DoOK("CONFIDENTIAL DRAFT");
        DoOK("a second OK changes nothing");
    }
    std::string field;
};

class AnsweringFactory : public MQWatermarkDialogFactory {
public:
    std::unique_ptr<MQWatermarkDialog> CreateDialog(MQTelaDocument* document) override
    {
        return std::make_unique<AnsweredDialog>(document);
    }
};

TEST_F(MQTelaDocumentTest, TheWatermarkCommandOpensTheDialogThatSetsTheWatermark)
{
    MQTelaDocument document;
    FlagPlatform flags;
    FlagPlatform* platform = &flags;
    document.AttachPlatformDocument(platform);
    document.GetMultiPageText()->SetWatermarkText("OLD", false);
    platform->modified = false;
    MQUsageEventSender::SetInstance(std::make_unique<WatermarkUsageSender>());
    MQWatermarkDialogFactory::SetInstance(std::make_unique<AnsweringFactory>());
    gUsage.clear();
    gRuns = 0;
    MQCommand command = document.CreateCommand(MQCommandIDs::kWatermark);
    ASSERT_FALSE(command.IsEmpty());
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(gUsage, (std::vector<std::string>{"Watermark"}));
    EXPECT_EQ(gRuns, 1);
    EXPECT_EQ(gDialogDocument, &document);
    EXPECT_EQ(document.GetMultiPageText()->GetWatermarkText(), "CONFIDENTIAL DRAFT");
    EXPECT_TRUE(platform->modified);

    // Without a factory the command still answers that it ran.
    MQWatermarkDialogFactory::DeleteInstance();
    EXPECT_TRUE(command.Execute());
    EXPECT_EQ(gRuns, 1);
    MQUsageEventSender::DeleteInstance();

    // A longer text keeps the field's 57 characters.
    MQWatermarkDialog dialog(&document);
    dialog.DoOK(std::string(70, 'w'));
    EXPECT_EQ(document.GetMultiPageText()->GetWatermarkText(), std::string(57, 'w'));
    document.AttachPlatformDocument(nullptr);
}

} // namespace
