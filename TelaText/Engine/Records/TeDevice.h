// The graphics device record of an engine record: what the platform layer
// draws through. Copied in and out whole, so every field is 32 bits or less
// and handles are ids.
#pragma once

#include "TelaText/Engine/Base/TeEngine.h"
#include "TelaText/Engine/Base/TeGeometry.h"

#include <cstdint>

// Change flags kept in the device.
constexpr std::uint8_t kTeDeviceChangedPage = 0x1;
constexpr std::uint8_t kTeDeviceChangedView = 0x2;
constexpr std::uint8_t kTeDeviceChangedExclusion = 0x4;
constexpr std::uint8_t kTeDeviceChangedScale = 0x8;
// The page count of the text changed since the pages were last drawn.
constexpr std::uint8_t kTeDevicePagesChanged = 0x10;

// What a device's port draws for: blend modes exist only on raster targets.
constexpr std::uint8_t kTeTargetRaster = 0;
constexpr std::uint8_t kTeTargetPrinter = 1;
constexpr std::uint8_t kTeTargetPdf = 2;

struct TeDevice {
    std::uint32_t port;       // the platform's drawing target
    std::int32_t user_value;
    TeColor background;
    TePoint origin;
    std::uint32_t clip_region;
    std::uint32_t extra_clip_region;
    // Kept by the clip code: the state at the last clip.
    TePoint clip_origin;
    TePoint clip_scroll;
    TeRect clip_view_bounds;
    TeRect clip_page_bounds;
    std::int32_t clip_scale;
    std::uint32_t second_region;
    std::int32_t marker;      // -1 once opened
    std::uint32_t port_copy;
    std::uint32_t current_font;
    TeMemRef port_stack;
    std::int16_t resolution[2];
    std::int32_t port_height;
    std::uint8_t change_flags;
    std::uint8_t target;      // kTeTarget...: what the port draws for
    std::uint8_t pad[2];
    TeScale display_scale;    // the record's scale as drawing and hit-testing use it
    TeMemRef outlines[2];     // the outline recorders of picture playback; none when inactive
    std::int32_t full_layout; // non-zero: typed text always takes the full layout path (not stored)
};
static_assert(sizeof(TeDevice) == 140);
