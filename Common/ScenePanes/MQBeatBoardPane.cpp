/*
 * Supplies the beat board pane's destructor and a new null navigator per call.
 */
#include "Common/ScenePanes/MQBeatBoardPane.h"

#include "Common/Editor/MQPaneNavigator.h"

MQBeatBoardPane::~MQBeatBoardPane() = default;

std::unique_ptr<MQPaneNavigator> MQBeatBoardPane::NewPaneNavigator()
{
    return std::make_unique<MQNullPaneNavigator>();
}
