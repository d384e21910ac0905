// Locked pages of one script text: every locked page keeps its label for
// good, text added later flows onto A-pages after the page it follows (5A,
// 5B, 5AA) and pages whose text goes away fold into a neighbour (5-7).
// Offsets here are text offsets; the script text resolves its positions.
#pragma once

#include "Common/ScriptModel/MQPageRun.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <string>
#include <vector>

class MQLockedPageText;

class MQLockedPageMgr : public MQStreamObject {
public:
    MQLockedPageMgr();
    ~MQLockedPageMgr() override;

    // The runs as one vector object, ended by the terminator run when there
    // are any; reading drops the terminator and labels unlabelled runs.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    // Set once by the text that owns the manager; not owned.
    void SetText(MQLockedPageText* text) { mText = text; }

    bool HasLockedPages() const { return !mRuns.empty(); }
    bool HasAPages() const;
    std::int32_t GetRunCount() const { return static_cast<std::int32_t>(mRuns.size()); }
    std::vector<MQPageRun>& GetPageRuns() { return mRuns; }
    const std::vector<MQPageRun>& GetPageRuns() const { return mRuns; }
    void SetPageRuns(const std::vector<MQPageRun>& runs);

    // The label of the page holding the offset; empty when nothing is locked.
    std::string GetPageNumberText(std::int32_t offset, bool paginate);
    // The start offset of the page with that label, compared ignoring case.
    std::int32_t FindPageByNumberText(const std::string& label);
    // Exact comparison with the stored labels.
    bool HasPageNumberText(const std::string& label) const;
    MQPageRun* FindRunAtPosition(std::int32_t offset);
    bool IsLockedPageStart(std::int32_t offset) const;
    // -1 without runs.
    std::int32_t GetRunPageIndex(std::int32_t offset, bool paginate);
    // The highest revision-set index from the page's locked page to its end.
    std::int32_t GetPageRevisionIndex(std::int32_t page);
    std::int32_t GetCreationRevisionIndex(std::int32_t offset) const;
    // The first page start after `after` that the layout must break at
    // inside the range; -1 for none. The first run never forces a break.
    std::int32_t NextLockedBreak(std::int32_t after, const MQRange& range) const;
    std::int32_t CountDeletedPagesInRange(const MQRange& range) const;
    // Delete and FwdDelete are refused where they would join a locked page
    // to the one before it.
    bool BlocksDeletionKey(std::uint32_t keyCode) const;

    void LockPages();
    void RelockPages(std::int32_t offset);
    void AddLockedPage(std::int32_t offset);
    void UnlockPage(std::int32_t offset);
    // Without all, only the most recent level of A-pages goes while there is one.
    void UnlockPages(bool all);
    // Runs the adjust-page dialog.
    void AdjustCurrentLockedPage(std::int32_t offset);
    void SetPageNumberText(std::int32_t offset, const std::string& label);
    // The text's length-change hook: delta characters inserted (delta > 0)
    // or removed at the offset.
    void AdjustPositions(std::int32_t delta, std::int32_t offset);
    // Labels every run that has none; labels already set never change.
    void UpdatePageNumbers();

    // "5" and "6" give "5-6"; "4" and "5-7" give "4-7".
    static std::string JoinPageNumbers(const std::string& first, const std::string& second);

private:
    std::string RunLabel(std::size_t index) const;
    std::int32_t CountFollowingMatches(std::size_t index, bool deeper) const;
    std::int32_t FirstPageNumber() const;
    std::int32_t PageOf(std::int32_t offset) const;
    std::int32_t PageStart(std::int32_t page) const;
    void MergeCollapsedRuns();
    void RemoveDeletedRuns();
    std::int32_t LargestLevelZeroIndex(std::size_t end, std::int32_t none) const;
    void LowerLevelIndexes(std::size_t from, std::int32_t level, std::int32_t by);

    std::vector<MQPageRun> mRuns;
    MQLockedPageText* mText = nullptr;
};
