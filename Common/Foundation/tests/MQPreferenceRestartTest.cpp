// Preferences seen by another process: a second run of this test program
// reads what this one wrote, and running copies write side by side.
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQColor.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Environment variable that gives a child run its job. "check" reads back what the parent stored,
// "writer 0" and "writer 1" store numbers, and an unset variable makes the child test skip itself.
const char kRole[] = "MQ_PREFS_CHILD";

// XDG_CONFIG_HOME must be set by the time this runs, since a std::string cannot be built from the
// null pointer getenv gives for an unset name.
std::string TemplatePath()
{
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/template.mqxt";
}

// Stores one value through each typed setter. CheckEveryKind repeats the same keys and literals,
// so a change here needs the same change there.
void WriteEveryKind()
{
    MQPreference prefs;
    // The file has to exist before SetFile below, because a path to a missing file is not stored.
    std::ofstream(TemplatePath()) << "x";
    prefs.SetBool(kPrefBackupActive, true);
    prefs.SetBool(kPrefRulerShown, false);
    prefs.SetInt(kPrefBackupMaximumFiles, -123456);
    // \x8E is e acute in Mac Roman. With the tab and the line feed it shows that neither a byte
    // above 0x7F nor a control character is lost on the way through the file.
    prefs.SetString("Script Title", "Caf\x8E\tat night\n");
    prefs.SetColor("Color", MQColor(65535, 0, 32768));
    prefs.SetRect("Rect", MQRect(-10, 20, 300, 400));
    prefs.SetWindowFrame("Frame", MQRect(100, 50, 400, 300));
    prefs.SetStringMap("Map", {{"a", "1"}, {"", "empty key"}, {"\x8E", "\x83"}});
    // The explicit length 3 matters: built from the literal alone, the string would stop at the
    // leading zero byte and be empty.
    prefs.SetData("AutO", std::string("\0\x01\xFF", 3));
    prefs.SetFile(kPrefDefaultTemplate, MQFileSpec(TemplatePath()));
    prefs.SetDirectory(kPrefBackupDirectory,
                       MQDirectoryFactory::GetInstance()->GetSpecForPath(std::getenv("XDG_CONFIG_HOME")));
}

void CheckEveryKind()
{
    MQPreference prefs;
    // Both flags start as the opposite of what was stored, so a getter that finds nothing and
    // leaves them alone fails the checks below.
    bool active = false, ruler = true;
    int32_t number = 0;
    MQString title;
    MQColor color;
    MQRect rect, frame;
    MQStringMap map;
    std::string data;
    MQFileSpec file;
    MQDirectorySpec folder;
    prefs.GetBool(kPrefBackupActive, active);
    prefs.GetBool(kPrefRulerShown, ruler);
    prefs.GetInt(kPrefBackupMaximumFiles, number);
    prefs.GetString("Script Title", title);
    prefs.GetColor("Color", color);
    prefs.GetRect("Rect", rect);
    prefs.GetWindowFrame("Frame", frame);
    prefs.GetStringMap("Map", map);
    prefs.GetData("AutO", data);
    prefs.GetFile(kPrefDefaultTemplate, file);
    prefs.GetDirectory(kPrefBackupDirectory, folder);
    EXPECT_TRUE(active);
    EXPECT_FALSE(ruler);
    EXPECT_EQ(number, -123456);
    EXPECT_EQ(title, MQString("Caf\x8E\tat night\n"));
    EXPECT_EQ(color, MQColor(65535, 0, 32768));
    EXPECT_EQ(rect, MQRect(-10, 20, 300, 400));
    EXPECT_EQ(frame, MQRect(100, 50, 400, 300));
    EXPECT_EQ(map, (MQStringMap{{"a", "1"}, {"", "empty key"}, {"\x8E", "\x83"}}));
    EXPECT_EQ(data, std::string("\0\x01\xFF", 3));
    EXPECT_EQ(file.GetPath(), TemplatePath());
    EXPECT_EQ(folder, MQDirectoryFactory::GetInstance()->GetSpecForPath(std::getenv("XDG_CONFIG_HOME")));
}

// Runs only inside a child started by the tests below.
TEST(MQPreferenceChild, Run)
{
    const char* role = std::getenv(kRole);
    if (!role)
        GTEST_SKIP() << "runs as a child process only";
    std::string what = role;
    if (what == "check") {
        CheckEveryKind();
        // EXPECT failures do not stop the run, so this mark is written even after a mismatch. The
        // exit code reports the mismatch; the mark proves that the child did its job, as a skipped
        // test would also exit with 0.
        MQPreference().SetString("Child", "checked");
    } else if (what.rfind("writer ", 0) == 0) {
        // The role doubles as the key prefix: "writer 1" stores "writer 1 int 0" to "writer 1 int
        // 24", so the two children never share a number key.
        MQPreference prefs;
        for (int k = 0; k < 25; ++k) {
            prefs.SetInt(MQString(what + " int " + std::to_string(k)), k);
            // Both writers set this one key over and over, which makes them compete for the same
            // entry as well as for the file.
            prefs.SetString("Last Writer", MQString(what));
        }
    }
}

class MQPreferenceRestart : public preftest::ConfigFolderFixture {};

TEST_F(MQPreferenceRestart, EveryKindSurvivesARestart)
{
    WriteEveryKind();
    // Checked in this process first, so that a failure in the child alone points at the step
    // between processes.
    CheckEveryKind();
    pid_t child = preftest::SpawnTest("MQPreferenceChild.Run", std::string(kRole) + "=check");
    ASSERT_GT(child, 0);
    EXPECT_EQ(preftest::WaitForTest(child), 0);
    // The child's write is seen here at once.
    MQString mark;
    MQPreference().GetString("Child", mark);
    EXPECT_EQ(mark, MQString("checked"));
}

TEST_F(MQPreferenceRestart, RunningCopiesWriteSideBySide)
{
    std::vector<pid_t> children;
    for (int w = 0; w < 2; ++w) {
        children.push_back(
            preftest::SpawnTest("MQPreferenceChild.Run", std::string(kRole) + "=writer " + std::to_string(w)));
        ASSERT_GT(children.back(), 0);
    }
    // The parent stores its own 25 keys without waiting for the children, so up to three processes
    // rewrite the file in the same stretch of time.
    for (int k = 0; k < 25; ++k)
        MQPreference().SetBool(MQString("parent " + std::to_string(k)), true);
    // Both children must have ended before the counts below mean anything; until then some of
    // their keys may still be on their way.
    for (pid_t child : children)
        EXPECT_EQ(preftest::WaitForTest(child), 0);

    MQPreference prefs;
    for (int w = 0; w < 2; ++w) {
        for (int k = 0; k < 25; ++k) {
            // -1 lies outside the stored range 0 to 24, so a lost key shows as a mismatch even for
            // k = 0.
            int32_t value = -1;
            prefs.GetInt(MQString("writer " + std::to_string(w) + " int " + std::to_string(k)), value);
            EXPECT_EQ(value, k) << "writer " << w << " int " << k;
        }
    }
    for (int k = 0; k < 25; ++k)
        EXPECT_TRUE(prefs.HasKey(MQString("parent " + std::to_string(k))));
    MQString last;
    prefs.GetString("Last Writer", last);
    // Which writer finishes last is up to the scheduler, so either name is right; a mixed or empty
    // text is not.
    EXPECT_TRUE(last == MQString("writer 0") || last == MQString("writer 1")) << last.str();
}

} // namespace
