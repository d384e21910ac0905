// Input dialog answers.
#include "Common/Framework/MQInputResult.h"

#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <limits>

int MQInputResult::ReadInt(const MQString& text)
{
    const long value = StringToLong(text.str());
    // Where long is wider than int, 3000000000 becomes 2147483647 here instead of changing in the
    // cast.
    return int(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
