// Scene numbering.
#include "Common/ScriptModel/MQSceneNumberMgr.h"

#include "Common/ScriptModel/MQSceneNumberText.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQFontMappingMgr.h"
#include "Common/Framework/MQFontTable.h"

#include <algorithm>

namespace {

// Plain comparisons accept any char value, while std::isdigit needs a cast for bytes that are
// negative as char.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A number text as prefix, number and suffix: A12B gives A, 12, B; 12.3
// gives 12, 3, 12. (the part up to the "." serves as its suffix).
struct NumberParts {
    std::string prefix;
    std::string number;
    // In the dotted form it repeats the prefix with the dot, so suffix plus a new number rebuilds
    // the text: "12." and 4 give 12.4.
    std::string suffix;
    // The leading integer of the number part as decimal text without
    // leading zeros, "0" when none: numbers are as long as a writer types
    // them, so they step as text and never wrap or clamp.
    std::string value = "0";
};

// The tests run in order: letters alone, digits without letters or dot, any text with a dot, then
// letters mixed with digits. A dot outranks the letters, so A.5 gives A, 5 and "A.". The split is
// at the first dot: 1.2.3 has the number part 2.3 and the value 2.
NumberParts SplitNumber(const std::string& text)
{
    NumberParts parts;
    const std::size_t d = text.find_first_of("0123456789");
    const std::size_t t = text.find('.');
    const bool letter = std::any_of(text.begin(), text.end(), IsAsciiLetter);
    if (letter && d == std::string::npos && t == std::string::npos) {
        parts.prefix = text;
    } else if (!letter && d != std::string::npos && t == std::string::npos) {
        parts.number = text;
    } else if (t != std::string::npos) {
        parts.prefix = text.substr(0, t);
        parts.number = text.substr(t + 1);
        parts.suffix = text.substr(0, t + 1);
    } else if (d != std::string::npos) {
        // The number part runs from the first digit to the last, including what lies between:
        // A1B2C gives A, 1B2, C with the value 1.
        const std::size_t e = text.find_last_of("0123456789");
        parts.prefix = text.substr(0, d);
        parts.number = text.substr(d, e - d + 1);
        parts.suffix = text.substr(e + 1);
    }
    // Anything else (an empty text, signs only) is three empty parts.
    const auto digits =
        static_cast<std::size_t>(std::find_if_not(parts.number.begin(), parts.number.end(), IsDigit) - parts.number.begin());
    // For 007 this is 2 and the value is 7. For 000 no other digit is found, min brings the result
    // down to the digit count, and the value stays "0".
    const std::size_t significant = std::min(parts.number.find_first_not_of('0'), digits);
    if (significant < digits)
        parts.value = parts.number.substr(significant, digits - significant);
    return parts;
}

// Decimal text one up: 99 gives 100.
std::string OneUp(std::string digits)
{
    // Carries from the right: 199 turns its two nines into zeros and raises the 1, giving 200.
    // Falling out of the loop means that each digit was a nine, so a leading 1 is needed.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// One more lowercase "a" than the count.
std::string LowerAs(std::size_t count)
{
    return std::string(count + 1, 'a');
}

// The length of the last run of lowercase "a".
std::size_t CountA(const std::string& text)
{
    const std::size_t last = text.rfind('a');
    if (last == std::string::npos)
        return 0;
    std::size_t count = 0;
    // The index is lowered before the character is looked at, so the count starts at the last "a"
    // itself; baaA gives 2.
    for (std::size_t i = last + 1; i-- > 0 && text[i] == 'a';)
        ++count;
    return count;
}

// The last character's code one up.
std::string Increment(std::string text)
{
    if (!text.empty())
        text.back() = static_cast<char>(text.back() + 1);
    return text;
}

std::string IncrementFirst(std::string text)
{
    if (!text.empty())
        text.front() = static_cast<char>(text.front() + 1);
    return text;
}

// 12.3 and "12." both give 12, while 1.2.3 gives 1.2. A text whose last dot is its first character
// is kept whole, as cutting it would leave nothing.
std::string WithoutTrailingDotPart(const std::string& text)
{
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return text;
    return text.substr(0, dot);
}

} // namespace

MQSceneNumberMgr::MQSceneNumberMgr(std::int32_t scheme, MQSceneNumberText* text)
    : LeftLocation(InchesToPoints(0.75)), RightLocation(InchesToPoints(7.38)), mText(text), mNumberScheme(scheme)
{
    // Held as every setting is, so that a saved and reopened script keeps it.
    SetFontSettings(mFont);
}

MQSceneNumberMgr::~MQSceneNumberMgr() = default;

std::unique_ptr<MQSceneNumberMgr> MQSceneNumberMgr::Create(std::int32_t scheme, MQSceneNumberText* text)
{
    return std::make_unique<MQSceneNumberMgr>(scheme, text);
}

// The scheme and the text are not part of the record; they stay as the constructor or CopySettings
// set them.
void MQSceneNumberMgr::Read(MQIStream& stream)
{
    stream.ReadObject(mFont);
    stream >> ShowNumbersOnLeft;
    stream >> ShowNumbersOnRight;
    stream >> LeftLocation;
    stream >> RightLocation;
    // The script may name a font that this machine maps to another, so the stored name goes
    // through the mapping before use.
    mFont.SetName(MQFontMappingMgr::Get().GetSubstitute(mFont.GetName()));
}

void MQSceneNumberMgr::Write(MQOStream& stream) const
{
    stream.WriteObject(mFont);
    stream << ShowNumbersOnLeft;
    stream << ShowNumbersOnRight;
    stream << LeftLocation;
    stream << RightLocation;
}

std::unique_ptr<MQSceneNumberMgr> MQSceneNumberMgr::Clone() const
{
    // The copy points at the same text as this manager, so numbers set through either one show up
    // in both.
    auto copy = Create(mNumberScheme, mText);
    copy->CopySettings(*this);
    return copy;
}

void MQSceneNumberMgr::CopySettings(const MQSceneNumberMgr& other)
{
    mText = other.mText;
    mNumberScheme = other.mNumberScheme;
    mFont = other.mFont;
    ShowNumbersOnLeft = other.ShowNumbersOnLeft;
    ShowNumbersOnRight = other.ShowNumbersOnRight;
    LeftLocation = other.LeftLocation;
    RightLocation = other.RightLocation;
}

void MQSceneNumberMgr::SetFontSettings(const MQFontSpec& font)
{
    mFont = font;
    // Just the name is replaced when the font is missing; the rest of the specification is kept.
    if (!MQFontTable::Instance().HasFont(mFont.GetName()))
        mFont.SetName(MQFontMappingMgr::kLastResort);
}

// Callers must have checked mText and the index; neither is tested here.
std::int32_t MQSceneNumberMgr::RunElement(std::int32_t index) const
{
    return mText->GetElementTypeAt(mText->GetRunRange(index).start);
}

std::string MQSceneNumberMgr::GetSceneNumberText(std::uint32_t kind, std::int32_t offset) const
{
    // The kind is unsigned, so a negative value converted to it is large and is refused by the
    // same comparison.
    if (!mText || kind > kSummary)
        return std::string();
    const std::int32_t run = mText->FindRunAt(offset);
    return run < 0 ? std::string() : mText->GetRunText(run, kind);
}

void MQSceneNumberMgr::SetSceneNumber(std::uint32_t kind, const std::string& text, std::int32_t offset)
{
    if (!mText || kind > kSummary)
        return;
    std::int32_t run = mText->FindRunAt(offset);
    if (run < 0) {
        // Clearing a number where no run exists must not create an empty run.
        if (text.empty())
            return;
        run = mText->CreateRunAt(offset);
    }
    mText->SetRunText(run, kind, text);
}

std::int32_t MQSceneNumberMgr::FindSceneHeadingParagraph(std::int32_t offset) const
{
    return mText ? mText->FindPreviousParagraphWithElement(offset, kSceneHeadingType) : -1;
}

std::string MQSceneNumberMgr::GetSceneNumberOfParagraph(std::int32_t offset) const
{
    const std::int32_t heading = FindSceneHeadingParagraph(offset);
    return heading < 0 ? std::string() : GetSceneNumberText(kNumber, heading);
}

// A single sweep over headings and offsets together, instead of a backward search for each offset.
// The offsets must ascend, since the heading never moves back. With headings at 0 and 50 numbered
// 1 and 2, the offsets 10, 49, 50 and 80 give 1, 1, 2, 2.
std::vector<std::string> MQSceneNumberMgr::GetSceneNumbersOfParagraphs(const std::vector<std::int32_t>& ascending) const
{
    std::vector<std::string> numbers;
    numbers.reserve(ascending.size());
    if (ascending.empty())
        return numbers;
    // The heading before the first offset, then the headings after it one
    // by one as the offsets pass them.
    std::int32_t heading = FindSceneHeadingParagraph(ascending.front());
    std::int32_t next = -1;
    if (mText)
        next = mText->FindNextParagraphWithElement(heading >= 0 ? heading : ascending.front(), kSceneHeadingType);
    std::string number = heading < 0 ? std::string() : GetSceneNumberText(kNumber, heading);
    for (const std::int32_t offset : ascending) {
        bool moved = false;
        // Several headings may lie between two offsets. The loop passes them all, and the text is
        // fetched once, for the last of them.
        while (next >= 0 && next <= offset) {
            heading = next;
            next = mText->FindNextParagraphWithElement(heading, kSceneHeadingType);
            moved = true;
        }
        if (moved)
            number = GetSceneNumberText(kNumber, heading);
        numbers.push_back(number);
    }
    return numbers;
}

void MQSceneNumberMgr::SetSceneNumberOfParagraph(const std::string& text, std::int32_t offset)
{
    const std::int32_t heading = FindSceneHeadingParagraph(offset);
    if (heading >= 0)
        SetSceneNumber(kNumber, text, heading);
}

bool MQSceneNumberMgr::HasNumbers(std::uint32_t kind) const
{
    if (!mText || kind > kSummary)
        return false;
    for (std::int32_t i = 0; i < mText->GetRunCount(); ++i) {
        // Looking at the run count would not do: RemoveNumbers empties the texts and leaves the
        // runs in place.
        if (!mText->GetRunText(i, kind).empty())
            return true;
    }
    return false;
}

// Halving finds where to start, then a linear scan skips runs that have no text or the wrong
// element. A run holding the offset counts in both directions: with runs 0-10, 10-20 and 20-30,
// offset 10 starts at the middle one either way. No match gives the default info.
MQParDataInfo MQSceneNumberMgr::GetParDataInfo(std::uint32_t kind, std::int32_t offset, bool forward,
                                               std::int32_t elementType) const
{
    MQParDataInfo info;
    if (!mText || kind > kSummary)
        return info;
    const std::int32_t count = mText->GetRunCount();
    // Runs are in document order: the start run is found by halving.
    std::int32_t lo = 0;
    std::int32_t hi = count;
    while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        const MQRange range = mText->GetRunRange(mid);
        // Forward, lo becomes the first run ending after the offset; backward, the first run
        // starting after it, which is why that scan begins at lo - 1.
        if (forward ? range.end <= offset : range.start <= offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    const auto matches = [&](std::int32_t i) {
        return !mText->GetRunText(i, kind).empty() && (elementType == kAnyElement || RunElement(i) == elementType);
    };
    if (forward) {
        for (std::int32_t i = lo; i < count; ++i) {
            if (matches(i))
                return {mText->GetRunRange(i).start, mText->GetRunText(i, kind)};
        }
    } else {
        for (std::int32_t i = lo - 1; i >= 0; --i) {
            if (matches(i))
                return {mText->GetRunRange(i).start, mText->GetRunText(i, kind)};
        }
    }
    return info;
}

void MQSceneNumberMgr::NumberParagraphs(std::int32_t elementType, bool onlyUnnumbered, const std::string& start,
                                        std::int32_t offset)
{
    if (!mText)
        return;
    std::int32_t c = offset;
    // An offset equal to the selection start means the scene holding the caret, so the walk backs
    // up to its heading. Other offsets are used as given.
    if (c == mText->GetSelectionStart())
        c = FindSceneHeadingParagraph(c);
    // No scene holds the caret: numbering begins with the first paragraph
    // of the element.
    if (c < 0)
        c = mText->GetElementTypeAt(0) == elementType ? 0 : mText->FindNextParagraphWithElement(0, elementType);
    // Taken once before the walk. While it lies beyond the current paragraph, numbered scenes are
    // still to come and a new number has to fit between two others; after that, counting simply
    // goes on.
    const std::int32_t last = GetParDataInfo(kNumber, mText->GetTextLength(), false, elementType).offset;
    bool first = true;
    while (c >= 0) {
        if (mText->GetElementTypeAt(c) == elementType) {
            std::int32_t run = mText->FindRunAt(c);
            if (!onlyUnnumbered || run < 0 || mText->GetRunText(run, kNumber).empty()) {
                // Only unnumbered scenes among numbered ones never take
                // the start text: it may be a number a scene already has.
                const std::string number = first && (!onlyUnnumbered || last < 0) ? start
                                           : onlyUnnumbered ? NumberForUnnumbered(last, c, elementType)
                                                            : NextNumber(c, elementType);
                if (run < 0)
                    run = mText->CreateRunAt(c);
                // Has to be written before the walk moves on, because the next number is built
                // from the one found just before it: a start of 1 gives 1, then 2, then 3.
                mText->SetRunText(run, kNumber, number);
            }
            first = false;
        }
        const std::int32_t next = mText->FindNextParagraphWithElement(c, elementType);
        // The walk only goes forward.
        c = next > c ? next : -1;
    }
    // Posted once after the walk, so that observers see the finished numbering and not its steps.
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSceneNumbersChanged, mText->GetSubject());
}

void MQSceneNumberMgr::RemoveNumbers(std::int32_t elementType)
{
    if (!mText)
        return;
    for (std::int32_t i = 0; i < mText->GetRunCount(); ++i) {
        // The text is emptied and the run stays, so the indices hold during the loop and other
        // kinds of text in the run are untouched.
        if (elementType == kAnyElement || RunElement(i) == elementType)
            mText->SetRunText(i, kNumber, std::string());
    }
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kSceneNumbersChanged, mText->GetSubject());
}

std::int32_t MQSceneNumberMgr::FindParagraphByNumber(std::uint32_t kind, const std::string& text) const
{
    if (!mText || kind > kSummary)
        return -1;
    // Both sides lose their last dot part, so 12 also finds "12." or 12.3, whichever comes first
    // in the document.
    const std::string wanted = WithoutTrailingDotPart(text);
    for (std::int32_t i = 0; i < mText->GetRunCount(); ++i) {
        if (WithoutTrailingDotPart(mText->GetRunText(i, kind)) == wanted)
            return mText->GetRunRange(i).start;
    }
    return -1;
}

// Here p is the offset of the last numbered paragraph and q that of the paragraph to number. With
// p at or before q nothing numbered follows, so there is no gap to fit into and the scheme does
// not matter.
std::string MQSceneNumberMgr::GetNumberBetween(std::int32_t p, std::int32_t q, std::int32_t elementType)
{
    if (q == 0)
        return std::string();
    if (p <= q)
        return NextNumber(q, elementType);
    return mNumberScheme == kPrefixScheme ? NumberBetweenPrefixed(p, q, elementType)
                                          : NumberBetweenSuffixed(p, q, elementType);
}

std::string MQSceneNumberMgr::NumberForUnnumbered(std::int32_t p, std::int32_t q, std::int32_t elementType)
{
    // Before every numbered scene there is no number to follow: "A" goes
    // before the next one in both schemes (A1 before 1, AA1 before A1).
    if (p > q && PreviousNumber(q, elementType).empty())
        return "A" + GetParDataInfo(kNumber, q, true, elementType).text;
    return GetNumberBetween(p, q, elementType);
}

std::string MQSceneNumberMgr::PreviousNumber(std::int32_t u, std::int32_t elementType) const
{
    // Searching from one before the paragraph keeps its own old number out of the result, which
    // matters when numbered scenes are numbered again.
    return GetParDataInfo(kNumber, u - 1, false, elementType).text;
}

std::string MQSceneNumberMgr::NextNumber(std::int32_t q, std::int32_t elementType)
{
    if (q == 0)
        return std::string();
    const NumberParts w = SplitNumber(PreviousNumber(q, elementType));
    const std::string v = OneUp(w.value);
    if (!w.number.empty()) {
        if (w.suffix.empty())
            return w.prefix + v;
        // 12B has no prefix and becomes 13B; 12.3 carries "12." as its suffix and becomes 12.4.
        return w.prefix.empty() ? v + w.suffix : w.suffix + v;
    }
    // A number ending in its dot, such as "12.", has the value 0 and goes on as 12.1.
    if (!w.suffix.empty())
        return w.suffix + v;
    // Letters alone get a first number, A giving A1; with no previous number at all the result is
    // 1.
    return w.prefix + v;
}

// Builds on the previous number and lets the next one decide how: 1 and 2 give 1A, 1A and 2 give
// 1B, 1A and 1B give 1AA. Lowercase letters make room where a capital is already taken: 1 and 1A
// give 1aA, then 1 and 1aA give 1aaA.
std::string MQSceneNumberMgr::NumberBetweenSuffixed(std::int32_t p, std::int32_t q, std::int32_t elementType)
{
    if (q == 0)
        return std::string();
    if (p <= q)
        return NextNumber(q, elementType);
    const std::string prev = PreviousNumber(q, elementType);
    const std::string next = GetParDataInfo(kNumber, q, true, elementType).text;
    const NumberParts w = SplitNumber(prev);
    const NumberParts v = SplitNumber(next);

    // The previous number is letters alone. A and B give AA, while A and AA differ in length and
    // give AaA.
    if (w.number.empty() && w.suffix.empty()) {
        if (v.suffix.empty() && w.prefix.size() != v.prefix.size())
            return w.prefix + LowerAs(CountA(v.prefix)) + "A";
        if (!v.suffix.empty() && w.prefix.size() != v.prefix.size())
            return w.prefix + LowerAs(CountA(v.suffix)) + "A";
        if (v.suffix.empty())
            return w.prefix + "A";
    }
    if (w.number.empty())
        return NextNumber(q, elementType) + "A";
    if (w.suffix.empty()) {
        // The next number has no digits to compare with, so counting goes up first: 3 before B
        // gives 4A.
        if (v.number.empty())
            return NextNumber(q, elementType) + "A";
        if (v.suffix.empty() || w.value != v.value)
            return prev + "A";
        // As for plain numbers, but with the prefix kept: A1 before A1A gives A1aA.
        if (!w.prefix.empty())
            return w.prefix + w.number + LowerAs(CountA(v.suffix)) + "A";
    }
    if (v.number.empty())
        return NextNumber(q, elementType);
    if (v.suffix.empty())
        return w.prefix + w.number + Increment(w.suffix);
    // A previous suffix is raised when the next scene has another number: 1A before 2AB works with
    // B and ends as 1BaA.
    const std::string working =
        w.prefix.empty() && !w.suffix.empty() && w.value != v.value ? Increment(w.suffix) : w.suffix;
    if (w.value != v.value) {
        // With a prefix the previous number already holds it: 12.3 before
        // 12.5 gives 12.3A.
        if (!w.prefix.empty() || w.suffix.empty())
            return prev + "A";
    }
    if (w.suffix.size() == v.suffix.size())
        return prev + "A";
    // The next suffix already extends this one, so a lowercase run goes in between: 1A and 1AA
    // give 1AaA.
    if (w.suffix.size() < v.suffix.size()) {
        if (w.prefix.empty())
            return w.number + working + LowerAs(CountA(v.suffix)) + "A";
        return w.prefix + w.number + LowerAs(CountA(v.suffix)) + "A";
    }
    // The previous suffix is the longer one, so its last letter moves up: 1AA before 1B gives 1AB.
    return w.prefix + w.number + Increment(w.suffix);
}

// Builds on the next number instead and puts letters in front of it: 1 and 2 give A2, then A2 and
// 2 give B2.
std::string MQSceneNumberMgr::NumberBetweenPrefixed(std::int32_t p, std::int32_t q, std::int32_t elementType)
{
    if (q == 0)
        return std::string();
    if (p <= q)
        return NextNumber(q, elementType);
    const std::string next = GetParDataInfo(kNumber, q, true, elementType).text;
    const NumberParts w = SplitNumber(PreviousNumber(q, elementType));
    const NumberParts v = SplitNumber(next);
    if (v.number.empty())
        return NextNumber(q, elementType);
    if (v.prefix.empty())
        return w.prefix.empty() ? "A" + next : IncrementFirst(w.prefix) + v.number + v.suffix;
    // 1 before A2 gives AA2, as the next number already has a letter and the previous one has
    // none.
    if (w.prefix.empty())
        return "A" + v.prefix + v.number + v.suffix;
    // The previous prefix is longer and contains the next one, so its first letter moves up: AB2
    // before B2 gives BB2.
    if (v.prefix.size() < w.prefix.size() && w.prefix.find(v.prefix) != std::string::npos)
        return IncrementFirst(w.prefix) + v.number + v.suffix;
    // Between two prefixes of the same length the next number gets one more letter: A2 and B2 give
    // AB2.
    return "A" + next;
}
