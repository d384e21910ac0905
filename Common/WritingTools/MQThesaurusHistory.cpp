/*
 * Keeps a newest-first list of distinct words, with a placeholder for the empty state, and picks
 * the phrase at a caret out of a text.
 */
#include "Common/WritingTools/MQThesaurusHistory.h"

#include <algorithm>
#include <cctype>

void MQThesaurusHistory::Add(const std::string& word)
{
    if (word == "\r")
        return;
    mItems.erase(std::remove(mItems.begin(), mItems.end(), word), mItems.end());
    mItems.insert(mItems.begin(), word);
    // The placeholder goes once another word stands beside it.
    if (mItems.size() > 1)
        mItems.erase(std::remove(mItems.begin(), mItems.end(), mPlaceholder), mItems.end());
}

void MQThesaurusHistory::Clear()
{
    mItems.assign(1, mPlaceholder);
}

std::string SelectWordOnMouseDown(const std::string& text, std::size_t caret)
{
    if (text.empty())
        return std::string();
    caret = std::min(caret, text.size());
    if (caret == text.size())
        --caret;
    // Blanks do not stop the search: caret 6 in "big, happy day" gives "happy day", with the
    // leading blank trimmed below.
    const auto isStop = [](char c) { return c == '\r' || c == '\n' || c == ',' || c == ':'; };
    std::size_t start = caret;
    while (start > 0 && !isStop(text[start - 1]))
        --start;
    std::size_t end = caret;
    while (end < text.size() && !isStop(text[end]))
        ++end;
    while (start < end && !std::isalnum(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start, end - start);
}
