// The range and user data every paragraph run has.
#include "Common/ScriptDocuments/MQAbstractParagraphRun.h"

#include <string>
#include <utility>

// Keeps a paragraph's range together with a user-data collection that copied runs share by
// pointer. UnshareUserData therefore has to come before a change in place, or the change shows in
// the copies too. AdjustUserData does not unshare: it moves the offsets in whatever collection the
// run holds.
MQAbstractParagraphRun::MQAbstractParagraphRun() : mUserData(MQAbstractUserDataCollection::MakeIfInstalled()) {}

MQAbstractParagraphRun::MQAbstractParagraphRun(const MQRange& range)
    : mRange(range), mUserData(MQAbstractUserDataCollection::MakeIfInstalled())
{
}

MQAbstractUserDataCollection& MQAbstractParagraphRun::GetOrMakeUserData()
{
    if (!mUserData)
        mUserData = MQAbstractUserDataCollection::Make();
    return *mUserData;
}

MQAbstractParagraphRun::~MQAbstractParagraphRun() = default;

void MQAbstractParagraphRun::UnshareUserData()
{
    if (!mUserData || mUserData.use_count() == 1)
        return;
    auto own = MQAbstractUserDataCollection::Make();
    for (std::string& fragment : mUserData->GetFragments())
        own->Append(std::move(fragment));
    mUserData = std::move(own);
}

void MQAbstractParagraphRun::AdjustUserData(std::int32_t delta, std::int32_t offset)
{
    // The collection works in offsets relative to the run: for a run from 10 to 30, an edit at 14
    // is passed on as 4 with length 20. An edit at either end counts.
    if (mUserData && mRange.start <= offset && offset <= mRange.end)
        mUserData->AdjustOffsets(delta, offset - mRange.start, mRange.end - mRange.start);
}

bool MQAbstractParagraphRun::SameRange(const MQAbstractParagraphRun& other) const
{
    return mRange.start == other.mRange.start && mRange.end == other.mRange.end;
}

void MQAbstractParagraphRun::AssignRun(const MQAbstractParagraphRun& source)
{
    mRange = source.mRange;
    mUserData = source.mUserData;
}
