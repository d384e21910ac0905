// The search, the word boundaries and the capitals are find and replace's
// own, so a rename and a Replace All in the script agree on what a whole
// name is; what is added is the style kept per occurrence.
#include "Common/Navigator/MQWholeWordReplace.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQSearchPattern.h"
#include "TelaText/Common/MQTelaFindReplace.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Framework/MQFontDesc.h"

#include "Common/Foundation/MQString.h"

unsigned char CharAtOrSpace(const MQTelaText* text, std::int32_t position)
{
    return text ? static_cast<unsigned char>(text->GetCharAt(position)) : ' ';
}

std::int32_t FindTextForward(const std::string& find, const MQTelaText& text, bool matchCase, MQRange& range,
                             std::int32_t end, std::int32_t start)
{
    range = MQRange(start, end);
    if (find.empty())
        return -1;
    // Quotes and case are folded before the skip table is read: the table
    // is built from the folded pattern.
    const MQSearchPattern pattern(MQString(find), matchCase);
    return pattern.Forward([&text](std::int32_t at) { return CharAtOrSpace(&text, at); }, start, end);
}

bool IsWordBoundaryMatch(const MQTelaText& text, bool wholeWords, const MQRange& match)
{
    if (!wholeWords)
        return true;
    if (match.start > 0 && !MQTelaFindReplace::IsWordBoundary(CharAtOrSpace(&text, match.start - 1)))
        return false;
    return match.end == text.GetTextLength() || MQTelaFindReplace::IsWordBoundary(CharAtOrSpace(&text, match.end));
}

bool FindNextWholeWord(const std::string& find, MQRange& range, std::int32_t& position, const MQTelaText& text,
                       bool matchCase, bool wholeWords)
{
    if (find.empty())
        return false;
    const MQSearchPattern pattern(MQString(find), matchCase);
    const auto read = [&text](std::int32_t at) { return CharAtOrSpace(&text, at); };
    for (;;) {
        const std::int32_t start = pattern.Forward(read, position, text.GetTextLength());
        if (start < 0)
            return false;
        position = start + pattern.Length();
        range = MQRange(start, position);
        if (IsWordBoundaryMatch(text, wholeWords, range))
            return true;
    }
}

std::int32_t ReplaceInText(const std::string& find, const std::string& replacement, MQTelaText& text, MQRange& range,
                           bool matchCase, bool wholeWords)
{
    if (find.empty())
        return 0;
    const std::int32_t start = range.start;
    text.SetSelection(MQRangeSpec(0), 0);
    const auto findLength = static_cast<std::int32_t>(find.size());
    const MQString with(replacement);
    std::int32_t position = 0;
    std::int32_t count = 0;
    MQRange match;
    while (FindNextWholeWord(find, match, position, text, matchCase, wholeWords)) {
        const MQRangeSpec matched(match.start, match.end);
        const MQFontDesc style = text.GetFontDesc(matched);
        const MQString adapted = MQTelaFindReplace::MatchCase(text.GetText(matched, false, false), with);
        const auto adaptedLength = static_cast<std::int32_t>(adapted.length());
        text.ReplaceText(adapted, matched);
        text.ApplyFontDescWithoutNotices(style, MQRangeSpec(match.start, match.start + adaptedLength));
        // After what went in: a replacement holding the find text never loops.
        position = match.end + adaptedLength - findLength;
        ++count;
    }
    range = MQRange(start, text.GetTextLength());
    return count;
}
