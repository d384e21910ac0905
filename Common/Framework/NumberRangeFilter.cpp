// The number-range filter.
#include "Common/Framework/NumberRangeFilter.h"

#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQInputResult.h"

#include <string>

// Validate works on the text as it would stand after the edit, and compares its number with the
// range only on the final check.
NumberRangeFilter::NumberRangeFilter(std::pair<std::int32_t, std::int32_t> range) : Filter(kNumber, -1), mRange(range)
{
}

bool NumberRangeFilter::Validate(const MQString& current, Range range, const MQString& replacement, bool final)
{
    const int value = MQInputResult::ReadInt(Apply(current, range, replacement));
    if (!final)
        return true;
    // With {1, 10}, 10 passes and 11 brings the alert. An entry without digits reads as 0, so it
    // is refused here but would pass a range that includes 0.
    if (value < mRange.first || value > mRange.second) {
        const std::string message = "Please enter a value between " + std::to_string(mRange.first) + " and " +
                                    std::to_string(mRange.second) + ".";
        ShowAlert(MQString(message), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
                  MQString());
        return false;
    }
    return true;
}
