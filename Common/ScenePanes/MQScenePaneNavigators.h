// The key handlers that move a scene pane's selection with the arrow,
// page, Home and End keys; any other key gets a handler that takes none.
#pragma once

#include <memory>

class MQKeyEvent;
class MQKeyHandler;
class MQScenePane;

std::unique_ptr<MQKeyHandler> MakeScenePaneKeyHandler(MQScenePane& pane, const MQKeyEvent& event);
