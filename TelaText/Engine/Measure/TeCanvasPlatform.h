// The platform layer of the engine over two interfaces of its own: canvases
// to draw on and a font service to measure with. It sets up the machine part
// of the globals, opens and closes devices, installs the measuring
// procedures and keeps the font caches. The desktop side and the null
// platform only supply the canvases and the fonts.
#pragma once

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Measure/TeFontService.h"
#include "TelaText/Engine/Base/TePlatform.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TeCanvasPlatform : public TePlatform {
public:
    TeCanvasPlatform();
    ~TeCanvasPlatform() override;

    virtual TeFontService& Fonts() = 0;
    // A bitmap canvas of a size: the scratch contexts.
    virtual std::unique_ptr<TeCanvas> NewBitmapCanvas(std::int32_t width, std::int32_t height) = 0;

    void InitGlobals(TeGlobals& globals) override;
    void ShutdownGlobals(TeGlobals& globals) override;
    void InstallDefaultProcs(TeGlobals& globals) override;
    void OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device) override;
    void OpenScratchDevice(TeGlobals& globals, TeDevice& device) override;
    void CloseDevice(TeGlobals& globals, TeDevice& device) override;
    std::int16_t SystemTextDirection() const override;
    // Page backgrounds: filled with the record's colour.
    void DrawPage(TeMemRef record, const TeRect& page, const TeScale* scale, const TePoint* offset) override;
    bool DrawPageArea(TeMemRef record, const TeRect& area, std::int16_t drawMode) override;
    TeCanvasPlatform* AsCanvasPlatform() override { return this; }

    // The font in use while a style is installed, and the caches behind it.
    struct FontSlot {
        std::shared_ptr<TeFont> font;
        TeCanvasColor color{0, 0, 0, 1};
        std::int32_t id = 0; // 0: not cached
    };
    FontSlot& CurrentFont() { return mCurrent; }
    std::vector<FontSlot>& FontList() { return mFontList; }
    std::unordered_map<std::string, std::shared_ptr<TeFont>>& NameCache() { return mNameCache; }
    // The buffer a lookup in the name cache builds its key in.
    std::string& NameCacheKey() { return mNameCacheKey; }

    // Canvases the platform made for its scratch contexts, by port.
    TeCanvas* OwnedCanvas(std::uint32_t port);
    std::uint32_t AdoptCanvas(std::unique_ptr<TeCanvas> canvas);
    void ReleaseCanvas(std::uint32_t port);

private:
    FontSlot mCurrent;
    std::vector<FontSlot> mFontList;
    std::unordered_map<std::string, std::shared_ptr<TeFont>> mNameCache;
    std::string mNameCacheKey;
    std::map<std::uint32_t, std::unique_ptr<TeCanvas>> mCanvases;
};

// The canvas platform under a record or globals; a record whose platform is
// another kind is a programming error.
TeCanvasPlatform& TeCanvasPlatformOf(TeMemRef record);
TeCanvasPlatform& TeCanvasPlatformOfGlobals(const TeGlobals& globals);
