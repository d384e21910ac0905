/*
 * Checks that a window frame saved as a preference is stored together with the screen it lay on,
 * and reads back as the same frame.
 */
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/MQPreferenceFile.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "Desktop/Foundation/MCPreference.h"
#include "Desktop/Foundation/MCPreferencesFactory.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

class MCPreferenceTest : public preftest::ConfigFolderFixture {};

TEST_F(MCPreferenceTest, WindowFramesRecordTheirScreen)
{
    MCPreferencesFactory::Install();
    // A second install must leave the factory in place.
    MCPreferencesFactory::Install();
    ASSERT_NE(dynamic_cast<MCPreferencesFactory*>(MQPreferencesFactory::GetInstance()), nullptr);

    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    MQRect frame(screen.x() + 10, screen.y() + 20, 300, 200);
    MQPreference().SetWindowFrame("Script Window", frame);

    // Eight numbers, each followed by a space, the last one too. For an available area of 1920 by
    // 1040 at 0, 0 the text is "10 20 300 200 0 0 1920 1040 ".
    std::string expected = std::to_string(frame.origin.x) + " " + std::to_string(frame.origin.y) + " 300 200 " +
                           std::to_string(screen.x()) + " " + std::to_string(screen.y()) + " " +
                           std::to_string(screen.width()) + " " + std::to_string(screen.height()) + " ";
    EXPECT_EQ(MQPreferenceFile(PrefsPath()).Get("Script Window"), MQPrefValue::MakeString(expected));

    MQRect back;
    MQPreference().GetWindowFrame("Script Window", back);
    EXPECT_EQ(back, frame);
}

} // namespace
