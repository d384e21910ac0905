// The markers of beats and structure points on the story map: a diamond
// for a beat, a square on a stem for a structure point. Both show a popup
// with the item's title and body, and the first marker of a stack at one
// page shows how many stand there.
#pragma once

#include "Common/Boards/MQItem.h"

class MQStoryMapDisplayBoard;

class MQ_StoryMapMarkerItem : public MQItem {
public:
    ~MQ_StoryMapMarkerItem() override;

    bool IsResizable() const override { return false; }
    // 240 wide, a title line and three lines of body.
    MQRect GetPopupRect() const override;
    void DrawPopup(MQGraphics& graphics) override;
    // On the story map: the corner a marker of this kind takes at the page
    // under the point's x.
    MQPoint GetPositionForPoint(const MQPoint& point) const override;
    // Set while the count of a stack must not be drawn.
    void SetCountHidden(bool hidden) { mCountHidden = hidden; }

protected:
    explicit MQ_StoryMapMarkerItem(std::int32_t registryIndex) : MQItem(registryIndex) {}
    // The story map that shows the marker; null on any other board.
    MQStoryMapDisplayBoard* GetStoryMap() const;
    // The stack count over the rectangle, "+" above nine, nothing below two.
    void DrawStackCount(MQGraphics& graphics, const MQRect& rect, int fontSize) const;

private:
    bool mCountHidden = false;
};

class MQ_StoryMapBeatItem : public MQ_StoryMapMarkerItem {
public:
    static constexpr std::int32_t kRegistryIndex = 3;
    // The application image whose mask paints the diamond.
    static constexpr int kDiamondImage = 23;

    MQ_StoryMapBeatItem() : MQ_StoryMapMarkerItem(kRegistryIndex) {}
    ~MQ_StoryMapBeatItem() override;

    // A diamond through the middles of the item's sides.
    MQRegion GetShape() override;
    void Draw(MQGraphics& graphics) override;
};

class MQ_StoryMapStructurePointItem : public MQ_StoryMapMarkerItem {
public:
    static constexpr std::int32_t kRegistryIndex = 5;

    MQ_StoryMapStructurePointItem() : MQ_StoryMapMarkerItem(kRegistryIndex) {}
    ~MQ_StoryMapStructurePointItem() override;

    MQControlSpecs& GetControlSpecs() override;
    void DrawPopup(MQGraphics& graphics) override;
    // The square and the stem below it; only the square is hit.
    MQRegion GetShape() override;
    MQRegion GetLocalRegion() const override;
    MQRegion GetBoardRegion() const override;
    void Draw(MQGraphics& graphics) override;
};
