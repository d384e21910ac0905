/*
 * Passes Select All on to the board and returns the handled flag the board sets; a dynamic cast
 * decides the enabled state, so a null board disables the command.
 */
#include "Common/Boards/MQSelectAllBeatsCommand.h"

#include "Common/Boards/MQBeatDisplayBoard.h"
#include "Common/Framework/MQCommandUIObject.h"

MQSelectAllBeatsCommand::~MQSelectAllBeatsCommand() = default;

bool MQSelectAllBeatsCommand::Execute()
{
    if (!mBoard)
        return false;
    bool handled = false;
    mBoard->SelectAllItems(handled);
    return handled;
}

bool MQSelectAllBeatsCommand::Update(const MQCommandUIObject& item)
{
    const bool enabled = dynamic_cast<MQBeatDisplayBoard*>(mBoard) != nullptr;
    item.SetEnabled(enabled);
    return enabled;
}
