/*
 * Keeps the layout choice, the enabled controls and the printer's settings in step. Each layout
 * method first enables or disables controls, then stores the choice and passes it to the
 * platform's control. Printing gathers the stored choice and the controls' current values into one
 * layout, gives it to the printer, and prints while a text engine flag is raised. The platform
 * supplies the controls through virtual methods, so nothing here touches a widget directly.
 */
#include "Common/XMLFormat/MQPrintCardsDialog.h"

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Records/TeGlobals.h"

void MQPrintCardsDialog::SetDefaults()
{
    // This leaves the grid controls disabled, yet the titles below are still set, so 3 and 5
    // already stand there when the grid layout is chosen later.
    ApplyCardSizeLayout();
    SetCardsAcrossTitle("3");
    SetCardsDownTitle("5");
}

void MQPrintCardsDialog::Enable(bool cardSize, bool grid)
{
    EnableCardSize(cardSize);
    EnableCardsAcross(grid);
    EnableCardsDown(grid);
    EnableFrameCards(grid);
    EnablePaintGreyBackground(grid);
}

void MQPrintCardsDialog::Choose(std::int32_t choice)
{
    // GetCardLayout reads this member and never asks the platform's control, so a choice that
    // bypasses this method does not reach the printer.
    mLayoutChoice = choice;
    SetLayout(choice);
}

void MQPrintCardsDialog::ApplyCardSizeLayout()
{
    Enable(true, false);
    Choose(0);
    LayoutHook(0);
}

void MQPrintCardsDialog::ApplyThreePerPageLayout()
{
    Enable(false, false);
    Choose(1);
}

void MQPrintCardsDialog::ApplyGridLayout()
{
    Enable(false, true);
    Choose(2);
}

void MQPrintCardsDialog::ApplyLayoutChoice(std::int32_t choice)
{
    switch (choice) {
    case 0:
        ApplyCardSizeLayout();
        break;
    case 1:
        ApplyThreePerPageLayout();
        break;
    case 2:
        ApplyGridLayout();
        break;
    default:
        break;
    }
}

MQCardLayout MQPrintCardsDialog::GetCardLayout()
{
    MQCardLayout layout;
    layout.frameCards = IsFrameCards();
    layout.paintGreyBackground = IsPaintGreyBackground();
    layout.selectedCardsOnly = IsSelectedCardsOnly();
    layout.kind = mLayoutChoice;
    layout.cardSizeIndex = GetCardSizeIndex();
    layout.acrossIndex = GetCardsAcrossIndex();
    layout.downIndex = GetCardsDownIndex();
    layout.horizontalAdjustment = GetHorizontalAdjustment();
    layout.verticalAdjustment = GetVerticalAdjustment();
    return layout;
}

namespace {

// The engine draws embedded objects as for a printer meanwhile.
class PrintingFlagGuard {
public:
    PrintingFlagGuard() : mGlobals(MQTextEngine::Globals()), mWas(mGlobals.page_drawing_mode)
    {
        mGlobals.page_drawing_mode = 1;
    }
    PrintingFlagGuard(const PrintingFlagGuard&) = delete;
    PrintingFlagGuard& operator=(const PrintingFlagGuard&) = delete;
    ~PrintingFlagGuard() { mGlobals.page_drawing_mode = mWas; }

private:
    // Must stay declared before mWas: members are initialised in declaration order, and mWas reads
    // its value through this reference.
    TeGlobals& mGlobals;
    std::int16_t mWas;
};

} // namespace

bool MQPrintCardsDialog::PrintCards(MQIndexCardPrinter& printer)
{
    printer.ApplyLayout(GetCardLayout());
    bool printed = false;
    {
        // The inner block ends the guard's life before the sheet closes, and the old flag also
        // returns if Print throws.
        const PrintingFlagGuard printing;
        printed = printer.Print();
    }
    CloseSheet();
    return printed;
}
