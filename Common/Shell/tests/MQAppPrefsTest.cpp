// The application preferences record: its stored form, defaults, damage,
// the settings kept beside it and the default template.
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Common/Shell/tests/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two upper-case digits a byte: 0x4B gives "4B". A failed comparison then shows readable text
// instead of raw bytes.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Unsigned matters: where char is signed, a byte of 0x80 or more would be negative and index
    // outside the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Blanks are dropped first, so records can be written in groups: "0001 03E8" gives the four bytes
// 00 01 03 E8.
std::string Unhex(const std::string& text)
{
    std::string out;
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    // The bound i + 1 leaves out a lone digit at the end instead of reading past the string.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

// The record of the defaults, field by field.
const std::string kDefaultBody = "00000004 0001 0000 00000005 0001 0001 000003E8 0001 0001 0001 0000 00000000 "
                                 "00000000 0001 0000 0001 0001 0001 0001";

// Reads the bytes straight from the preference store, past MQAppPrefs, so the tests see what Save
// really wrote.
std::string StoredRecord()
{
    std::string bytes;
    MQPreference().GetData(kAppPrefsKey, bytes);
    return bytes;
}

// Holds a plain pointer to the test's vector, so the test has to delete the sender before that
// vector goes out of scope.
class RecordingSender : public MQUsageEventSender {
public:
    explicit RecordingSender(std::vector<std::string>* events) : mEvents(events) {}
    void Send(const MQString& eventName) override { mEvents->push_back(eventName.str()); }

private:
    std::vector<std::string>* mEvents;
};

class AppPrefsTest : public shelltest::UserFixture {};

TEST_F(AppPrefsTest, DefaultsAreStoredAsTheFortyEightByteRecord)
{
    MQAppPrefs prefs;
    prefs.Load();
    EXPECT_TRUE(prefs.GetMigrateUserFiles());
    EXPECT_EQ(prefs.GetSettingC(), 5);
    prefs.Save();
    // The first four bytes, 00000030, are the length of the body: 0x30 is 48, so 52 bytes are
    // stored in all. Passing the body through Unhex and Hex only strips its blanks.
    EXPECT_EQ(Hex(StoredRecord()), "00000030" + Hex(Unhex(kDefaultBody)));
}

// The values go through the store into a second object, so nothing can pass by staying in memory.
// The negative number checks that the sign survives.
TEST_F(AppPrefsTest, EveryFieldRoundTripsAndTheConstantsChangeNothing)
{
    MQAppPrefs written;
    written.SetElementShortcutKeys(true);
    written.SetSettingC(-2);
    written.SetAutoCapitalize(false);
    written.SetMigrateUserFiles(false);
    written.SetCheckForUpdatesDefault(false);
    written.SetStoryMapShown(false);
    written.SetAltsShown(true);
    written.Save();

    MQAppPrefs read;
    read.Load();
    EXPECT_TRUE(read.GetElementShortcutKeys());
    EXPECT_EQ(read.GetSettingC(), -2);
    EXPECT_FALSE(read.GetAutoCapitalize());
    EXPECT_FALSE(read.GetMigrateUserFiles());
    EXPECT_FALSE(read.GetCheckForUpdatesDefault());
    EXPECT_FALSE(read.GetStoryMapShown());
    EXPECT_TRUE(read.GetAltsShown());
    // Written again, the record is byte for byte the same.
    const std::string first = StoredRecord();
    // Saving what was just loaded also covers fields that have no setter here: one that Load
    // dropped or misread would change the bytes.
    read.Save();
    EXPECT_EQ(Hex(StoredRecord()), Hex(first));
}

// A record that cannot be read must neither throw out of Get() nor leave half-read values behind.
// The first case announces 48 bytes and holds 6, the second announces 2147483647 and holds 4, and
// the third has a length of 65535 where the default record has 0, with nothing after it.
TEST_F(AppPrefsTest, DamagedRecordKeepsTheDefaultsAndLaunchGoesOn)
{
    const struct {
        const char* name;
        std::string stored;
    } cases[] = {
        {"truncated", Unhex("00000030 00000004 0001")},
        {"length past the data", Unhex("7FFFFFFF 00000004")},
        {"nested object too long", Unhex("00000030 00000004 0001 0000 00000005 0001 0001 000003E8 0001 0001 0001 "
                                         "0000 0000FFFF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQPreference().SetData(kAppPrefsKey, c.stored);
        // Drops the shared record so that Get() loads the bytes just stored. Without it the later
        // cases would be answered from the first one's record.
        MQAppPrefs::Reset();
        MQAppPrefs* prefs = nullptr;
        ASSERT_NO_THROW(prefs = &MQAppPrefs::Get());
        EXPECT_EQ(prefs->GetSettingC(), 5);
        EXPECT_TRUE(prefs->GetMigrateUserFiles());
        EXPECT_TRUE(prefs->GetStoryMapShown());
    }
}

TEST_F(AppPrefsTest, TogglingTheAlternatesTwiceReportsBothAndRestoresTheFlag)
{
    std::vector<std::string> events;
    MQUsageEventSender::SetInstance(std::make_unique<RecordingSender>(&events));
    MQAppPrefs prefs;
    EXPECT_TRUE(prefs.ToggleAltsShown());
    EXPECT_FALSE(prefs.ToggleAltsShown());
    EXPECT_FALSE(prefs.GetAltsShown());
    EXPECT_EQ(events, (std::vector<std::string>{"ShowAlts", "HideAlts"}));
    // The sender points at the local events vector, so it is removed before the test returns.
    MQUsageEventSender::DeleteInstance();
}

// These settings take effect without Save. The update check falls back on the record's default
// until a value of its own is set: turning the default off turns the check off, and the explicit
// true then wins over that default.
TEST_F(AppPrefsTest, SettingsKeptBesideTheRecord)
{
    EXPECT_TRUE(MQAppPrefs::GetNavigationKeysMimicWord());
    MQAppPrefs::SetNavigationKeysMimicWord(false);
    EXPECT_FALSE(MQAppPrefs::GetNavigationKeysMimicWord());

    MQAppPrefs prefs;
    EXPECT_TRUE(prefs.GetAutoCheckForUpdates());
    prefs.SetCheckForUpdatesDefault(false);
    EXPECT_FALSE(prefs.GetAutoCheckForUpdates());
    MQAppPrefs::SetAutoCheckForUpdates(true);
    EXPECT_TRUE(prefs.GetAutoCheckForUpdates());
}

// The Scripts subfolder wins when both places hold the file, and the name must match exactly,
// including its case: "screenplay.mqxt" is not taken.
TEST_F(AppPrefsTest, DefaultTemplateIsSoughtInScriptsFirst)
{
    const struct {
        const char* name;
        std::vector<std::string> files;
        std::string expected; // relative to the templates folder; empty for none
    } cases[] = {
        {"both", {"Scripts/Screenplay.mqxt", "Screenplay.mqxt"}, "Scripts/Screenplay.mqxt"},
        {"templates folder only", {"Screenplay.mqxt"}, "Screenplay.mqxt"},
        {"other names only", {"Scripts/Stage Play.mqxt", "screenplay.mqxt"}, ""},
        {"no templates folder", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQTempFolder resources;
        // Makes the resources folder exist in every case. The templates folder appears only when a
        // case lists a file, which is how the last case goes without one.
        resources.Write("Data/Resources/.keep", "");
        for (const std::string& file : c.files)
            resources.Write("Data/Templates/" + file, "<template/>");
        UseResources(resources.Path());
        const auto found = MQAppPrefs::FindDefaultTemplate();
        if (c.expected.empty()) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetNativePath(), (resources.Path() / "Data/Templates" / c.expected).native());
        }
        // The record's own lookup must agree with the static search on whether there is a
        // template.
        EXPECT_EQ(MQAppPrefs::Get().GetDefaultTemplate() != nullptr, !c.expected.empty());
    }
}

// A failed save must not lose the setting: the 9 stays in the shared record, and once the folder
// is back the next save writes it.
TEST_F(AppPrefsTest, FailedSaveIsReported)
{
    // The configuration folder turns into a file: nothing can be written.
    const std::filesystem::path config = Home().Path() / "config";
    // The folder has to go first, since a file cannot be written under a name that a folder still
    // holds.
    std::filesystem::remove_all(config);
    Home().Write("config", "not a folder");
    MQAppPrefs::Get().SetSettingC(9);
    EXPECT_THROW(MQAppPrefs::Get().Save(), MQFileException);
    // Save throws, while SavePreferences answers false for the same failure.
    EXPECT_FALSE(MQMarrowquillApp::SavePreferences());
    std::filesystem::remove(config);
    std::filesystem::create_directories(config);
    EXPECT_TRUE(MQMarrowquillApp::SavePreferences());
    // A separate object, so the 9 comes from Load and not from the shared record's memory.
    MQAppPrefs read;
    read.Load();
    EXPECT_EQ(read.GetSettingC(), 9);
}

} // namespace
