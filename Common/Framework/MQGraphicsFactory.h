// The platform's maker of drawing implementations and paint surfaces, and
// its answers about the screens (top-left origin at the main screen's corner).
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQGenericRect.h"

class MQGraphicsImp;
class MQPaintSurfaceImp;

class MQGraphicsFactory : public MQAbstractSingleton<MQGraphicsFactory> {
public:
    ~MQGraphicsFactory() override;

    // Without a drawing surface; the caller owns it.
    virtual MQGraphicsImp* NewGraphicsImp() = 0;
    virtual bool QueryFlag() = 0;
    virtual double QueryPercent() = 0;
    virtual int GetScreenCount() = 0;
    // The usable part of the screen; screen 0 is the main screen.
    virtual MQRect GetScreenVisibleRect(int index, bool flag) = 0;
    // The rectangle that encloses every screen; with the flag set without
    // the parts the desktop keeps for itself (menu bar, panels).
    virtual MQRect GetScreenRect(bool flag) = 0;
    // A surface with no view; the caller owns it.
    virtual MQPaintSurfaceImp* NewPaintSurfaceImp() = 0;

    // The installed factory; raises an assertion when the platform has not
    // installed one.
    static MQGraphicsFactory& Get();

protected:
    MQGraphicsFactory() = default;
};
