/*
 * Drives the notice for importing an older document, first with a recording factory and then with
 * the built-in prompts. ShowLegacyImportPrompt asks the installed factory for a prompt, shows it
 * unless the preference already reads false, then stores the prompt's suppression under that key.
 * The factory is one shared instance, so the fixture deletes it after each test.
 */
#include "Common/Formats/MQImportMqrFormatPrompt.h"
#include "Common/Formats/MQSaveAsFormats.h"

#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQSaveAsFormatPrompt.h"

#include <string>
#include <vector>

namespace {

class RecordingPrompt : public MQImportMqrFormatPrompt {
public:
    // Suppression is copied when the prompt is made, so a test must set the factory's flag before
    // the import it should affect; the messages go to the factory's list by reference and outlive
    // the prompt.
    RecordingPrompt(std::vector<std::string>& shown, bool suppressed) : mShown(shown), mSuppressed(suppressed) {}
    void Show() override { mShown.push_back(GetMessage()); }
    bool IsSuppressed() const override { return mSuppressed; }

private:
    std::vector<std::string>& mShown;
    bool mSuppressed;
};

class RecordingFactory : public MQImportFormatPromptFactory {
public:
    std::unique_ptr<MQImportMqrFormatPrompt> MakePrompt(const MQString& formatName) override
    {
        names.push_back(formatName.str());
        return std::make_unique<RecordingPrompt>(shown, suppressed);
    }
    std::vector<std::string> names;
    std::vector<std::string> shown;
    bool suppressed = false;
};

class ImportPromptTest : public formatstest::FormatsTest {
protected:
    void TearDown() override
    {
        MQImportFormatPromptFactory::DeleteInstance();
        FormatsTest::TearDown();
    }
    static bool Shows()
    {
        // Starts true so that a key never written, or removed, reads as still to be shown.
        bool show = true;
        MQPreference().GetBool(MQImportMqrFormatPrompt::GetPreferenceKey(), show);
        return show;
    }
};

TEST_F(ImportPromptTest, DocumentNameIsTheFileNameBeforeItsLastDot)
{
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"Pilot.final.mqr", "Pilot.final"}, {"Pilot", "Pilot"}, {".mqr", ""}, {"Pilot.", "Pilot"}};
    for (const Case& c : cases)
        EXPECT_EQ(MQImportMqrFormatPrompt::DocumentNameOf(c.file), c.name) << c.file;
}

TEST_F(ImportPromptTest, ShownUntilTheUserSuppressesIt)
{
    // The shared slot takes ownership through the unique_ptr; this reference stays usable until
    // TearDown deletes the instance.
    auto& factory = *new RecordingFactory;
    MQImportFormatPromptFactory::SetInstance(std::unique_ptr<MQImportFormatPromptFactory>(&factory));
    EXPECT_EQ(MQImportMqrFormatPrompt::GetPreferenceKey().str(), "Show Import To " + MQMQRFormat().GetDisplayName().str());

    ShowLegacyImportPrompt("Pilot.final.mqr");
    ASSERT_EQ(factory.shown.size(), 1U);
    EXPECT_EQ(factory.shown[0],
              "The document \"Pilot.final\" is in an older file format (.mqr). Saving will create a file in the new "
              "format (.mqx). The original file will not be deleted.\r\rTo be compatible with versions 5-7, choose "
              "\"Save As...\" and select \"Marrowquill 5-7 Document (.mqr).\"");
    EXPECT_TRUE(Shows());

    // The answer is read after showing: the second import still shows its message, and only then
    // does the key turn false.
    factory.suppressed = true;
    ShowLegacyImportPrompt("Second.mqr");
    EXPECT_EQ(factory.shown.size(), 2U);
    EXPECT_FALSE(Shows());
    // Suppressed: neither shown nor written again.
    ShowLegacyImportPrompt("Third.mqr");
    EXPECT_EQ(factory.shown.size(), 2U);
    // Three names against two messages: the factory is asked for a prompt even when the preference
    // keeps it from being shown.
    EXPECT_EQ(factory.names, std::vector<std::string>(3, MQMQRFormat().GetDisplayName().str()));

    // Cleared, it comes back.
    MQPreference().Remove(MQImportMqrFormatPrompt::GetPreferenceKey());
    ShowLegacyImportPrompt("Fourth.mqr");
    EXPECT_EQ(factory.shown.size(), 3U);
    ResetImportFormatPrompt();
    EXPECT_FALSE(Shows());
}

TEST_F(ImportPromptTest, TheDoNothingPromptsCountAsShownOnce)
{
    // Without a platform notice: nothing shows, and the key is written false.
    ShowLegacyImportPrompt("Pilot.mqr");
    EXPECT_FALSE(Shows());
    // The plain prompt reports itself suppressed, which is why one import is enough to turn the
    // key false.
    EXPECT_TRUE(MQImportMqrFormatPrompt().IsSuppressed());
    EXPECT_TRUE(MQSaveAsFormatPrompt().GetDontShowAgain());
}

} // namespace
