// A scene's display item that knows its scene by index: the scene's colour
// and the first Action line of the scene. Its card drawing belongs to the
// board item kinds still to come.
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
    // The text of the scene's first Action paragraph; empty without one.
    std::string GetFirstActionText() const;

protected:
    explicit MQ_SceneOutlineItem(std::int32_t registryIndex) : MQItem(registryIndex) {}
    // The heading's paragraph offset; -1 without such a scene.
    std::int32_t GetSceneOffset() const;
};
