// Print jobs on a page set-up's printer.
#include "Desktop/Framework/MCPrintContext.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCGraphicsImp.h"
#include "Desktop/Framework/MCPrintInfo.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

// Runs a print job through one QPainter: BeginDocument opens it on the record's printer, BeginPage
// readies each sheet, GetGraphics lends the painter out, and EndDocument closes it. A non-null
// mPainter marks the job as open. Failures are gathered in mFailure, which FinishOutput turns into
// the result.
MCPrintContext::MCPrintContext(MCPrintInfo& record) : mRecord(record) {}

MCPrintContext::~MCPrintContext()
{
    if (mPainter)
        mPainter->end();
}

// Cuts from the last dot on: "report.final.doc" becomes "report.final", and a name without a dot
// is kept whole.
std::string MCPrintContext::JobName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

QPaintDevice* MCPrintContext::GetDevice()
{
    // Validating gives the record a chance to get its printer; the result can still be null, so
    // callers check it.
    if (!mRecord.GetPrinter())
        mRecord.Validate();
    return mRecord.GetPrinter();
}

void MCPrintContext::SetJobName(const QString& name)
{
    if (QPrinter* printer = mRecord.GetPrinter())
        printer->setDocName(name);
}

void MCPrintContext::RecordFailure(const MQString& failure)
{
    // The first failure is kept, since later ones are often only its consequences.
    if (mFailure.empty())
        mFailure = failure;
}

void MCPrintContext::PrepareDevice(QPaintDevice& device)
{
    auto* paged = dynamic_cast<QPagedPaintDevice*>(&device);
    if (paged == nullptr)
        return;
    if (!mRecord.GetPageFormat())
        mRecord.Validate();
    // Works on a copy, so the full-page mode set for the device does not reach the record's own
    // format. In that mode the origin is the sheet's corner, not the corner inside the margins.
    QPageLayout layout = *mRecord.GetPageFormat();
    layout.setMode(QPageLayout::FullPageMode);
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    paged->setPageLayout(layout);
}

bool MCPrintContext::NewDevicePage(QPaintDevice& device)
{
    auto* paged = dynamic_cast<QPagedPaintDevice*>(&device);
    return paged != nullptr && paged->newPage();
}

bool MCPrintContext::BeginDocument(const MQString& jobName)
{
    if (mPainter)
        return false;
    QPaintDevice* device = GetDevice();
    if (!device) {
        RecordFailure(MQString("There is nothing to print on."));
        return false;
    }
    // Name and layout go in before the painter begins, because a QPrinter does not take a new
    // document name while it is printing.
    SetJobName(StringWithStdString(JobName(jobName.str())));
    PrepareDevice(*device);
    // Held locally until begin succeeds, so a failed start leaves mPainter null and no job open.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device)) {
        RecordFailure(MQString("The print job could not be started."));
        return false;
    }
    mPainter = std::move(painter);
    mPages = 0;
    return true;
}

bool MCPrintContext::EndDocument()
{
    if (!mPainter)
        return false;
    // Ended explicitly because the painter's destructor would lose the result.
    const bool ended = mPainter->end();
    mPainter.reset();
    if (!ended)
        RecordFailure(MQString("The print job could not be completed."));
    return ended;
}

void MCPrintContext::BeginPage()
{
    if (!mPainter)
        return;
    // Beginning the painter already opened the first sheet, so three calls ask the device for only
    // two new pages.
    if (mPages > 0) {
        if (QPaintDevice* device = GetDevice(); !device || !NewDevicePage(*device))
            RecordFailure(MQString("A new page could not be started."));
    }
    ++mPages;
    // Each page starts from the sheet's corner in points.
    mPainter->resetTransform();
}

MQGraphics MCPrintContext::GetGraphics()
{
    if (!mPainter)
        return MQGraphics(new MCGraphicsImp());
    // The full rectangle follows the orientation: Letter in landscape gives 792 by 612. The
    // graphics gets a bare pointer to the painter, which this context still owns, so it must not
    // draw after EndDocument.
    const QRectF sheet = mRecord.GetPageFormat()->fullRect(QPageLayout::Point);
    return MQGraphics(new MCGraphicsImp(mPainter.get(), MQRect(0, 0, int(sheet.width()), int(sheet.height()))));
}

MQRect MCPrintContext::GetPaperRect() { return MQPrintAreaInfo().GetPaperRect(); }

MQPoint MCPrintContext::GetPageOrigin()
{
    // The paper's corner lies at or before the page's origin, hence the change of sign: a paper at
    // (-18, -18) gives (18, 18).
    const QRectF paper = mRecord.GetPaperRect();
    return MQPoint(int(std::trunc(-paper.x())), int(std::trunc(-paper.y())));
}

void MCPrintContext::SetPaperSize(const MQRect& rect)
{
    MQPrintAreaInfo().SetPaperRect(rect);
    const QPageLayout::Orientation orientation =
        mRecord.IsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The rectangle is read as the portrait sheet, with zero margins, and the orientation the
    // record had is kept.
    mRecord.SetPageFormat(MCPaper::OfSize(rect.size.width, rect.size.height).MakePageLayout(orientation));
    mRecord.Validate();
    // An open job is given the new layout as well; Qt applies it from the next new page.
    if (mPainter) {
        if (QPaintDevice* device = GetDevice())
            PrepareDevice(*device);
    }
}

bool MCPrintContext::IsFileOrPreview()
{
    // Looks at the printer as it stands, without validating, so a record with no printer answers
    // false.
    const QPrinter* printer = mRecord.GetPrinter();
    return printer && (printer->outputFormat() == QPrinter::PdfFormat || !printer->outputFileName().isEmpty());
}

bool MCPrintContext::FinishOutput(bool)
{
    // The job is ended before mFailure is read, so that a failure in ending it counts too.
    if (mPainter)
        EndDocument();
    return mFailure.empty();
}
