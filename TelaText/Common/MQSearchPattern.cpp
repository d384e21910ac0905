// The shared byte search. Pattern, skip table and shift all see characters
// the way the comparison does: a shift taken from the unfolded byte would
// jump over a match whose pattern apostrophe stands on a curly one.
#include "TelaText/Common/MQSearchPattern.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>

namespace {

std::uint8_t Capped(std::int32_t shift)
{
    return static_cast<std::uint8_t>(std::min(shift, 255));
}

} // namespace

MQSearchPattern::MQSearchPattern(const MQString& pattern, bool matchCase) : mMatchCase(matchCase)
{
    mPattern = pattern.str();
    for (char& c : mPattern)
        c = static_cast<char>(Fold(static_cast<unsigned char>(c), matchCase));
    const auto n = static_cast<std::int32_t>(mPattern.size());
    mSkip.fill(Capped(n));
    for (std::int32_t i = 0; i < n; ++i)
        mSkip[static_cast<unsigned char>(mPattern[static_cast<std::size_t>(i)])] = Capped(n - 1 - i);
}

unsigned char MQSearchPattern::Fold(unsigned char c, bool matchCase)
{
    // Straightened first, so that a quote never meets the case table.
    const unsigned char straight = StraightQuote(c);
    return matchCase ? straight : MQMacRoman::ToUpper(straight);
}

std::int32_t MQSearchPattern::Forward(const CharAt& read, std::int32_t from, std::int32_t end) const
{
    const std::int32_t n = Length();
    if (n == 0)
        return from;
    std::int32_t a = std::max(from, 0) + n - 1; // under the pattern's last character
    std::int32_t k = a;
    std::int32_t j = n - 1;
    while (a < end) {
        const unsigned char c = Fold(read(k), mMatchCase);
        if (c == At(j)) {
            if (j == 0)
                return k;
            --k;
            --j;
            continue;
        }
        a += std::max<std::int32_t>(1, mSkip[c] - (n - 1 - j));
        k = a;
        j = n - 1;
    }
    return -1;
}

std::int32_t MQSearchPattern::Backward(const CharAt& read, std::int32_t before) const
{
    const std::int32_t n = Length();
    if (n == 0)
        return before;
    for (std::int32_t b = before; b >= n; --b) {
        std::int32_t i = 1;
        while (i <= n && Fold(read(b - i), mMatchCase) == At(n - i))
            ++i;
        if (i > n)
            return b - n;
    }
    return -1;
}
