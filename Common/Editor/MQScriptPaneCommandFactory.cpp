#include "Common/Editor/MQScriptPaneCommandFactory.h"

MQCommand MQScriptPaneCommandFactory::MakeCommand(MQCommandID commandNumber, MQTextDisplay& display)
{
    return MQTextPaneCommandFactory::MakeCommand(commandNumber, display);
}

MQCommand MQSecureScriptPaneCommandFactory::MakeCommand(MQCommandID commandNumber, MQTextDisplay& display)
{
    return MQScriptPaneCommandFactory::MakeCommand(commandNumber, display);
}
