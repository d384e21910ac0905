// The Undo or Redo command over the responder chain: also disabled when the
// chain's undo manager has nothing to undo (redo).
#pragma once

#include "Desktop/Framework/MCCocoaCommand.h"

class MCUndoRedoCocoaCommand : public MCCocoaCommand {
public:
    using MCCocoaCommand::MCCocoaCommand;
    ~MCUndoRedoCocoaCommand() override;

    bool Update(const MQCommandUIObject& item) override;
};
