// The SmartType settings dialog's model over the six lists of one script:
// the rows of the list shown, each the display form of one entry, paired
// with the entries by text; the working separators; the row edits that
// reach the lists at once and the removals that wait for a synchronisation.
#pragma once

#include "Common/WritingTools/MQSmartTypeDialog.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class MQSmartTypeSettingsDialog : public MQSmartTypeDialog {
public:
    // Pop-up positions of the two lists with a separator.
    static constexpr std::int32_t kSceneIntroPosition = 2;
    static constexpr std::int32_t kTimeOfDayPosition = 4;
    static constexpr std::int32_t kListCount = 6;

    // Copies the lists and the separators; no list is current yet.
    explicit MQSmartTypeSettingsDialog(MQSPText& text);
    ~MQSmartTypeSettingsDialog() override;

    MQSPText& GetText() const { return mText; }

    // The list at the pop-up position (0 characters .. 5 transitions)
    // becomes current, the one before synchronised first; the rows are
    // built from it.
    void ChangeList(std::int32_t position);
    // -1 before the first ChangeList.
    std::int32_t GetPosition() const { return mPosition; }
    bool HasCurrentList() const { return mPosition >= 0; }

    // The entry's name in capitals or in title case, as the list shows it;
    // empty with no entry there.
    std::string GetNameFromData(std::int32_t index) const;
    std::string DisplayForm(std::string name) const;

    // The rows anew from the current list, in list order.
    void BuildRows();
    const std::vector<std::string>& GetRows() const { return mRows; }
    std::int32_t GetRowCount() const { return static_cast<std::int32_t>(mRows.size()); }
    // Empty outside the rows.
    std::string GetRow(std::int32_t row) const;

    // The entry whose display form is the text; among equal ones the last
    // of the list. -1 when none.
    std::int32_t SynchronizeRenameData(const std::string& rowText) const;
    // The row's entry takes the name as typed and the row its display
    // form; false when the text is the row's already or the row has no
    // entry.
    bool RenameRow(std::int32_t row, const std::string& typed);
    // From the rows only; the entry goes at the next synchronisation.
    void DeleteRow(std::int32_t row);
    // An entry of that name at the end of the list and its row; answers
    // the row.
    std::int32_t NewEntry(const std::string& name);
    // The row at from is shown at to (0 .. rows); the list keeps its order.
    // False, changing nothing, when from is not a row or to is past the end.
    bool MoveRow(std::int32_t from, std::int32_t to);
    // Entries without a row leave the list; every entry's display form is
    // no misspelling in this script.
    void SynchronizeCurrentArray();
    void Rebuild();
    void Alphabetize();

    // The separator of the list at the position; null for the lists
    // without one.
    const std::string* GetSeparator(std::int32_t position) const;
    // False for a list without a separator: nothing changes.
    bool SetSeparator(std::int32_t position, const std::string& text);

    // The separators reach the script and the list is synchronised.
    void Ok();
    // Every list and both separators as they were.
    void Cancel();

private:
    void IndexEntry(std::int32_t index, const std::string& display);
    void UnindexEntry(std::int32_t index, const std::string& display);

    MQSPText& mText;
    std::int32_t mPosition = -1;
    std::string mTimeOfDaySeparator;
    std::string mSceneIntroSeparator;
    std::vector<std::string> mRows;
    // Display form to the entries showing it, in list order: a row finds
    // its entry without walking the list.
    std::unordered_map<std::string, std::vector<std::int32_t>> mEntriesByDisplay;
};
