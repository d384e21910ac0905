// The Revisions dialog's logic.
#include "Common/Dialogs/MQRevisionsDialog.h"

#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQUsageEventSender.h"

#include <algorithm>
#include <array>

namespace {

struct PageColor {
    const char* title;
    MQColor color;
};

// The position in this table is the page colour index, with 0 kept for no colour. kPageColorCount
// sets the array's size, so it must match the rows: a missing row would have a null title.
const std::array<PageColor, MQRevisionsDialog::kPageColorCount>& PageColors()
{
    static const std::array<PageColor, MQRevisionsDialog::kPageColorCount> colors{{
        {"None", MQColor::kWhite},
        {"Blue", MQColor::kRevisionBlue},
        {"Pink", MQColor::kRevisionPink},
        {"Yellow", MQColor::kRevisionYellow},
        {"Green", MQColor::kRevisionGreen},
        {"Goldenrod", MQColor::kRevisionGoldenrod},
        {"Buff", MQColor::kRevisionBuff},
        {"Salmon", MQColor::kRevisionSalmon},
        {"Cherry", MQColor::kRevisionCherry},
        {"Tan", MQColor::kRevisionTan},
    }};
    return colors;
}

// Falls back to "Revision" when the string resource is empty, so a new set never gets a blank base
// name.
std::string SetBaseName()
{
    const std::string base = MQStringResource(32888).GetString();
    return base.empty() ? std::string("Revision") : base;
}

} // namespace

// mCopy is a copy of the script's revision manager, so edits stay in the dialog until
// AcceptChanges; destroying the dialog without that call drops them.
MQRevisionsDialog::MQRevisionsDialog(MQSPText& text) : mText(text), mCopy(text.GetRevisionMgr())
{
    SendUsageEvent(MQString("Revisions"));
}

MQRevisionsDialog::~MQRevisionsDialog() = default;

bool MQRevisionsDialog::GotoNextSet()
{
    const std::int32_t active = GetActiveIndex();
    // With 3 sets, an active index of 2 has no successor; with no sets the test fails likewise.
    if (active + 1 >= GetSetCount())
        return false;
    mCopy.SetActiveIndex(active + 1);
    return true;
}

std::string MQRevisionsDialog::MakeNewSetName() const
{
    const std::string base = SetBaseName();
    const auto taken = [this](const std::string& name) {
        const auto& sets = mCopy.GetRevisions();
        return std::any_of(sets.begin(), sets.end(), [&](const MQRevisionObject& set) { return set.GetName() == name; });
    };
    if (!taken(base))
        return base;
    // With the base "Revision" taken, this tries "Revision1", then "Revision2". The sets are
    // finite in number, so a free name turns up. Names of deleted sets may be used again, unlike
    // their ids.
    for (int number = 1;; ++number) {
        const std::string name = base + std::to_string(number);
        if (!taken(name))
            return name;
    }
}

std::int32_t MQRevisionsDialog::MakeNewSetID() const
{
    // Marks of a deleted set stay in the text until AcceptChanges, and a new set with the same id
    // would take them over. With ids 1, 2 and 3 and set 2 deleted, the next id is therefore 4.
    for (std::int32_t id = 1; id <= kMaxSetID; ++id) {
        const bool deleted = std::find(mDeletedIDs.begin(), mDeletedIDs.end(), id) != mDeletedIDs.end();
        if (!deleted && mCopy.GetIndexOfID(id) < 0)
            return id;
    }
    return -1;
}

std::int32_t MQRevisionsDialog::AddSet()
{
    const std::int32_t id = MakeNewSetID();
    if (id < 0)
        return -1;
    MQRevisionObject set;
    set.SetName(MakeNewSetName());
    set.SetID(id);
    mCopy.GetRevisions().push_back(set);
    return id;
}

void MQRevisionsDialog::DeleteSet(std::int32_t index)
{
    auto& sets = mCopy.GetRevisions();
    if (index < 0 || index >= GetSetCount())
        return;
    const std::int32_t active = GetActiveIndex();
    // The id has to be noted before the erase, while the index still names the set.
    mDeletedIDs.push_back(sets[static_cast<std::size_t>(index)].GetID());
    sets.erase(sets.begin() + index);
    // The sets behind the erased one move up by one: deleting index 1 while 3 is active makes the
    // active index 2, which is the same set.
    if (index < active)
        mCopy.SetActiveIndex(active - 1);
}

// Takes the id from the working copy but searches the real text, whose marks the dialog has not
// touched yet. An id of 0 or less answers false without a search.
bool MQRevisionsDialog::SetMarksText(std::int32_t index) const
{
    const std::int32_t id = mCopy.GetIDAtIndex(index);
    return id > 0 && mText.RangeHasRevision(id, MQDocumentRangeSpec());
}

MQColor MQRevisionsDialog::PageColorAtIndex(std::int32_t index)
{
    if (index < 0 || index >= kPageColorCount)
        return MQColor::kWhite;
    return PageColors()[static_cast<std::size_t>(index)].color;
}

const char* MQRevisionsDialog::PageColorTitle(std::int32_t index)
{
    if (index < 0 || index >= kPageColorCount)
        return "";
    return PageColors()[static_cast<std::size_t>(index)].title;
}

std::int32_t MQRevisionsDialog::IndexOfPageColor(const MQColor& color)
{
    // Starts at 1 because entry 0 is also the answer for an unknown colour; white gives 0 either
    // way.
    for (std::int32_t i = 1; i < kPageColorCount; ++i) {
        if (PageColors()[static_cast<std::size_t>(i)].color == color)
            return i;
    }
    return 0;
}

void MQRevisionsDialog::AcceptChanges()
{
    MQRevisionMgr& revisions = mText.GetRevisionMgr();
    // The sets go in before the active index, which counts into them.
    revisions.SetRevisions(mCopy.GetRevisions());
    revisions.SetActiveIndex(mCopy.GetActiveIndex());
    revisions.SetMarkLocation(mCopy.GetMarkLocation());
    revisions.SetRevisionMode(mCopy.IsRevisionMode());
    revisions.SetShowAllSets(mCopy.GetShowAllSets());
    revisions.SetShowAllMarks(mCopy.GetShowAllMarks());
    revisions.SetRevisionsShown(mCopy.GetRevisionsShown());
    revisions.SetShowPageColor(mCopy.GetShowPageColor());
    // Comes last because marks are judged stale against the sets just written.
    mText.ClearStaleRevisionMarks();
}
