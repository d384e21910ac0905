// The application's font dialog: family, size, text colour and the twelve
// styles of a font description, with a sample in the chosen font. It
// writes into the description as the writer works: the caller keeps the
// description only when the dialog answers true.
#pragma once

#include <QDialog>

#include <array>

class MCColorWell;
class MQFontDesc;
class QCheckBox;
class QComboBox;
class QLabel;

class MCFontDialog : public QDialog {
public:
    // With plainStylesOnly only bold, italic and underline can be chosen.
    MCFontDialog(MQFontDesc& description, bool plainStylesOnly, QWidget* parent = nullptr);
    ~MCFontDialog() override;

    // Modal; true on OK.
    bool doFontDialog();

    QComboBox* fontPopup() const { return mFontPopup; }
    QComboBox* sizePopup() const { return mSizePopup; }
    QComboBox* colorPopup() const { return mColorPopup; }
    // The box of the tag (1 to 12).
    QCheckBox* styleBox(int tag) const { return mStyleBoxes[static_cast<std::size_t>(tag - 1)]; }
    QLabel* sample() const { return mSample; }
    MCColorWell* colorPicker() const { return mColorPicker; }

    void ok();
    void cancel();

private:
    void buildFontMenu();
    void buildSizeMenu();
    void buildColorMenu();
    void fontDescToScreen();
    void screenToFontDesc();
    // The sender is the control that changed, or none.
    void updateSampleText(QObject* sender);
    void showOptionWindow(QComboBox* popup);
    // Sets the pop-up's title, adding an item that bears it when none does.
    static void setTitle(QComboBox* popup, const QString& title);

    MQFontDesc& mDescription;
    bool mPlainStyles;
    QComboBox* mFontPopup;
    QComboBox* mSizePopup;
    QComboBox* mColorPopup;
    std::array<QCheckBox*, 12> mStyleBoxes{};
    QLabel* mSample;
    MCColorWell* mColorPicker;
    // The size before "Other..." was chosen.
    QString mLastSize;
    bool mLoading = false;
};
