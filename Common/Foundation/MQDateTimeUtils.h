// Date and time text over Boost.DateTime: display form, ISO basic form and
// the age of a stored time. Times are UTC; failures fall back, never throw.
#pragma once

#include <string>
#include <string_view>

namespace boost::posix_time {
class ptime;
}

// "Jan 05, 2015 03:07 PM", on a 12-hour clock (midnight shows as 12);
// toLocal converts to local time first. Empty when the time cannot be shown.
std::string FormatDateTime(const boost::posix_time::ptime& time, bool toLocal);
// text in the form YYYY-MM-DD HH:MM:SS, then FormatDateTime; empty on failure.
std::string FormatDateTimeText(std::string_view text, bool toLocal);

// The ISO basic form YYYYMMDDTHHMMSS; the current UTC time for an empty or
// unreadable text.
boost::posix_time::ptime StringToTime(std::string_view text);
std::string TimeToIsoString(const boost::posix_time::ptime& time);
bool IsValidDateTimeText(std::string_view text);

// Whole days from the time in text (either form) to now. A time in the
// future gives 0, or its distance when absolute is set.
int DaysSince(std::string_view text, bool absolute);
int DaysSince(std::string_view text, bool absolute, const boost::posix_time::ptime& now);
