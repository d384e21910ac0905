// A scene's card that knows its scene by index: the heading, its page and
// page goal, and the scene's first Action line on a pale shade of the
// scene's colour.
#pragma once

#include "Common/Boards/MQItem.h"

#include <string>

class MQ_SceneOutlineItem : public MQItem {
public:
    static constexpr std::int32_t kRegistryIndex = 6;

    MQ_SceneOutlineItem() : MQItem(kRegistryIndex) {}
    ~MQ_SceneOutlineItem() override;

    // White when the board has no script or the script no such scene.
    MQColor GetSceneColor() const;
    // The text of the scene's first Action paragraph, in capitals when its
    // element is; empty without one.
    std::string GetFirstActionText() const;
    // The pale partner of one of the seven saturated scene colours; white
    // for any other.
    static MQColor CardColorFor(const MQColor& sceneColor);

    std::int32_t GetBorderWidth() const override { return 1; }
    // Blue while selected.
    MQColor GetBorderColor() const override;
    // At least two lines and a margin high.
    MQRect SetRect(const MQRect& rect) override;
    // Only while the board's script has scenes.
    void Draw(MQGraphics& graphics) override;

protected:
    explicit MQ_SceneOutlineItem(std::int32_t registryIndex) : MQItem(registryIndex) {}
    // The heading's paragraph offset; -1 without such a scene.
    std::int32_t GetSceneOffset() const;
};
