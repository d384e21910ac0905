// One scene as a row of the printed outline: its numbered heading, then
// each shown field (title, summary, first action line) on a line of its
// own. A stand-in of fixed height per shown field until the outline pane
// lays out its own rows; printing asks it only for its height and to draw.
#pragma once

#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/Framework/MQFontSpec.h"

#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <string>
#include <vector>

class MQGraphics;

class MQOutlineRow {
public:
    // The space under a row's last line.
    static constexpr std::int32_t kRowPadding = 12;

    MQOutlineRow(const MQSceneRef& scene, const MQRect& frame, const MQFontSpec& font, bool showTitle,
                 bool showSummary, bool showAction);

    // One line for the heading and one for each shown field, and the padding.
    std::int32_t GetRowHeight(MQGraphics& graphics) const;
    // The lines, top to bottom, within the frame's width.
    void Draw(MQGraphics& graphics) const;
    // The texts of the lines, heading first.
    std::vector<std::string> GetLines() const;

private:
    MQSceneRef mScene;
    MQRect mFrame;
    MQFontSpec mFont;
    bool mShowTitle;
    bool mShowSummary;
    bool mShowAction;
};
