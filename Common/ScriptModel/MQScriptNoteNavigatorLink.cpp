/*
 * Brings the note pane up to date after a removal by deselecting, announcing the change and
 * selecting a neighbouring row.
 */
#include "Common/ScriptModel/MQScriptNoteNavigatorLink.h"

#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"

MQScriptNoteNavigatorLink::~MQScriptNoteNavigatorLink() = default;

void MQRefreshNavigatorAfterNoteRemoval()
{
    MQScriptNoteNavigatorLink* link = MQScriptNoteNavigatorLink::GetInstance();
    if (link == nullptr || !link->IsScriptNotePaneShown())
        return;
    int row = link->GetSelectedNoteRow();
    MQSelectScriptNoteMessage::Deliver(-1);
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kAllScriptNoteDataUpdated);
    // Removing the last of three rows leaves row 2 equal to the count 2, so row 1 is selected; -1
    // stays unselected.
    if (row != 0 && row == link->GetNoteRowCount())
        --row;
    MQSelectScriptNoteMessage::Deliver(row >= 0 ? link->GetNoteIdAtRow(row) : -1);
}
