// The revision sets of one script text, oldest first, which of them is
// active, and how revisions are shown. A later set is a higher revision,
// whatever the ids say.
#pragma once

#include "Common/ScriptModel/MQRevisionObject.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MQRevisionRunFinder;

class MQRevisionMgr : public MQStreamObject {
public:
    // Which revisions are shown.
    static constexpr std::int32_t kShowActiveSet = 0;
    static constexpr std::int32_t kShowLastSet = 1;
    static constexpr std::int32_t kShowAllSets = 2;

    MQRevisionMgr();
    ~MQRevisionMgr() override;

    // The sets, the active index, the two show flags, revision mode and
    // the mark location. The shown revisions follow from the show flags.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    virtual bool GetShowAllSets() const { return mShowAllSets; }
    virtual void SetShowAllSets(bool show) { mShowAllSets = show; }
    virtual bool GetShowAllMarks() const { return mShowAllMarks; }
    virtual void SetShowAllMarks(bool show) { mShowAllMarks = show; }
    virtual bool IsRevisionMode() const { return mRevisionMode; }
    virtual void SetRevisionMode(bool on) { mRevisionMode = on; }

    std::vector<MQRevisionObject>& GetRevisions() { return mRevisions; }
    const std::vector<MQRevisionObject>& GetRevisions() const { return mRevisions; }
    void SetRevisions(std::vector<MQRevisionObject> revisions) { mRevisions = std::move(revisions); }

    // -1 when no set has the id.
    std::int32_t GetIndexOfID(std::int32_t id) const;
    // -1 outside the list.
    std::int32_t GetIDAtIndex(std::int32_t index) const;
    MQRevisionObject* FindRevisionByID(std::int32_t id);
    // Exact, case-sensitive.
    MQRevisionObject* FindRevisionByName(const std::string& name);

    // A stored index outside the list becomes 0, and an empty list gets the
    // default set first: whoever asks for the active set gets one.
    std::int32_t GetActiveIndex();
    MQRevisionObject& GetActiveRevision();
    const MQRevisionObject& GetActiveRevisionConst();
    // Unchecked; GetActiveIndex mends it.
    void SetActiveIndex(std::int32_t index) { mActiveIndex = index; }

    // -1 when no set is a full revision.
    std::int32_t GetLastFullRevisionIndex() const;
    // The first set when none is a full revision; the list must not be empty.
    const MQRevisionObject& GetLastFullRevision() const;
    // The later in the list of the last full revision and the active set:
    // the set the print dialog selects first.
    std::string GetCurrentRevisionName();

    // The highest set index among the revised runs that start inside the
    // range; -1 when none carries a known id.
    std::int32_t GetHighestRevisionInRange(const MQRevisionRunFinder& runs, const MQRange& range) const;

    std::int32_t GetMarkLocation() const { return mMarkLocation; }
    void SetMarkLocation(std::int32_t points) { mMarkLocation = points; }
    std::int32_t GetRevisionsShown() const { return mRevisionsShown; }
    void SetRevisionsShown(std::int32_t shown) { mRevisionsShown = shown; }
    bool GetShowPageColor() const { return mShowPageColor; }
    void SetShowPageColor(bool show) { mShowPageColor = show; }

    // "Red", id 1, red text on a white page, mark "*".
    void AddDefaultSet();

private:
    std::vector<MQRevisionObject> mRevisions;
    std::int32_t mActiveIndex = 0;
    std::int32_t mMarkLocation;
    bool mShowAllSets = false;
    bool mRevisionMode = false;
    bool mShowAllMarks = false;
    std::int32_t mRevisionsShown = kShowActiveSet;
    bool mShowPageColor = false;
};
