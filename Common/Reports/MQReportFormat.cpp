// Placeholders of report texts, checked against their values.
#include "Common/Reports/MQReportFormat.h"

#include "Common/Foundation/MQStringUtils.h"

#include <vector>

// Copies the format character by character, and moves on to the next value only when a placeholder
// has used one. For "%d of %s" with the single text "A", %d does not fit and stays, and %s then
// takes the text: "%d of A". Counts are formatted separately, with a separator asked from a
// replaceable source.
std::string FormatReportText(const std::string& format, std::initializer_list<MQReportFormatValue> values)
{
    const std::vector<MQReportFormatValue> given(values);
    std::size_t next = 0;
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A percent sign at the very end is copied as it is, which keeps the look-ahead below
        // inside the string.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            out += '%';
            ++i;
            continue;
        }
        const MQReportFormatValue* value = next < given.size() ? &given[next] : nullptr;
        if (kind == 's' && value != nullptr && std::holds_alternative<std::string>(*value)) {
            out += std::get<std::string>(*value);
        } else if (kind == 'd' && value != nullptr && std::holds_alternative<std::int64_t>(*value)) {
            out += std::to_string(std::get<std::int64_t>(*value));
        } else {
            out += c;
            // Just the percent sign has been copied; the next pass handles the character after it.
            continue;
        }
        ++next;
        ++i;
    }
    return out;
}

namespace {

std::function<std::string()>& ReportGroupingSource()
{
    static std::function<std::string()> source;
    return source;
}

} // namespace

void SetReportGroupingSeparator(std::function<std::string()> source) { ReportGroupingSource() = std::move(source); }

std::string FormatReportNumber(std::int32_t value)
{
    // The source is called for each number, not once when installed. Installing an empty function
    // brings back the default grouping.
    const auto& source = ReportGroupingSource();
    return source ? FormatNumberWithGrouping(value, source()) : FormatNumberWithGrouping(value);
}
