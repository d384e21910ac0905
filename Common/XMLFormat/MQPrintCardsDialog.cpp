#include "Common/XMLFormat/MQPrintCardsDialog.h"

void MQPrintCardsDialog::SetDefaults()
{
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
