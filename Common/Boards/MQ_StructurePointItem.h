// A structure point's box on the beat board: the beat's box with a heavier
// frame and its own title cue.
#pragma once

#include "Common/Boards/MQ_BeatItem.h"

class MQ_StructurePointItem : public MQ_BeatItem {
public:
    static constexpr std::int32_t kRegistryIndex = 2;

    MQ_StructurePointItem() : MQ_BeatItem(kRegistryIndex, "Structure Point Title", 25, "") {}
    ~MQ_StructurePointItem() override;

    std::int32_t GetBorderWidth() const override { return 3; }
};

// A scene kept on a board without a box: it takes no room.
class MQ_SceneItem : public MQItem {
public:
    static constexpr std::int32_t kRegistryIndex = 1;

    MQ_SceneItem() : MQItem(kRegistryIndex) {}
    ~MQ_SceneItem() override;

    MQRect GetRect() const override { return MQRect(0, 0, 0, 0); }
    MQRect SetRect(const MQRect&) override { return MQRect(0, 0, 0, 0); }
};
