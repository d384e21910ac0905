// The plain filter.
#include "Common/Framework/Filter.h"

#include <algorithm>
#include <string>

Filter::Filter() : Filter(kText, -1) {}

Filter::Filter(std::int32_t kind, std::int32_t maxLength) : mKind(kind), mMaxLength(maxLength) {}

Filter::~Filter() = default;

bool Filter::Validate(const MQString&, Range, const MQString&, bool) { return true; }

MQString Filter::Apply(const MQString& current, Range range, const MQString& replacement)
{
    std::string text = current.str();
    // A range past the text must not throw out of the dialog.
    const std::size_t size = text.size();
    // Negative positions become 0 before the conversion to an unsigned type, which would turn them
    // into huge ones.
    const std::size_t first = std::min<std::size_t>(std::max<std::int32_t>(range.first, 0), size);
    // At least first, so end - first cannot wrap: in abc, {2, 1} inserts at 2 and {5, 9} appends.
    const std::size_t end = std::clamp<std::size_t>(std::max<std::int32_t>(range.second, 0), first, size);
    text.replace(first, end - first, replacement.str());
    return MQString(std::move(text));
}
