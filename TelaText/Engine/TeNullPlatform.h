// The platform the core runs on by itself: heap cells from the C allocator,
// devices that draw nothing, fixed font metrics from the point size.
#pragma once

#include "TelaText/Engine/TePlatform.h"

class TeNullPlatform : public TePlatform {
public:
    static TeNullPlatform& Instance();

    void InitGlobals(TeGlobals& globals) override;
    void ShutdownGlobals(TeGlobals& globals) override;
    void InstallDefaultProcs(TeGlobals& globals) override;
    void OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device) override;
    void OpenScratchDevice(TeGlobals& globals, TeDevice& device) override;
    void CloseDevice(TeGlobals& globals, TeDevice& device) override;
    std::int16_t SystemTextDirection() const override;
    void DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset) override;
    bool DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode) override;
};
