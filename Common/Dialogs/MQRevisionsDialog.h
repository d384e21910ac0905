// The Revisions dialog's logic: a working copy of a script text's revision
// sets and settings, applied on OK. Adding, deleting and moving to the
// next set live in the copy until then.
#pragma once

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "Common/Framework/MQColor.h"

#include <cstdint>
#include <string>
#include <vector>

class MQSPText;

class MQRevisionsDialog {
public:
    // Set ids run from 1 to this.
    static constexpr std::int32_t kMaxSetID = 200;
    static constexpr std::int32_t kPageColorCount = 10;

    explicit MQRevisionsDialog(MQSPText& text);
    MQRevisionsDialog(const MQRevisionsDialog&) = delete;
    MQRevisionsDialog& operator=(const MQRevisionsDialog&) = delete;
    virtual ~MQRevisionsDialog();

    virtual MQSPText& GetText() const { return mText; }

    std::int32_t GetMarkLocation() const { return mCopy.GetMarkLocation(); }
    void SetMarkLocation(std::int32_t points) { mCopy.SetMarkLocation(points); }
    bool GetRevisionMode() const { return mCopy.IsRevisionMode(); }
    void SetRevisionMode(bool on) { mCopy.SetRevisionMode(on); }
    bool GetShowAllMarks() const { return mCopy.GetShowAllMarks(); }
    void SetShowAllMarks(bool on) { mCopy.SetShowAllMarks(on); }
    bool GetShowAllSets() const { return mCopy.GetShowAllSets(); }
    void SetShowAllSets(bool on) { mCopy.SetShowAllSets(on); }
    std::int32_t GetRevisionsShown() const { return mCopy.GetRevisionsShown(); }
    void SetRevisionsShown(std::int32_t shown) { mCopy.SetRevisionsShown(shown); }
    bool GetShowPageColor() const { return mCopy.GetShowPageColor(); }
    void SetShowPageColor(bool on) { mCopy.SetShowPageColor(on); }

    std::int32_t GetSetCount() const { return static_cast<std::int32_t>(mCopy.GetRevisions().size()); }
    std::vector<MQRevisionObject>& GetSets() { return mCopy.GetRevisions(); }
    std::int32_t GetActiveIndex() { return mCopy.GetActiveIndex(); }
    std::string GetActiveName() { return mCopy.GetActiveRevision().GetName(); }
    // True when the active index moved: only before the last set.
    bool GotoNextSet();
    // The new set's id; -1 when every id is taken (nothing added).
    std::int32_t AddSet();
    // The base, else the base followed at once by the first number no set
    // bears.
    std::string MakeNewSetName() const;
    // The smallest id from 1 to 200 that no set bears and no set deleted in
    // this dialog bore; -1 when there is none.
    std::int32_t MakeNewSetID() const;
    // Removes the set; one before the active set keeps the active one.
    void DeleteSet(std::int32_t index);
    bool IsActiveSet(std::int32_t index) { return index == GetActiveIndex(); }
    // Whether the script's text carries the set's marks.
    bool SetMarksText(std::int32_t index) const;

    // The page colour table: 0 "None" (white) to 9.
    static MQColor PageColorAtIndex(std::int32_t index);
    static const char* PageColorTitle(std::int32_t index);
    // 0 for a colour of none of the coloured entries.
    static std::int32_t IndexOfPageColor(const MQColor& color);

    // Writes the copy into the script text and removes the marks of sets
    // that are gone.
    void AcceptChanges();

private:
    MQSPText& mText;
    MQRevisionMgr mCopy;
    std::vector<std::int32_t> mDeletedIDs;
};
