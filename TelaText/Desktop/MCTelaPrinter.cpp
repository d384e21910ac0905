// Text pages on Qt painters.
#include "TelaText/Desktop/MCTelaPrinter.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Desktop/TeQtCanvas.h"

#include "Common/Framework/MQGraphics.h"
#include "Desktop/Framework/MCGraphicsImp.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"

#include <QPainter>

namespace {

// Puts a record's attributes and scale back whatever the drawing does.
class PrintStateScope {
public:
    PrintStateScope(TeMemRef record, bool printStyle) : mRecord(record), mAttributes(TeGetAttributes(record))
    {
        TeGetScale(record, mScale);
        if (printStyle)
            TeSetAttributes(record, mAttributes | kTeAttrPrintStyle);
        if (mScale.scale != 0)
            TeSetScale(record, TeScale{mScale.originV, mScale.originH, 0}, 0);
    }
    ~PrintStateScope()
    {
        TeSetAttributes(mRecord, mAttributes);
        if (mScale.scale != 0)
            TeSetScale(mRecord, mScale, 0);
    }
    PrintStateScope(const PrintStateScope&) = delete;
    PrintStateScope& operator=(const PrintStateScope&) = delete;

private:
    TeMemRef mRecord;
    std::uint32_t mAttributes;
    TeScale mScale{};
};

} // namespace

void MCTelaPrinter::Install()
{
    SetTelaPrinterMaker([] { return std::make_unique<MCTelaPrinter>(); });
}

bool MCTelaPrinter::DrawPage(MQMultiPageText& text, std::int32_t pageIndex, MQGraphics& target)
{
    auto* imp = dynamic_cast<MCGraphicsImp*>(target.GetImp());
    if (imp == nullptr || imp->GetContext() == nullptr)
        return false;
    // The sheet's origin, not the printer's page origin: the page area is
    // the whole paper and the margins are the text's own.
    target.SetOrigin(MQPoint{0, 0});
    DrawPageOnPainter(text, pageIndex, *imp->GetContext(), true, kTeDrawTextOnly);
    return true;
}

void MCTelaPrinter::DrawPageOnPainter(MQMultiPageText& text, std::int32_t pageIndex, QPainter& painter,
                                      bool printStyle, std::int16_t drawMode)
{
    const TeMemRef record = text.GetEngineRef();
    TeGlobals& globals = TeGlobalsOfRecord(record);
    painter.save();
    {
        const PrintStateScope state(record, printStyle);
        const QRect window = painter.viewport();
        TeQtCanvas canvas(painter, TeRect{0, 0, window.height(), window.width()});
        // A PDF writes out every save, restore and clip: the page's lines
        // and runs share few clips.
        canvas.SetClipWhenDrawn();
        const TeCanvasPort port(canvas);
        TeDevice device{};
        TeMacOpenDevice(globals, port.Port(), 0, device);
        const TeRect page = TeAreaRectOf(record, pageIndex);
        const TeDocRecord& r = TeRecordOf(record);
        // The page's corner lands on the painter's origin.
        const TePoint offset{r.scroll_position.v - device.origin.v - page.top,
                             r.scroll_position.h - device.origin.h - page.left};
        const TeRect sheet{0, 0, page.bottom - page.top, page.right - page.left};
        const TeMemRef view = TeNewShape(*globals.memory, &sheet);
        TeDrawInto(record, nullptr, &device, view, kTeNoBlock, &offset, drawMode);
        TeDisposeShape(view);
        TeCanvasPlatformOfGlobals(globals).CloseDevice(globals, device);
    }
    painter.restore();
}
