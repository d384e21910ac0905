/*
 * Checks how the service's tab-separated project list is read, first one line at a time through
 * CorvelProjectInfo, then as a whole through the manager. The fixture fixes the time zone and
 * resets the shared manager around each test, so neither the machine's settings nor an earlier
 * test changes the results.
 */
#include "Common/Cloud/CorvelProjectInfo.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Save dates show in local time; these tests read them in UTC.
class UtcZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ"))
            mSaved = old;
        // Tells an unset TZ from an empty one, so TearDown can restore either.
        mHad = std::getenv("TZ") != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MQManualPeriodicActionFactory::Install();
        MQCorvelMgr::GetInstance().Reset();
    }
    void TearDown() override
    {
        MQCorvelMgr::GetInstance().Reset();
        if (mHad)
            ::setenv("TZ", mSaved.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string mSaved;
    bool mHad = false;
};

class Counter : public MQObserver {
public:
    void Notify(const MQNotification&) override { ++count; }
    int count = 0;
};

using CorvelProjectList = UtcZone;

TEST_F(CorvelProjectList, ALineGivesTheProjectInDisplayForm)
{
    const CorvelProjectInfo info = CorvelProjectInfo::FromListLine("7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond");
    EXPECT_EQ(info.GetFileID(), "7f3a");
    EXPECT_EQ(info.GetFileName(), "Pilot.mqx");
    EXPECT_EQ(info.GetServerVersion(), 3);
    // The hour stays 14, shown as 02 PM, only because the zone is UTC; the seconds are dropped.
    EXPECT_EQ(info.GetSaveDate(), "Mar 05, 2027 02:07 PM");
    EXPECT_EQ(info.GetDraftName(), "Second");
}

TEST_F(CorvelProjectList, ShortOrBrokenLinesKeepWhatWasRead)
{
    const CorvelProjectInfo runs = CorvelProjectInfo::FromListLine("\t\t7f3a\t\tPilot.mqx\t3");
    // A run of tabs counts as one separator, so the leading and doubled tabs add no empty fields.
    EXPECT_EQ(runs.GetFileID(), "7f3a");
    EXPECT_EQ(runs.GetServerVersion(), 3);
    EXPECT_EQ(runs.GetSaveDate(), "");
    const CorvelProjectInfo noNumber = CorvelProjectInfo::FromListLine("7f3a\tPilot.mqx\tthree\t2027-03-05 14:07:09\tX");
    EXPECT_EQ(noNumber.GetServerVersion(), CorvelProjectInfo::kNoServerVersion);
    // Reading stops at the bad number, so the valid date and name after it are lost too.
    EXPECT_EQ(noNumber.GetDraftName(), "");
    // One second before the Unix epoch, a time of -1, gives no date.
    const CorvelProjectInfo early = CorvelProjectInfo::FromListLine("7f3a\tPilot.mqx\t3\t1969-12-31 23:59:59");
    EXPECT_EQ(early.GetSaveDate(), "");
}

TEST_F(CorvelProjectList, TheListSkipsUnsafeNamesAndAnnouncesItself)
{
    Counter updates;
    MQNotificationCenter::GetInstance().AddObserver(&updates, MQString(MQCorvel::kProjectListUpdated));
    MQCorvelMgr& manager = MQCorvelMgr::GetInstance();
    // Lines end in CR LF, LF or a lone CR, and the blank one is ignored. Dropped are a name with a
    // path, one with nothing before the extension and one with the extension in capitals.
    manager.ParseProjectList("a1\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond\r\n\r\n"
                             "a2\t../x.mqx\t1\r\na3\t.mqx\t1\na4\tX.MQX\t1\ra5\tEpisode Two.mqx\t9\n");
    ASSERT_EQ(manager.GetProjects().size(), 2u);
    EXPECT_EQ(manager.GetProjects()[0].GetFileName(), "Pilot.mqx");
    EXPECT_EQ(manager.GetProjects()[1].GetFileName(), "Episode Two.mqx");
    EXPECT_TRUE(manager.HasProject("Episode Two.mqx"));
    EXPECT_FALSE(manager.HasProject("../x.mqx"));
    EXPECT_EQ(manager.GetProject("Unlisted.mqx").GetServerVersion(), -1565);
    // One notice for the whole list, not one a project; the empty list below replaces the old one
    // and is announced as well.
    EXPECT_EQ(updates.count, 1);

    manager.ParseProjectList("");
    EXPECT_TRUE(manager.GetProjects().empty());
    EXPECT_EQ(updates.count, 2);
    MQNotificationCenter::GetInstance().RemoveObserverForName(&updates, MQString());
}

} // namespace
