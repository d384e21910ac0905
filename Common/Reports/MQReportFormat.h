// Fills a report text's placeholders in order: %s takes the next text, %d
// the next number, %% is a percent sign. The text comes from a string list
// that translators edit, so it is never handed to printf: a placeholder
// whose value is missing or of the other kind, or any other "%" sequence,
// stays as it stands, and values left over are dropped. No length limit.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>

using MQReportFormatValue = std::variant<std::string, std::int64_t>;

std::string FormatReportText(const std::string& format, std::initializer_list<MQReportFormatValue> values);

// A count with the thousands separator of the user's locale, which the
// platform installs; without one, the C library's current locale's.
std::string FormatReportNumber(std::int32_t value);
void SetReportGroupingSeparator(std::function<std::string()> source);
