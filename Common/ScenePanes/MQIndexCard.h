// A scene as an index card: the heading line over a red rule, and in the
// body the summary or the scene's own script text.
#pragma once

#include "Common/ScenePanes/MQSceneItemImp.h"

class MQIndexCard : public MQSceneItemImp {
public:
    MQIndexCard(std::int32_t sceneIndex, const MQRect& bounds, MQScript* script, const MQGraphics& graphics,
                const MQFontSpec& font, bool active, bool current, bool lastSelected, bool showScriptText,
                bool outline);
    ~MQIndexCard() override;

    MQRect GetTitleRect() override { return MQRect(0, 0, 0, 0); }
    // The body inset by 3.
    MQRect GetSummaryRect() override;
    std::int32_t GetTopMargin() const override { return 12; }
    std::int32_t GetBottomMargin() const override { return 6; }
    void DrawBody() override;
    void DrawDecoration() override;
    std::string GetSummaryPlaceholder() const override { return kSummaryPlaceholder; }
    MQRect GetBounds() override { return mBounds; }

private:
    void DrawScriptText(const MQRect& inner);

    MQRect mBounds;
    bool mShowScriptText;
};
