// Print specifications over page set-up records.
#include "Desktop/Framework/MCPrintSpec.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintInfo.h"
#include "Desktop/Framework/MCPrintToPDFContext.h"

#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Needs both the PDF format and a file name; a null printer answers false. The choice of context
// and the copies to print both ask here, so they agree on which jobs go to a file.
bool PrintsToPDFFile(const QPrinter* printer)
{
    return printer != nullptr && printer->outputFormat() == QPrinter::PdfFormat
           && !printer->outputFileName().isEmpty();
}

} // namespace

std::unique_ptr<MQPrintContextImp> MCPrintSpec::CreatePrintContext()
{
    // Print to File: the file is made beside the target and put in its place
    // only when whole, so a job that fails leaves the old file as it was.
    if (const QPrinter* printer = mRecord.GetPrinter(); PrintsToPDFFile(printer))
        return std::make_unique<MCPrintToPDFContext>(
            mRecord, MQFileSpec::FromNativePath(MCNativePath(printer->outputFileName())));
    return std::make_unique<MCPrintContext>(mRecord);
}

MQPrintCopies MCPrintSpec::GetCopiesToPrint() const
{
    const QPrinter* printer = mRecord.GetPrinter();
    if (!PrintsToPDFFile(printer))
        return {};
    // The job is told to make these copies itself; a count below 1 is raised to 1.
    return {std::max(printer->copyCount(), 1), printer->collateCopies(),
            printer->pageOrder() == QPrinter::LastPageFirst};
}

std::uint32_t MCPrintSpec::GetFirstPage() const { return mRecord.GetFirstPage(); }

std::uint32_t MCPrintSpec::GetLastPage() const { return mRecord.GetLastPage(); }

MQString MCPrintSpec::GetPageRangeText()
{
    if (!GetStoredPageRangeText().empty())
        return GetStoredPageRangeText();
    // Without a printer the first and last page are both 0, so the limits drop to 0 as well. The
    // test below then finds everything selected and the text stays empty, where limits starting at
    // 1 would give "0-0".
    const bool settings = mRecord.GetPrinter() != nullptr;
    const std::uint32_t minimum = settings ? mRecord.GetMinimumPage() : 0;
    const std::uint32_t maximum = settings ? mRecord.GetMaximumPage() : 0;
    // With pages 1 to 10 allowed, a selection of 2 to 5 gives "2-5" and one of 1 to 10 gives the
    // empty text.
    if (GetFirstPage() <= minimum && GetLastPage() >= maximum)
        return MQString();
    return MQString(FormatString("%d-%d", int(GetFirstPage()), int(GetLastPage())));
}

void MCPrintSpec::SetLandscape()
{
    // Changing the orientation touches only the stored format; Validate carries it to the printer
    // and the rectangles.
    mRecord.SetOrientation(QPageLayout::Landscape);
    mRecord.Validate();
}

void MCPrintSpec::SetPaperSize(double width, double height)
{
    // Rounds to the nearest point: 8.5 inches give 612, and 8.27 inches (595.44 points) give 595.
    auto points = [](double inches) { return int(std::floor(inches * 72.0 + 0.5)); };
    // Read before the new format is stored, because IsLandscape looks at the format about to be
    // replaced.
    const QPageLayout::Orientation orientation =
        mRecord.IsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    mRecord.SetPageFormat(MCPaper::OfSize(points(width), points(height)).MakePageLayout(orientation));
    mRecord.Validate();
}
