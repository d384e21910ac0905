// The platform half of a floating palette: its window, and the screens it
// may stand on.
#pragma once

#include "Common/Foundation/MQGenericRect.h"

#include <vector>

class MQFloatingPaletteImp {
public:
    MQFloatingPaletteImp() = default;
    MQFloatingPaletteImp(const MQFloatingPaletteImp&) = delete;
    MQFloatingPaletteImp& operator=(const MQFloatingPaletteImp&) = delete;
    virtual ~MQFloatingPaletteImp();

    virtual bool IsVisible() const = 0;
    // Screen coordinates, origin at the main screen's top left, y down.
    virtual MQRect GetFrame() const = 0;
    virtual void SetFrame(const MQRect& frame) = 0;
    virtual MQRect GetInitialFrame() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void MakeKey() = 0;
    virtual bool IsKey() const = 0;
    // The working area of every attached screen.
    virtual std::vector<MQRect> GetScreenRects() const = 0;
};
