// The program's one text engine: its memory and engine globals, started
// once before any text object exists and stopped when the application
// stops, and the glue between the text objects and the engine: geometry,
// colour, event and scale conversions, character tests, and the transfer
// of engine items and stream objects through engine blocks.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Framework/MQColor.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"

#include <cstdint>
#include <functional>
#include <vector>

class MQMouseEvent;
class MQShape;
class MQStreamObject;
class TePlatform;
struct TeGlobals;
struct TeMemGlobals;
struct TeStyleRecord;

class MQTextEngine {
public:
    // Installs the script text's drawing hooks in the engine's default
    // style and paragraph records; none keeps the engine's own.
    using HookInstaller = std::function<void(TeGlobals&)>;

    // EngineStartup: the memory globals (no reserve) over the platform,
    // the engine globals, the embedded-object reader, the hooks, the text
    // objects' item procedures, the highlight fill from the system's
    // selected-text colour. Raises MQException when the engine cannot start.
    static void Start(TePlatform* platform, const HookInstaller& installHooks = {});
    // Releases the engine's fonts and memory; the platform may go after.
    static void Stop();
    static bool IsRunning();
    static TeGlobals& Globals();
    static TeMemGlobals& Memory();
};

// The application's start and stop of the engine (MQTextEngine::Start, Stop).
void EngineStartup(TePlatform* platform, const MQTextEngine::HookInstaller& installHooks = {});
void EngineShutdown();

// A new device for an engine drawing port (a TeCanvasPort's), as a text
// object's own device is made; close it with TeMacCloseDevice.
TeDevice EngineDeviceForPort(std::uint32_t port);

// Application rectangles (x, y, width, height) and points (x, y) to the
// engine's (top, left, bottom, right) and (vertical, horizontal).
TeRect ToEngineRect(const MQRect& rect);
MQRect FromEngineRect(const TeRect& rect);
TePoint PointToEnginePoint(const MQPoint& point);
MQColor EngineColorToRGB(const TeColor& color);
TeColor RGBToEngineColor(const MQColor& color);
// Shift 1, command 0x200, double click 2, triple or more 4.
std::int16_t EngineMouseFlags(const MQMouseEvent& event);
MQRect EngineScaleRect(TeMemRef record, const MQRect& rect);
MQRect EngineUnscaleRect(TeMemRef record, const MQRect& rect);
std::int32_t EngineScaleValue(TeMemRef record, std::int32_t value);
// A scale word's numerator / denominator; 0 is 1.
double ScaleToRatio(std::int32_t scaleWord);
std::int32_t ScaleToPerThousand(std::int32_t scaleWord);
// Every rectangle of a shape block but its bounds.
void EngineShapeToMQShape(TeMemRef shape, MQShape& out);

// 0 at or beyond the end of the text and before its start.
signed char CharAtOffset(TeMemRef record, std::int32_t offset);
// A return, a space or punctuation by the Mac Roman tables (the same on
// every machine, whatever its locale).
bool IsWordSeparatorAt(TeMemRef record, std::int32_t offset);
// A carriage return, a space or another blank; false outside the text.
bool IsBlankAt(TeMemRef record, std::int32_t offset);

// Stored documents through engine blocks: 0 or the first failure. write
// puts the bytes in target (nullptr: the engine's memory write); nothing
// is written after a failure.
std::int32_t ReadEngineItems(TeMemRef record, TeMemRef source);
std::int32_t WriteEngineItems(TeMemRef record, TeMemRef target, TeFileProc* write = nullptr);
// A stream object as one nested object in an engine byte block.
void ReadStreamObjectFromBlock(MQStreamObject& object, TeMemRef block);
TeMemRef WriteStreamObjectToBlock(const MQStreamObject& object);
// Clears the style's 16-bit word at byte 60; true when it was set.
bool TestAndClearStyleFlag(TeStyleRecord& style);
