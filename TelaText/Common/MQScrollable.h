// The scrolling part of a text: the text object and its scroller answer
// the same operations, the text adding what a view needs around them.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>

class MQRangeSpec;

class MQScrollable {
public:
    virtual ~MQScrollable() = default;

    // Brings the caret at the selection's start into view.
    virtual void ScrollToSelectionStart() = 0;
    // Follows the selection's moving end; true when it scrolled.
    virtual bool ScrollSelectionIntoView() = 0;
    virtual bool CanScrollHorizontally() const = 0;
    // True when the switch changed.
    virtual bool SetScrollHorizontally(bool allow) = 0;
    virtual bool CanScrollVertically() const = 0;
    virtual bool SetScrollVertically(bool allow) = 0;
    // Mode 0 puts the caret at the top, 1 centres the range's start with a
    // third of the view as margins, 2 moves it just inside, 3 an eighth
    // below the top; 2 scrolls only when the caret is not wholly visible.
    virtual void ScrollToRange(int mode, const MQRangeSpec& range) = 0;
    // Codes: 0 none, 1/2 a unit towards the end/back, 3/4 a view towards the
    // end/back, 5 the start, 6 the end.
    virtual void ScrollByUnits(int horizontal, int vertical) = 0;
    // Moves the view by the amounts (positive: towards the end).
    virtual void ScrollTo(std::int32_t horizontal, std::int32_t vertical) = 0;
    // Keeps the caret at the range start visible beside a covering rectangle.
    virtual void KeepRangeClearOf(const MQRect& cover, const MQRangeSpec& range) = 0;
    // Scroll-bar values and maxima, in scroll units.
    virtual MQPoint GetScrollValues() const = 0;
    virtual void SetScrollValuesAndNotify(const MQPoint& values) = 0;
    virtual void SetScrollValues(const MQPoint& values) = 0;
    virtual MQPoint GetScrollMaxima() const = 0;
    virtual std::int32_t GetVerticalUnit() const = 0;
    virtual std::int32_t GetHorizontalUnit() const = 0;
};
