#include "Common/ScriptDocuments/MQOmitSceneUndoObject.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQSPText.h"

MQOmitSceneUndoObject::MQOmitSceneUndoObject(MQSPText& text, const MQScriptStateRefs& state)
    : MQMarrowquillTelaUndo(kMQUndoOmitScene, &text, state), mText(text)
{
}

MQOmitSceneUndoObject::~MQOmitSceneUndoObject() = default;

void MQOmitSceneUndoObject::DidReplay()
{
    MQMarrowquillTelaUndo::DidReplay();
    if (MQScript* script = mText.GetScript())
        script->RebuildSceneList();
}
