// Date and time text helpers.
#include "Common/Foundation/MQDateTimeUtils.h"

#include "Common/Foundation/MQStringUtils.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>

using boost::posix_time::ptime;

namespace {

// Special values (not-a-date-time, infinities) are not times a user can see.
bool ReadIso(std::string_view text, ptime& time)
{
    try {
        const ptime t = boost::posix_time::from_iso_string(std::string(text));
        if (t.is_special())
            return false;
        // Assigned only on success, so a failed read leaves the caller's value as it was.
        time = t;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads text such as "2015-01-05 15:07:00". Boost throws on malformed text; that becomes a false
// result here, as in ReadIso, so that callers can try another form or fall back.
bool ReadSimple(std::string_view text, ptime& time)
{
    try {
        const ptime t = boost::posix_time::time_from_string(std::string(text));
        if (t.is_special())
            return false;
        time = t;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ptime Now()
{
    // The clock counts whole seconds, so a current time written by TimeToIsoString carries no
    // fraction.
    return boost::posix_time::second_clock::universal_time();
}

ptime StringToTimeOr(std::string_view text, const ptime& fallback)
{
    ptime time;
    if (text.empty() || !ReadIso(text, time))
        return fallback;
    return time;
}

} // namespace

std::string FormatDateTime(const ptime& time, bool toLocal)
{
    try {
        if (time.is_special())
            return {};
        // The offset is the C library's for that very date, daylight saving included; an exception
        // from the conversion ends in the empty text below.
        const ptime shown = toLocal ? boost::date_time::c_local_adjustor<ptime>::utc_to_local(time) : time;
        const boost::gregorian::date day = shown.date();
        const boost::posix_time::time_duration clock = shown.time_of_day();
        // Hour 15 gives 15 % 12 = 3 with PM; hour 0 gives remainder 0, shown as 12 with AM.
        const int hour = static_cast<int>(clock.hours());
        // 12-hour clock: midnight and noon are both 12.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        return FormatString("%s %02d, %04d %02d:%02d %s", day.month().as_short_string(), int(day.day()),
                            int(day.year()), hour12, static_cast<int>(clock.minutes()), hour > 11 ? "PM" : "AM");
    } catch (const std::exception&) {
        return {};
    }
}

std::string FormatDateTimeText(std::string_view text, bool toLocal)
{
    ptime time;
    return ReadSimple(text, time) ? FormatDateTime(time, toLocal) : std::string();
}

ptime StringToTime(std::string_view text)
{
    return StringToTimeOr(text, Now());
}

std::string TimeToIsoString(const ptime& time)
{
    return boost::posix_time::to_iso_string(time);
}

bool IsValidDateTimeText(std::string_view text)
{
    ptime time;
    return ReadIso(text, time);
}

int DaysSince(std::string_view text, bool absolute)
{
    return DaysSince(text, absolute, Now());
}

int DaysSince(std::string_view text, bool absolute, const ptime& now)
{
    ptime then;
    // The dashed form is tried first, then the ISO basic form. Text in neither form, or empty,
    // counts as now, which makes the age 0.
    if (!ReadSimple(text, then))
        then = StringToTimeOr(text, now);
    // Both steps drop the fraction toward zero: 47 hours make 1 day, and 23 hours in either
    // direction make 0.
    const long hours = static_cast<long>((now - then).hours());
    const long days = hours / 24;
    // A time 50 hours ahead gives -50 / 24 = -2, returned as 2 when absolute is set and as 0
    // otherwise.
    if (days < 0)
        return absolute ? static_cast<int>(-days) : 0;
    return static_cast<int>(days);
}
