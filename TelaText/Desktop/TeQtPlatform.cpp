// The Qt platform and its process-wide instance.
#include "TelaText/Desktop/TeQtPlatform.h"

#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"

#include <QCoreApplication>

#include <algorithm>

TeQtPlatform::TeQtPlatform() = default;

TeQtPlatform::~TeQtPlatform() = default;

std::unique_ptr<TeCanvas> TeQtPlatform::NewBitmapCanvas(std::int32_t width, std::int32_t height)
{
    return std::make_unique<TeBackingImage>(QSize(std::max(width, 1), std::max(height, 1)));
}

void TeQtPlatform::OpenDevice(TeGlobals& globals, std::uint32_t port, TeDevice& device)
{
    TeCanvasPlatform::OpenDevice(globals, port, device);
    // Backing images and other canvases are raster.
    if (const auto* canvas = dynamic_cast<const TeQtCanvas*>(TeCanvasOfPort(port)))
        device.target = canvas->Target();
}

void TeQtPlatform::ReleaseFonts()
{
    TeMacReleaseCurrentFont(*this);
    FontList().clear();
    NameCache().clear();
}

namespace {

TeQtPlatform* sPlatform = nullptr;

void ReleaseProcessFonts()
{
    if (sPlatform != nullptr)
        sPlatform->ReleaseFonts();
}

} // namespace

TeQtPlatform& TeInstallQtPlatform()
{
    if (sPlatform == nullptr) {
        // Engine globals may refer to it until the very end: it is never
        // destroyed, only its fonts are let go.
        sPlatform = new TeQtPlatform;
        qAddPostRoutine(&ReleaseProcessFonts);
    }
    return *sPlatform;
}
