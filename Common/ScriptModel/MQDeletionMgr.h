// Where text was deleted in revision mode: the deleted characters are gone,
// so these runs carry the revision marks of the deletions. Kept sorted by
// offset; they follow the text's edits like every offset kept beside it.
#pragma once

#include "Common/ScriptModel/MQDeletionRun.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <optional>
#include <vector>

class MQRevisionMgr;

class MQDeletionMgr : public MQStreamObject {
public:
    // Matches a run of any revision set.
    static constexpr std::int32_t kAnyRevision = -1;

    MQDeletionMgr();
    ~MQDeletionMgr() override;

    // The runs as one vector object; written without duplicates, sorted
    // when read.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // A second deletion at the same offset in the same set adds nothing.
    void AddDeletion(std::int32_t revisionID, std::int32_t offset);
    // After delta characters were inserted (delta > 0) or removed at the
    // offset: runs inside a removed stretch collapse onto the offset, a run
    // at the offset itself never moves.
    void AdjustOffsets(std::int32_t delta, std::int32_t offset);
    // The first run in the range [start, end), or exactly at start for an
    // empty range.
    std::optional<MQDeletionRun> FindDeletionInRange(std::int32_t revisionID, const MQRange& range) const;
    // True when some run was removed.
    bool RemoveDeletionsInRange(std::int32_t revisionID, const MQRange& range);
    // The highest revision-set index among the runs in [start, end); -1
    // when none has a known id.
    std::int32_t GetHighestRevisionInRange(const MQRevisionMgr& revisions, const MQRange& range) const;

    std::vector<MQDeletionRun>& GetDeletionRuns() { return mRuns; }
    const std::vector<MQDeletionRun>& GetDeletionRuns() const { return mRuns; }
    // Taken as given, not sorted again.
    void SetDeletionRuns(const std::vector<MQDeletionRun>& runs) { mRuns = runs; }

private:
    void Sort();

    std::vector<MQDeletionRun> mRuns;
};
