// The beat board as one pane of a script window: it shows no scenes and
// no text, only the script whose board it is. Its navigator moves nowhere
// yet: the beat board has no scene to go to.
#pragma once

#include "Common/Editor/MQDisplayPane.h"
#include "Common/Editor/MQScriptPaneInterface.h"

#include <cstdint>
#include <memory>

class MQBeatBoardPane : public MQDisplayPane, public MQScriptPaneInterface {
public:
    static constexpr std::int32_t kViewMode = 6;

    MQBeatBoardPane() = default;
    ~MQBeatBoardPane() override;

    int GetDisplayMode() const override { return kViewMode; }
    std::int32_t GetViewMode() const { return kViewMode; }
    // The board has its own mode and no other.
    bool CanSetDisplayMode(int mode) const override { return mode == kViewMode; }

    MQScript::SceneList GetSelectedScenes() const override { return {}; }
    MQSceneRef GetCurrentScene() const override { return {}; }
    // Null until the view is bound to the script's board.
    MQScript* GetScript() const override { return mScript; }
    void SetScript(MQScript* script) { mScript = script; }
    void RefreshScene(const MQSceneRef&) override {}
    std::unique_ptr<MQPaneNavigator> NewPaneNavigator() override;

protected:
    MQSubject* GetPaneSubject() override { return this; }

private:
    MQScript* mScript = nullptr;
};
