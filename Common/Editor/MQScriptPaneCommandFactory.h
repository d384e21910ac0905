// The command factories of script panes: the display modes, the dual
// dialogue and the script paste beside the text pane's commands; a secure
// document's pane refuses every command that would copy or change it.
#pragma once

#include "Common/Editor/MQTextPaneCommandFactory.h"

class MQScriptPaneCommandFactory : public MQTextPaneCommandFactory {
public:
    MQCommand MakeCommand(MQCommandID commandNumber, MQTextDisplay& display) override;
};

class MQSecureScriptPaneCommandFactory : public MQScriptPaneCommandFactory {
public:
    MQCommand MakeCommand(MQCommandID commandNumber, MQTextDisplay& display) override;
};
