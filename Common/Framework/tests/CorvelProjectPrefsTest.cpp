/*
 * Sets up project records through CorvelProjectPrefs and compares them with the raw string maps
 * that MQPreference holds under the script's file name. A record is stored once it has both a file
 * ID and a nonzero version, whether the setters bring them one by one or SetInStep brings them
 * together. A fresh object for the same name then reads the stored values back, or the defaults
 * "0" and 0 where there is no record.
 */
#include "Common/Framework/CorvelProjectPrefs.h"

#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"

#include <gtest/gtest.h>

namespace {

class CorvelProjectPrefsTest : public preftest::ConfigFolderFixture {
protected:
    // Gives an empty map for a missing key, so a record that was not stored shows as a plain
    // mismatch.
    MQStringMap Stored(const char* key) const
    {
        const MQPreference preference;
        MQStringMap values;
        if (preference.HasKey(key))
            preference.GetStringMap(key, values);
        return values;
    }
};

TEST_F(CorvelProjectPrefsTest, WithoutARecordAFileIsNoProject)
{
    const CorvelProjectPrefs record(MQString("Pilot.mqx"));
    EXPECT_EQ(record.GetFileID(), "0");
    EXPECT_EQ(record.GetVersion(), 0u);
    EXPECT_FALSE(record.IsModified());
}

TEST_F(CorvelProjectPrefsTest, TheRecordIsStoredOnceItHasAFileIDAndAVersion)
{
    const MQPreference preference;
    CorvelProjectPrefs record(MQString("Pilot.mqx"));
    record.SetModified(true);
    record.SetFileID("7f3a000000000001");
    EXPECT_FALSE(preference.HasKey("Pilot.mqx"));
    // Version 0 counts as no version, so the record stays unstored.
    record.SetVersion(0);
    EXPECT_FALSE(preference.HasKey("Pilot.mqx"));
    // Cleared before the version completes the record, so the stored map must say "NO".
    record.SetModified(false);
    record.SetVersion(7);
    EXPECT_EQ(Stored("Pilot.mqx"),
              (MQStringMap{{"FileID", "7f3a000000000001"}, {"Version", "7"}, {"Modified", "NO"}, {"DraftName", ""}}));

    const CorvelProjectPrefs back(MQString("Pilot.mqx"));
    EXPECT_EQ(back.GetFileID(), "7f3a000000000001");
    EXPECT_EQ(back.GetVersion(), 7u);
}

TEST_F(CorvelProjectPrefsTest, ACopyInStepWithTheServiceIsStoredWhole)
{
    CorvelProjectPrefs record(MQString("Pilot.mqx"));
    record.SetInStep("7f3a000000000001", 0, "Second");
    EXPECT_FALSE(MQPreference().HasKey("Pilot.mqx"));
    // Set beforehand so that the "NO" below can only come from SetInStep clearing it.
    record.SetModified(true);
    record.SetInStep("7f3a000000000001", 8, "Second");
    EXPECT_EQ(Stored("Pilot.mqx"), (MQStringMap{{"FileID", "7f3a000000000001"},
                                                {"Version", "8"},
                                                {"Modified", "NO"},
                                                {"DraftName", "Second"}}));
}

TEST_F(CorvelProjectPrefsTest, OnlyAnUpperCaseYesIsModified)
{
    const MQPreference preference;
    const std::pair<const char*, bool> cases[] = {{"YES", true}, {"yes", false}, {"NO", false}, {"", false}};
    for (const auto& [text, modified] : cases) {
        // "x3" does not start with a digit and must read as version 0, not 3.
        preference.SetStringMap("Pilot.mqx", {{"FileID", "ab"}, {"Version", "x3"}, {"Modified", text}});
        const CorvelProjectPrefs record(MQString("Pilot.mqx"));
        EXPECT_EQ(record.IsModified(), modified) << text;
        EXPECT_EQ(record.GetVersion(), 0u);
    }
}

TEST_F(CorvelProjectPrefsTest, OnlySafeFileNamesHoldRecords)
{
    // The limit is 255 bytes with the extension: 251 + 4 passes, 252 + 4 does not. The name with a
    // zero byte needs its length of 8, or the string would end after "nul".
    const std::pair<std::string, bool> names[] = {
        {"Pilot.mqx", true},       {"Caf\x8E.mqx", true},  {".mqx", false},          {"X.MQX", false},
        {"../x.mqx", false},       {"a/b.mqx", false},     {".hidden.mqx", false},   {"tab\t.mqx", false},
        {std::string("nul\0.mqx", 8), false},              {std::string(251, 'a') + ".mqx", true},
        {std::string(252, 'a') + ".mqx", false},           {"Pilot.mqx.txt", false}, {"", false},
    };
    for (const auto& [name, safe] : names) {
        EXPECT_EQ(CorvelProjectPrefs::IsProjectFileName(name), safe) << name;
        CorvelProjectPrefs record{MQString(name)};
        record.SetFileID("ab");
        record.SetVersion(3);
        // With a refused name the setters store nothing, so a fresh object reads version 0 instead
        // of 3.
        EXPECT_EQ(CorvelProjectPrefs(MQString(name)).GetVersion(), safe ? 3u : 0u) << name;
    }
}

} // namespace
