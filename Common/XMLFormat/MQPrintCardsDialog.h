// What the print cards dialog shows when it opens and which of its
// controls each page layout enables: 0 one card a page (the card's size),
// 1 three cards a page, 2 a grid of cards. The platform dialog implements
// the controls; enabling or disabling one keeps its value.
#pragma once

#include "Common/ScriptDocuments/MQIndexCardPrinter.h"

#include <cstdint>
#include <string>

class MQPrintCardsDialog {
public:
    virtual ~MQPrintCardsDialog() = default;

    // Opens on layout 0, the grid standing at 3 across and 5 down.
    void SetDefaults();
    void ApplyCardSizeLayout();
    void ApplyThreePerPageLayout();
    void ApplyGridLayout();
    // Another number does nothing.
    void ApplyLayoutChoice(std::int32_t choice);
    std::int32_t GetLayoutChoice() const { return mLayoutChoice; }

    // The controls' values as the card printer lays cards out by them.
    MQCardLayout GetCardLayout();
    // OK: the printer, laid out, prints while the text engine draws as for
    // a printer; then the sheet closes. True when a job printed.
    bool PrintCards(MQIndexCardPrinter& printer);

protected:
    virtual void EnableCardSize(bool on) = 0;
    virtual void EnableCardsAcross(bool on) = 0;
    virtual void EnableCardsDown(bool on) = 0;
    virtual void EnableFrameCards(bool on) = 0;
    virtual void EnablePaintGreyBackground(bool on) = 0;
    // The platform shows the choice (the base keeps it for the printer).
    virtual void SetLayout(std::int32_t choice) = 0;
    virtual void LayoutHook(std::int32_t value) = 0;
    virtual void SetCardsAcrossTitle(const std::string& text) = 0;
    virtual void SetCardsDownTitle(const std::string& text) = 0;
    // The controls read by GetCardLayout.
    virtual bool IsFrameCards() { return false; }
    virtual bool IsPaintGreyBackground() { return false; }
    virtual bool IsSelectedCardsOnly() { return false; }
    virtual std::int32_t GetCardSizeIndex() { return 0; }
    virtual std::int32_t GetCardsAcrossIndex() { return 2; }
    virtual std::int32_t GetCardsDownIndex() { return 4; }
    virtual double GetHorizontalAdjustment() { return 0.0; }
    virtual double GetVerticalAdjustment() { return 0.0; }
    virtual void CloseSheet() {}

private:
    void Enable(bool cardSize, bool grid);
    void Choose(std::int32_t choice);

    std::int32_t mLayoutChoice = 0;
};
