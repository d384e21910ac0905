// The scene and cast report dialogs between their options and controls.
#include "Common/Reports/MQSortedReportDialogs.h"

#include "Common/ScriptDocuments/MQScriptUtilities.h"

namespace {

// Carries the scene and cast report choices between the stored options and the dialog's controls.
// ShowOptions fills the sort pop-up from a run of string list entries and then selects the stored
// order, and ApplyOptions stores the selection, with the cast report's four column boxes beside
// it.
void AddSortEntries(MQReportDialogHasSortCombo& dialog, std::int32_t first, std::int32_t last)
{
    // Both ends are included: 102 to 105 adds four items, 115 to 120 adds six.
    for (std::int32_t entry = first; entry <= last; ++entry)
        dialog.AddSortItem(MarrowquillString(entry));
}

} // namespace

// ---- Scene report.

MQSceneReportDialog::MQSceneReportDialog(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQSceneReportPrefs>())
{
}

MQSceneReportDialog::~MQSceneReportDialog() = default;

// The stored default is none of the four choices: nothing is selected and
// the report keeps script order.
void MQSceneReportDialog::ShowOptions()
{
    // The items have to be in the pop-up before one of them can be selected.
    AddSortEntries(*this, kFirstSortEntry, kLastSortEntry);
    SelectSortItem(mOptions->GetSortOrder());
}

void MQSceneReportDialog::ApplyOptions() { mOptions->SetSortOrder(GetSelectedSort()); }

// ---- Cast report.

MQCastReportDialog::MQCastReportDialog(std::int32_t command, MQSPDocument* document)
    : MQReportDialog(command, document), mOptions(std::make_shared<MQCastReportPrefs>())
{
}

MQCastReportDialog::~MQCastReportDialog() = default;

void MQCastReportDialog::ShowOptions()
{
    SetSpeakingScenes(mOptions->GetSpeakingScenes());
    SetNonSpeakingScenes(mOptions->GetNonSpeakingScenes());
    SetTotalSceneAppearances(mOptions->GetTotalSceneAppearances());
    SetTotalDialogues(mOptions->GetTotalDialogues());
    AddSortEntries(*this, kFirstSortEntry, kLastSortEntry);
    SelectSortItem(mOptions->GetSortOrder().str());
}

void MQCastReportDialog::ApplyOptions()
{
    // Each box is stored whether on or off, so clearing a column reaches the options too.
    mOptions->SetSpeakingScenes(GetSpeakingScenes());
    mOptions->SetNonSpeakingScenes(GetNonSpeakingScenes());
    mOptions->SetTotalSceneAppearances(GetTotalSceneAppearances());
    mOptions->SetTotalDialogues(GetTotalDialogues());
    mOptions->SetSortOrder(MQString(GetSelectedSort()));
}
