// Deleted-text runs of a script.
#include "Common/ScriptModel/MQDeletionMgr.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"

#include <algorithm>
#include <cstdlib>

// Keeps a list of deletion marks, each an offset in the text and the id of the revision set it
// belongs to. The list stays ordered by offset: reading, adding and shifting end in Sort, and
// removal keeps the order. AdjustOffsets carries the marks along when the text changes length, and
// the range methods find, remove or rank them.
MQDeletionMgr::MQDeletionMgr() = default;

MQDeletionMgr::~MQDeletionMgr() = default;

void MQDeletionMgr::Read(MQIStream& stream)
{
    // Into a new list first: a damaged record changes nothing.
    std::vector<MQDeletionRun> read;
    MQStreamObjectVector<MQDeletionRun> runs(&read);
    stream.ReadObject(runs);
    mRuns = std::move(read);
    Sort();
}

void MQDeletionMgr::Write(MQOStream& stream) const
{
    // Equal runs sort next to each other, so one pass drops every repeat,
    // not only those that happen to be neighbours already.
    std::vector<MQDeletionRun> unique = mRuns;
    // Works on a copy, so writing leaves the list in memory, repeats included, as it was.
    std::stable_sort(unique.begin(), unique.end(), [](const MQDeletionRun& a, const MQDeletionRun& b) {
        return a.GetOffset() != b.GetOffset() ? a.GetOffset() < b.GetOffset() : a.GetRevisionID() < b.GetRevisionID();
    });
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    const MQStreamObjectVector<MQDeletionRun> runs(&unique);
    stream.WriteObject(runs);
}

void MQDeletionMgr::Sort()
{
    const auto byOffset = [](const MQDeletionRun& a, const MQDeletionRun& b) { return a.GetOffset() < b.GetOffset(); };
    // Edits keep the order (they move offsets monotonically): a keystroke
    // costs one pass, not a sort.
    if (std::is_sorted(mRuns.begin(), mRuns.end(), byOffset))
        return;
    // Stable, so marks sharing an offset keep their order among themselves.
    std::stable_sort(mRuns.begin(), mRuns.end(), byOffset);
}

void MQDeletionMgr::AddDeletion(std::int32_t revisionID, std::int32_t offset)
{
    // Finds the first mark at or past the offset, which is the right place to insert only because
    // the list is sorted.
    auto at = std::find_if(mRuns.begin(), mRuns.end(), [&](const MQDeletionRun& r) { return r.GetOffset() >= offset; });
    // Every run at the offset is looked at, not only the first: the sets
    // may alternate there.
    for (auto same = at; same != mRuns.end() && same->GetOffset() == offset; ++same) {
        if (same->GetRevisionID() == revisionID)
            return;
    }
    // Goes in ahead of other marks at the same offset, so a search for any revision meets the
    // newest one first.
    mRuns.insert(at, MQDeletionRun(offset, revisionID));
    Sort();
}

void MQDeletionMgr::AdjustOffsets(std::int32_t delta, std::int32_t offset)
{
    if (delta == 0)
        return;
    // Widened to 64 bits so the sum cannot overflow. With offset 10 and delta -5 the removed end
    // is 15: a mark at 12 falls back to 10, one at 20 moves to 15.
    const std::int64_t removedEnd = static_cast<std::int64_t>(offset) + std::llabs(delta);
    for (MQDeletionRun& run : mRuns) {
        // A mark exactly at the offset stays put, also when text is inserted there.
        if (run.GetOffset() <= offset)
            continue;
        if (delta > 0)
            run.SetOffset(run.GetOffset() + delta);
        else if (run.GetOffset() < removedEnd)
            run.SetOffset(offset);
        else
            run.SetOffset(run.GetOffset() + delta);
    }
    Sort();
}

std::optional<MQDeletionRun> MQDeletionMgr::FindDeletionInRange(std::int32_t revisionID, const MQRange& range) const
{
    for (const MQDeletionRun& run : mRuns) {
        if (revisionID != kAnyRevision && run.GetRevisionID() != revisionID)
            continue;
        const std::int32_t o = run.GetOffset();
        // An empty range matches a mark exactly at its position; otherwise the end is excluded, so
        // 5 to 8 covers 5, 6 and 7.
        if (range.start == range.end ? o == range.start : (o >= range.start && o < range.end))
            return run;
    }
    return std::nullopt;
}

bool MQDeletionMgr::RemoveDeletionsInRange(std::int32_t revisionID, const MQRange& range)
{
    const auto before = mRuns.size();
    // An empty range removes nothing here, unlike the search above, which accepts a bare position.
    std::erase_if(mRuns, [&](const MQDeletionRun& run) {
        return run.GetOffset() >= range.start && run.GetOffset() < range.end &&
               (revisionID == kAnyRevision || run.GetRevisionID() == revisionID);
    });
    return mRuns.size() != before;
}

std::int32_t MQDeletionMgr::GetHighestRevisionInRange(const MQRevisionMgr& revisions, const MQRange& range) const
{
    // Stays -1 when no mark lies in the range. Sets are compared by their index in the revision
    // manager, not by id.
    std::int32_t highest = -1;
    for (const MQDeletionRun& run : mRuns) {
        if (run.GetOffset() >= range.start && run.GetOffset() < range.end)
            highest = std::max(highest, revisions.GetIndexOfID(run.GetRevisionID()));
    }
    return highest;
}
