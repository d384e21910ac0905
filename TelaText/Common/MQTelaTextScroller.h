// Scrolls a text's engine record: the caret or a range kept in view, units
// and pages, scroll-bar values and the two scrolling switches. Every change
// of the position is announced as "Scroll Position Changed" with the text's
// interface as subject.
#pragma once

#include "TelaText/Common/MQScrollable.h"

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQObserver.h"

#include <cstdint>

class MQRangeSpec;
class MQTelaText;

class MQTelaTextScroller : public MQScrollable, public MQObserver {
public:
    explicit MQTelaTextScroller(MQTelaText* text);
    MQTelaTextScroller(const MQTelaTextScroller&) = delete;
    MQTelaTextScroller& operator=(const MQTelaTextScroller&) = delete;
    ~MQTelaTextScroller() override;

    // MQScrollable
    void ScrollToSelectionStart() override;
    bool ScrollSelectionIntoView() override;
    bool CanScrollHorizontally() const override;
    bool SetScrollHorizontally(bool allow) override;
    bool CanScrollVertically() const override;
    bool SetScrollVertically(bool allow) override;
    void ScrollToRange(int mode, const MQRangeSpec& range) override;
    void ScrollByUnits(int horizontal, int vertical) override;
    void ScrollTo(std::int32_t horizontal, std::int32_t vertical) override;
    void KeepRangeClearOf(const MQRect& cover, const MQRangeSpec& range) override;
    MQPoint GetScrollValues() const override;
    void SetScrollValuesAndNotify(const MQPoint& values) override;
    void SetScrollValues(const MQPoint& values) override;
    MQPoint GetScrollMaxima() const override;
    std::int32_t GetVerticalUnit() const override;
    std::int32_t GetHorizontalUnit() const override;

    // The scroll position of the document under the view, in pixels.
    MQPoint GetScrollPosition() const;

    void Notify(const MQNotification& notification) override;

private:
    void PostScrolled();
    void MoveView(std::int32_t horizontal, std::int32_t vertical, std::int16_t drawMode);
    // Whether a drawn scroll may move the view's pixels: always at 100 %;
    // zoomed, only where the text says its margin marks move with them.
    bool ZoomedMovesKeepPixels() const;

    MQTelaText* mText;
    std::int32_t mPending = 0;
};
