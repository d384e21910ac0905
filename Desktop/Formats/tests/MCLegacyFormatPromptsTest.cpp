// The legacy notices on the desktop: only the legacy format gets them, they
// run through the modal stack, and the check box keeps them away.
#include "Desktop/Formats/MCLegacyFormatPrompts.h"

#include "Common/Formats/MQSaveAsFormats.h"
#include "Desktop/Framework/MCModalStack.h"
#include "tests/support/MQTempFolder.h"

#include "Common/Foundation/MQPreference.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include <cstdlib>

namespace {

class LegacyPromptsTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each gets its own temporary folder as
    // configuration home, and a notice suppressed in one test does not stay suppressed in the
    // next.
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
        InstallLegacyFormatPrompts();
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must be cleared before the fixture is destroyed.
        // The factories are process-wide and are removed for the same reason: later tests should
        // not find them.
        MCModalStack::SetAnswerHook({});
        MQSaveAsFormatPromptFactory::DeleteInstance();
        MQImportFormatPromptFactory::DeleteInstance();
    }
    // Answers each notice with OK, the check box as given; keeps its text.
    void Answer(bool suppress)
    {
        // Stands in for the user at each modal run. The box is set before Stop, because the code
        // that showed the notice reads it once the run has ended.
        MCModalStack::SetAnswerHook([this, suppress](QDialog& dialog) {
            auto* alert = dynamic_cast<MCLegacyFormatAlert*>(&dialog);
            ASSERT_NE(alert, nullptr);
            ++shown;
            message = alert->GetMessageText()->text().toStdString();
            alert->GetSuppressCheck()->setChecked(suppress);
            MCModalStack::Stop(dialog, 1);
        });
    }

    MQTempFolder home;
    int shown = 0;
    std::string message;
};

TEST_F(LegacyPromptsTest, OnlyTheLegacyFormatGetsTheRealNotices)
{
    const MQString legacy = MQMQRFormat().GetDisplayName();
    EXPECT_NE(dynamic_cast<MCSaveAsMQRFormatPrompt*>(MQSaveAsFormatPromptFactory::GetInstance()->MakePrompt(legacy).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<MCImportMqrFormatPrompt*>(MQImportFormatPromptFactory::GetInstance()->MakePrompt(legacy).get()),
              nullptr);
    // The second name differs from the legacy one only by a trailing space, which shows that part
    // of a name is not enough.
    for (const MQString& other : {MQString("Rich Text"), MQString(legacy.str() + " ")}) {
        EXPECT_EQ(dynamic_cast<MCSaveAsMQRFormatPrompt*>(MQSaveAsFormatPromptFactory::GetInstance()->MakePrompt(other).get()),
                  nullptr);
        EXPECT_EQ(dynamic_cast<MCImportMqrFormatPrompt*>(MQImportFormatPromptFactory::GetInstance()->MakePrompt(other).get()),
                  nullptr);
    }
    // Another format shows nothing and is not shown again.
    Answer(false);
    ShowExportPrompt("Rich Text");
    EXPECT_EQ(shown, 0);
    // Starts as true, so a false can only come from the preference that ShowExportPrompt left
    // behind.
    bool show = true;
    MQPreference().GetBool("Show Export To Rich Text", show);
    EXPECT_FALSE(show);
}

TEST_F(LegacyPromptsTest, TheImportNoticeNamesTheDocumentUntilSuppressed)
{
    Answer(false);
    ShowLegacyImportPrompt("Pilot.final.mqr");
    EXPECT_EQ(shown, 1);
    // Searching backwards from position 0 matches only at the very start. Just the last extension
    // is dropped from the name: "Pilot.final.mqr" becomes "Pilot.final".
    EXPECT_EQ(message.rfind("The document \"Pilot.final\" is in an older file format (.mqr).", 0), 0U) << message;
    // The two LF characters show that the CR line breaks of the message were converted.
    EXPECT_NE(message.find("deleted.\n\nTo be compatible"), std::string::npos) << message;

    Answer(true);
    ShowLegacyImportPrompt("Pilot.mqr");
    // The notice came up again because the first answer left the box unchecked. This answer
    // checked it, so the next call leaves the count at 2.
    EXPECT_EQ(shown, 2);
    ShowLegacyImportPrompt("Pilot.mqr");
    EXPECT_EQ(shown, 2);

    // The export notice keeps its own preference.
    Answer(true);
    ShowExportPrompt(MQMQRFormat().GetDisplayName());
    EXPECT_EQ(shown, 3);
    ShowExportPrompt(MQMQRFormat().GetDisplayName());
    EXPECT_EQ(shown, 3);
}

} // namespace
