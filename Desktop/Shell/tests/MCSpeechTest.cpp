// The speech control window: a tool window over the one player, whose
// transport waits for a script in front, and which the shell deletes.
#include "Desktop/Shell/MCSpeech.h"

#include "Common/Editor/MQTextToSpeechPlayer.h"
#include "Common/WritingTools/MQESpeakEngine.h"
#include "Common/WritingTools/MQWavCaptureSink.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCSpellCheckDialog.h"
#include "Desktop/Shell/MCThesaurusDialog.h"

#include <QAction>

#include <QCheckBox>
#include <QPushButton>

#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MCSpeechTest : public shelltest::DesktopUser {};

TEST_F(MCSpeechTest, TheControlWindowIsAToolWindowWhoseTransportWaitsForAScript)
{
    MQTextToSpeechEngine engine(std::make_unique<MQESpeakEngine>(std::make_shared<MQWavCaptureSink>(), "en"));
    MCSpeechControlDialog& dialog = MCSpeechControlDialog::ShowSpeechControlDialog();
    EXPECT_EQ(MCSpeechControlDialog::GetInstance(), &dialog);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    ASSERT_NE(dialog.GetPlayer(), nullptr);
    // No script in front (a plain text would be the same): no transport.
    EXPECT_FALSE(dialog.GetPlayButton()->isEnabled());
    EXPECT_FALSE(dialog.GetSkipButton()->isEnabled());
    EXPECT_FALSE(dialog.GetBackButton()->isEnabled());
    EXPECT_FALSE(dialog.GetReadAlongButton()->isEnabled());
    dialog.DoPlaySpeech();
    EXPECT_EQ(dialog.GetPlayer()->GetState(), MQTextToSpeechPlayer::kStopped) << "nothing to read";
    dialog.close();
    EXPECT_EQ(MCSpeechControlDialog::GetInstance(), &dialog) << "closing keeps the window";

    MQShellServices::Get().DeleteSpeechControlDialog();
    EXPECT_EQ(log, "speech dialog gone;") << "the shell asks for it at quit";
    MCSpeechControlDialog::DeleteSpeechControlDialog();
    EXPECT_EQ(MCSpeechControlDialog::GetInstance(), nullptr);
}

TEST_F(MCSpeechTest, ToolsSpeechControlOpensTheWindowAndSendsItsEvent)
{
    MQTextToSpeechEngine engine(std::make_unique<MQESpeakEngine>(std::make_shared<MQWavCaptureSink>(), "en"));
    std::vector<std::string> events;
    MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
    MCMarrowquillApplication application;
    QAction* item = MCMainMenu::Instance().Action(MCShellCommands::kSpeechControl);
    ASSERT_NE(item, nullptr);
    item->setEnabled(false);
    application.validateUserInterfaceItem(item);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    shelltest::Drain();
    EXPECT_NE(MCSpeechControlDialog::GetInstance(), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"Speech Control"});
    MCSpeechControlDialog::DeleteSpeechControlDialog();
    // The spelling and thesaurus windows are on the same menu; only the
    // spelling window has an event, sent once.
    for (const std::int32_t command : {MCShellCommands::kSpelling, MCShellCommands::kThesaurus}) {
        SCOPED_TRACE(command);
        QAction* tool = MCMainMenu::Instance().Action(command);
        ASSERT_NE(tool, nullptr);
        events.clear();
        EXPECT_TRUE(MCMarrowquillApplication::RunApplicationCommand(command));
        shelltest::Drain();
        EXPECT_EQ(events, command == MCShellCommands::kSpelling ? std::vector<std::string>{"Spelling"}
                                                                 : std::vector<std::string>{});
    }
    // Both stay made for the program's life: out of the way of the next tests.
    MCSpellCheckDialog::GetInstance().hide();
    MCThesaurusDialog::SharedInstance().hide();
    MQUsageEventSender::DeleteInstance();
}

} // namespace
