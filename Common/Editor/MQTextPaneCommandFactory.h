// Makes the commands a text pane runs by number (cut, copy, paste, the
// display modes). Commands the factory does not know are empty; the pane
// commands themselves come with the command layer of the editor views.
#pragma once

#include "Common/Framework/MQCommand.h"

#include "Common/Framework/MQCommandID.h"

class MQTextDisplay;

class MQTextPaneCommandFactory {
public:
    MQTextPaneCommandFactory() = default;
    MQTextPaneCommandFactory(const MQTextPaneCommandFactory&) = delete;
    MQTextPaneCommandFactory& operator=(const MQTextPaneCommandFactory&) = delete;
    virtual ~MQTextPaneCommandFactory();

    virtual MQCommand MakeCommand(MQCommandID commandNumber, MQTextDisplay& display);
};
