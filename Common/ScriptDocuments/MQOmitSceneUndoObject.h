// The undo step of omitting or bringing back a scene: the scene list is
// built again at once after the text comes back, so that views asking for
// scenes right after an undo see the scene as it was.
#pragma once

#include "Common/ScriptDocuments/MQMarrowquillTelaUndo.h"

class MQSPText;

class MQOmitSceneUndoObject : public MQMarrowquillTelaUndo {
public:
    MQOmitSceneUndoObject(MQSPText& text, const MQScriptStateRefs& state);
    ~MQOmitSceneUndoObject() override;

protected:
    void DidReplay() override;

private:
    MQSPText& mText;
};
