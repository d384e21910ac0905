/*
 * Looks up the front script and the active pane through the display manager, and answers null, -1
 * or an empty string where a manager, document, pane or note is missing. The script comes from the
 * front document but the pane functions start from the active pane, so the two need not agree.
 */
#include "Common/Navigator/MQFrontPane.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSPDocument.h"

#include "Common/ScriptModel/MQScriptNote.h"

MQScript* GetFrontScript(const MQDisplayMgr* displays)
{
    if (displays == nullptr)
        return nullptr;
    auto* document = dynamic_cast<MQSPDocument*>(displays->GetFrontDocument());
    return document != nullptr ? &document->GetScript() : nullptr;
}

MQScript* GetFrontScript()
{
    return GetFrontScript(MQDisplayMgr::GetInstance());
}

MQScriptPaneInterface* GetActiveScriptPane()
{
    MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    MQDisplayPane* pane = displays != nullptr ? displays->GetActiveDisplayPane() : nullptr;
    // The cast gives null both for no pane and for a pane that is not a script pane.
    return dynamic_cast<MQScriptPaneInterface*>(pane);
}

MQScriptPaneInterface* GetActiveScriptPaneWithScript()
{
    MQScriptPaneInterface* pane = GetActiveScriptPane();
    return pane != nullptr && pane->GetScript() != nullptr ? pane : nullptr;
}

MQDisplayPane* GetActiveDisplayPane()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays != nullptr ? displays->GetActiveDisplayPane() : nullptr;
}

std::string GetScriptNotePlainText(const MQScriptNote& note)
{
    // A note without a text object gives an empty string.
    return note.GetText() ? note.GetText()->GetText(MQDocumentRangeSpec(), false, false).str() : std::string();
}

std::int32_t GetActivePaneScriptNoteId()
{
    MQScriptPaneInterface* pane = GetActiveScriptPane();
    if (pane == nullptr || pane->GetCurrentScriptNote().note == nullptr)
        return -1;
    return pane->GetCurrentScriptNote().note->GetID();
}
