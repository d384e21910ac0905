// Print specifications over page set-up records.
#include "Desktop/Framework/MCPrintSpec.h"

#include "Common/Foundation/MQStringUtils.h"
#include "Desktop/Framework/MCPrintContext.h"
#include "Desktop/Framework/MCPrintInfo.h"

#include <QPrinter>

#include <cmath>

std::unique_ptr<MQPrintContextImp> MCPrintSpec::CreatePrintContext()
{
    return std::make_unique<MCPrintContext>(mRecord);
}

std::uint32_t MCPrintSpec::GetFirstPage() const { return mRecord.GetFirstPage(); }

std::uint32_t MCPrintSpec::GetLastPage() const { return mRecord.GetLastPage(); }

MQString MCPrintSpec::GetPageRangeText()
{
    if (!GetStoredPageRangeText().empty())
        return GetStoredPageRangeText();
    const bool settings = mRecord.GetPrinter() != nullptr;
    const std::uint32_t minimum = settings ? mRecord.GetMinimumPage() : 0;
    const std::uint32_t maximum = settings ? mRecord.GetMaximumPage() : 0;
    if (GetFirstPage() <= minimum && GetLastPage() >= maximum)
        return MQString();
    return MQString(FormatString("%d-%d", int(GetFirstPage()), int(GetLastPage())));
}

void MCPrintSpec::SetLandscape()
{
    mRecord.SetOrientation(QPageLayout::Landscape);
    mRecord.Validate();
}

void MCPrintSpec::SetPaperSize(double width, double height)
{
    auto points = [](double inches) { return int(std::floor(inches * 72.0 + 0.5)); };
    const QPageLayout::Orientation orientation =
        mRecord.IsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait;
    mRecord.SetPageFormat(MCPaper::OfSize(points(width), points(height)).MakePageLayout(orientation));
    mRecord.Validate();
}
