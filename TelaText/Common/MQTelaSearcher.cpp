// The text searcher. Pattern, skip table and shift all see characters the
// way the comparison does (quotes folded, then upper-cased when case is
// ignored): a shift taken from the unfolded byte would jump over a match
// whose pattern apostrophe stands on a curly one in the text.
#include "TelaText/Common/MQTelaSearcher.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

// Windows-1252 curly quotes, which imported text may still carry.
unsigned char FoldQuote(unsigned char c)
{
    if (c == 145 || c == 146)
        return '\'';
    if (c == 147 || c == 148)
        return '"';
    return c;
}

unsigned char At(const MQString& s, std::int32_t i)
{
    return static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
}

} // namespace

MQTelaSearcher::MQTelaSearcher(const MQTelaText* text, std::int32_t start)
    : mText(text), mStart(start), mLength(text ? text->GetTextLength() : 0)
{
}

void MQTelaSearcher::BuildSkipTable(const MQString& pattern)
{
    const auto n = static_cast<std::int32_t>(pattern.length());
    mSkip.fill(static_cast<std::uint8_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        mSkip[At(pattern, i)] = static_cast<std::uint8_t>(n - 1 - i);
}

unsigned char MQTelaSearcher::TextCharAt(std::int32_t offset, bool matchCase) const
{
    // Folded first: in Mac Roman 146 is a letter with an upper case of its own.
    const unsigned char c = FoldQuote(static_cast<unsigned char>(mText->GetCharAt(offset)));
    return matchCase ? c : MQMacRoman::ToUpper(c);
}

std::int32_t MQTelaSearcher::Find(const MQString& pattern, bool matchCase, int direction)
{
    if (!mText)
        return -1;
    MQString p = pattern;
    for (std::size_t i = 0; i < p.length(); ++i)
        p[i] = static_cast<char>(FoldQuote(static_cast<unsigned char>(p[i])));
    if (!matchCase)
        p.MakeUpper();
    return direction == kBackward ? FindBackward(p, matchCase) : FindForward(p, matchCase);
}

std::int32_t MQTelaSearcher::FindForward(const MQString& p, bool matchCase)
{
    BuildSkipTable(p);
    mLength = mText->GetTextLength();
    const auto n = static_cast<std::int32_t>(p.length());
    if (n == 0)
        return mStart;
    std::int32_t a = std::max(mStart, 0) + n - 1;
    std::int32_t k = a;
    std::int32_t j = n - 1;
    while (a < mLength) {
        const unsigned char c = TextCharAt(k, matchCase);
        if (c == At(p, j)) {
            if (j == 0)
                return k;
            --k;
            --j;
            continue;
        }
        a += std::max<std::int32_t>(1, j + 1 - n + mSkip[c]);
        k = a;
        j = n - 1;
    }
    return -1;
}

std::int32_t MQTelaSearcher::FindBackward(const MQString& p, bool matchCase) const
{
    const auto n = static_cast<std::int32_t>(p.length());
    for (std::int32_t b = std::min(mStart, mText->GetTextLength()); b > n - 1; --b) {
        std::int32_t i = 1;
        while (i <= n && TextCharAt(b - i, matchCase) == At(p, n - i))
            ++i;
        if (i > n)
            return b - n;
    }
    return -1;
}
