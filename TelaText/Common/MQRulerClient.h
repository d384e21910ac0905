// What a ruler asks of the text pane it serves: the selection's indents and
// tabs, the page in view pixels, the zoom and the horizontal scroll, and the
// guide line a drag shows in the text. Every answer has a neutral default,
// so a pane without a text serves a ruler that shows nothing.
#pragma once

#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <vector>

class MQRangeSpec;
class MQUndoable;

class MQRulerClient {
public:
    MQRulerClient() = default;
    MQRulerClient(const MQRulerClient&) = delete;
    MQRulerClient& operator=(const MQRulerClient&) = delete;
    virtual ~MQRulerClient() = default;

    // Per thousand: 1000 is 100 %.
    virtual std::int32_t GetZoom() const = 0;
    virtual MQParagraphDesc GetParagraphSpec(const MQRangeSpec& range) const = 0;
    // The selection's indents as GetParagraphSpec gives them, when they can
    // be read without the whole description (the ruler reads them on every
    // selection notice); false has the ruler read the description.
    virtual bool GetSelectionIndents(std::int32_t& /*left*/, std::int32_t& /*right*/, std::int32_t& /*first*/) const
    {
        return false;
    }
    virtual void SetParagraphDesc(const MQParagraphDesc& desc, const MQRangeSpec& range) = 0;
    // The page in view pixels: the ruler's origin and width.
    virtual MQRect GetPageRect() const = 0;
    virtual std::vector<MQTabStop> GetTabStops(const MQRangeSpec& range) const = 0;
    // Kind 0 removes the stop at the position.
    virtual void SetTab(const MQTabStop& tab, const MQRangeSpec& range) = 0;
    virtual std::int32_t GetHorizontalScroll() const = 0;
    // Where the page's left edge is drawn in the view now: the ruler's
    // origin.
    virtual std::int32_t GetPageLeftInView() const { return GetPageRect().origin.x - GetHorizontalScroll(); }
    // The vertical guide line in the text at a view x while a marker or a
    // tab is dragged.
    virtual void ShowGuide(std::int32_t viewX) = 0;
    virtual void HideGuide() = 0;
    // What was double-clicked: 0 an empty place, 2 a tab, 3 a margin marker.
    virtual void RulerDoubleClicked(int /*what*/) {}
    virtual bool WantsRedrawOnUpdate() const = 0;
    // The ruler takes no presses while true.
    virtual bool IsRulerLocked() const = 0;
    // Where the ruler's undo steps are recorded; null records none.
    virtual MQUndoable* GetUndoable() { return nullptr; }
};
