// The SmartType settings dialog's model.
#include "Common/Dialogs/MQSmartTypeSettingsDialog.h"

#include "Common/Foundation/MQNameObject.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSmartTypeWords.h"

#include <algorithm>

// The separators are edited in these copies and reach the script only in Ok, whereas renames and
// new entries go to the lists directly.
MQSmartTypeSettingsDialog::MQSmartTypeSettingsDialog(MQSPText& text)
    : MQSmartTypeDialog(text),
      mText(text),
      mTimeOfDaySeparator(text.GetTextData().GetTimeOfDaySeparator()),
      mSceneIntroSeparator(text.GetTextData().GetSceneIntroSeparator())
{
}

MQSmartTypeSettingsDialog::~MQSmartTypeSettingsDialog() = default;

void MQSmartTypeSettingsDialog::ChangeList(std::int32_t position)
{
    // Removed rows are still pending here and would be lost once BuildRows replaces them, so the
    // list being left is synchronised while it is still current.
    if (HasCurrentList())
        SynchronizeCurrentArray();
    mPosition = std::clamp<std::int32_t>(position, 0, kListCount - 1);
    // Pop-up positions count from 0 and the lists from 1, so position 2 selects list 3.
    SetCurrentList(mPosition + 1);
    BuildRows();
}

// The form depends on the current list, so texts made for one list must not be compared with those
// of another.
std::string MQSmartTypeSettingsDialog::DisplayForm(std::string name) const
{
    if (IsCurrentListAllCaps())
        ToUpperRange(name.begin(), name.end());
    else
        ToTitleCaseRange(name.begin(), name.end());
    return name;
}

std::string MQSmartTypeSettingsDialog::GetNameFromData(std::int32_t index) const
{
    const MQNameObject* entry = GetCurrentList().GetAt(index);
    return entry != nullptr ? DisplayForm(entry->GetName()) : std::string();
}

void MQSmartTypeSettingsDialog::IndexEntry(std::int32_t index, const std::string& display)
{
    std::vector<std::int32_t>& entries = mEntriesByDisplay[display];
    // Keeps the indices ascending, which UnindexEntry's binary search needs and which makes the
    // last one the entry latest in the list.
    entries.insert(std::upper_bound(entries.begin(), entries.end(), index), index);
}

void MQSmartTypeSettingsDialog::UnindexEntry(std::int32_t index, const std::string& display)
{
    const auto found = mEntriesByDisplay.find(display);
    if (found == mEntriesByDisplay.end())
        return;
    std::vector<std::int32_t>& entries = found->second;
    const auto at = std::lower_bound(entries.begin(), entries.end(), index);
    if (at != entries.end() && *at == index)
        entries.erase(at);
    if (entries.empty())
        mEntriesByDisplay.erase(found);
}

// Different names can share one display form: in a list of capitals, "John" and "JOHN" both show
// as "JOHN", and that key then holds both indices. Rows take list order again, so earlier moves
// are not kept.
void MQSmartTypeSettingsDialog::BuildRows()
{
    mRows.clear();
    mEntriesByDisplay.clear();
    if (!HasCurrentList())
        return;
    const std::int32_t count = GetCurrentList().GetCount();
    mRows.reserve(static_cast<std::size_t>(count));
    mEntriesByDisplay.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        mRows.push_back(GetNameFromData(i));
        mEntriesByDisplay[mRows.back()].push_back(i);
    }
}

std::string MQSmartTypeSettingsDialog::GetRow(std::int32_t row) const
{
    return row >= 0 && row < GetRowCount() ? mRows[static_cast<std::size_t>(row)] : std::string();
}

std::int32_t MQSmartTypeSettingsDialog::SynchronizeRenameData(const std::string& rowText) const
{
    const auto found = mEntriesByDisplay.find(rowText);
    return found != mEntriesByDisplay.end() && !found->second.empty() ? found->second.back() : -1;
}

bool MQSmartTypeSettingsDialog::RenameRow(std::int32_t row, const std::string& typed)
{
    if (row < 0 || row >= GetRowCount())
        return false;
    std::string& rowText = mRows[static_cast<std::size_t>(row)];
    const std::int32_t index = SynchronizeRenameData(rowText);
    if (index < 0 || typed == rowText)
        return false;
    MQNameObject* entry = GetCurrentList().GetAt(index);
    if (entry == nullptr)
        return false;
    // Must run before rowText is overwritten, since rowText is a reference to the row and still
    // holds the old key.
    UnindexEntry(index, rowText);
    // The list keeps the typed spelling while the row shows the display form: "mary" is stored as
    // typed and appears as "MARY" in a list of capitals.
    entry->SetName(typed);
    rowText = DisplayForm(typed);
    IndexEntry(index, rowText);
    return true;
}

// mEntriesByDisplay is left alone, because the entry is still in the list and its index stays
// valid.
void MQSmartTypeSettingsDialog::DeleteRow(std::int32_t row)
{
    if (row >= 0 && row < GetRowCount())
        mRows.erase(mRows.begin() + row);
}

std::int32_t MQSmartTypeSettingsDialog::NewEntry(const std::string& name)
{
    MQNameListAdapter& list = GetCurrentList();
    const std::int32_t index = list.GetCount();
    list.InsertAt(index, MQNameObject(name));
    mRows.push_back(GetNameFromData(index));
    IndexEntry(index, mRows.back());
    // Row and entry numbers can differ while deletions are pending: with 5 entries and one row
    // deleted, the new entry is 5 but its row is 4.
    return GetRowCount() - 1;
}

bool MQSmartTypeSettingsDialog::MoveRow(std::int32_t from, std::int32_t to)
{
    // A drop from elsewhere, or of a row gone meanwhile, moves nothing.
    if (from < 0 || from >= GetRowCount() || to < 0 || to > GetRowCount())
        return false;
    std::string text = mRows[static_cast<std::size_t>(from)];
    // The target counts in the rows as they stand before the move. In A B C D, moving 0 to 2
    // inserts first and then erases, giving B A C D; moving 3 to 1 erases first, giving A D B C.
    if (from < to) {
        mRows.insert(mRows.begin() + to, std::move(text));
        mRows.erase(mRows.begin() + from);
    } else {
        mRows.erase(mRows.begin() + from);
        mRows.insert(mRows.begin() + to, std::move(text));
    }
    return true;
}

void MQSmartTypeSettingsDialog::SynchronizeCurrentArray()
{
    if (!HasCurrentList())
        return;
    // Matching is by text, not position, so moved rows do no harm, and an entry stays as long as
    // some row shows its display form.
    const std::unordered_set<std::string> shown(mRows.begin(), mRows.end());
    MQNameListAdapter& list = GetCurrentList();
    MQSpellCheckDocData& spelling = mText.GetSpellCheckDocData();
    // Runs from the end so that a removal shifts only entries already visited.
    for (std::int32_t i = list.GetCount() - 1; i >= 0; --i) {
        // Read before the removal, after which the index would name another entry.
        const std::string display = GetNameFromData(i);
        if (shown.find(display) == shown.end())
            list.RemoveAt(i);
        IgnoreWordInAllCases(spelling, MQString(display));
    }
    // The indices moved up behind every removal.
    mEntriesByDisplay.clear();
    for (std::int32_t i = 0; i < list.GetCount(); ++i)
        mEntriesByDisplay[GetNameFromData(i)].push_back(i);
}

void MQSmartTypeSettingsDialog::Rebuild()
{
    RebuildList();
    BuildRows();
}

// Sorting makes the stored indices stale, but the synchronisation matches by text and indexes the
// list anew. It must precede BuildRows, or rows deleted earlier would come back from their
// entries.
void MQSmartTypeSettingsDialog::Alphabetize()
{
    AlphabetizeList();
    SynchronizeCurrentArray();
    BuildRows();
}

// The pointer refers to the dialog's own working copy, so it lasts no longer than the dialog and
// shows later SetSeparator changes.
const std::string* MQSmartTypeSettingsDialog::GetSeparator(std::int32_t position) const
{
    if (position == kTimeOfDayPosition)
        return &mTimeOfDaySeparator;
    if (position == kSceneIntroPosition)
        return &mSceneIntroSeparator;
    return nullptr;
}

bool MQSmartTypeSettingsDialog::SetSeparator(std::int32_t position, const std::string& text)
{
    if (position == kTimeOfDayPosition)
        mTimeOfDaySeparator = text;
    else if (position == kSceneIntroPosition)
        mSceneIntroSeparator = text;
    else
        return false;
    return true;
}

void MQSmartTypeSettingsDialog::Ok()
{
    MQSPTextData& data = mText.GetTextData();
    data.SetTimeOfDaySeparator(mTimeOfDaySeparator);
    data.SetSceneIntroSeparator(mSceneIntroSeparator);
    // Only the current list can have removals pending, since ChangeList synchronises each list as
    // it is left.
    SynchronizeCurrentArray();
}

// The script's separators need no restoring here, as only Ok writes them; the lists do, because
// edits reach them at once.
void MQSmartTypeSettingsDialog::Cancel() { RestoreLists(); }
