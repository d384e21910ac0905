// A scene as a row of the outline: the heading line, then the action, the
// title and the summary lines, each hideable; the height follows the shown
// lines and the font.
#pragma once

#include "Common/ScenePanes/MQSceneItemImp.h"

class MQOutlineRow : public MQSceneItemImp {
public:
    MQOutlineRow(std::int32_t sceneIndex, std::int32_t width, MQScript* script, const MQGraphics& graphics,
                 const MQFontSpec& font, bool active, bool current, bool lastSelected, bool showTitle,
                 bool showSummary, bool showAction, std::int32_t top, std::int32_t left);
    ~MQOutlineRow() override;

    MQRect GetTitleRect() override;
    MQRect GetSummaryRect() override;
    std::int32_t GetTopMargin() const override { return 3; }
    std::int32_t GetBottomMargin() const override { return 3; }
    void DrawBody() override;
    // An empty summary shows nothing on a row.
    std::string GetSummaryPlaceholder() const override { return std::string(); }
    MQRect GetBounds() override;

    // L + the shown lines + the margins + 6.
    std::int32_t GetRowHeight();
    MQRect GetActionRect();
    // The scene's first Action paragraph, in capitals when its element is.
    std::string GetActionText() const;

private:
    std::int32_t TitleHeight();
    std::int32_t SummaryHeight();
    std::int32_t ActionHeight();

    bool mShowTitle;
    bool mShowSummary;
    bool mShowAction;
    std::int32_t mWidth;
    std::int32_t mTop;
    std::int32_t mLeft;
};
