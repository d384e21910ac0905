/*
 * Checks how times become display text, how the ISO basic form is written and read, and how days
 * are counted from a text. Times are plain Boost ptime values, shifted to the local zone only on
 * request, and TimeZoneScope fixes that zone for the test that needs it. Failures are handled in
 * two ways: formatting gives empty text, while StringToTime and DaysSince take unreadable text as
 * the present moment.
 */
#include "Common/Foundation/MQDateTimeUtils.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>
#include <ctime>
#include <optional>

namespace {

using boost::posix_time::hours;
using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// Sets the process time zone for one test and puts the old one back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ"))
            mOld = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; the environment and the zone belong to the whole
        // process.
        tzset();
    }
    ~TimeZoneScope()
    {
        // An unset TZ and an empty one mean different things, so a variable that was not there is
        // removed, not set to "".
        if (mOld)
            setenv("TZ", mOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> mOld;
};

TEST(MQDateTimeUtils, FormatDateTimeOnTwelveHourClock)
{
    // Hour 0 is shown as 12 AM, 12 stays 12 PM, and 15 becomes 3 PM. Seconds are dropped without
    // rounding, so 15:07:59 gives 03:07.
    struct Case {
        const char* name;
        const char* time;
        const char* expected;
    } cases[] = {
        {"just after midnight shows 12", "2015-01-05 00:07:00", "Jan 05, 2015 12:07 AM"},
        {"noon", "2015-01-05 12:00:00", "Jan 05, 2015 12:00 PM"},
        {"afternoon loses 12", "2015-01-05 15:07:59", "Jan 05, 2015 03:07 PM"},
        {"morning", "1999-12-31 09:05:00", "Dec 31, 1999 09:05 AM"},
        {"last minute of the day", "2016-02-29 23:59:00", "Feb 29, 2016 11:59 PM"},
        {"before 1970 without conversion", "1960-07-04 11:00:00", "Jul 04, 1960 11:00 AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatDateTime(time_from_string(c.time), false), c.expected);
        EXPECT_EQ(FormatDateTimeText(c.time, false), c.expected);
    }
}

TEST(MQDateTimeUtils, FormatDateTimeToLocal)
{
    // EST5 is five hours behind UTC with no summer time: 20:07 becomes 15:07, and 03:30 falls on
    // the evening before.
    const TimeZoneScope zone("EST5");
    EXPECT_EQ(FormatDateTime(time_from_string("2015-01-05 20:07:00"), true), "Jan 05, 2015 03:07 PM");
    EXPECT_EQ(FormatDateTime(time_from_string("2015-01-05 03:30:00"), true), "Jan 04, 2015 10:30 PM");
    // Local time cannot be had before 1970.
    EXPECT_EQ(FormatDateTime(time_from_string("1969-12-31 00:00:00"), true), "");
}

TEST(MQDateTimeUtils, FormatFailuresGiveEmptyText)
{
    // A default ptime is not-a-date-time, which has no fields to print.
    EXPECT_EQ(FormatDateTime(ptime(), false), "");
    EXPECT_EQ(FormatDateTime(ptime(boost::posix_time::pos_infin), false), "");
    EXPECT_EQ(FormatDateTimeText("", false), "");
    EXPECT_EQ(FormatDateTimeText("yesterday", false), "");
    EXPECT_EQ(FormatDateTimeText("2015-13-05 00:00:00", false), "");
    // A date without a time of day is refused, not read as midnight.
    EXPECT_EQ(FormatDateTimeText("2015-01-05", false), "");
}

TEST(MQDateTimeUtils, IsoBasicForm)
{
    const ptime t = time_from_string("2015-01-05 00:07:09");
    EXPECT_EQ(TimeToIsoString(t), "20150105T000709");
    EXPECT_EQ(StringToTime("20150105T000709"), t);
    EXPECT_TRUE(IsValidDateTimeText("20150105T000709"));

    struct Case {
        const char* name;
        const char* text;
    } invalid[] = {
        {"empty", ""},
        {"words", "soon"},
        {"extended form", "2015-01-05 00:07:09"},
        {"bad month", "20151305T000000"},
        {"date only", "20150105"},
        {"special value", "not-a-date-time"},
        {"infinity", "+infinity"},
    };
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsValidDateTimeText(c.text));
        // Unreadable text stands for now.
        const ptime before = boost::posix_time::second_clock::universal_time();
        const ptime read = StringToTime(c.text);
        EXPECT_FALSE(read.is_special());
        // The clock counts whole seconds, so both times may be equal.
        EXPECT_GE(read, before);
        EXPECT_LE(read - before, hours(1));
    }
}

TEST(MQDateTimeUtils, DaysSince)
{
    // A fixed present keeps the results independent of the day the test runs.
    const ptime now = time_from_string("2020-06-15 12:00:00");
    // Full 24-hour spans count, not calendar dates: 23:59:59 gives 0 although the date differs.
    // Times ahead give 0 unless absolute is set.
    struct Case {
        const char* name;
        std::string text;
        bool absolute;
        int expected;
    } cases[] = {
        {"36 hours ago", "2020-06-14 00:00:00", false, 1},
        {"36 hours ago, ISO form", "20200614T000000", false, 1},
        {"just under a day", "2020-06-14 12:00:01", false, 0},
        {"eleven days", "2020-06-04 12:00:00", false, 11},
        {"30 hours ahead", "2020-06-16 18:00:00", false, 0},
        {"30 hours ahead, absolute", "2020-06-16 18:00:00", true, 1},
        {"unreadable counts as now", "never", false, 0},
        {"empty counts as now", "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty text is asked for with absolute set, so it must resolve to the given now; the
        // real clock, years away from it, would not give 0.
        EXPECT_EQ(DaysSince(c.text, c.absolute, now), c.expected);
    }
}

} // namespace
