/*
 * Exports a script through the core export factory as kMQR and as kMQT, compares the bytes with
 * the document's own save and reads them back into a second document. A prompt factory made for
 * the test counts how often the notice runs and sets what its checkbox answers. Both tests go
 * through the fixture's Export; the notice test also reads the preference that decides whether the
 * notice shows again.
 */
#include "Common/Formats/MQLegacyExportObjects.h"
#include "Common/Formats/MQSaveAsFormats.h"

#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQCoreExportObjectFactory.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQSaveAsFormatPrompt.h"
#include "Common/Framework/MQSaveAsFormatPromptFactory.h"

#include <string>
#include <vector>

namespace {

// Counts into the factory's counter by reference, because the prompt is handed over to its caller
// and the test never holds it. The factory must therefore outlive its prompts.
class CheckedPrompt : public MQSaveAsFormatPrompt {
public:
    CheckedPrompt(int& runs, bool checked) : mRuns(runs), mChecked(checked) {}
    void Run() override { ++mRuns; }
    bool GetDontShowAgain() const override { return mChecked; }

private:
    int& mRuns;
    bool mChecked;
};

class CheckedPromptFactory : public MQSaveAsFormatPromptFactory {
public:
    std::unique_ptr<MQSaveAsFormatPrompt> MakePrompt(const MQString& name) override
    {
        names.push_back(name.str());
        // checked is copied here, so a change on the factory reaches only prompts made afterwards.
        return std::make_unique<CheckedPrompt>(runs, checked);
    }
    std::vector<std::string> names;
    int runs = 0;
    bool checked = false;
};

class LegacyExportTest : public formatstest::FormatsTest {
protected:
    void TearDown() override
    {
        MQSaveAsFormatPromptFactory::DeleteInstance();
        FormatsTest::TearDown();
    }
    std::string Export(const char* type)
    {
        MQMemObject memory(0, 256);
        const std::unique_ptr<MQCoreExportObject> exporter =
            MQCoreExportObjectFactory::GetInstance()->CreateForMemory(type, *document, "Pilot", memory);
        const char* bytes = nullptr;
        const std::int32_t count = exporter->ExportToMemory(bytes);
        // Copied by count while memory and the exporter are still alive; the form is binary, so a
        // zero byte must not end the string.
        return std::string(bytes, static_cast<std::size_t>(count));
    }
    static MQString Key() { return MQString("Show Export To ") + MQMQRFormat().GetDisplayName(); }
    static bool Shows()
    {
        bool show = true;
        MQPreference().GetBool(Key(), show);
        return show;
    }
};

TEST_F(LegacyExportTest, BothTypesWriteTheDocumentsBinaryFormWhichOpensAgain)
{
    Script({{"Scene Heading", "INT. HOUSE - DAY"}, {"Action", "John waits."}, {"Character", "JOHN"},
            {"Dialogue", "Well?"}});
    const std::string mqr = Export(MQDocumentTypes::kMQR);
    EXPECT_EQ(Export(MQDocumentTypes::kMQT), mqr);
    // The document's own save, byte for byte.
    MQMemObject saved(0, 256);
    {
        MQODataStream out(saved);
        document->Write(out);
    }
    EXPECT_EQ(mqr, std::string(saved.GetDataConst(), static_cast<std::size_t>(saved.GetLength())));

    MQMemObject block(0, 256);
    block.Write(mqr.data(), static_cast<std::int32_t>(mqr.size()));
    block.SetPosition(0);
    MQIDataStream in(block);
    ASSERT_TRUE(MQSPDocument::ProbeFile(in));
    MQSPDocument reopened(&platform);
    reopened.Read(in);
    EXPECT_EQ(reopened.GetScript().GetText().GetText(MQDocumentRangeSpec(), false, false).str(), Content());
}

TEST_F(LegacyExportTest, OnlyTheScriptTypeShowsTheNoticeUntilItIsTurnedOff)
{
    // SetInstance takes ownership; the reference lets the test go on reading the counters until
    // TearDown deletes the instance.
    auto& factory = *new CheckedPromptFactory;
    MQSaveAsFormatPromptFactory::SetInstance(std::unique_ptr<MQSaveAsFormatPromptFactory>(&factory));
    Export(MQDocumentTypes::kMQT);
    EXPECT_EQ(factory.runs, 0);

    Export(MQDocumentTypes::kMQR);
    EXPECT_EQ(factory.runs, 1);
    EXPECT_TRUE(Shows()) << "left unticked, it shows again";
    factory.checked = true;
    Export(MQDocumentTypes::kMQR);
    EXPECT_EQ(factory.runs, 2);
    EXPECT_FALSE(Shows());
    Export(MQDocumentTypes::kMQR);
    EXPECT_EQ(factory.runs, 2);
    EXPECT_FALSE(Shows());
    // Three names against two runs: each kMQR export asks for a prompt, even the last, where the
    // preference keeps it from running. The kMQT export asks for none.
    EXPECT_EQ(factory.names, std::vector<std::string>(3, MQMQRFormat().GetDisplayName().str()));
}

} // namespace
