// Devices, the machine part of the globals and colour and resolution
// conversion on the canvas platform.
#include "TelaText/Engine/Measure/TeMacDevice.h"

#include "TelaText/Engine/Base/TeAssertion.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <cstring>

namespace {

// An entry of a device's port stack.
struct PortEntry {
    // The port of the device that was current before, 0 if there was none.
    std::uint32_t port;
    std::uint32_t pad;
    // The device to make current again when the entry is popped; null when drawing began with
    // none.
    TeDevice* device;
};

// Both colours start out empty, which lets a caller tell an unset colour from black.
struct Highlight {
    std::optional<TeCanvasColor> fill;
    std::optional<TeCanvasColor> stroke;
    float width = 0;
};

// Made at the first call and shared by the whole process, whichever globals or platform asks.
Highlight& TheHighlight()
{
    static Highlight highlight;
    return highlight;
}

constexpr std::int32_t kScratchSize = 10;

} // namespace

void TeMacInitGlobals(TeGlobals& globals)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOfGlobals(globals);
    TeSetMachineDefaults(globals);
    globals.default_font.font_flags = 4;
    globals.default_font.platform_id = 3;
    TeSetParDefaults(globals);
    TeSetStyleDefaults(globals);
    const TeColor white{0xFFFF, 0xFFFF, 0xFFFF, 0};
    // Must be set before the default device is opened below, since TeMacInitDevice copies entry 0
    // as the background.
    globals.default_colors[0] = white;
    globals.default_colors[1] = white;
    globals.color_drawing = 1;
    // Stays 0 until the first canvas is adopted, so the handler can pass it to ReleaseCanvas at
    // any point.
    std::uint32_t first = 0;
    try {
        // Until they are adopted the canvases belong to the local pointers, so a failure before
        // that frees them as the block is left.
        TeFailFrame frame(*globals.memory);
        std::unique_ptr<TeCanvas> a = platform.NewBitmapCanvas(kScratchSize, kScratchSize);
        std::unique_ptr<TeCanvas> b = platform.NewBitmapCanvas(kScratchSize, kScratchSize);
        if (a == nullptr || b == nullptr)
            TeRaise(*globals.memory, kTeMemoryFull, kTeNoBlock);
        first = platform.AdoptCanvas(std::move(a));
        globals.scratch_context = platform.AdoptCanvas(std::move(b));
        globals.print_context = 0;
        // Opens last, when the port it stands on is registered.
        TeMacOpenDevice(globals, first, 0, globals.default_device);
    } catch (const TeFailure&) {
        platform.ReleaseCanvas(first);
        platform.ReleaseCanvas(globals.scratch_context);
        globals.scratch_context = 0;
        // Whatever failed inside the block, the caller sees one error: memory full.
        TeRaise(*globals.memory, kTeMemoryFull, kTeNoBlock);
    }
    globals.page_drawing_mode = 0;
    globals.spare_shape = TeNewShape(*globals.memory, nullptr);
}

// Undoes TeMacInitGlobals. The platform must still be alive, since its canvases are released here
// and closing the device may drop its current font. Handles are cleared as they go, so the globals
// do not keep references to freed blocks.
void TeMacShutdownGlobals(TeGlobals& globals)
{
    TeCanvasPlatform& platform = TeCanvasPlatformOfGlobals(globals);
    // Taken before the device is closed; the canvas under it is released after, as closing a
    // device leaves its canvas alone.
    const std::uint32_t first = globals.default_device.port;
    TeMacCloseDevice(globals, globals.default_device);
    platform.ReleaseCanvas(first);
    platform.ReleaseCanvas(globals.scratch_context);
    globals.scratch_context = 0;
    TeDisposeBlockIfAny(globals.spare_shape);
    globals.spare_shape = kTeNoBlock;
    TeDisposeBlockIfAny(globals.platform_block);
    globals.platform_block = kTeNoBlock;
}

void TeMacInitDevice(std::uint32_t port, TeGlobals& globals, TeDevice& device)
{
    // Overwrites the whole record without releasing anything: a device that is still open must be
    // closed first, or its regions and port stack are lost.
    device = TeDevice{};
    device.port = port;
    device.port_copy = port;
    device.background = globals.default_colors[0];
    // Set after the record is cleared, because the cleared value would be 0.
    device.marker = -1;
    device.resolution[0] = 72;
    device.resolution[1] = 72;
    // Starts with no entries; TeMacPortHook appends one at each begin.
    device.port_stack = TeNewBlock(*globals.memory, sizeof(PortEntry), 0, 4, true);
    // The stack holds the way back to the previous device, which could not be rebuilt if the block
    // were purged.
    TeSetPurgePriority(device.port_stack, kTeNeverPurge, false);
    device.clip_region = TeNewRectArray();
    device.second_region = TeNewRectArray();
}

void TeMacOpenDevice(TeGlobals& globals, std::uint32_t port, std::int32_t reserved, TeDevice& device)
{
    (void)reserved;
    TeMacInitDevice(port, globals, device);
}

void TeMacOpenScratchDevice(TeGlobals& globals, TeDevice& device)
{
    TeMacOpenDevice(globals, globals.scratch_context, 0, device);
}

// Frees what TeMacInitDevice made, and an extra clip region added since. The canvas belongs to
// whoever supplied the port and stays. Clearing each handle keeps a closed record from pointing at
// released blocks.
void TeMacCloseDevice(TeGlobals& globals, TeDevice& device)
{
    TeDisposeLockedBlockIfAny(device.port_stack);
    device.port_stack = kTeNoBlock;
    TeReleaseRectArray(device.clip_region);
    TeReleaseRectArray(device.second_region);
    TeReleaseRectArray(device.extra_clip_region);
    device.clip_region = 0;
    device.second_region = 0;
    device.extra_clip_region = 0;
    // The font slot is the platform's, not the device's, so it is emptied only when this device is
    // marked as having a font selected.
    if (device.current_font != 0) {
        TeMacReleaseCurrentFont(TeCanvasPlatformOfGlobals(globals));
        device.current_font = 0;
    }
}

// The stack of current devices is spread over the devices: each entry lies in the stack of the
// device that took over and names the one before. With A current, beginning on B pushes A on B's
// stack and makes B current; the end pops B's stack and makes A current again. Begins and ends
// must therefore pair up in reverse order. Verbs other than 0 all count as an end.
void TeMacPortHook(TeMemRef record, std::int16_t verb, TeDevice* device, const TeColor* color)
{
    (void)color;
    TeGlobals& globals = TeGlobalsOfRecord(record);
    if (verb == 0) {
        // A null device stands for the record's own.
        TeDevice* target = device != nullptr ? device : &TeRecordOf(record).device;
        if (TeCanvas* canvas = TeMacDeviceContext(target))
            canvas->Save();
        TeDevice* current = globals.current_device;
        // Taken before current_device changes, and it may well be empty at the outermost begin.
        const PortEntry entry{current != nullptr ? current->port : 0, 0, current};
        *static_cast<PortEntry*>(TeAppendKeepingLocks(target->port_stack, 1, false)) = entry;
        globals.current_device = target;
        return;
    }
    TeDevice* current = globals.current_device;
    // An end without its begin stops here rather than reading before the first entry.
    TE_ASSERT(current != nullptr && current->port_stack != kTeNoBlock && TeBlockCount(current->port_stack) > 0);
    const std::int32_t last = TeBlockCount(current->port_stack) - 1;
    // Copied out before the count shrinks, since the slot is no longer part of the block after
    // that.
    const PortEntry entry = *TeBlockPtr<PortEntry>(current->port_stack, last);
    TeSetBlockCount(current->port_stack, last);
    // Restores the canvas of the device being left, the one saved at its begin.
    if (TeCanvas* canvas = TeMacDeviceContext(current))
        canvas->Restore();
    globals.current_device = entry.device;
}

// Each call needs its TeMacRestoreScratchState, as the canvas stacks its saved states. Nothing
// happens when the scratch port has no canvas.
void TeMacSaveScratchState(TeMemRef record)
{
    if (TeCanvas* canvas = TeCanvasOfPort(TeGlobalsOfRecord(record).scratch_context))
        canvas->Save();
}

void TeMacRestoreScratchState(TeMemRef record)
{
    if (TeCanvas* canvas = TeCanvasOfPort(TeGlobalsOfRecord(record).scratch_context))
        canvas->Restore();
}

// Full scale, 65535, becomes exactly 1.0; the result is opaque whatever the source holds.
void TeMacRGBToColor(const TeColor& rgb, TeCanvasColor& color)
{
    color = TeCanvasColor{static_cast<float>(rgb.red / 65535.0), static_cast<float>(rgb.green / 65535.0),
                          static_cast<float>(rgb.blue / 65535.0), 1.0f};
}

// Each component becomes its distance from full: 13107, a fifth, gives 0.8. Alpha is not inverted
// and stays 1.
void TeMacInvertedColor(const TeColor& rgb, TeCanvasColor& color)
{
    color = TeCanvasColor{static_cast<float>(1.0 - rgb.red / 65535.0), static_cast<float>(1.0 - rgb.green / 65535.0),
                          static_cast<float>(1.0 - rgb.blue / 65535.0), 1.0f};
}

// Expects components from 0 to 1, the range that fits the 16-bit fields. The product is cut, not
// rounded: 0.5 gives 32767. Alpha is dropped.
void TeMacColorToRGB(const TeCanvasColor& color, TeColor& rgb)
{
    auto component = [](float c) { return static_cast<std::uint16_t>(static_cast<double>(c) * 65535.0); };
    rgb = TeColor{component(color.red), component(color.green), component(color.blue), 0};
}

// Applies to the whole process, and there is no call here to empty it again.
void TeMacSetHighlightFill(const TeCanvasColor& color)
{
    TheHighlight().fill = color;
}

std::optional<TeCanvasColor> TeMacHighlightFill()
{
    return TheHighlight().fill;
}

std::optional<TeCanvasColor> TeMacHighlightStroke()
{
    return TheHighlight().stroke;
}

float TeMacHighlightLineWidth()
{
    return TheHighlight().width;
}

// Port 0 means no canvas, so callers test the result before drawing.
TeCanvas* TeMacDeviceContext(const TeDevice* device)
{
    return device != nullptr && device->port != 0 ? TeCanvasOfPort(device->port) : nullptr;
}

// The canvas takes the rectangle's size, not its place, and belongs to the caller; it gets no
// port, unlike the scratch canvases.
std::unique_ptr<TeCanvas> TeMacNewBitmapContext(TeMemRef record, const TeRect& rect)
{
    return TeCanvasPlatformOf(record).NewBitmapCanvas(rect.right - rect.left, rect.bottom - rect.top);
}

std::uint32_t TeMacNewScrollRegion(TeMemRef record)
{
    (void)record;
    return TeNewRectArray();
}

// Uses the vertical resolution for all values. At 144 an inch the ratio is 2, so 10.25 becomes
// 20.5 and is rounded to 21. A ratio of 0 leaves the value unscaled but still rounded.
std::int32_t TeMacPointsToDevice(TeMemRef record, std::int32_t value)
{
    const std::int32_t resolution = TeRecordOf(record).device.resolution[1];
    const std::int32_t ratio = TeFixedRatio(resolution, 72);
    if (ratio != 0)
        value = TeFixedMul(ratio, value);
    // Adding a half and clearing the fraction rounds halves upwards: 20.5 gives 21, -1.5 gives -1.
    // The sum is unsigned because signed overflow would be undefined.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) + 0x8000u) & 0xFFFF0000u);
}

std::int32_t TeMacDeviceToPoints(TeMemRef record, std::int32_t value)
{
    const std::int32_t resolution = TeRecordOf(record).device.resolution[1];
    // Here the resolution is the divisor, so 0 must be kept out before the ratio is taken.
    if (resolution != 0) {
        const std::int32_t ratio = TeFixedRatio(72, resolution);
        if (ratio != 0)
            value = TeFixedMul(ratio, value);
    }
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(value) + 0x8000u) & 0xFFFF0000u);
}

std::int32_t TeMacDefaultUnit()
{
    return 1;
}

std::int16_t TeMacDefaultRedrawMode()
{
    return kTeDrawEraseLines;
}

void TeMacPrepareDevice(TeMemRef record, TeDevice& device)
{
    // Both must be 0; a device with one resolution set keeps what it has.
    if (device.resolution[0] == 0 && device.resolution[1] == 0) {
        const std::int32_t resolution = TeRecordOf(record).device_resolution;
        device.resolution[0] = static_cast<std::int16_t>(resolution);
        device.resolution[1] = static_cast<std::int16_t>(resolution);
    }
}
