// What the engine core asks of the platform under it: heap cells, the
// machine part of the globals and the platform's default procedures,
// graphics devices, the system text direction and page drawing.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"

#include <cstddef>
#include <cstdint>

struct TeDevice;
struct TeGlobals;
struct TePoint;
struct TeRect;
struct TeScale;
class TeCanvasPlatform;

class TePlatform {
public:
    virtual ~TePlatform();

    // The heap behind engine cells. A null answer means memory is
    // exhausted; a failed resize leaves the old data in place.
    virtual void* AllocateCell(std::size_t bytes, bool zero);
    virtual void* ResizeCell(void* data, std::size_t bytes);
    virtual void FreeCell(void* data);

    // Fills the machine part of the globals (special characters, limits,
    // style and paragraph defaults, colours, default device, spare shape).
    // Raises -108 through the memory globals when it cannot.
    virtual void InitGlobals(TeGlobals& globals) = 0;
    virtual void ShutdownGlobals(TeGlobals& globals) = 0;
    // Puts the platform's procedures into the default style, paragraph
    // format and hook set (measuring, drawing, font records, caret).
    virtual void InstallDefaultProcs(TeGlobals& globals) = 0;

    // Port 0 is the globals' scratch context; other ports name a drawing
    // target of the platform.
    virtual void OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device) = 0;
    virtual void OpenScratchDevice(TeGlobals& globals, TeDevice& device) = 0;
    virtual void CloseDevice(TeGlobals& globals, TeDevice& device) = 0;

    virtual std::int16_t SystemTextDirection() const = 0;

    // The default page hook's drawing: a whole page from the globals' page
    // settings, or, while drawing in modes 5 to 10, the part of a page in
    // the view in the given mode (true when done).
    virtual void DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset) = 0;
    virtual bool DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode) = 0;

    // The canvas platform this is, or null: asked on every font select,
    // measure and glyph draw, where a dynamic_cast costs too much.
    virtual TeCanvasPlatform* AsCanvasPlatform() { return nullptr; }
};
