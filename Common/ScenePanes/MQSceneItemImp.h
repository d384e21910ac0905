// The drawn form of one scene in a scene pane or on a printed card: the
// heading line (scene number, heading, page label), the frame tinted with
// the scene's colour, and the title and summary with their placeholders.
// Items are rebuilt for every query or drawing pass and hold no state.
#pragma once

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"

#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <string>

class MQScript;
struct MQSceneRef;

class MQSceneItemImp {
public:
    MQSceneItemImp(const MQFontSpec& font, const MQGraphics& graphics, MQScript* script, std::int32_t sceneIndex,
                   bool active, bool current, bool lastSelected, bool outline);
    // Only to ask for the fill colour of a scene: Verdana 11, no flags.
    explicit MQSceneItemImp(const MQSceneRef& scene);
    MQSceneItemImp(const MQSceneItemImp&) = delete;
    MQSceneItemImp& operator=(const MQSceneItemImp&) = delete;
    virtual ~MQSceneItemImp();

    virtual MQRect GetTitleRect() = 0;
    virtual MQRect GetSummaryRect() = 0;
    virtual std::int32_t GetTopMargin() const = 0;
    virtual std::int32_t GetBottomMargin() const = 0;
    virtual void DrawBody() = 0;
    virtual void DrawDecoration() {}
    virtual std::string GetSummaryPlaceholder() const = 0;
    virtual MQRect GetBounds() = 0;

    // Frame, scene number, page label, heading, body, decoration.
    void Draw();

    std::string GetSceneNumberText() const;
    std::string GetPageLabelText() const;
    std::string GetFittedHeadingText();
    std::string GetTitleText() const;
    std::string GetSummaryText() const;
    // The light tint of the scene's colour; white without one.
    MQColor GetFillColor() const;
    // The same for a scene alone, as the platform's cells colour their cards.
    static MQColor GetFillColorOf(const MQSceneRef& scene);
    // Heading font ascent + descent + leading + 2.
    std::int32_t GetLineHeight();

    MQRect GetHeadingLineRect();
    MQRect GetSceneNumberRect();
    MQRect GetPageLabelRect();
    MQRect GetHeadingTextRect();
    MQRect GetBodyRect();

    static constexpr const char* kHeadingPlaceholder = "Add Scene Heading";
    static constexpr const char* kTitlePlaceholder = "Add Scene Title";
    static constexpr const char* kSummaryPlaceholder = "Add Scene Summary";

protected:
    MQSceneRef GetScene() const;
    // ascent + descent + leading + 2 of a font.
    std::int32_t LineHeightOf(const MQFontSpec& font);
    void DrawText(const std::string& text, const MQRect& rect, const MQFontSpec& font);
    void DrawFrame();
    void DrawSceneNumber();
    void DrawPageLabel();
    void DrawHeading();
    void DrawTitle();
    void DrawSummary();

    bool mLastSelected;
    MQFontSpec mFont;
    bool mActive;
    bool mCurrent;
    MQGraphics mGraphics;
    MQScript* mScript;
    std::int32_t mSceneIndex;
    bool mOutline;
};
