#include "Common/WritingTools/MQThesaurusHistory.h"

#include <algorithm>

void MQThesaurusHistory::Add(const std::string& word)
{
    if (word == "\r")
        return;
    mItems.erase(std::remove(mItems.begin(), mItems.end(), word), mItems.end());
    mItems.insert(mItems.begin(), word);
    if (mItems.size() > 1)
        mItems.erase(std::remove(mItems.begin(), mItems.end(), mPlaceholder), mItems.end());
}

void MQThesaurusHistory::Clear()
{
    mItems.assign(1, mPlaceholder);
}
