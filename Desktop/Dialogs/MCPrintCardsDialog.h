// The print cards sheet: the page layout (one card a page on card-sized
// paper, three a page, a grid), the card size, the grid's counts, the frame,
// grey and selected-cards boxes, and the printer adjustments in a window of
// their own. Each sheet reads the adjustments from its own adjustment
// window's answer, so two sheets open at once never share them.
#pragma once

#include "Common/XMLFormat/MQPrintCardsDialog.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MQScript;
class MQPrintSpec;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;

class MCPrintCardsDialog;

// The adjustments, in inches with two decimals.
class MCPrintCardsAdjustmentDialog : public QDialog {
public:
    MCPrintCardsAdjustmentDialog(double horizontal, double vertical, QWidget* parent = nullptr);

    QDoubleSpinBox* horizontalAdjustment() const { return mHorizontal; }
    QDoubleSpinBox* verticalAdjustment() const { return mVertical; }
    QLabel* horizonatlText() const { return mHorizontalText; }
    QLabel* verticalText() const { return mVerticalText; }
    double horizontalValue() const { return mHorizontalValue; }
    double verticalValue() const { return mVerticalValue; }

    void setHorizontalAdjustmentValue();
    void setverticalAdjustmentValue();
    void ok();
    void cancel();

private:
    QDoubleSpinBox* mHorizontal = nullptr;
    QDoubleSpinBox* mVertical = nullptr;
    QLabel* mHorizontalText = nullptr;
    QLabel* mVerticalText = nullptr;
    double mHorizontalValue = 0.0;
    double mVerticalValue = 0.0;
};

class MCPrintCardsDialogController : public QDialog {
public:
    explicit MCPrintCardsDialogController(MCPrintCardsDialog& dialog, QWidget* parent);

    QButtonGroup* layoutChoice() const { return mLayoutChoice; }
    QRadioButton* layoutButton(int tag) const;
    QComboBox* cardSize() const { return mCardSize; }
    QComboBox* cardsAcrossPopUp() const { return mCardsAcross; }
    QComboBox* cardsDownPopUp() const { return mCardsDown; }
    QCheckBox* printSelectedCheck() const { return mPrintSelected; }
    QCheckBox* frameCardCheck() const { return mFrameCards; }
    QCheckBox* paintGreyBackGround() const { return mPaintGrey; }
    QPushButton* printerAdjustment() const { return mAdjustment; }
    QPushButton* okButton() const { return mOkButton; }
    QPushButton* cancelButton() const { return mCancelButton; }

    void selectLayoutChoice(int tag);
    void loadPrintCardAdjustment();
    void ok();
    void cancel();

private:
    MCPrintCardsDialog& mDialog;
    QButtonGroup* mLayoutChoice = nullptr;
    QComboBox* mCardSize = nullptr;
    QComboBox* mCardsAcross = nullptr;
    QComboBox* mCardsDown = nullptr;
    QCheckBox* mPrintSelected = nullptr;
    QCheckBox* mFrameCards = nullptr;
    QCheckBox* mPaintGrey = nullptr;
    QPushButton* mAdjustment = nullptr;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
};

class MCPrintCardsDialog : public MQPrintCardsDialog {
public:
    // Makes the print specification the cards print on (none: the print
    // factory's default).
    using PrintSpecMaker = std::function<MQPrintSpec()>;

    // Shows itself as a sheet on the window; deletes itself once the sheet
    // has closed (from the event loop). The cards and the flag go to the printer unchanged.
    static MCPrintCardsDialog* Open(QWidget* window, MQScript& script, std::vector<std::int32_t> cards,
                                    std::int32_t option);
    static void SetPrintSpecMaker(PrintSpecMaker maker);

    ~MCPrintCardsDialog() override;

    MCPrintCardsDialogController* controller() const { return mController; }
    void SetAdjustments(double horizontal, double vertical);
    void Print();

    // The interface's reads, as the printer takes them.
    bool IsFrameCards() override;
    bool IsPaintGreyBackground() override;
    bool IsSelectedCardsOnly() override;
    bool IsLargeCardSize();
    bool IsRegularPaperLayout();
    std::int32_t GetCardSizeIndex() override;
    std::int32_t GetCardsAcrossIndex() override;
    std::int32_t GetCardsDownIndex() override;
    std::int32_t GetCardsAcross() { return GetCardsAcrossIndex() + 1; }
    std::int32_t GetCardsDown() { return GetCardsDownIndex() + 1; }
    double GetHorizontalAdjustment() override { return mHorizontal; }
    double GetVerticalAdjustment() override { return mVertical; }

protected:
    void EnableCardSize(bool on) override;
    void EnableCardsAcross(bool on) override;
    void EnableCardsDown(bool on) override;
    void EnableFrameCards(bool on) override;
    void EnablePaintGreyBackground(bool on) override;
    void SetLayout(std::int32_t choice) override;
    // Nothing on this platform.
    void LayoutHook(std::int32_t) override {}
    void SetCardsAcrossTitle(const std::string& text) override;
    void SetCardsDownTitle(const std::string& text) override;
    void CloseSheet() override;

private:
    MCPrintCardsDialog(QWidget* window, MQScript& script, std::vector<std::int32_t> cards, std::int32_t option);

    QWidget* mWindow;
    MQScript& mScript;
    std::vector<std::int32_t> mCards;
    std::int32_t mOption;
    MCPrintCardsDialogController* mController = nullptr;
    double mHorizontal = 0.0;
    double mVertical = 0.0;
    bool mClosed = false;
};
