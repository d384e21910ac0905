// The character highlighting sheet: every speaking character with its
// show box and its colour swatch; a click on a swatch pops up the highlight
// colour menu at the mouse.
#pragma once

#include "Common/Dialogs/MQHighlightCharactersDlg.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QCheckBox;
class QTableWidget;

class MCHighlightCharactersDlgController : public QDialog {
public:
    // Column 1 holds the swatches, as the menu's click expects.
    static constexpr int kCheckBoxColumn = 0;
    static constexpr int kColorColumn = 1;
    static constexpr int kCharacterColumn = 2;

    explicit MCHighlightCharactersDlgController(std::unique_ptr<MQHighlightCharactersDlg> dialog,
                                                QWidget* parent = nullptr);
    ~MCHighlightCharactersDlgController() override;

    QCheckBox* displayAllCheckBox() const { return mDisplayAll; }
    QTableWidget* highlightCharactersTable() const { return mTable; }
    MQHighlightCharactersDlg& dialog() const { return *mDialog; }
    // The swatch of a colour: the pill tinted and masked.
    static QImage SwatchImage(const MQColor& color);

    // The colour the menu answers from the current one; tests replace it.
    using ColorChooser = std::function<MQColor(const MQColor& current)>;
    static void SetColorChooser(ColorChooser chooser);

    void click(int row, int column);
    void displayAll();
    void ok();
    void cancel();

private:
    void reload();

    std::unique_ptr<MQHighlightCharactersDlg> mDialog;
    QCheckBox* mDisplayAll = nullptr;
    QTableWidget* mTable = nullptr;
};

class MCHighlightCharactersDlgFactory : public MQHighlightCharactersDlgFactory {
public:
    // A sheet on the active window; it deletes itself once closed.
    void Run(MQScript& script) override;
};
