// The canvas platform: device and globals set-up and the canvases it owns.
// Its default procedures are installed with the engine's (Setup), its page
// backgrounds drawn with the rest of the drawing (Draw/TeMacDrawing.cpp).
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"

// Connects the engine's globals and devices to the canvases they draw on. Set-up, shutdown,
// opening and closing pass on to the TeMac routines, which find their way back here through the
// platform pointer kept in the globals' memory. Those routines make scratch canvases and hand them
// over with AdoptCanvas. A canvas is known to the engine by its port number, registered on
// adoption and taken back on release or when the platform goes.
TeCanvasPlatform::TeCanvasPlatform() = default;

TeCanvasPlatform::~TeCanvasPlatform()
{
    // The ports go first, while their canvases still exist; the map frees the canvases after this
    // body.
    for (auto& [port, canvas] : mCanvases)
        TeUnregisterCanvasPort(port);
}

void TeCanvasPlatform::InitGlobals(TeGlobals& globals)
{
    TeMacInitGlobals(globals);
}

void TeCanvasPlatform::ShutdownGlobals(TeGlobals& globals)
{
    TeMacShutdownGlobals(globals);
}

void TeCanvasPlatform::OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device)
{
    TeMacOpenDevice(globals, port, 0, device);
}

void TeCanvasPlatform::OpenScratchDevice(TeGlobals& globals, TeDevice& device)
{
    // Goes through the virtual OpenDevice, so an override of it serves scratch devices too.
    OpenDevice(globals, globals.scratch_context, device);
}

void TeCanvasPlatform::CloseDevice(TeGlobals& globals, TeDevice& device)
{
    TeMacCloseDevice(globals, device);
}

std::int16_t TeCanvasPlatform::SystemTextDirection() const
{
    return 1;
}

// Null for a port this platform did not adopt.
TeCanvas* TeCanvasPlatform::OwnedCanvas(std::uint32_t port)
{
    const auto found = mCanvases.find(port);
    return found != mCanvases.end() ? found->second.get() : nullptr;
}

std::uint32_t TeCanvasPlatform::AdoptCanvas(std::unique_ptr<TeCanvas> canvas)
{
    // Registered by reference before the move: moving the unique_ptr changes the owner, not the
    // canvas's address.
    const std::uint32_t port = TeRegisterCanvasPort(*canvas);
    mCanvases.emplace(port, std::move(canvas));
    return port;
}

void TeCanvasPlatform::ReleaseCanvas(std::uint32_t port)
{
    // An unknown port, 0 among them, is passed over, so a set-up that failed halfway can release
    // what it may not have made.
    const auto found = mCanvases.find(port);
    if (found == mCanvases.end())
        return;
    TeUnregisterCanvasPort(port);
    mCanvases.erase(found);
}

// Needs globals whose memory is already set; a missing platform and one of another kind both end
// in the assertion.
TeCanvasPlatform& TeCanvasPlatformOfGlobals(const TeGlobals& globals)
{
    TePlatform* base = globals.memory->platform;
    TeCanvasPlatform* platform = base != nullptr ? base->AsCanvasPlatform() : nullptr;
    TE_ASSERT(platform != nullptr);
    return *platform;
}

TeCanvasPlatform& TeCanvasPlatformOf(TeMemRef record)
{
    return TeCanvasPlatformOfGlobals(TeGlobalsOfRecord(record));
}
