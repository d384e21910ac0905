#include "Common/Editor/MQTextPaneCommandFactory.h"

MQTextPaneCommandFactory::~MQTextPaneCommandFactory() = default;

MQCommand MQTextPaneCommandFactory::MakeCommand(MQCommandID, MQTextDisplay&)
{
    return MQCommand();
}
