// The desktop's graphics factory: QPainter implementations, paint surfaces
// and the screens of the Qt application.
#pragma once

#include "Common/Framework/MQGraphicsFactory.h"

class MCGraphicsFactory : public MQGraphicsFactory {
public:
    // Installs the graphics and off-screen graphics factories and gives the
    // font table the installed families. Called once at start-up, after the
    // Qt application object exists.
    static void Install();

    MQGraphicsImp* NewGraphicsImp() override;
    bool QueryFlag() override { return true; }
    double QueryPercent() override { return 100.0; }
    int GetScreenCount() override;
    // The screen's available geometry: without panels and docks.
    MQRect GetScreenVisibleRect(int index, bool flag) override;
    // Grown from {0, 0, 10, 10} to enclose every screen; with the flag the
    // available geometries are enclosed instead of the whole screens.
    MQRect GetScreenRect(bool flag) override;
    MQPaintSurfaceImp* NewPaintSurfaceImp() override;
};
