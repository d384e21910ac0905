// One page set-up: the printer with its print settings (page range, copies,
// destination, job name), the page format (paper, orientation, margins), the
// paper a new page format is made from, and the adjusted paper and page
// rectangles read from the page format. Every document owns one; the
// application owns the default one.
#pragma once

#include "Desktop/Framework/MCPaper.h"

#include <QPageLayout>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>

class QPrinter;

class MCPrintInfo {
public:
    MCPrintInfo();
    MCPrintInfo(const MCPrintInfo&) = delete;
    MCPrintInfo& operator=(const MCPrintInfo&) = delete;
    ~MCPrintInfo();

    // The application's default page set-up, empty until first asked for a
    // specification.
    static MCPrintInfo& GetDefault();

    // Null until validated.
    QPrinter* GetPrinter() const { return mPrinter.get(); }
    const std::optional<QPageLayout>& GetPageFormat() const { return mPageFormat; }
    const std::optional<MCPaper>& GetPaper() const { return mPaper; }
    // Whether a session is bound: something keeps the set-up validated.
    bool HasSession() const { return mSession; }
    void SetSession(bool bound) { mSession = bound; }

    void SetPageFormat(const QPageLayout& format) { mPageFormat = format; }
    // A stored page format is replaced by a portrait one of the paper.
    void SetPaper(const MCPaper& paper);

    // Validates or makes the print settings and the page format (from the
    // paper, or the default paper), applies the format to the printer and
    // refreshes the rectangles.
    void Validate();
    // Reads the adjusted rectangles from the page format; false without one.
    bool RefreshRects();

    // Relative to the printable area's origin, so the paper's x and y are
    // minus the left and top margins; empty until the rectangles are read.
    QRectF GetPaperRect() const { return mValid ? mPaperRect : QRectF(); }
    QRectF GetPageRect() const { return mValid ? mPageRect : QRectF(); }

    bool IsLandscape() const;
    // Landscape or portrait; the margins turn with the sheet.
    void SetOrientation(QPageLayout::Orientation orientation);

    // The pages the print settings select; 1 and the highest page when all
    // are. What a print dialog chose arrives here.
    std::uint32_t GetFirstPage() const;
    std::uint32_t GetLastPage() const;
    // The pages a print dialog may offer.
    void SetAllowedPageRange(std::uint32_t minimum, std::uint32_t maximum);
    std::uint32_t GetMinimumPage() const { return mMinimumPage; }
    std::uint32_t GetMaximumPage() const { return mMaximumPage; }

    // The adjusted rectangles of a page format, in points.
    static QRectF AdjustedPageRect(const QPageLayout& format);
    static QRectF AdjustedPaperRect(const QPageLayout& format);
    // The margins of the portrait sheet, whatever the orientation.
    static QMarginsF PaperMargins(const QPageLayout& format);

private:
    std::unique_ptr<QPrinter> mPrinter;
    std::optional<QPageLayout> mPageFormat;
    std::optional<MCPaper> mPaper;
    QRectF mPageRect;
    QRectF mPaperRect;
    bool mValid = false;
    bool mSession = false;
    std::uint32_t mMinimumPage = 1;
    std::uint32_t mMaximumPage = UINT32_MAX;
};
