// The find and replace engine. The skip table is built from the pattern as
// the comparison sees it (curly quotes mapped): built from the unmapped
// pattern, a curly apostrophe in the search string would give the straight
// one in the text the full shift and the match would be jumped over.
#include "TelaText/Common/MQFindReplace.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

unsigned char Equivalent(unsigned char c)
{
    if (c == 212 || c == 213)
        return '\'';
    if (c == 210 || c == 211)
        return '"';
    return c;
}

// The pattern as it is compared: upper-cased when case is ignored, quotes mapped.
MQString Prepared(const MQString& pattern, bool matchCase)
{
    MQString p = pattern;
    if (!matchCase)
        p.MakeUpper();
    for (std::size_t i = 0; i < p.length(); ++i)
        p[i] = static_cast<char>(Equivalent(static_cast<unsigned char>(p[i])));
    return p;
}

unsigned char At(const MQString& s, std::int32_t i)
{
    return static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
}

std::int32_t Length(const MQString& s)
{
    return static_cast<std::int32_t>(s.length());
}

} // namespace

void MQFindReplace::BeginSearch()
{
    mPosition = GetSelectionRange().end;
    mWrapPoint = GetDocumentRange().end;
    mStartShift = 0;
    mReplaceCount = 0;
    mWrapRequested = false;
    mSkip.fill(0);
}

void MQFindReplace::BuildSkipTable(const MQString& pattern)
{
    const std::int32_t n = Length(pattern);
    mSkip.fill(static_cast<std::uint8_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        mSkip[At(pattern, i)] = static_cast<std::uint8_t>(n - i - 1);
}

unsigned char MQFindReplace::Folded(std::int32_t offset, bool matchCase) const
{
    const unsigned char c = Equivalent(GetCharAt(offset));
    return matchCase ? c : MQMacRoman::ToUpper(c);
}

std::int32_t MQFindReplace::SearchForward(const MQString& pattern, bool matchCase)
{
    const MQString p = Prepared(pattern, matchCase);
    BuildSkipTable(p);
    const MQRange selection = GetSelectionRange();
    if (mPosition == selection.start)
        mPosition = selection.end;
    mScopeStart = mPosition;
    mScopeEnd = mWrapPoint;
    const MQRange document = GetDocumentRange();
    const std::int32_t n = Length(p);
    // No text (the unset range), or a pattern longer than what is left.
    if (document.start > document.end || mPosition > document.end - n)
        return -1;
    std::int32_t j = n - 1;
    std::int32_t w = std::max(mPosition, document.start) + n - 1;
    std::int32_t f = w;
    while (f < document.end) {
        const unsigned char c = Folded(f, matchCase);
        if (c == At(p, j)) {
            if (j == 0)
                return f;
            --f;
            --j;
            continue;
        }
        w += std::max<std::int32_t>(1, mSkip[c] - (n - 1 - j));
        f = w;
        j = n - 1;
    }
    return -1;
}

std::int32_t MQFindReplace::SearchBackward(const MQString& pattern, bool matchCase)
{
    const MQRange selection = GetSelectionRange();
    if (mPosition == selection.end)
        mPosition = selection.start;
    const MQString p = Prepared(pattern, matchCase);
    mScopeEnd = mPosition;
    mScopeStart = 0;
    const std::int32_t n = Length(p);
    for (std::int32_t i = std::min(mPosition, GetDocumentRange().end); i >= n && n > 0; --i) {
        std::int32_t k = 1;
        while (k <= n && Folded(i - k, matchCase) == At(p, n - k))
            ++k;
        if (k > n)
            return i - n;
    }
    return -1;
}

void MQFindReplace::PrepareWrap(bool backwards)
{
    mWrapRequested = false;
    const MQRange document = GetDocumentRange();
    if (!backwards) {
        if (mScopeEnd == document.end) {
            mScopeStart = document.start;
            mPosition = document.start;
        } else {
            mScopeStart = mScopeEnd;
            mPosition = mScopeEnd;
        }
        mScopeEnd = document.end;
    } else {
        mScopeEnd = mScopeStart == document.start ? document.end : mScopeStart;
        mScopeStart = document.start;
        mPosition = mScopeEnd;
    }
}

bool MQFindReplace::FindNext(const MQString& search, bool matchCase, bool wholeWords, bool backwards,
                             bool noWrapPrompt)
{
    if (search.empty())
        return false;
    bool wrappedPass = false;
    if (mWrapRequested) {
        PrepareWrap(backwards);
        wrappedPass = true;
    }
    const std::int32_t n = Length(search);
    for (;;) {
        const std::int32_t m = backwards ? SearchBackward(search, matchCase) : SearchForward(search, matchCase);
        if (m < 0) {
            // The position stays: a later search must not start from -1.
            if (noWrapPrompt || wrappedPass || mWrapRequested)
                return false;
            const MQRange document = GetDocumentRange();
            if (!backwards) {
                if (mScopeEnd == document.end)
                    OnEndReached();
                else
                    OnScopeEndReached();
            } else if (mScopeStart == document.start) {
                OnStartReached();
            } else {
                OnScopeStartReached();
            }
            if (mWrapRequested)
                return FindNext(search, matchCase, wholeWords, backwards, false);
            return false;
        }
        mPosition = backwards ? m : m + n;
        const MQRange match{m, m + n};
        if (!AcceptMatch(wholeWords, match))
            continue;
        SelectRange(MQRangeSpec(match));
        RevealSelection();
        return true;
    }
}

bool MQFindReplace::ReplaceSelection(const MQString& search, const MQString& replacement)
{
    if (search.empty())
        return false;
    const std::int32_t before = GetDocumentRange().end;
    ReplaceSelectedText(replacement, search);
    const std::int32_t change = GetDocumentRange().end - before;
    mPosition += change;
    mWrapPoint += change;
    mReplaceCount = 1;
    return true;
}

std::int32_t MQFindReplace::ReplaceAll(const MQString& search, const MQString& replacement, bool matchCase,
                                       bool wholeWords)
{
    if (search.empty())
        return 0;
    BeginReplaceAll();
    const std::int32_t position = mPosition;
    const std::int32_t scopeStart = mScopeStart;
    const std::int32_t scopeEnd = mScopeEnd;
    mPosition = 0;
    mReplaceCount = 0;
    // A shift left from an earlier Replace All is already in the position.
    mStartShift = 0;
    const MQRange document = GetDocumentRange();
    mScopeStart = document.start;
    mScopeEnd = document.end;
    SelectRange(MQRangeSpec(0));
    const std::int32_t d = Length(replacement) - Length(search);
    while (FindNext(search, matchCase, wholeWords, false, true)) {
        const std::int32_t before = GetDocumentRange().end;
        ReplaceSelectedText(replacement, search);
        // A replacement the text refused (a read-only text) must not move
        // the search back onto the same match.
        if (GetDocumentRange().end - before != d)
            break;
        if (mPosition < position + mStartShift)
            mStartShift += d;
        mPosition += d;
        ++mReplaceCount;
    }
    mPosition = position + mStartShift;
    mScopeStart = scopeStart;
    mScopeEnd = scopeEnd;
    EndReplaceAll();
    SelectRange(MQRangeSpec(mPosition));
    RevealSelection();
    return mReplaceCount;
}
