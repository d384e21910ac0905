// The index card pane (types 3, modes 3 and 4) and the outline pane (type 5)
// of a script window: the scene view in a pane view, with the window's
// menu validation reaching the pane's view controller.
#pragma once

#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCPaneView.h"

#include <cstdint>

class MCSceneViewController;
class MQScript;

class MCScenePaneView : public MCPaneView {
public:
    MCScenePaneView(std::uint16_t type, MQScript* script, std::int32_t mode, bool secure);
    ~MCScenePaneView() override;

    MCSceneViewController* GetSceneView() const;
    // A new mode of the card pane shows summaries or script text.
    void SetPaneMode(std::int32_t mode) override;
};
