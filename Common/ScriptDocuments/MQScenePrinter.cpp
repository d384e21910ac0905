/*
 * Turns scene indices into printed pages, leaving the look of an item to derived classes. Setup
 * stores the dialog's settings and the selection flag, DoPrint builds a print context from those
 * settings and runs the job, and PrintPage draws one page. Page count and page contents are both
 * worked out from the selection flag and GetItemsPerPage, so neither may change while a job runs.
 * Page geometry is read from the current print context, which is why DoPrint renews that first.
 */
#include "Common/ScriptDocuments/MQScenePrinter.h"

#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQCommonDialogFactory.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsImp.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQPrintAreaInfo.h"
#include "Common/Framework/MQPrintDialog.h"

#include "Common/Foundation/MQMeasurement.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

// The selection goes into a set, which sorts it and drops duplicates: {7, 2, 7} prints as 2, 7.
// The script is held by reference and must outlive the printer.
MQScenePrinter::MQScenePrinter(const MQPrintSpec& spec, const MQString& jobName, MQScript& script,
                               const std::vector<std::int32_t>& selectedScenes)
    : MQPrintMgr(spec, nullptr), MQPrintObject(spec.CreatePrintContext(), jobName),
      mSelected(selectedScenes.begin(), selectedScenes.end()), mScript(script)
{
}

MQScenePrinter::~MQScenePrinter() = default;

bool MQScenePrinter::Setup()
{
    MQCommonDialogFactory* factory = MQCommonDialogFactory::GetInstance();
    std::unique_ptr<MQPrintDialog> dialog = factory != nullptr ? factory->MakePrintDialog(GetDocument()) : nullptr;
    if (dialog == nullptr)
        return false;
    dialog->Initialize();
    dialog->SetValue(mSelectionOnly ? 1 : 0);
    // The dialog edits a local copy, so cancelling it leaves both the stored settings and the
    // selection flag as they were.
    MQPrintSpec spec = GetPrintSpec();
    if (!dialog->RunDialog(spec))
        return false;
    SetPrintSpec(spec);
    mSelectionOnly = dialog->GetValue() != 0;
    return true;
}

bool MQScenePrinter::DoPrint()
{
    if (GetPageCount() == 0)
        return false;
    // The constructor made its context from the settings of that moment; Setup may have replaced
    // them since.
    GetPrintContext() = GetPrintSpec().CreatePrintContext();
    const bool printed = PrintDocument();
    return FinishJob(GetPrintContext(), *this, printed);
}

std::int32_t MQScenePrinter::GetItemCount() const
{
    return mSelectionOnly ? static_cast<std::int32_t>(mSelected.size()) : mScript.GetSceneCount();
}

int MQScenePrinter::GetPageCount()
{
    const std::int32_t perPage = GetItemsPerPage();
    if (perPage <= 0)
        return 0;
    const std::int32_t items = GetItemCount();
    // Rounds up so that a part-filled last page counts: 7 items at 3 a page give 2 + 1 = 3 pages.
    return items / perPage + (items % perPage != 0 ? 1 : 0);
}

std::vector<std::int32_t> MQScenePrinter::GetItemsOfPage(std::int32_t page) const
{
    // GetItemsPerPage is a non-const virtual, so this const method has to cast to call it.
    auto* self = const_cast<MQScenePrinter*>(this);
    const std::int32_t perPage = self->GetItemsPerPage();
    std::vector<std::int32_t> items;
    if (perPage <= 0 || page < 0)
        return items;
    const std::int32_t first = page * perPage;
    if (mSelectionOnly) {
        auto it = mSelected.begin();
        // Advancing a set iterator past its end is undefined, so the step is capped at the set's
        // size; a page beyond the last then comes out empty.
        std::advance(it, std::min<std::size_t>(static_cast<std::size_t>(first), mSelected.size()));
        for (std::int32_t n = 0; n < perPage && it != mSelected.end(); ++n, ++it)
            items.push_back(*it);
        return items;
    }
    for (std::int32_t i = first; i < std::min(mScript.GetSceneCount(), first + perPage); ++i)
        items.push_back(i);
    return items;
}

MQRect MQScenePrinter::PageAreaOf(const MQRect& paper, const MQRect& printable)
{
    // In points, 72 to the inch. On 612 x 792 paper at origin 0 with a printable area of 576 x 756
    // at (18, 18), left is 36, right is min(576, 594) = 576, and the result is 540 x 720.
    constexpr std::int32_t kInset = 36;
    std::int32_t left = paper.origin.x + kInset;
    std::int32_t top = paper.origin.y + kInset;
    std::int32_t right = paper.origin.x + paper.size.width - kInset;
    std::int32_t bottom = paper.origin.y + paper.size.height - kInset;
    // An empty printable rectangle is ignored; intersecting with it would leave no page at all.
    if (printable.size.width > 0 && printable.size.height > 0) {
        left = std::max(left, printable.origin.x);
        top = std::max(top, printable.origin.y);
        right = std::min(right, printable.origin.x + printable.size.width);
        bottom = std::min(bottom, printable.origin.y + printable.size.height);
    }
    return MQRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
}

MQFontSpec MQScenePrinter::HeaderFont()
{
    return MQFontSpec("Courier Marrowquill", InchesToPoints(0.14), 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
}

MQRect MQScenePrinter::GetPageArea()
{
    MQPrintAreaInfo area;
    return PageAreaOf(area.GetPaperRectFor(GetPrintContext()), area.GetPageRectFor(GetPrintContext()));
}

std::int32_t MQScenePrinter::GetHeaderHeight(MQGraphics& graphics)
{
    return graphics.GetFontMetrics(HeaderFont()).GetHeight();
}

MQRect MQScenePrinter::GetContentRect(MQGraphics& graphics)
{
    MQRect area = GetPageArea();
    const std::int32_t header = GetHeaderHeight(graphics);
    area.origin.y += header;
    // Height shrinks by what the top moved down, so the bottom edge stays put; a header taller
    // than the area leaves height 0.
    area.size.height = std::max(area.size.height - header, 0);
    return area;
}

void MQScenePrinter::DrawHeader(MQGraphics& graphics, std::int32_t page)
{
    const MQRect area = GetPageArea();
    const std::int32_t height = GetHeaderHeight(graphics);
    const std::int32_t half = area.size.width / 2;
    const MQFontSpec font = HeaderFont();
    graphics.DrawTextInRect(GetJobName().str(), MQRect(area.origin.x, area.origin.y, half, height), kAlignLeft, font,
                            true);
    // The right half takes the odd unit of an odd width, 541 splitting into 270 and 271. Page
    // indices start at 0, printed numbers at 1.
    graphics.DrawTextInRect("Page " + std::to_string(page + 1),
                            MQRect(area.origin.x + half, area.origin.y, area.size.width - half, height), kAlignRight,
                            font, true);
}

bool MQScenePrinter::PrintPage(int index)
{
    MQGraphics graphics = GetGraphics();
    PreparePage(graphics);
    if (DrawsFrame())
        graphics.DrawRect(GetContentRect(graphics), MQPen(1, 1, MQColor::kBlack, 0), MQBrush(MQColor::kBlack, 0));
    DrawHeader(graphics, index);
    const std::vector<std::int32_t> items = GetItemsOfPage(index);
    // DrawItem gets the scene's index in the script and also its place on this page, which
    // restarts at 0.
    for (std::size_t k = 0; k < items.size(); ++k)
        DrawItem(graphics, items[k], static_cast<std::int32_t>(k));
    // True from the last page on: with 3 pages, index 2 answers true.
    return index >= GetPageCount() - 1;
}
