// The PDF paint device.
#include "Desktop/Framework/MCPDFPaintDevice.h"

#include "Desktop/Framework/MCPDFPaintEngine.h"

#include <QPainter>
#include <QSizeF>

#include <cmath>

MCPDFPaintDevice::MCPDFPaintDevice(MQPDFWriter::Sink sink)
    : mEngine(std::make_unique<MCPDFPaintEngine>(std::move(sink)))
{
}

MCPDFPaintDevice::~MCPDFPaintDevice() = default;

QPaintEngine* MCPDFPaintDevice::paintEngine() const { return mEngine.get(); }

void MCPDFPaintDevice::SetPageSize(const QSizeF& points) { mEngine->SetPageSize(points); }

void MCPDFPaintDevice::SetTitle(const QString& title) { mEngine->SetTitle(title); }

bool MCPDFPaintDevice::NewPage() { return mEngine->NewPage(); }

const std::string& MCPDFPaintDevice::GetFailure() const { return mEngine->GetFailure(); }

MCPDFPaintEngine* MCPDFPaintDevice::EngineOf(const QPainter& painter)
{
    QPaintEngine* engine = painter.isActive() ? painter.paintEngine() : nullptr;
    return engine != nullptr && engine->type() == MCPDFPaintEngine::kType ? static_cast<MCPDFPaintEngine*>(engine)
                                                                           : nullptr;
}

int MCPDFPaintDevice::metric(PaintDeviceMetric metric) const
{
    const QSizeF size = mEngine->PageSize();
    switch (metric) {
    case PdmWidth:
        return int(std::lround(size.width()));
    case PdmHeight:
        return int(std::lround(size.height()));
    case PdmWidthMM:
        return int(std::lround(size.width() * 25.4 / 72));
    case PdmHeightMM:
        return int(std::lround(size.height() * 25.4 / 72));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 72;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}
