/*
 * Supplies page images, counts and label lookups for the print preview, and keeps its page state.
 * MQPrintPreviewModel drives a source: Open begins the preview, then asks for the page count and
 * the page of the selection, and Close ends it. MakePrintPreviewSource picks the kind of source.
 * The one for scripts also brackets the preview with the document's print preparation and draws
 * through a print manager, while the plain one lets the document draw itself.
 */
#include "Common/Dialogs/MQPrintPreview.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/Shell/MQPrintPreviewContext.h"
#include "Common/Shell/MQScriptPrintMgr.h"

#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPrintContext.h"

#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <algorithm>
#include <cmath>

namespace {

// The paper of a text, moved to the origin.
MQRect PaperAtOrigin(const MQMultiPageText& text)
{
    const MQRect paper = text.GetPageRectForPaper();
    return MQRect(0, 0, paper.size.width, paper.size.height);
}

std::int32_t SelectionPageOf(MQMultiPageText& text)
{
    const std::int32_t count = text.CountPages(true);
    // The selection start is pulled into 0 to the text length before its page is looked up.
    const std::int32_t start = std::clamp(text.SelectionRange().start, 0, text.GetTextLength());
    return std::clamp(text.GetPageIndexAt(MQTextPosition(start), true), 0, count);
}

} // namespace

MQRect FitPreviewPage(int paperWidth, int paperHeight, const MQRect& area)
{
    double width = paperWidth;
    double height = paperHeight;
    const double roomWidth = area.size.width - 2 * kPreviewPageInset;
    const double roomHeight = area.size.height - 2 * kPreviewPageInset;
    // Paper is only ever shrunk, never enlarged. The smaller ratio wins so that both sides fit:
    // 612 by 792 in a room of 306 by 594 has ratios 0.5 and 0.75 and becomes 306 by 396.
    if (width > roomWidth || height > roomHeight) {
        const double scale = std::min(roomWidth / width, roomHeight / height);
        width *= scale;
        height *= scale;
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Centred in the full area; the inset only limited the size.
    return MQRect(area.origin.x + (area.size.width - w) / 2, area.origin.y + (area.size.height - h) / 2, w, h);
}

// The holes are placed from the left edge, so the width plays no part. For a height of 792 their
// tops are at 72, 387 and 702, which leaves 72 below the last one as above the first.
std::array<MQRect, 3> PreviewPaperHoles(int /*paperWidth*/, int paperHeight)
{
    constexpr int kAcross = 18;
    constexpr int kLeft = 18;
    constexpr int kFromEdge = 72;
    return {MQRect(kLeft, kFromEdge, kAcross, kAcross), MQRect(kLeft, paperHeight / 2 - kAcross / 2, kAcross, kAcross),
            MQRect(kLeft, paperHeight - kFromEdge - kAcross, kAcross, kAcross)};
}

MQPrintPreviewSource::~MQPrintPreviewSource() = default;

// ---- Text documents

MQTextPreviewSource::MQTextPreviewSource(MQTelaDocument& document, PrintStep print)
    : mDocument(document), mPrint(std::move(print))
{
}

MQTextPreviewSource::~MQTextPreviewSource() = default;

void MQTextPreviewSource::BeginPreview()
{
    // The document must have a multi-page text, which is dereferenced here.
    MQMultiPageText& text = *mDocument.GetMultiPageText();
    mWasInPageView = text.IsPageView();
    if (!mWasInPageView)
        text.ShowPages();
}

void MQTextPreviewSource::EndPreview() {}

std::int32_t MQTextPreviewSource::CountPages()
{
    return mDocument.GetMultiPageText()->CountPages(true);
}

std::int32_t MQTextPreviewSource::GetSelectionPage()
{
    return SelectionPageOf(*mDocument.GetMultiPageText());
}

MQRect MQTextPreviewSource::GetPaperRect()
{
    return PaperAtOrigin(*mDocument.GetMultiPageText());
}

bool MQTextPreviewSource::DrawPage(MQGraphics& graphics, std::int32_t page)
{
    // Refused pages return before CountDrawn, so they don't count as drawn.
    if (page < 0 || page >= CountPages())
        return false;
    MQPrintContext context(std::make_unique<MQPrintPreviewContext>(graphics, GetPaperRect()));
    MQGraphics target = context.GetGraphics();
    CountDrawn();
    return mDocument.DrawPreviewPage(target, page);
}

std::int32_t MQTextPreviewSource::PageIndexOfLabel(const std::string& label)
{
    const std::int32_t page = mDocument.ParsePreviewPageLabel(label);
    // An index past the last page is reported like an unknown label, as -1.
    return page >= 0 && page < CountPages() ? page : -1;
}

bool MQTextPreviewSource::Print()
{
    // A print step given at construction replaces the document's own printing.
    return mPrint ? mPrint() : mDocument.PrintDocument();
}

// ---- Script documents

MQScriptPreviewSource::MQScriptPreviewSource(MQSPDocument& document, PrintStep print)
    : mDocument(document), mPrint(std::move(print))
{
}

MQScriptPreviewSource::~MQScriptPreviewSource()
{
    // Ends the print preparation even when the owner never closed the preview.
    EndPreview();
}

MQMultiPageText& MQScriptPreviewSource::Text()
{
    return mDocument.GetScript().GetText();
}

void MQScriptPreviewSource::BeginPreview()
{
    mDocument.BeginPrintPreparation();
    // Records that a preparation is open, so that EndPreview knows it has one to close.
    mBegun = true;
    MQSPText& text = mDocument.GetScript().GetText();
    mWasInPageView = text.IsPageView();
    if (!mWasInPageView)
        text.ShowPages();
    mPrinter = std::make_unique<MQScriptPrintMgr>(mDocument.GetPrintSpec(), &mDocument, text,
                                                  &text.GetScriptNoteMgr(), mDocument.GetDocumentName());
}

void MQScriptPreviewSource::EndPreview()
{
    // The print manager goes first, since it was built on the document and text whose preparation
    // ends below.
    mPrinter.reset();
    if (!mBegun)
        return;
    // Cleared so that a further call, from Print, Close or the destructor, doesn't end the
    // preparation twice.
    mBegun = false;
    mDocument.EndPrintPreparation();
}

std::int32_t MQScriptPreviewSource::CountPages()
{
    return Text().CountPages(true);
}

std::int32_t MQScriptPreviewSource::GetSelectionPage()
{
    return SelectionPageOf(Text());
}

MQRect MQScriptPreviewSource::GetPaperRect()
{
    return PaperAtOrigin(Text());
}

bool MQScriptPreviewSource::DrawPage(MQGraphics& graphics, std::int32_t page)
{
    if (page < 0 || page >= CountPages())
        return false;
    // There is no print manager before BeginPreview or after EndPreview; one is then made on
    // demand and kept for later pages.
    if (!mPrinter) {
        MQSPText& text = mDocument.GetScript().GetText();
        mPrinter = std::make_unique<MQScriptPrintMgr>(mDocument.GetPrintSpec(), &mDocument, text,
                                                      &text.GetScriptNoteMgr(), mDocument.GetDocumentName());
    }
    MQPrintContext context(std::make_unique<MQPrintPreviewContext>(graphics, GetPaperRect()));
    CountDrawn();
    return mPrinter->DrawTextPage(context, page);
}

std::int32_t MQScriptPreviewSource::PageIndexOfLabel(const std::string& label)
{
    const std::int32_t page = mDocument.GetScript().GetText().PageIndexFromLabel(label);
    return page >= 0 && page < CountPages() ? page : -1;
}

bool MQScriptPreviewSource::Print()
{
    // The job prints what the user set, not the preview's hiding.
    EndPreview();
    // Without a print step this reports false, unlike the plain text source, which falls back on
    // its document.
    return mPrint && mPrint();
}

std::unique_ptr<MQPrintPreviewSource> MakePrintPreviewSource(MQTelaDocument& document, std::function<bool()> print)
{
    // Scripts are tested for first, because the plain source accepts them as well.
    if (auto* script = dynamic_cast<MQSPDocument*>(&document))
        return std::make_unique<MQScriptPreviewSource>(*script, std::move(print));
    return std::make_unique<MQTextPreviewSource>(document, std::move(print));
}

// ---- The page state

void MQPrintPreviewModel::Open()
{
    // Has to precede the questions below: it switches the text to page view, and the count is
    // taken once and kept in mPageCount.
    mSource.BeginPreview();
    mOpen = true;
    mTwoPages = true;
    mPageCount = mSource.CountPages();
    SetCurrentPage(mSource.GetSelectionPage());
}

void MQPrintPreviewModel::Close()
{
    // Makes a second Close harmless: the source's preview is ended once per Open.
    if (!mOpen)
        return;
    mOpen = false;
    mSource.EndPreview();
}

void MQPrintPreviewModel::SetCurrentPage(std::int32_t page)
{
    mCurrent = std::clamp(page, 0, GetLastIndex());
}

bool MQPrintPreviewModel::GoToLabel(const std::string& label)
{
    // An empty label counts as success and leaves the current page alone.
    if (label.empty())
        return true;
    const std::int32_t page = mSource.PageIndexOfLabel(label);
    // An unknown label also keeps the current page, but tells the caller so.
    if (page < 0)
        return false;
    SetCurrentPage(page);
    return true;
}
