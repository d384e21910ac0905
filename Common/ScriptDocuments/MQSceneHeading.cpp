#include "Common/ScriptDocuments/MQSceneHeading.h"

#include "Common/ScriptDocuments/MQSmartTypeLists.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Foundation/MQMacRoman.h"
#include "Common/Foundation/MQStringUtils.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The lists hold name objects by value, none of another class: the name is
// read without a virtual call.
const std::string& NameOf(const MQNameObject& item)
{
    return item.MQNameObject::GetNameRef();
}

template <class List>
bool AnyContains(const List& list, const std::string& text)
{
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& item) { return ContainedIgnoringCase(text, NameOf(item)); });
}

// A text no location holds stays so as the writer types on: a heading
// that holds it is in no location either. The last such text is kept with a
// print of the list (its place, length and each name's length, ends and
// middle), so
// that typing a heading does not search every location on every key.
struct AbsentText {
    const void* list = nullptr;
    std::size_t count = 0;
    std::uint64_t print = 0;
    std::string text;
};

template <class List>
std::uint64_t PrintOf(const List& list)
{
    std::uint64_t print = 1469598103934665603ull;
    for (const auto& item : list) {
        const std::string& name = NameOf(item);
        const auto byte = [&name](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(name[i])); };
        const std::uint64_t ends =
            name.empty() ? 0 : (byte(0) << 16) | (byte(name.size() / 2) << 8) | byte(name.size() - 1);
        print = (print ^ (name.size() << 24 | ends)) * 1099511628211ull;
    }
    return print;
}

template <class List>
bool AnyContainsRemembered(const List& list, const std::string& text)
{
    thread_local AbsentText absent;
    const std::uint64_t print = PrintOf(list);
    if (absent.list == &list && absent.count == list.size() && absent.print == print && !absent.text.empty()
        && FindText(text, absent.text, true) >= 0)
        return false;
    if (AnyContains(list, text))
        return true;
    absent = AbsentText{&list, list.size(), print, text};
    return false;
}

bool IsAlnum(char c)
{
    return MQMacRoman::IsAlnum(static_cast<unsigned char>(c));
}

} // namespace

MQSceneHeading::MQSceneHeading(const MQSPText& text) : MQTextElement(UpperCopy(ParagraphAtSelection(text)))
{
    Parse(text.GetSmartTypeLists());
}

MQSceneHeading::MQSceneHeading(const MQSPText& text, const std::string& heading) : MQTextElement(heading)
{
    ToUpperRange(mText.begin(), mText.end());
    Parse(text.GetSmartTypeLists());
}

MQSceneHeading::MQSceneHeading(const std::string& heading, const MQSmartTypeLists& lists) : MQTextElement(heading)
{
    ToUpperRange(mText.begin(), mText.end());
    Parse(lists);
}

void MQSceneHeading::Parse(const MQSmartTypeLists& lists)
{
    const std::int32_t length = Length();
    // A whole text that a list knows is that one part.
    if (AnyContains(lists.sceneIntros, mText)) {
        mIntroEnd = mLocationStart = mLocationEnd = mTimeStart = mTimeEnd = length;
        return;
    }
    if (AnyContainsRemembered(lists.locations, mText)) {
        mLocationEnd = mTimeStart = mTimeEnd = length;
        return;
    }
    if (AnyContains(lists.timesOfDay, mText)) {
        mTimeStart = 0;
        mTimeEnd = length;
        return;
    }

    const std::string& introSeparator = lists.sceneIntroSeparator;
    const std::string& timeSeparator = lists.timeOfDaySeparator;
    const auto introSeparatorLength = static_cast<std::int32_t>(introSeparator.size());
    if (const std::size_t i = mText.find(introSeparator); i != std::string::npos) {
        mIntroEnd = static_cast<std::int32_t>(i);
        mLocationStart = mIntroEnd + introSeparatorLength;
    }
    if (mIntroEnd == 0) {
        for (const MQNameObject& intro : lists.sceneIntros) {
            const std::string name = UpperCopy(intro.GetName());
            if (!name.empty() && mText.compare(0, name.size(), name) == 0) {
                mIntroEnd = static_cast<std::int32_t>(name.size());
                break;
            }
        }
        if (mIntroEnd != 0) {
            // An intro from the list counts only with its separator or
            // the start of one after it.
            // The time part starts there too: left at 0 it would read the
            // whole heading as its time of day.
            if (ContainedExactly(Slice(mIntroEnd, length), introSeparator))
                mLocationStart = mLocationEnd = mTimeStart = length;
            else
                mIntroEnd = 0;
        }
    }

    mTimeEnd = length;
    const std::string rest = Slice(mLocationStart, length);
    if (AnyContains(lists.locations, rest)) {
        mLocationEnd = mTimeStart = length;
    } else {
        for (const MQNameObject& location : lists.locations) {
            const std::string& name = NameOf(location);
            const auto end = mLocationStart + static_cast<std::int32_t>(name.size());
            if (end <= length && EqualsIgnoringCase(Slice(mLocationStart, end), name)
                && ContainedExactly(Slice(end, length), timeSeparator)) {
                mLocationEnd = end;
                mTimeStart = length;
                break;
            }
        }
    }
    if (mLocationEnd == 0) {
        const std::size_t p = timeSeparator.empty() ? mText.size() : mText.rfind(timeSeparator);
        if (p != std::string::npos && static_cast<std::int32_t>(p) >= mLocationStart) {
            mLocationEnd = static_cast<std::int32_t>(p);
            mTimeStart = mLocationEnd + static_cast<std::int32_t>(timeSeparator.size());
        } else {
            mLocationEnd = mTimeStart = length;
        }
    }

    if (mTimeEnd <= mTimeStart) {
        for (const MQNameObject& location : lists.locations) {
            const std::string& name = NameOf(location);
            const auto end = mLocationStart + static_cast<std::int32_t>(name.size());
            if (end <= length && Slice(mLocationStart, end) == name) {
                mLocationEnd = end;
                break;
            }
        }
        if (mLocationEnd < length && !ContainedExactly(Slice(mLocationEnd, length), timeSeparator))
            mLocationEnd = length;
    }
}

bool MQSceneHeading::IsAtNextPartStart(std::int32_t position) const
{
    return (position == mLocationEnd || position == mTimeStart) && mTimeStart >= mTimeEnd;
}

int MQSceneHeading::GetPartAt(std::int32_t position) const
{
    if (position <= mIntroEnd)
        return kSceneIntro;
    return position > mLocationEnd ? kTimeOfDay : kLocation;
}

std::int32_t MQSceneHeading::GetPartEnd(std::int32_t position, bool keepSpaces) const
{
    std::int32_t end = Length();
    if (position <= mIntroEnd)
        end = mIntroEnd;
    else if (position <= mLocationEnd)
        end = mLocationEnd;
    return StepBackOverSpaces(end, keepSpaces);
}

int MQSceneHeading::GetCompletionKind(std::int32_t position) const
{
    return position > mLocationStart ? kTimeOfDay : kLocation;
}

std::string MQSceneHeading::GetIntro() const
{
    return Slice(0, mIntroEnd);
}

std::string MQSceneHeading::GetLocation() const
{
    std::string location = Slice(mLocationStart, mLocationEnd);
    TrimLeft(location);
    return location;
}

std::string MQSceneHeading::GetTimeOfDay() const
{
    return Slice(mTimeStart, mTimeEnd);
}

std::string MQSceneHeading::GetRemainingSeparator(std::int32_t position, const std::string& introSeparator,
                                                  const std::string& timeSeparator) const
{
    auto rest = [](const std::string& separator, std::int32_t typed) {
        return typed > static_cast<std::int32_t>(separator.size()) ? std::string()
                                                                   : separator.substr(static_cast<std::size_t>(typed));
    };
    if (mIntroEnd <= position && position <= mLocationStart)
        return rest(introSeparator, position - mIntroEnd);
    if (mLocationEnd <= position && position <= mTimeStart)
        return rest(timeSeparator, position - mLocationEnd);
    return std::string();
}

std::string MQSceneHeading::ExtractIntro(const std::string& text, bool trim)
{
    std::string intro = text.substr(0, text.find(' '));
    if (trim) {
        const auto last = std::find_if(intro.rbegin(), intro.rend(), IsAlnum);
        if (last != intro.rend())
            intro.erase(last.base(), intro.end());
    }
    return intro;
}

std::string MQSceneHeading::ExtractLocation(const std::string& text, bool trim)
{
    const std::size_t space = text.find(' ');
    if (space == std::string::npos || space < 1)
        return std::string();
    const auto first = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(space), text.end(), IsAlnum);
    std::string location(first, text.end());
    if (location.size() >= 2) {
        if (const std::size_t dash = location.rfind(" -"); dash != std::string::npos)
            location.erase(dash);
    }
    if (trim)
        TrimRight(location);
    return location;
}

std::string MQSceneHeading::ExtractTimeOfDay(const std::string& text)
{
    if (text.size() < 2)
        return std::string();
    const std::size_t dash = text.rfind(" -");
    if (dash == std::string::npos)
        return std::string();
    const auto first = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(dash), text.end(), IsAlnum);
    return std::string(first, text.end());
}
