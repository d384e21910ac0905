// A scene's display item on the story map: a bar in the scene's colour,
// shaded at its left edge, with marks where the story map puts them, and a
// popup about the scene.
#pragma once

#include "Common/Boards/MQ_SceneOutlineItem.h"

#include <string>
#include <vector>

class MQ_StoryMapSceneItem : public MQ_SceneOutlineItem {
public:
    static constexpr std::int32_t kRegistryIndex = 4;

    MQ_StoryMapSceneItem() : MQ_SceneOutlineItem(kRegistryIndex) {}
    ~MQ_StoryMapSceneItem() override;

    // Only while the board shows a script.
    void Draw(MQGraphics& graphics) override;
    bool ShowsOpenHandCursor() const override { return false; }
    bool IsResizable() const override { return false; }
    bool IsMovable() const override { return false; }
    // A bar takes the height the story map gives it.
    MQRect SetRect(const MQRect& rect) override { return MQItem::SetRect(rect); }
    MQColor GetBorderColor() const override { return MQColor::kBlack; }
    std::int32_t GetBorderWidth() const override { return 0; }
    bool IsLassoSelectable() const override { return false; }
    // Room for a title line and three lines of text.
    MQRect GetPopupRect() const override;
    void DrawPopup(MQGraphics& graphics) override;
    // The first Action paragraph before the script's first Scene Heading;
    // empty when a heading comes first.
    virtual std::string GetOpeningActionText() const;

    // In board coordinates.
    void SetMarkPositions(std::vector<double>&& positions) { mMarkPositions = std::move(positions); }
    void SetMarkWidth(double width) { mMarkWidth = width; }

private:
    std::vector<double> mMarkPositions;
    double mMarkWidth = 0;
};
