/*
 * Hides ScriptNotes or omitted scenes on construction and shows them again on destruction, but
 * only when the guard itself did the hiding. Restoring flips whatever state it finds, so nothing
 * else may leave the setting changed while a guard lives.
 */
#include "Common/ScriptDocuments/MQHidingGuards.h"

#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"

namespace {

MQScriptNoteMgr& NotesOf(MQSPCommandHndlr& document)
{
    return document.GetCommandScript()->GetText().GetScriptNoteMgr();
}

} // namespace

StHideScriptNotes::StHideScriptNotes(MQSPCommandHndlr& document) : mDocument(document)
{
    if (NotesOf(mDocument).GetScriptNotesHidden())
        return;
    mDocument.SetScriptNotesHidden(true);
    mRestore = true;
}

StHideScriptNotes::~StHideScriptNotes()
{
    if (!mRestore)
        return;
    // A guard may end while an exception unwinds: nothing may leave here.
    MQTelaText::RunGuarded([this] { mDocument.SetScriptNotesHidden(!NotesOf(mDocument).GetScriptNotesHidden()); });
}

StHideOmittedScenes::StHideOmittedScenes(MQSPCommandHndlr& document) : mDocument(document)
{
    if (NotesOf(mDocument).GetOmittedScenesHidden())
        return;
    // This call only toggles; the test above is what makes it mean hide.
    mDocument.ToggleOmittedScenes();
    mRestore = true;
}

StHideOmittedScenes::~StHideOmittedScenes()
{
    if (mRestore)
        MQTelaText::RunGuarded([this] { mDocument.ToggleOmittedScenes(); });
}
