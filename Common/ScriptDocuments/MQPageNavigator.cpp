#include "Common/ScriptDocuments/MQPageNavigator.h"

#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Entry(std::int32_t number)
{
    return MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", number));
}

enum class State { AfterDash, Start, AfterPage };

} // namespace

MQPageNavigator::MQPageNavigator(std::int32_t pageCount, bool reverse, const std::string& rangeText,
                                 const MQTelaText& text)
    : mMarks(static_cast<std::size_t>(std::max(pageCount, 0)), 0), mReverse(reverse)
{
    ReadRangeText(rangeText, text);
    Reset();
}

MQPageNavigator::~MQPageNavigator() = default;

bool MQPageNavigator::InPages(std::int32_t index) const
{
    return index >= 0 && index < static_cast<std::int32_t>(mMarks.size());
}

void MQPageNavigator::Select(std::int32_t first, std::int32_t last)
{
    if (first > last)
        std::swap(first, last);
    for (std::int32_t i = std::max(first, 0); i <= last && InPages(i); ++i)
        mMarks[static_cast<std::size_t>(i)] = 0;
}

void MQPageNavigator::ReadRangeText(const std::string& rangeText, const MQTelaText& text)
{
    if (rangeText.empty())
        return;
    // Only the pages the text really has count.
    const std::int32_t pages = std::min(static_cast<std::int32_t>(mMarks.size()), text.CountPages(true));
    std::fill(mMarks.begin(), mMarks.end(), 1);
    std::int32_t previous = 0;
    State state = State::Start;
    std::size_t i = 0;
    while (i < rangeText.size()) {
        const unsigned char c = static_cast<unsigned char>(rangeText[i]);
        if (c == '-') {
            ++i;
            state = State::AfterDash;
        } else if (std::isdigit(c)) {
            std::size_t end = i;
            while (end < rangeText.size() && std::isalnum(static_cast<unsigned char>(rangeText[end])))
                ++end;
            const std::string token = rangeText.substr(i, end - i);
            i = end;
            // Any index outside the pages is a label the text does not have.
            const std::int32_t index = text.ParsePageNumber(token);
            if (index < 0 || index >= pages) {
                mMessage = Entry(18) + "\"" + token + "\"" + Entry(238);
                return;
            }
            if (state == State::AfterDash) {
                Select(previous, index);
                state = State::Start;
            } else {
                previous = index;
                state = State::AfterPage;
            }
        } else if (c == ',' || c == ' ') {
            ++i;
            if (state == State::AfterPage)
                Select(previous, previous);
            state = State::Start;
        } else {
            mMessage = Entry(237) + std::string(1, static_cast<char>(c)) + "'";
            return;
        }
    }
    if (state == State::AfterPage)
        Select(previous, previous);
    else if (state == State::AfterDash)
        Select(previous, pages - 1);
}

void MQPageNavigator::Reset()
{
    GoTo(mReverse ? static_cast<std::int32_t>(mMarks.size()) - 1 : 0, true);
}

void MQPageNavigator::GoTo(std::int32_t index, bool skipMarked)
{
    if (!InPages(index)) {
        mCurrent = -1;
        return;
    }
    mCurrent = index;
    if (skipMarked && mMarks[static_cast<std::size_t>(index)] != 0)
        Next();
}

void MQPageNavigator::Next()
{
    if (mCurrent == -1)
        return;
    const std::int32_t step = mReverse ? -1 : 1;
    do {
        mCurrent += step;
        if (!InPages(mCurrent)) {
            mCurrent = -1;
            return;
        }
    } while (mMarks[static_cast<std::size_t>(mCurrent)] == 1);
}

std::int32_t MQPageNavigator::MarkPage(std::int32_t index)
{
    if (InPages(index))
        mMarks[static_cast<std::size_t>(index)] = 1;
    return index;
}

void MQPageNavigator::ClearMark(std::int32_t index)
{
    if (InPages(index))
        mMarks[static_cast<std::size_t>(index)] = 0;
}

bool MQPageNavigator::IsUnmarked(std::int32_t index) const
{
    return InPages(index) && mMarks[static_cast<std::size_t>(index)] == 0;
}

std::int32_t MQPageNavigator::CountUnmarkedPages() const
{
    return static_cast<std::int32_t>(std::count(mMarks.begin(), mMarks.end(), 0));
}
