// What the script keeps of a display board (the story map, the beat
// board): its kind and where it is scrolled. The boards' items, drawing and
// editing belong to the boards themselves.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/ScriptModel/MQListMgr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class MQItem;
class MQScript;

using MQSubscriberId = MQUUID;

// A new random (version 4) id.
MQSubscriberId NewSubscriberId();

class MQDisplayBoard {
public:
    static constexpr std::int32_t kStoryMap = 0;
    static constexpr std::int32_t kBeatBoard = 1;

    explicit MQDisplayBoard(std::int32_t kind) : mKind(kind) {}
    virtual ~MQDisplayBoard();

    std::int32_t GetKind() const { return mKind; }
    MQPoint GetScrollOrigin() const { return mScrollOrigin; }
    void SetScrollOrigin(const MQPoint& origin) { mScrollOrigin = origin; }

    // ---- The view state a document keeps of the board.
    const MQSubscriberId& GetSubscriberId() const { return mSubscriberId; }
    void SetSubscriberId(const MQSubscriberId& subscriber) { mSubscriberId = subscriber; }
    MQRect GetDisplayArea() const { return mDisplayArea; }
    void SetDisplayArea(const MQRect& area) { mDisplayArea = area; }
    // In percent.
    double GetZoomLevel() const { return mZoomLevel; }
    void SetZoomLevel(double zoom) { mZoomLevel = zoom; }
    MQPoint GetActiveScrollPosition() const { return mActiveScrollPosition; }
    // A board without a view keeps the position as the one its view would
    // report after scrolling there.
    virtual void SetActiveScrollPosition(const MQPoint& position)
    {
        mActiveScrollPosition = position;
        mScrollOrigin = position;
    }
    // The uuids of the items shown, back to front.
    const std::vector<MQUUID>& GetZOrder() const { return mZOrder; }
    // The board's display item of the list item, the item placed on the
    // board first when it is not there yet. These two are built with the
    // display items (Common/Boards), whose code they call.
    std::shared_ptr<MQItem> GetDisplayItem(MQListItem& item);
    void SetItemRect(MQListItem& item, const MQRect& rect);
    // The subscriber type of the board's kind: 0 beat board, 2 story map.
    std::int32_t GetSubscriberType() const { return mKind == kBeatBoard ? 0 : 2; }

    // ---- What its display items read of the board.
    // Null until the board is attached to a script.
    MQScript* GetScript() const { return mScript; }
    void SetScript(MQScript* script) { mScript = script; }
    // Which edge of an item the mouse is over.
    std::int32_t GetMouseBoundary() const { return mMouseBoundary; }
    void SetMouseBoundary(std::int32_t boundary) { mMouseBoundary = boundary; }
    // Where the mouse last went down on the board.
    MQPoint GetMouseDownPoint() const { return mMouseDownPoint; }
    void SetMouseDownPoint(const MQPoint& point) { mMouseDownPoint = point; }

private:
    std::int32_t mKind;
    MQPoint mScrollOrigin;
    MQSubscriberId mSubscriberId{};
    MQRect mDisplayArea;
    double mZoomLevel = 100.0;
    MQPoint mActiveScrollPosition;
    std::vector<MQUUID> mZOrder;
    MQScript* mScript = nullptr;
    std::int32_t mMouseBoundary = 0;
    MQPoint mMouseDownPoint;
};

// Makes the boards a new script registers; the boards' own subsystem
// installs the real ones, tests their own.
class MQDisplayBoardFactory {
public:
    virtual ~MQDisplayBoardFactory();
    virtual std::shared_ptr<MQDisplayBoard> CreateBoard(std::int32_t kind, MQScript& script);

    // Null puts the plain boards back. The factory stays the caller's.
    static void SetInstance(MQDisplayBoardFactory* factory);
    static MQDisplayBoardFactory& GetInstance();
};
