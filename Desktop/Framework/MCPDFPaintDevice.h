// A paint device whose pages are a PDF file of our own writer
// (MCPDFPaintEngine): one point a unit, 72 to the inch, pages begun with
// NewPage in the size last set.
#pragma once

#include "Common/Framework/MQPDFWriter.h"

#include <QPaintDevice>

#include <memory>
#include <string>

class MCPDFPaintEngine;
class QSizeF;
class QString;

class MCPDFPaintDevice : public QPaintDevice {
public:
    explicit MCPDFPaintDevice(MQPDFWriter::Sink sink);
    ~MCPDFPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    // For the pages begun from now on.
    void SetPageSize(const QSizeF& points);
    void SetTitle(const QString& title);
    bool NewPage();
    // The writing's first failure; empty when there was none.
    const std::string& GetFailure() const;

    // The engine of a painter that draws on one of these devices, or null.
    static MCPDFPaintEngine* EngineOf(const QPainter& painter);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<MCPDFPaintEngine> mEngine;
};
