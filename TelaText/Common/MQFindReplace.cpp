// The find and replace engine over the shared search.
#include "TelaText/Common/MQFindReplace.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSearchPattern.h"

#include "Common/Foundation/MQString.h"

#include <algorithm>

namespace {

std::int32_t Length(const MQString& s)
{
    return static_cast<std::int32_t>(s.length());
}

} // namespace

// Sets up both directions: the position is the selection's end, and SearchBackward moves it to the
// selection's start by itself. The wrap point is the document's end at this moment and becomes the
// scope end of forward searches.
void MQFindReplace::BeginSearch()
{
    mPosition = GetSelectionRange().end;
    mWrapPoint = GetDocumentRange().end;
    mStartShift = 0;
    mReplaceCount = 0;
    mWrapRequested = false;
}

std::int32_t MQFindReplace::SearchForward(const MQString& pattern, bool matchCase)
{
    const MQSearchPattern p(pattern, matchCase);
    const MQRange selection = GetSelectionRange();
    // After a backward find the position is the start of the selected match. Stepping to its end
    // keeps a change of direction from finding the same match again.
    if (mPosition == selection.start)
        mPosition = selection.end;
    // The scope is noted even when the search fails, since FindNext and PrepareWrap read it to
    // tell which limit was reached.
    mScopeStart = mPosition;
    mScopeEnd = mWrapPoint;
    const MQRange document = GetDocumentRange();
    // No text (the unset range), or a pattern longer than what is left.
    if (document.start > document.end || mPosition > document.end - p.Length())
        return -1;
    return p.Forward([this](std::int32_t offset) { return GetCharAt(offset); }, std::max(mPosition, document.start),
                     document.end);
}

std::int32_t MQFindReplace::SearchBackward(const MQString& pattern, bool matchCase)
{
    const MQRange selection = GetSelectionRange();
    // The mirror of the forward case: after a forward find the position is the match's end, so the
    // search has to begin before the match.
    if (mPosition == selection.end)
        mPosition = selection.start;
    const MQSearchPattern p(pattern, matchCase);
    mScopeEnd = mPosition;
    mScopeStart = 0;
    if (p.Length() == 0)
        return -1;
    // The position may lie past the end if the text has shrunk since, so it is held to the
    // document.
    return p.Backward([this](std::int32_t offset) { return GetCharAt(offset); },
                      std::min(mPosition, GetDocumentRange().end));
}

// Turns the scope that ran out into the next one. In a text of 0 to 100, a forward search that
// covered 40 to 100 goes on from 0, and a backward one that covered 0 to 40 goes on from 100. If
// the scope stopped short of the document's end, a forward search continues from that point
// instead.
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
    // A wrap may have been requested by a hook during this call or by a caller since the last one.
    // PrepareWrap clears the request.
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
            // The nested call takes up the request and runs as a wrapped pass, which asks no hook
            // again, so a search without matches ends after one wrap.
            if (mWrapRequested)
                return FindNext(search, matchCase, wholeWords, backwards, false);
            return false;
        }
        // Moved before the match is judged, so a refused match is left behind and the loop
        // advances.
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
    // The change is measured from the document, not from the string lengths. Replacing 10 to 13 by
    // five characters moves a position of 13 to 15 and a wrap point of 100 to 102.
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
    // The interactive search's position and scope are set aside here and put back after the loop,
    // the position adjusted for the replacements before it.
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
    // With a selection still starting at 0, SearchForward would skip over it and miss matches
    // inside.
    SelectRange(MQRangeSpec(0));
    const std::int32_t d = Length(replacement) - Length(search);
    while (FindNext(search, matchCase, wholeWords, false, true)) {
        const std::int32_t before = GetDocumentRange().end;
        ReplaceSelectedText(replacement, search);
        // A replacement the text refused (a read-only text) must not move
        // the search back onto the same match.
        if (GetDocumentRange().end - before != d)
            break;
        // Only matches ending before the saved position shift it. With position 10 and d 2, a
        // match ending at 5 makes the shift 2; the next, ending at 11 in the changed text, is
        // below 12 and makes it 4, so the position ends at 14.
        if (mPosition < position + mStartShift)
            mStartShift += d;
        // Steps past the inserted text: replacing "a" by "aa" at 0 moves the position from 1 to 2.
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
