// Print specification implementations.
#include "Common/Framework/MQPrintSpecImp.h"

#include "Common/Framework/MQPrintContextImp.h"

#include <algorithm>

// Supplies default print settings and works out sheet order. Reversal comes before copying: pages
// 1 and 2, reversed, in two copies give 2, 1, 2, 1 collated and 2, 2, 1, 1 otherwise.
std::vector<int> MQPrintCopies::Arrange(std::vector<int> pages) const
{
    if (reverse)
        std::reverse(pages.begin(), pages.end());
    // Zero or negative counts also give one set.
    if (copies <= 1)
        return pages;
    std::vector<int> sheets;
    sheets.reserve(pages.size() * static_cast<std::size_t>(copies));
    if (collate) {
        for (int copy = 0; copy < copies; ++copy)
            sheets.insert(sheets.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages)
            sheets.insert(sheets.end(), static_cast<std::size_t>(copies), page);
    }
    return sheets;
}

MQPrintSpecImp::~MQPrintSpecImp() = default;

MQString MQPrintSpecImp::GetPageRangeText() { return mPageRangeText; }

// Ignored unless a derived specification overrides it.
void MQPrintSpecImp::SetPaperSize(double, double) {}
