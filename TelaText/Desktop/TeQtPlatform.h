// The engine's platform on Qt: fonts from the Qt font service and scratch
// canvases on images. Everything else (globals, devices, measuring, the
// font caches) is the canvas platform's.
#pragma once

#include "TelaText/Desktop/TeQtFontService.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"

class TeQtPlatform : public TeCanvasPlatform {
public:
    TeQtPlatform();
    ~TeQtPlatform() override;

    TeFontService& Fonts() override { return mFonts; }
    // A white backing image of the size.
    std::unique_ptr<TeCanvas> NewBitmapCanvas(std::int32_t width, std::int32_t height) override;
    // A device over a Qt canvas takes its target from the canvas's paint
    // device: printers and PDF writers have no blend modes.
    void OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device) override;

    // Drops the cached fonts; the next measuring opens them again.
    void ReleaseFonts();

private:
    TeQtFontService mFonts;
};

// The process's Qt platform, made on the first call once the application
// object exists; the application hands it to TeInitMemory at start-up. Its
// fonts are released before the application object goes, which takes the
// font database with it.
TeQtPlatform& TeInstallQtPlatform();
