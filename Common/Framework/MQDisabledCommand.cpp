// The disabled command.
#include "Common/Framework/MQDisabledCommand.h"

#include "Common/Framework/MQCommandUIObject.h"

MQDisabledCommand::~MQDisabledCommand() = default;

bool MQDisabledCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(false);
    return true;
}
