// Revision sets of a script text.
#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/ScriptModel/MQRevisionRunFinder.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"

#include <algorithm>

// 7.75 inches is 558 points.
MQRevisionMgr::MQRevisionMgr() : mMarkLocation(InchesToPoints(7.75)) {}

MQRevisionMgr::~MQRevisionMgr() = default;

// Into a new manager first: a damaged record changes nothing.
void MQRevisionMgr::Read(MQIStream& stream)
{
    MQRevisionMgr read;
    MQStreamObjectVector<MQRevisionObject> sets(&read.mRevisions);
    stream.ReadObject(sets);
    stream >> read.mActiveIndex;
    stream >> read.mShowAllSets;
    stream >> read.mShowAllMarks;
    stream >> read.mRevisionMode;
    stream >> read.mMarkLocation;
    mRevisions = std::move(read.mRevisions);
    mActiveIndex = read.mActiveIndex;
    mShowAllSets = read.mShowAllSets;
    mShowAllMarks = read.mShowAllMarks;
    mRevisionMode = read.mRevisionMode;
    mMarkLocation = read.mMarkLocation;
    // This field is not in the record, so it is derived: either flag gives kShowAllSets, neither
    // gives kShowActiveSet. kShowLastSet therefore does not survive a write and a read.
    mRevisionsShown = mShowAllSets || mShowAllMarks ? kShowAllSets : kShowActiveSet;
}

// The order has to match Read field by field, since the values carry no tags of their own.
void MQRevisionMgr::Write(MQOStream& stream) const
{
    const MQStreamObjectVector<MQRevisionObject> sets(&mRevisions);
    stream.WriteObject(sets);
    stream << mActiveIndex;
    stream << mShowAllSets;
    stream << mShowAllMarks;
    stream << mRevisionMode;
    stream << mMarkLocation;
}

// With duplicate ids the earliest set wins. The result is a position in the list, which is what
// ranks revisions; ids have no order.
std::int32_t MQRevisionMgr::GetIndexOfID(std::int32_t id) const
{
    for (std::size_t i = 0; i < mRevisions.size(); ++i) {
        if (mRevisions[i].GetID() == id)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t MQRevisionMgr::GetIDAtIndex(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mRevisions.size())
        return -1;
    return mRevisions[static_cast<std::size_t>(index)].GetID();
}

// The pointer leads into the vector, so adding or removing sets can leave it dangling. Look the
// set up again after such a change.
MQRevisionObject* MQRevisionMgr::FindRevisionByID(std::int32_t id)
{
    const std::int32_t index = GetIndexOfID(id);
    return index < 0 ? nullptr : &mRevisions[static_cast<std::size_t>(index)];
}

MQRevisionObject* MQRevisionMgr::FindRevisionByName(const std::string& name)
{
    for (MQRevisionObject& set : mRevisions) {
        if (set.GetName() == name)
            return &set;
    }
    return nullptr;
}

// Not const, because it repairs what it finds: a stored index of 5 in a list of three is
// overwritten with 0, and an empty list grows by one set.
std::int32_t MQRevisionMgr::GetActiveIndex()
{
    if (mActiveIndex >= 0 && static_cast<std::size_t>(mActiveIndex) < mRevisions.size())
        return mActiveIndex;
    if (mRevisions.empty())
        AddDefaultSet();
    mActiveIndex = 0;
    return 0;
}

MQRevisionObject& MQRevisionMgr::GetActiveRevision()
{
    return mRevisions[static_cast<std::size_t>(GetActiveIndex())];
}

const MQRevisionObject& MQRevisionMgr::GetActiveRevisionConst()
{
    return GetActiveRevision();
}

std::int32_t MQRevisionMgr::GetLastFullRevisionIndex() const
{
    // The test comes before the decrement, so index 0 is still visited and the unsigned counter
    // ends the loop without being used after it wraps. An empty list ends at once.
    for (std::size_t i = mRevisions.size(); i-- > 0;) {
        if (mRevisions[i].IsFullRevision())
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

const MQRevisionObject& MQRevisionMgr::GetLastFullRevision() const
{
    MQ_ASSERT(!mRevisions.empty());
    const std::int32_t index = GetLastFullRevisionIndex();
    return mRevisions[static_cast<std::size_t>(std::max(index, 0))];
}

std::string MQRevisionMgr::GetCurrentRevisionName()
{
    // This has to run first: it fills an empty list, which makes the subscript below valid. With
    // the active set at 1 and the last full revision at 3, the name comes from index 3.
    const std::int32_t active = GetActiveIndex();
    const std::int32_t full = std::max(GetLastFullRevisionIndex(), 0);
    return mRevisions[static_cast<std::size_t>(std::max(active, full))].GetName();
}

// Hops from run to run, each time asking for the next one from the end of the last. Runs whose ids
// belong to the sets at 0 and 2 give 2; an unknown id counts as -1 and changes nothing.
std::int32_t MQRevisionMgr::GetHighestRevisionInRange(const MQRevisionRunFinder& runs, const MQRange& range) const
{
    std::int32_t highest = -1;
    std::int32_t from = range.start;
    while (from < range.end) {
        const MQRevisionRun run = runs.NextRevisionRun(from);
        // Runs come in text order, so the first one starting at or past the end of the range
        // finishes the walk.
        if (run.id == 0 || run.start >= range.end)
            break;
        highest = std::max(highest, GetIndexOfID(run.id));
        // A finder that does not move on must not hold the walk forever.
        if (run.end <= from)
            break;
        from = run.end;
    }
    return highest;
}

void MQRevisionMgr::AddDefaultSet()
{
    MQRevisionObject set;
    set.SetName("Red");
    // The id must not be 0, since a run with id 0 means that no revised run was found.
    set.SetID(1);
    set.SetColor(MQColor::kRed);
    set.SetPageColor(MQColor::kWhite);
    set.SetMark("*");
    set.SetStyle(0);
    set.SetFullRevision(false);
    mRevisions.push_back(std::move(set));
}
