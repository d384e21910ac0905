/*
 * Holds a copy of one paragraph's text and answers questions about its parts. Both constructors
 * end in the one taking a string, which straightens the quotes, so later reads see the same form
 * whatever the source. The virtual methods here treat the text as a single plain part, while
 * StepBackOverSpaces and Slice give subclasses clamped arithmetic for finer splits.
 */
#include "Common/ScriptDocuments/MQTextElement.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <utility>

bool ContainedIgnoringCase(const std::string& search, const std::string& name)
{
    // The name is the text searched, so the arguments swap places; a negative result means not
    // found.
    return FindText(name, search, true) >= 0;
}

bool ContainedExactly(const std::string& search, const std::string& text)
{
    return text.find(search) != std::string::npos;
}

std::string MQTextElement::ParagraphAtSelection(const MQSPText& text)
{
    const std::int32_t length = text.GetTextLength();
    // The clamp keeps a selection start outside the text from reaching the paragraph look-up.
    const std::int32_t at = std::clamp(text.SelectionRange().start, 0, length);
    const MQRange paragraph = text.ParagraphTextRangeAt(at);
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max(0, paragraph.end - paragraph.start)));
    // Skipped characters shorten the result, so its indexes match paragraph offsets only up to the
    // first embedded object.
    for (std::int32_t i = paragraph.start; i < paragraph.end; ++i) {
        // An embedded object's characters are no text.
        if (text.GetEmbeddedRefAt(i).IsEmpty())
            out.push_back(static_cast<char>(text.CharAt(i)));
    }
    return out;
}

MQTextElement::MQTextElement(const MQSPText& text) : MQTextElement(ParagraphAtSelection(text)) {}

MQTextElement::MQTextElement(std::string text) : mText(std::move(text))
{
    StraightenQuotesRange(mText.begin(), mText.end());
}

MQTextElement::~MQTextElement() = default;

bool MQTextElement::IsAtNextPartStart(std::int32_t) const
{
    return false;
}

int MQTextElement::GetPartAt(std::int32_t) const
{
    return kPlainText;
}

std::int32_t MQTextElement::GetPartEnd(std::int32_t, bool) const
{
    // With a single part, the end is the text's length whatever the position, trailing spaces
    // included.
    return Length();
}

int MQTextElement::GetCompletionKind(std::int32_t) const
{
    return kPlainText;
}

std::int32_t MQTextElement::StepBackOverSpaces(std::int32_t end, bool keepSpaces) const
{
    end = std::clamp(end, 0, Length());
    if (!keepSpaces) {
        // Only blanks count, not tabs: for "INT.  " an end of 6 steps back to 4.
        while (end > 0 && mText[static_cast<std::size_t>(end - 1)] == ' ')
            --end;
    }
    return end;
}

std::string MQTextElement::Slice(std::int32_t start, std::int32_t end) const
{
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, 0, Length());
    if (end <= start)
        return std::string();
    return mText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}
