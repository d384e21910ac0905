// Prints the script's scenes as index cards: one card a page on card-sized
// paper, three a page in a column inset from the page's edges, or a grid
// of cards, as the print cards dialog lays them out.
#pragma once

#include "Common/ScriptDocuments/MQScenePrinter.h"

#include <cstdint>
#include <vector>

// What the print cards dialog chose.
struct MQCardLayout {
    bool frameCards = false;
    bool paintGreyBackground = false;
    bool selectedCardsOnly = false;
    // 0 one card a page, 1 three a page, 2 a grid.
    std::int32_t kind = 0;
    // The pop-ups' selected indexes: card size (0 is 3 by 5), across, down.
    std::int32_t cardSizeIndex = 0;
    std::int32_t acrossIndex = 0;
    std::int32_t downIndex = 0;
    // Inches.
    double horizontalAdjustment = 0.0;
    double verticalAdjustment = 0.0;
};

class MQIndexCardPrinter : public MQScenePrinter {
public:
    MQIndexCardPrinter(const MQPrintSpec& spec, MQScript& script, const std::vector<std::int32_t>& scenes,
                       std::int32_t option);

    // One card a page turns the paper to the card, landscape.
    void ApplyLayout(const MQCardLayout& layout);

    std::int32_t GetCardsAcross() const { return mAcross; }
    std::int32_t GetCardsDown() const { return mDown; }
    bool IsFourBySix() const { return mFourBySix; }
    bool PaintsGreyBackground() const { return mPaintGrey; }
    // The dialog's option every card is drawn with.
    std::int32_t GetOption() const { return mOption; }

    // Card n of a page in the area the cards share.
    static MQRect CardRect(const MQRect& area, std::int32_t across, std::int32_t down, std::int32_t n);
    // Three a page: the page rectangle moved by the adjustments, inset by
    // 1.75 inches a side and 1 inch at the top and bottom.
    static MQRect ThreePerPageArea(const MQRect& page, double horizontal, double vertical);

protected:
    std::int32_t GetItemsPerPage() override { return mAcross * mDown; }
    void DrawItem(MQGraphics& graphics, std::int32_t sceneIndex, std::int32_t position) override;
    MQRect GetContentRect(MQGraphics& graphics) override;
    MQString GetJobTitle() override;

private:
    std::int32_t mOption;
    bool mFrameCards = false;
    bool mPaintGrey = false;
    std::int32_t mKind = 1;
    std::int32_t mAcross = 1;
    std::int32_t mDown = 3;
    double mHorizontal = 0.0;
    double mVertical = 0.0;
    bool mFourBySix = false;
};
