// The device side of the platform layer: the machine part of the globals,
// graphics devices and the stack of current devices, colours, the
// highlight colours, resolution conversion and small platform answers.
#pragma once

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>
#include <memory>
#include <optional>

struct TeDevice;
struct TeGlobals;

// Engine start and end on the canvas platform: the machine part, the two
// 10 x 10 scratch canvases (the default device on the first) and the spare
// shape; raises -108 when the canvases cannot be made.
void TeMacInitGlobals(TeGlobals& globals);
void TeMacShutdownGlobals(TeGlobals& globals);

// A device record on a port: regions made, resolution 72 x 72, the globals'
// background colour, the port stack made.
void TeMacInitDevice(std::uint32_t port, TeGlobals& globals, TeDevice& device);
void TeMacOpenDevice(TeGlobals& globals, std::uint32_t port, std::int32_t reserved, TeDevice& device);
void TeMacOpenScratchDevice(TeGlobals& globals, TeDevice& device);
void TeMacCloseDevice(TeGlobals& globals, TeDevice& device);

// The begin/end drawing hook: verb 0 saves the device's canvas state,
// pushes the current device and makes the device current; verb 1 goes back.
void TeMacPortHook(TeMemRef record, std::int16_t verb, TeDevice* device, const TeColor* color);
// Brackets measuring on the second scratch canvas.
void TeMacSaveScratchState(TeMemRef record);
void TeMacRestoreScratchState(TeMemRef record);

// Colours.
void TeMacRGBToColor(const TeColor& rgb, TeCanvasColor& color);
void TeMacInvertedColor(const TeColor& rgb, TeCanvasColor& color);
void TeMacColorToRGB(const TeCanvasColor& color, TeColor& rgb);
// Highlight colours of the process: the fill the text objects set, and a
// stroke colour and width nothing sets.
void TeMacSetHighlightFill(const TeCanvasColor& color);
std::optional<TeCanvasColor> TeMacHighlightFill();
std::optional<TeCanvasColor> TeMacHighlightStroke();
float TeMacHighlightLineWidth();

// The canvas a device draws on; none without one.
TeCanvas* TeMacDeviceContext(const TeDevice* device);
std::unique_ptr<TeCanvas> TeMacNewBitmapContext(TeMemRef record, const TeRect& rect);
// A new empty region for the scroll routines.
std::uint32_t TeMacNewScrollRegion(TeMemRef record);

// 16.16 values between 72 points an inch and the device's resolution,
// rounded to whole values.
std::int32_t TeMacPointsToDevice(TeMemRef record, std::int32_t value);
std::int32_t TeMacDeviceToPoints(TeMemRef record, std::int32_t value);

std::int32_t TeMacDefaultUnit();
std::int16_t TeMacDefaultRedrawMode();
// A device without a resolution takes the record's.
void TeMacPrepareDevice(TeMemRef record, TeDevice& device);
