/*
 * Directs a message handler to the pane's own text editor, and takes the edit block from the front
 * document's state for one shared command.
 */
#include "Common/Navigator/MQNavBottomPaneController.h"

#include "Common/Shell/MQMarrowquillApp.h"

#include "Common/Foundation/MQMessageHandler.h"

MQNavBottomPaneController::~MQNavBottomPaneController() = default;

void MQNavBottomPaneController::AttachMessageHandler(MQMessageHandler* handler)
{
    if (handler != nullptr)
        handler->SetDispatcher(GetTextEdit());
}

bool MQNavBottomPaneController::IsEditingBlocked() const
{
    return MQMarrowquillApp::IsCommandBlockedForFrontDocument(kEditCommand);
}
