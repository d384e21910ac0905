// Papers.
#include "Desktop/Framework/MCPaper.h"

#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>

// Builds papers from a set size, from another paper or from the default printer, and turns them
// into Qt page layouts. Size and margins are kept for the portrait sheet; orientation comes in
// only at MakePageLayout, where TurnMargins moves the margins round and QPageLayout swaps the
// sides of the sheet.
MCPaper::MCPaper(QString id, QString name, const QSizeF& points, const QMarginsF& margins)
    : mId(std::move(id)), mName(std::move(name)), mSize(points), mMargins(margins)
{
}

MCPaper MCPaper::OfSize(int width, int height)
{
    return MCPaper("id!!", "!!name", QSizeF(width, height), QMarginsF(0, 0, 0, 0));
}

MCPaper MCPaper::DocumentPaper(const MCPaper& defaultPaper)
{
    const QMarginsF& margins = defaultPaper.GetMargins();
    return MCPaper(kDocumentPaperId, kDocumentPaperName, defaultPaper.GetSize(),
                   QMarginsF(margins.left(), kDocumentPaperMargin, margins.right(), kDocumentPaperMargin));
}

MCPaper MCPaper::DefaultPaper()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) {
        QPrinter device(printer);
        const QPageLayout layout = device.pageLayout();
        const QSizeF size = layout.pageSize().size(QPageSize::Point);
        if (!size.isEmpty())
            return MCPaper(layout.pageSize().key(), layout.pageSize().name(), size, layout.margins(QPageLayout::Point));
    }
    // Reached without a default printer and also when the printer reports an empty page size. A
    // locale on the UK imperial system gets A4 too.
    const QPageSize::PageSizeId id =
        QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
    const QPageSize size(id);
    return MCPaper(size.key(), size.name(), size.size(QPageSize::Point), QMarginsF(18, 18, 18, 18));
}

QPageSize MCPaper::GetPageSize() const
{
    // ExactMatch keeps a size that is merely near a standard one: 610 by 790 stays so, where a
    // fuzzy match could make it Letter, 612 by 792.
    return QPageSize(mSize, QPageSize::Point, mName, QPageSize::ExactMatch);
}

// QMarginsF takes left, top, right, bottom. Portrait margins of 10, 20, 30, 40 in that order
// become 20, 30, 40, 10 in landscape.
QMarginsF MCPaper::TurnMargins(const QMarginsF& m, QPageLayout::Orientation orientation)
{
    // Turned a quarter to the left: the portrait top becomes the left edge.
    return orientation == QPageLayout::Landscape ? QMarginsF(m.top(), m.right(), m.bottom(), m.left()) : m;
}

QPageLayout MCPaper::MakePageLayout(QPageLayout::Orientation orientation) const
{
    return QPageLayout(GetPageSize(), orientation, TurnMargins(mMargins, orientation), QPageLayout::Point);
}
