// Moves a display pane to a scene or a ScriptNote, whatever kind of pane it
// is. Callers make one for one move (MakePaneNavigator) and let it go.
#pragma once

#include <cstdint>

class MQPaneNavigator {
public:
    MQPaneNavigator() = default;
    MQPaneNavigator(const MQPaneNavigator&) = delete;
    MQPaneNavigator& operator=(const MQPaneNavigator&) = delete;
    virtual ~MQPaneNavigator() = default;

    // -1 goes to the start of the script.
    virtual void NavigateToScene(std::int32_t sceneIndex) = 0;
    virtual void NavigateToNote(std::int32_t noteId, bool scroll) = 0;
};

// Stands in for a pane that cannot be moved, so callers never test the kind
// of pane.
class MQNullPaneNavigator : public MQPaneNavigator {
public:
    void NavigateToScene(std::int32_t /*sceneIndex*/) override {}
    void NavigateToNote(std::int32_t /*noteId*/, bool /*scroll*/) override {}
};
