/*
 * Prints scenes as index cards in one of three layouts: one card to a sheet, three to a page, or a
 * grid of chosen size. ApplyLayout has to run before drawing, since it sets the kind and the grid
 * that GetContentRect and DrawItem use. For each card, DrawItem takes the content area, cuts out
 * the cell for the position and paints background, frame and heading in that order.
 */
#include "Common/ScriptDocuments/MQIndexCardPrinter.h"

#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsImp.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQPrintAreaInfo.h"

#include "Common/Foundation/MQMeasurement.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kCardsJobName = "Marrowquill Index Cards";

} // namespace

MQIndexCardPrinter::MQIndexCardPrinter(const MQPrintSpec& spec, MQScript& script,
                                       const std::vector<std::int32_t>& scenes, std::int32_t option)
    : MQScenePrinter(spec, MQString(kCardsJobName), script, scenes), mOption(option)
{
}

void MQIndexCardPrinter::ApplyLayout(const MQCardLayout& layout)
{
    mFrameCards = layout.frameCards;
    mPaintGrey = layout.paintGreyBackground;
    SetPrintingSelectionOnly(layout.selectedCardsOnly);
    mHorizontal = layout.horizontalAdjustment;
    mVertical = layout.verticalAdjustment;
    mKind = layout.kind;
    // One across and three down stands for kind 1; the branches below replace it for kinds 0 and
    // 2.
    mAcross = 1;
    mDown = 3;
    if (mKind == 0) {
        mAcross = 1;
        mDown = 1;
        mFourBySix = layout.cardSizeIndex != 0;
        MQPrintSpec spec = GetPrintSpec();
        spec.SetLandscape();
        spec.SetPaperSize(mFourBySix ? 4.0 : 3.0, mFourBySix ? 6.0 : 5.0);
        SetPrintSpec(spec);
    } else if (mKind == 2) {
        // The indexes count from zero, so 1 means two cards across. The floor of 1 keeps CardRect
        // from dividing by zero.
        mAcross = std::max(layout.acrossIndex + 1, 1);
        mDown = std::max(layout.downIndex + 1, 1);
    }
}

MQRect MQIndexCardPrinter::CardRect(const MQRect& area, std::int32_t across, std::int32_t down, std::int32_t n)
{
    // Cells fill row by row: a 540 x 720 area cut 2 by 3 gives 270 x 240 cells, and n = 3 lands in
    // the second column of the second row.
    const std::int32_t width = area.size.width / across;
    const std::int32_t height = area.size.height / down;
    return MQRect(area.origin.x + (n % across) * width, area.origin.y + (n / across) * height, width, height);
}

MQRect MQIndexCardPrinter::ThreePerPageArea(const MQRect& page, double horizontal, double vertical)
{
    MQRect area = page;
    area.origin.x += InchesToPoints(horizontal);
    area.origin.y += InchesToPoints(vertical);
    // At 72 points an inch, a 612 x 792 page leaves 360 x 648, which is three cards of 360 x 216.
    // The adjustments above move the area without resizing it.
    area.origin.x += InchesToPoints(1.75);
    area.size.width -= InchesToPoints(3.5);
    area.origin.y += InchesToPoints(1.0);
    area.size.height -= InchesToPoints(2.0);
    return area;
}

MQRect MQIndexCardPrinter::GetContentRect(MQGraphics& graphics)
{
    if (mKind == 2)
        return MQScenePrinter::GetContentRect(graphics);
    MQPrintAreaInfo info;
    const MQRect page = info.GetPageRectFor(GetPrintContext());
    return mKind == 1 ? ThreePerPageArea(page, mHorizontal, mVertical) : page;
}

// Until the scene panes' card drawing is here, a card is its frame and its
// scene heading.
void MQIndexCardPrinter::DrawItem(MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t position)
{
    const MQRect card = CardRect(GetContentRect(graphics), mAcross, mDown, position);
    if (mPaintGrey)
        graphics.FillRect(card, MQColor(61166, 61166, 61166));
    // The frame setting counts only for the grid; the other kinds are framed regardless.
    if (mFrameCards || mKind != 2)
        graphics.DrawRect(card, MQPen(1, 1, MQColor::kBlack, 0), MQBrush(true, 0));
    auto scene = GetScript().GetSceneListBegin();
    // Background and frame are already painted, so an index outside the scene list leaves a blank
    // card.
    if (sceneIndex < 0 || sceneIndex >= GetScript().GetSceneCount())
        return;
    std::advance(scene, sceneIndex);
    const MQRect heading(card.origin.x + 9, card.origin.y + 9, std::max(card.size.width - 18, 0),
                         GetHeaderHeight(graphics) * 2);
    graphics.DrawTextInRect(scene->GetHeadingText(), heading, kAlignLeft, HeaderFont(), true);
}

MQString MQIndexCardPrinter::GetJobTitle() { return MQString(kCardsJobName); }
