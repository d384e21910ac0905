// Automatic backups with a set clock and time zone: the names, the folder
// kept to the preferred number, files that are no backups left alone, the
// count's bounds, the missing folder and a copy that fails.
#include "Common/Formats/MQAutoBackup.h"
#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/Foundation/MQClock.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Framework/MQDialogFactory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace formatstest {
namespace {

// Saves a document under a clock that stands still, into a folder of the test's private home, and
// compares the folder's sorted listing with the expected names. The fixture sets the zone to UTC,
// so the stamp of year, month, day, hour and minute is the same on every machine. Most tests go
// through BackupOnSave, which has the platform write the copy and then prunes the lowest stamps
// down to the preferred count. Answers to alerts are queued before the save and the alerts read
// after it. Clock, zone and deleter outlive a test, so TearDown undoes them.
class SetClock : public MQClock {
public:
    explicit SetClock(std::int64_t seconds) : mSeconds(seconds) {}
    MQTicks GetTicks() const override { return MQTicks{}; }
    std::int64_t GetSeconds() const override { return mSeconds; }

private:
    std::int64_t mSeconds;
};

// 2018-01-02 15:30:20 in UTC.
constexpr std::int64_t kJan2At1530 = 1514907020;

class AutoBackupTest : public FormatsTest {
protected:
    // The base class comes first because it points the configuration and data folders into the
    // private home; the backup folder set below must not reach the user's own preferences.
    void SetUp() override
    {
        FormatsTest::SetUp();
        if (const char* tz = std::getenv("TZ"))
            mSavedTZ = tz;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MQClock::SetInstance(std::make_unique<SetClock>(kJan2At1530));
        folder = home.Path() / "Backups";
        std::filesystem::create_directories(folder);
        SetBackupFolder(MQDirectorySpec::FromNativePath(folder.native()));
    }
    void TearDown() override
    {
        // Drops a deleter set by a test: it may hold a reference to a local variable of a test
        // body that has already ended.
        SetBackupDeleter({});
        MQClock::DeleteInstance();
        if (mSavedTZ.empty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", mSavedTZ.c_str(), 1);
        ::tzset();
        FormatsTest::TearDown();
    }
    // Backups from 201701010000 on, a minute apart.
    void MakeBackups(int count)
    {
        // The index becomes hour and minute, so rising numbers give rising stamps: 0 gives
        // 201701010000 and 75 gives 201701010115. All are older than the set clock.
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Backups/20170101%02d%02d.mqx", i / 60, i % 60);
            home.Write(name, "old");
        }
    }
    std::vector<std::string> Backups() const { return Listing(folder); }

    std::filesystem::path folder;

private:
    std::string mSavedTZ;
};

TEST_F(AutoBackupTest, NamesCarryTheMinuteAndFifteenCharactersOfTheName)
{
    struct Case {
        const char* saved;
        const char* backup;
    };
    // Only the last extension is taken off, then the name is cut to fifteen characters, not bytes:
    // the accented one keeps fifteen characters in eighteen bytes, and no letter is split. A name
    // that is nothing but the extension leaves the bare stamp.
    const Case cases[] = {
        {"Pilot.final.mqx", "201801021530Pilot.final.mqx"},
        {"The Very Long Title Of My Script.mqx", "201801021530The Very Long T.mqx"},
        {"My Script.mqx", "201801021530My Script.mqx"},
        {"NoExtension", "201801021530NoExtension.mqx"},
        {".mqx", "201801021530.mqx"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 Paris en ao\xC3\xBBt.mqx", "201801021530\xC3\xA9t\xC3\xA9 \xC3\xA0 Paris en .mqx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(MakeBackupFileName(BackupBaseName(c.saved)), c.backup);
    }
    // The local time of the zone.
    ::setenv("TZ", "EST5", 1);
    ::tzset();
    // EST5 is five hours behind UTC, so 15:30 becomes 10:30 on the same day.
    EXPECT_EQ(MakeBackupFileName("Pilot"), "201801021030Pilot.mqx");
}

TEST_F(AutoBackupTest, ASaveWritesOneBackupAndTwoSavesInAMinuteOneName)
{
    BackupOnSave(*document, "Pilot.final.mqx");
    EXPECT_EQ(Backups(), std::vector<std::string>{"201801021530Pilot.final.mqx"});
    EXPECT_EQ(ReadFile(folder / "201801021530Pilot.final.mqx"), "copy");
    // 15:30:20 becomes 15:30:50, still the same minute, so the second save gets the same name and
    // writes over the first copy.
    MQClock::SetInstance(std::make_unique<SetClock>(kJan2At1530 + 30));
    BackupOnSave(*document, "Pilot.final.mqx");
    EXPECT_EQ(Backups(), std::vector<std::string>{"201801021530Pilot.final.mqx"});
    // The listing alone could not tell a second copy from a skipped one; the counter can.
    EXPECT_EQ(platform.writes, 2);
    EXPECT_TRUE(dialogs->alerts.empty());
    // The backup's own write started no backup: backups are on again after.
    EXPECT_TRUE(IsBackupEnabled());
}

TEST_F(AutoBackupTest, BackupsOffTouchNothing)
{
    SetBackupEnabled(false);
    BackupOnSave(*document, "Pilot.mqx");
    EXPECT_TRUE(Backups().empty());
    EXPECT_EQ(platform.writes, 0);
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(AutoBackupTest, TheGuardTurnsBackupsOffInMemoryOnly)
{
    {
        const StDisableBackups guard;
        EXPECT_FALSE(IsBackupEnabled());
        bool stored = false;
        MQPreference().GetBool(kPrefBackupActive, stored);
        // The key is still absent, so the guard wrote nothing to the preferences and a crash
        // inside its scope could not leave backups off.
        EXPECT_FALSE(MQPreference().HasKey(kPrefBackupActive));
        BackupOnSave(*document, "Pilot.mqx");
        EXPECT_EQ(platform.writes, 0);
    }
    EXPECT_TRUE(IsBackupEnabled());
}

TEST_F(AutoBackupTest, OneTooManyLosesTheLowestStamp)
{
    MakeBackups(100);
    BackupOnSave(*document, "Pilot.mqx");
    const std::vector<std::string> left = Backups();
    // No count was set, so the default of 100 holds: 100 old files and the new one make 101, and
    // exactly one goes.
    EXPECT_EQ(left.size(), 100u);
    EXPECT_EQ(std::count(left.begin(), left.end(), "201701010000.mqx"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "201801021530Pilot.mqx"), 1);
}

TEST_F(AutoBackupTest, ALowerCountPrunesInRisingOrderAtTheNextSave)
{
    MakeBackups(20);
    SetBackupCount(10);
    BackupOnSave(*document, "Pilot.mqx");
    std::vector<std::string> expected;
    // 20 old files and the new one make 21, so a count of 10 takes the eleven lowest, minutes 00
    // to 10. Minutes 11 to 19 and the new backup remain.
    for (int i = 11; i < 20; ++i)
        expected.push_back("2017010100" + std::to_string(i) + ".mqx");
    expected.push_back("201801021530Pilot.mqx");
    EXPECT_EQ(Backups(), expected);
}

TEST_F(AutoBackupTest, OnlyFilesNamedAsBackupsCountOrGo)
{
    // With a count of 1 the new backup fills the quota alone. Were one of the entries below taken
    // for a backup, the total would pass 1 and the lowest stamp would be deleted. They fail by
    // extension, by a short stamp, by sixteen characters after the stamp, by being a folder and by
    // being a link.
    SetBackupCount(1);
    home.Write("Backups/201801021530.jpg", "photo");
    home.Write("Backups/12345.mqx", "short");
    home.Write("Backups/201701010000 a name too long.mqx", "long");
    home.Write("Backups/201701010000/inside.mqx", "folder");
    // Its stamp is the lowest in the folder, so it would be the first to go if links counted.
    std::filesystem::create_symlink(home.Write("elsewhere.mqx", "linked"), folder / "201601010000.mqx");
    EXPECT_EQ(CountBackups(), 0);
    BackupOnSave(*document, "Pilot.mqx");
    EXPECT_EQ(Backups(), (std::vector<std::string>{"12345.mqx", "201601010000.mqx", "201701010000",
                                                   "201701010000 a name too long.mqx", "201801021530.jpg",
                                                   "201801021530Pilot.mqx"}));
    EXPECT_EQ(ReadFile(home.Path() / "elsewhere.mqx"), "linked");
    EXPECT_TRUE(std::filesystem::exists(folder / "201701010000" / "inside.mqx"));
}

TEST_F(AutoBackupTest, TwelveNinesAreNeverDeletedAndStopThePruning)
{
    SetBackupCount(1);
    home.Write("Backups/999999999999.mqx", "nines");
    home.Write("Backups/999999999999late.mqx", "nines");
    // The new stamp is 999912312359, just below twelve nines, so pruning takes the new backup
    // first and then meets only nines.
    MQClock::SetInstance(std::make_unique<SetClock>(253402300740)); // 9999-12-31 23:59
    BackupOnSave(*document, "Pilot.mqx");
    // The new backup had the lowest stamp; the nines stay and end the pruning.
    EXPECT_EQ(Backups(), (std::vector<std::string>{"999999999999.mqx", "999999999999late.mqx"}));
    // Either no oldest backup is found or it is not one of the nines.
    EXPECT_FALSE(FindOldestBackup().has_value() && FindOldestBackup()->starts_with("999999999999"));
}

TEST_F(AutoBackupTest, AFailingDeletionStopsQuietly)
{
    MakeBackups(5);
    SetBackupCount(1);
    int tries = 0;
    SetBackupDeleter([&](const std::filesystem::path&) {
        ++tries;
        return false;
    });
    BackupOnSave(*document, "Pilot.mqx");
    // Five files are over the count, yet one refusal ends the pruning. Trying again with the same
    // lowest file would never finish.
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(Backups().size(), 6u);
    EXPECT_TRUE(dialogs->alerts.empty());
}

TEST_F(AutoBackupTest, TheCountStaysWithinOneToAThousand)
{
    // The value just under the range, the one just over it and a negative one; each must raise its
    // own single alert, hence the clearing.
    for (const int value : {0, 1001, -5}) {
        SCOPED_TRACE(value);
        dialogs->alerts.clear();
        EXPECT_FALSE(CheckBackupCount(value, 1, 1000));
        ASSERT_EQ(dialogs->alerts.size(), 1u);
        EXPECT_EQ(dialogs->alerts[0].message, "Enter a number of backups between 1 and 1000.");
    }
    dialogs->alerts.clear();
    EXPECT_TRUE(CheckBackupCount(1, 1, 1000));
    EXPECT_TRUE(CheckBackupCount(1000, 1, 1000));
    EXPECT_TRUE(dialogs->alerts.empty());
    // Stored or set, a count out of bounds is clamped: none deletes every backup.
    EXPECT_EQ(GetBackupCount(), 100);
    for (const auto& [set, read] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {5000, 1000}, {7, 7}}) {
        SetBackupCount(set);
        EXPECT_EQ(GetBackupCount(), read);
    }
    // Goes round SetBackupCount to show that reading clamps as well, for a value already stored
    // out of bounds.
    MQPreference().SetInt(kPrefBackupMaximumFiles, -1);
    EXPECT_EQ(GetBackupCount(), 1);
    MakeBackups(3);
    BackupOnSave(*document, "Pilot.mqx");
    // Read as 1, the stored -1 removes the three old files and keeps the copy just made.
    EXPECT_EQ(Backups(), std::vector<std::string>{"201801021530Pilot.mqx"});
}

TEST_F(AutoBackupTest, TurningBackupsOffAtTheMissingFolderSetsTheDefaultFolder)
{
    SetBackupFolder(MQDirectorySpec::FromNativePath((home.Path() / "Gone").native()));
    // Queued before the save, because the alert comes up inside BackupOnSave. Cancel is the answer
    // of the second button, "Turn Off Backups".
    dialogs->answers.push_back(kMQAnswerCancel);
    BackupOnSave(*document, "Pilot.mqx");
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_NE(dialogs->alerts[0].message.find((home.Path() / "Gone").native() + "/"), std::string::npos);
    EXPECT_EQ(dialogs->alerts[0].second, "Turn Off Backups");
    EXPECT_FALSE(IsBackupEnabled());
    // Lies under the XDG_DATA_HOME that the base fixture set, so the fallback stays inside the
    // private home too.
    const std::filesystem::path defaultFolder = home.Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Backup";
    EXPECT_EQ(std::filesystem::path(GetBackupFolder().GetNativePath()).lexically_normal(), defaultFolder);
    // This save's backup went to the default folder; the next save makes none.
    EXPECT_EQ(Listing(defaultFolder), std::vector<std::string>{"201801021530Pilot.mqx"});
    // The missing folder is not created on the way.
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "Gone"));
    BackupOnSave(*document, "Pilot 2.mqx");
    EXPECT_EQ(Listing(defaultFolder), std::vector<std::string>{"201801021530Pilot.mqx"});
    EXPECT_EQ(dialogs->alerts.size(), 1u);
}

// Choosing a folder and then cancelling the choice leaves the default one.
TEST_F(AutoBackupTest, ACancelledFolderChoiceFallsBackToTheDefaultFolder)
{
    SetBackupFolder(MQDirectorySpec::FromNativePath((home.Path() / "Gone").native()));
    // Only the alert gets an answer here. Unlike the test before, backups stay on.
    dialogs->answers.push_back(kMQAnswerOK);
    BackupOnSave(*document, "Pilot.mqx");
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_TRUE(IsBackupEnabled());
    const std::filesystem::path defaultFolder = home.Path() / "data" / "Marrowquill" / "Marrowquill 10" / "Backup";
    EXPECT_EQ(Listing(defaultFolder), std::vector<std::string>{"201801021530Pilot.mqx"});
}

TEST_F(AutoBackupTest, AFailedCopyIsToldAndTheSaveStands)
{
    // Three files against a count of 1, so pruning would show at once if it ran.
    MakeBackups(3);
    SetBackupCount(1);
    // The platform throws before it opens the file, so the three entries counted below are the old
    // ones.
    platform.failWrites = true;
    BackupOnSave(*document, "Pilot.mqx");
    ASSERT_EQ(dialogs->alerts.size(), 1u);
    EXPECT_EQ(dialogs->alerts[0].message,
              "The backup copy of the document could not be written. The document itself was saved.");
    // No pruning after a failed copy.
    EXPECT_EQ(Backups().size(), 3u);
    EXPECT_TRUE(IsBackupEnabled());
}

} // namespace
} // namespace formatstest
