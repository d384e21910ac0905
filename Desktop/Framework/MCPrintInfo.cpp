// Page set-up records.
#include "Desktop/Framework/MCPrintInfo.h"

#include <QPrinter>

// Keeps a printer, a page format and the rectangles read from that format together. Validate
// brings them into step: it makes the printer and the format where they are missing, gives the
// format to the printer and then rereads the rectangles. SetPaper and SetOrientation replace the
// stored format, but the printer and the rectangles follow only at the next Validate.
MCPrintInfo::MCPrintInfo() = default;

MCPrintInfo::~MCPrintInfo() = default;

MCPrintInfo& MCPrintInfo::GetDefault()
{
    static MCPrintInfo info;
    return info;
}

void MCPrintInfo::SetPaper(const MCPaper& paper)
{
    mPaper = paper;
    // With no format yet, the paper waits until Validate builds one from it.
    if (mPageFormat)
        mPageFormat = paper.MakePageLayout(QPageLayout::Portrait);
}

void MCPrintInfo::Validate()
{
    // Made once, so the page range and copies chosen on the printer outlive later validations.
    if (!mPrinter) {
        mPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Device units are points, as every rectangle of the framework.
        mPrinter->setResolution(72);
    }
    // A format already stored wins over the paper, which counts only when a format has to be made.
    if (!mPageFormat)
        mPageFormat = (mPaper ? *mPaper : MCPaper::DefaultPaper()).MakePageLayout(QPageLayout::Portrait);
    // A printer that cannot take the format keeps its own; what we lay out
    // by stays ours.
    mPrinter->setPageLayout(*mPageFormat);
    RefreshRects();
}

bool MCPrintInfo::RefreshRects()
{
    if (!mPageFormat)
        return false;
    mPaperRect = AdjustedPaperRect(*mPageFormat);
    mPageRect = AdjustedPageRect(*mPageFormat);
    mValid = true;
    return true;
}

bool MCPrintInfo::IsLandscape() const
{
    return mPageFormat && mPageFormat->orientation() == QPageLayout::Landscape;
}

void MCPrintInfo::SetOrientation(QPageLayout::Orientation orientation)
{
    // Validate leaves a format behind, which the lines below dereference.
    if (!mPageFormat)
        Validate();
    if (mPageFormat->orientation() == orientation)
        return;
    mPageFormat = QPageLayout(mPageFormat->pageSize(), orientation,
                              MCPaper::TurnMargins(PaperMargins(*mPageFormat), orientation), QPageLayout::Point);
}

std::uint32_t MCPrintInfo::GetFirstPage() const
{
    if (!mPrinter)
        return 0;
    // A from page of 0 is Qt's unset value and counts as 1; a selected range of 3 to 5 gives 3.
    return mPrinter->printRange() == QPrinter::PageRange && mPrinter->fromPage() > 0
               ? std::uint32_t(mPrinter->fromPage())
               : 1;
}

std::uint32_t MCPrintInfo::GetLastPage() const
{
    if (!mPrinter)
        return 0;
    return mPrinter->printRange() == QPrinter::PageRange && mPrinter->toPage() > 0 ? std::uint32_t(mPrinter->toPage())
                                                                                   : UINT32_MAX;
}

void MCPrintInfo::SetAllowedPageRange(std::uint32_t minimum, std::uint32_t maximum)
{
    mMinimumPage = minimum;
    mMaximumPage = maximum;
}

QRectF MCPrintInfo::AdjustedPageRect(const QPageLayout& format)
{
    const QRectF paint = format.paintRect(QPageLayout::Point);
    return QRectF(0, 0, paint.width(), paint.height());
}

QRectF MCPrintInfo::AdjustedPaperRect(const QPageLayout& format)
{
    const QRectF full = format.fullRect(QPageLayout::Point);
    const QMarginsF margins = format.margins(QPageLayout::Point);
    // With margins of 18 left and 29 top the paper starts at (-18, -29), which puts the printable
    // area's corner at (0, 0).
    return QRectF(-margins.left(), -margins.top(), full.width(), full.height());
}

QMarginsF MCPrintInfo::PaperMargins(const QPageLayout& format)
{
    // Landscape margins of left 10, top 20, right 30 and bottom 40 come back as left 40, top 10,
    // right 20 and bottom 30.
    const QMarginsF m = format.margins(QPageLayout::Point);
    // Back from a quarter turn to the left.
    return format.orientation() == QPageLayout::Landscape ? QMarginsF(m.bottom(), m.left(), m.top(), m.right()) : m;
}
