// Scrolls a text's engine record: the caret or a range kept in view, units
// and pages, scroll-bar values and the two scrolling switches. Every change
// of the position is announced as "Scroll Position Changed" with the text's
// interface as subject.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>

class MQRangeSpec;
class MQTelaText;

class MQTelaTextScroller : public MQObserver {
public:
    explicit MQTelaTextScroller(MQTelaText* text);
    MQTelaTextScroller(const MQTelaTextScroller&) = delete;
    MQTelaTextScroller& operator=(const MQTelaTextScroller&) = delete;
    ~MQTelaTextScroller() override;

    void ScrollToSelectionStart();
    // Follows the selection's moving end; true when it scrolled.
    bool ScrollSelectionIntoView();
    bool CanScrollHorizontally() const;
    // True when the switch changed.
    bool SetScrollHorizontally(bool allow);
    bool CanScrollVertically() const;
    bool SetScrollVertically(bool allow);
    // Mode 0 puts the caret at the top, 1 centres the range's start with a
    // third of the view as margins, 2 moves it just inside, 3 an eighth
    // below the top; 2 scrolls only when the caret is not wholly visible.
    void ScrollToRange(int mode, const MQRangeSpec& range);
    // Codes: 0 none, 1/2 a unit back/forward, 3/4 a view, 5 the start, 6 the end.
    void ScrollByUnits(int horizontal, int vertical);
    // Moves the view by the amounts (positive: towards the end).
    void ScrollTo(std::int32_t horizontal, std::int32_t vertical);
    // Keeps the caret at the range start visible beside a covering rectangle.
    void KeepRangeClearOf(const MQRect& cover, const MQRangeSpec& range);
    MQPoint GetScrollValues() const;
    void SetScrollValuesAndNotify(const MQPoint& values);
    void SetScrollValues(const MQPoint& values);
    MQPoint GetScrollMaxima() const;
    std::int32_t GetVerticalUnit() const;
    std::int32_t GetHorizontalUnit() const;
    // The scroll position of the document under the view, in pixels.
    MQPoint GetScrollPosition() const;

    void Notify(const MQNotification& notification) override;

private:
    void PostScrolled();
    void MoveView(std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode);

    MQTelaText* mText;
    std::int32_t mPending = 0;
};
