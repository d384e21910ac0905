/*
 * Runs the version history window without drawing it: it decides what the table holds, which
 * buttons are on and what a click on a row starts. SetProject empties the table and asks the
 * manager for the list. The answer comes back later through Notify, which hands the manager's list
 * to the platform half's SetVersions. Row actions look the row up in mVersions, the copy made by
 * KeepVersions, so that copy and the visible table must hold the same versions in the same order.
 * Notify ends by setting the controls again, because a request being sent or completed changes
 * what is allowed.
 */
#include "Common/Cloud/MQCorvelVersionHistoryDialog.h"

#include "Common/Cloud/MQCorvelCompareVersions.h"
#include "Common/Cloud/MQCorvelMgr.h"
#include "Common/Cloud/MQCorvelSendCommand.h"
#include "Common/Cloud/MQCorvelVersionCommands.h"
#include "Common/Cloud/MQSaveWithCommentDlg.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"

namespace MQCorvel {

// This text only prefills the sheet, where the user may change it. Left as it is, it grows with
// each round: if version 5 carries "Set as current draft from version #4. Old cut", making 5
// current offers "Set as current draft from version #5. Set as current draft from version #4. Old
// cut".
std::string SetAsCurrentComment(const MQCorvelVersion& version)
{
    std::string comment = "Set as current draft from version #" + version.GetVersion() + ".";
    if (!version.GetComment().empty())
        comment += " " + version.GetComment();
    return comment;
}

std::vector<CorvelTableRow> VersionRows(const MQCorvelVersionList& versions)
{
    std::vector<CorvelTableRow> rows(versions.size());
    for (std::size_t i = 0; i < versions.size(); ++i) {
        // In key order, each after the last: no search, one copy a cell.
        CorvelTableRow& row = rows[i];
        // The keys must match the table's column identifiers. A new column belongs at its
        // alphabetical place here, or the end hint is wrong and the insert has to search.
        row.emplace_hint(row.end(), "Comment", versions[i].GetComment());
        row.emplace_hint(row.end(), "Draft", versions[i].GetDraftName());
        row.emplace_hint(row.end(), "Saved", versions[i].GetSaved());
        row.emplace_hint(row.end(), "Version", versions[i].GetVersion());
    }
    return rows;
}

} // namespace MQCorvel

// Listens for sent and completed commands as well as sign-out, since each can change which
// controls are allowed.
MQCorvelVersionHistoryDialog::MQCorvelVersionHistoryDialog()
{
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : {MQCorvel::kCommandSent, MQCorvel::kCommandComplete, MQCorvel::kSignedOutNotification})
        center.AddObserver(this, MQString(name));
}

// The center was given a bare pointer to this object, so the registration has to end with it.
MQCorvelVersionHistoryDialog::~MQCorvelVersionHistoryDialog()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
}

void MQCorvelVersionHistoryDialog::Notify(const MQNotification& notification)
{
    const MQString& name = notification.GetName();
    // Other commands complete under the same name, so the parameter tells a new version list from
    // the rest. A completion of another kind, like a sent command, only refreshes the controls.
    if (name == MQCorvel::kCommandComplete && notification.GetParameter() == MQCorvel::kVersionListUpdated) {
        SetVersions(MQCorvelMgr::GetInstance().GetVersionList());
    } else if (name == MQCorvel::kSignedOutNotification) {
        // The title loses the project name, but mProject keeps its value until the next
        // SetProject.
        SetTitle(MQCorvel::kVersionHistoryTitle);
        ClearVersions();
    }
    // Comes after the list changes, so the selection is counted on the table as it now stands.
    UpdateControls();
}

// The old rows go before the request is made, so one project's versions don't stand under
// another's title while the answer is on its way.
void MQCorvelVersionHistoryDialog::SetProject(const std::string& project)
{
    mProject = project;
    SetTitle(project + " " + MQCorvel::kVersionHistoryTitle);
    ClearVersions();
    MQCorvelMgr::GetInstance().UpdateVersionList(project);
}

// One selected row allows viewing, making current and editing; two allow only comparing; none or
// three allow nothing. A pending request turns all of these off, and the list with them, so the
// selection can't start a second action meanwhile.
void MQCorvelVersionHistoryDialog::UpdateControls()
{
    const bool busy = MQCorvelSendCommand::HasPendingRequests();
    const std::int32_t selected = GetSelectedCount();
    EnableViewReadOnly(selected == 1 && !busy);
    EnableVersionList(!busy);
    EnableMakeCurrent(selected == 1 && !busy);
    EnableEditComment(selected == 1 && !busy);
    EnableCompare(selected == 2 && !busy);
}

void MQCorvelVersionHistoryDialog::KeepVersions(const MQCorvelVersionList& versions)
{
    // A caller may pass back what GetVersions returned; that is this same object, and there is
    // nothing to copy.
    if (&versions != &mVersions)
        mVersions = versions;
}

// With three versions, rows 0 to 2 give a version, while -1 and 3 give null. The pointer leads
// into mVersions, so it holds only until KeepVersions replaces the list.
const MQCorvelVersion* MQCorvelVersionHistoryDialog::VersionAt(std::int32_t row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= mVersions.size())
        return nullptr;
    return &mVersions[static_cast<std::size_t>(row)];
}

void MQCorvelVersionHistoryDialog::ViewReadOnly(std::int32_t row)
{
    if (const MQCorvelVersion* version = VersionAt(row))
        MQCorvelOpenVersionCommand::Start(mProject, *version);
}

void MQCorvelVersionHistoryDialog::SetVersionAsCurrent(std::int32_t row)
{
    const MQCorvelVersion* version = VersionAt(row);
    if (!version)
        return;
    // Checked before the sheet appears, so the user doesn't write a comment for a request that
    // would be refused.
    if (MQCorvelMgr::FindOpenProjectDocument(mProject, nullptr)) {
        // Each piece ends in a blank so that the draft name can be left out: version 3 named
        // "Second" gives: Could not set version 3 "Second" as the current draft because the
        // project "Pilot.mqx" is open.
        std::string message = "Could not set version " + version->GetVersion() + " ";
        if (!version->GetDraftName().empty())
            message += "\"" + version->GetDraftName() + "\" ";
        message += "as the current draft because the project \"" + mProject + "\" is open.";
        ShowAlert(MQString(message), MQString("Close the project and then try again."), kMQButtonsOK,
                  MQDialogType::GetConstant(MQDialogType::kWarningStyle), nullptr, MQString(), MQString());
        return;
    }
    AskSetAsCurrent(row);
}

// Looks the row up again because it can be called directly, and then without the open-project
// check of SetVersionAsCurrent. Nothing is sent here; the request starts when the sheet's delegate
// gets OnSave.
void MQCorvelVersionHistoryDialog::AskSetAsCurrent(std::int32_t row)
{
    const MQCorvelVersion* version = VersionAt(row);
    MQCorvelSaveWithCommentDialogFactory* sheets = MQCorvelSaveWithCommentDialogFactory::GetInstance();
    if (!version || !sheets)
        return;
    MQSaveWithCommentDlg* sheet = sheets->CreateSetAsCurrentDialog(mProject, *version);
    sheet->SetComment(MQCorvel::SetAsCurrentComment(*version));
    sheet->SetDraftName(version->GetDraftName());
    sheet->Show();
}

void MQCorvelVersionHistoryDialog::EditComment(std::int32_t row)
{
    const MQCorvelVersion* version = VersionAt(row);
    MQCorvelSaveWithCommentDialogFactory* sheets = MQCorvelSaveWithCommentDialogFactory::GetInstance();
    if (!version || !sheets)
        return;
    MQSaveWithCommentDlg* sheet = sheets->CreateEditDialog(mProject, *version);
    // Unlike the set-as-current sheet, this one starts from the version's own comment, since the
    // texts replace those of the same version.
    sheet->SetComment(version->GetComment());
    sheet->SetDraftName(version->GetDraftName());
    sheet->Show();
}

void MQCorvelVersionHistoryDialog::CompareVersions(std::uint32_t firstRow, std::uint32_t secondRow)
{
    // A row number too large for the signed type turns negative and is rejected by VersionAt. The
    // two versions are passed on in the order given, not sorted by age.
    const MQCorvelVersion* first = VersionAt(static_cast<std::int32_t>(firstRow));
    const MQCorvelVersion* second = VersionAt(static_cast<std::int32_t>(secondRow));
    if (first && second)
        MQCorvelCompareVersions::Run(mProject, *first, *second);
}

MQCorvelVersionHistoryDialogFactory::~MQCorvelVersionHistoryDialogFactory() = default;

MQCorvelVersionHistoryDialog* MQCorvelVersionHistoryDialogFactory::GetDialog()
{
    if (!mDialog)
        mDialog = NewDialog();
    // The factory keeps ownership; callers must not delete the window.
    return mDialog.get();
}
