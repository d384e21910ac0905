// Header and footer texts of a multi-page text.
#include "TelaText/Common/MQHeaderMgr.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQParagraphIterator.h"
#include "TelaText/Common/MQTextLayoutSettings.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"

#include <utility>
#include <vector>

namespace {

// The printable page of the current printer; a US Letter sheet when there
// is no printer to ask.
MQRect PrinterPageRect()
{
    // An empty width or height counts as no printer. The fallback is 8.5 by 11 inches at 72 points
    // to the inch.
    const MQRect page = MQPrintAreaInfo().GetPageRect();
    if (page.size.width > 0 && page.size.height > 0)
        return page;
    return MQRect{0, 0, 612, 792};
}

std::string DefaultFamily()
{
    const std::string family = MQFontSpec::DefaultFontName();
    return family.empty() ? std::string("Courier Marrowquill") : family;
}

// A right indent is a position from the page's left edge, but the engine
// keeps it from the right edge: a copy laid out in a page of another width
// (the sheet, where the text was built in the printer's printable area)
// gets its right indents placed again.
void MoveToPage(MQTelaText& text, const MQRect& pageRect)
{
    // The indents are collected before the page changes, because afterwards they would read
    // differently. On a 612 wide page an indent at 522 is kept as 90 from the right; at a width of
    // 600 it would become 510 unless set to 522 again.
    std::vector<std::pair<MQRange, std::int32_t>> indents;
    if (text.GetPageRect().size.width != pageRect.size.width) {
        const std::int32_t count = text.CountParagraphs();
        for (std::int32_t i = 0; i < count; ++i) {
            const MQRange paragraph = GetParagraphRangeByIndex(&text, i);
            const MQParagraphDesc desc = text.GetParagraphDesc(MQRangeSpec(paragraph.start, paragraph.end));
            if (desc.IsRightIndentValid())
                indents.emplace_back(paragraph, desc.GetRightIndent());
        }
    }
    text.SetPageRect(pageRect);
    for (const auto& [range, fromLeft] : indents)
        text.SetParagraphDesc(MQParagraphDesc::MakeRightIndent(fromLeft), MQRangeSpec(range.start, range.end));
}

} // namespace

// Both texts get default content at once, so there is something to copy and measure before Read
// replaces it.
MQHeaderMgr::MQHeaderMgr() : mHeader(nullptr, nullptr), mFooter(nullptr, nullptr)
{
    BuildDefaultHeader();
    BuildDefaultFooter();
}

MQHeaderMgr::~MQHeaderMgr() = default;

// The set-up shared by header and footer; content inserts what differs between them.
template <typename Content> void MQHeaderMgr::BuildDefault(MQTelaText& text, Content content)
{
    // The page comes before the indents below, since a right indent is kept relative to the page's
    // right edge.
    text.SetPageRect(PrinterPageRect());
    MQFontSpec font(DefaultFamily(), 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    text.SetFontDesc(MQFontDesc(font), MQSelectionRangeSpec(), false);
    content();
    text.SetSelectionRange(MQRangeSpec(0), 0);
    // The indents are positions from the left edge, 90 and 522 points.
    text.SetParagraphDesc(MQParagraphDesc::MakeIndents(0, InchesToPoints(1.25), InchesToPoints(7.25)),
                          MQSelectionRangeSpec());
    text.SetParagraphDesc(MQParagraphDesc::MakeAlignment(2), MQSelectionRangeSpec());
}

void MQHeaderMgr::BuildDefaultHeader()
{
    BuildDefault(mHeader, [this] {
        const MQRange at = mHeader.SelectionRange();
        // The names start at index 0 and the field types at 1, so type 1 takes the first name.
        mHeader.InsertEmbeddedObject(MQEmbeddedHeaderObject(kHeaderFieldNames[0], kMQHeaderFieldPage),
                                     MQTextPosition(at.start), true);
        // The selection is asked for again because the insertion may have moved it. The period
        // follows the placeholder.
        mHeader.InsertTextAt(".", MQRangeSpec(mHeader.SelectionRange()), true, 0);
    });
    InvalidateHeights();
}

void MQHeaderMgr::BuildDefaultFooter()
{
    BuildDefault(mFooter, [this] { mFooter.InsertTextAt(" ", MQRangeSpec(mFooter.SelectionRange()), true, 0); });
    InvalidateHeights();
}

void MQHeaderMgr::Read(MQIStream& stream)
{
    // Cleared before reading too, so a read that breaks off midway leaves no height of the former
    // texts behind.
    InvalidateHeights();
    stream.ReadObject(mHeader);
    stream.ReadObject(mFooter);
    // The order has to match Write, with both texts ahead of the flags and the offset.
    stream >> mHeaderVisible >> mFooterVisible >> mHeaderOnFirstPage >> mFooterOnFirstPage >> mPageNumberOffset;
    InvalidateHeights();
}

void MQHeaderMgr::Write(MQOStream& stream) const
{
    stream.WriteObject(mHeader);
    stream.WriteObject(mFooter);
    stream << mHeaderVisible << mFooterVisible << mHeaderOnFirstPage << mFooterOnFirstPage << mPageNumberOffset;
}

std::unique_ptr<MQTelaText> MQHeaderMgr::CreateHeaderText(const MQRect& pageRect) const
{
    // The caller owns the copy and can change it, for instance to fill in its fields, while the
    // stored header stays as it is.
    auto copy = std::make_unique<MQTelaText>(mHeader);
    MoveToPage(*copy, pageRect);
    return copy;
}

std::unique_ptr<MQTelaText> MQHeaderMgr::CreateFooterText(const MQRect& pageRect) const
{
    auto copy = std::make_unique<MQTelaText>(mFooter);
    MoveToPage(*copy, pageRect);
    return copy;
}

std::int32_t MQHeaderMgr::MeasureHeight(const MQTelaText& text, const MQRect& pageRect, Measured& cache)
{
    // The engine stamps every change of content or format, so an edit made
    // in place is seen without being told of it.
    const std::int64_t changes = TeGetChangeStamp(text.GetEngineRef());
    // A height of -1 means not yet measured. Otherwise the cached height holds only for the same
    // page rectangle and an unchanged text.
    if (cache.height != -1 && cache.rect == pageRect && cache.changeCount == changes)
        return cache.height;
    // Measuring replaces the placeholders and changes the page, so it works on a copy.
    MQTelaText copy(text);
    std::int32_t offset = 0;
    // The search moves offset to the placeholder it finds. Each placeholder takes up two
    // characters and "XX" stands in for it, so the height comes from ordinary text, not from the
    // placeholder's box. One at 0 followed by a period becomes "XX.", and the search goes on from
    // 2.
    while (!copy.FindEmbeddedRef(0, offset, kMQEmbedHeaderField).IsEmpty()) {
        copy.InsertTextAt("XX", MQRangeSpec(offset, offset + 2), true, 0);
        offset += 2;
    }
    MoveToPage(copy, pageRect);
    cache.height = TeGetTextHeight(copy.GetEngineRef(), true);
    cache.rect = pageRect;
    // This is the stamp of the stored text, taken before measuring; the edits to the copy do not
    // enter into it.
    cache.changeCount = changes;
    return cache.height;
}

std::int32_t MQHeaderMgr::GetHeaderHeight(const MQRect& pageRect)
{
    // The height is given whether or not the header is visible, and the header has a cache of its
    // own, so measuring the footer does not displace it.
    return MeasureHeight(mHeader, pageRect, mHeaderHeight);
}

std::int32_t MQHeaderMgr::GetFooterHeight(const MQRect& pageRect)
{
    return MeasureHeight(mFooter, pageRect, mFooterHeight);
}

void MQHeaderMgr::InvalidateHeights()
{
    // Resetting both forces a new measurement even where rectangle and change stamp still agree.
    mHeaderHeight = Measured{};
    mFooterHeight = Measured{};
}

void MQHeaderMgr::SetHeaderVisible(bool visible)
{
    mHeaderVisible = visible;
    InvalidateHeights();
}

void MQHeaderMgr::SetFooterVisible(bool visible)
{
    mFooterVisible = visible;
    InvalidateHeights();
}

// Changes the stored texts only; copies handed out earlier keep their colours. The cached heights
// need no reset here, as a change of format alters the stamp that MeasureHeight compares.
void MQHeaderMgr::SetForegroundColor(const MQColor& color)
{
    ApplyForegroundColor(mHeader, color);
    ApplyForegroundColor(mFooter, color);
}

void MQHeaderMgr::SetBackgroundColor(const MQColor& color)
{
    mHeader.SetBackgroundColor(color);
    mFooter.SetBackgroundColor(color);
}
