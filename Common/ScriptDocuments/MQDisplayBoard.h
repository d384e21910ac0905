// What the script keeps of a display board (the story map, the beat
// board): its kind and where it is scrolled. The boards' items, drawing and
// editing belong to the boards themselves.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"

#include <array>
#include <cstdint>
#include <memory>

class MQScript;

using MQSubscriberId = std::array<std::uint8_t, 16>;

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

private:
    std::int32_t mKind;
    MQPoint mScrollOrigin;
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
