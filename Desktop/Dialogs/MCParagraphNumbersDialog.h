// The paragraph numbers window: a Numbers panel (renumber or remove the
// numbers of one element's paragraphs, from where and from which number)
// and an Options panel (the scheme of numbers made later, left and right
// display with their positions, the font).
#pragma once

#include "Common/Dialogs/MQParagraphNumbersDialog.h"

#include <QDialog>

#include <memory>

// Forward declarations are enough here because the accessors only hand out pointers; code that
// calls into a widget includes that widget's own header.
class MCMarginsStepperController;
class MQSPDocument;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Named ahead of its definition because the two classes refer to each other: the controller keeps
// a reference to the dialog, and the dialog owns the controller.
class MCParagraphNumbersDialog;

// Has no Q_OBJECT macro, so it declares no signals or slots of its own; its methods can be
// connected as lambdas or member pointers, not through SLOT() names.
class MCParagraphNumbersDialogController : public QDialog {
public:
    MCParagraphNumbersDialogController(MCParagraphNumbersDialog& dialog, QWidget* parent = nullptr);

    // The accessors lend the widgets without passing on ownership, and return null for a widget
    // that has not been made yet.
    QTabWidget* multiPanelView() const { return mPanels; }
    QCheckBox* renumberCheck() const { return mRenumber; }
    QCheckBox* removeNumberCheck() const { return mRemove; }
    QComboBox* elementsPopup() const { return mElements; }
    QLineEdit* startingNumberText() const { return mStartingNumber; }
    QCheckBox* currentSceneCheck() const { return mCurrentScene; }
    QCheckBox* existingNumberCheck() const { return mExistingNumbers; }
    QButtonGroup* numberScheme() const { return mScheme; }
    // The scheme's cell of the tag (1 or 2).
    QRadioButton* numberSchemeCell(int tag) const;
    QCheckBox* leftDrawCheck() const { return mLeftDraw; }
    QCheckBox* rightDrawCheck() const { return mRightDraw; }
    MCMarginsStepperController* leftOptionStepper() const { return mLeftStepper; }
    MCMarginsStepperController* rightOptionStepper() const { return mRightStepper; }
    QLabel* leftOptionLabel() const { return mLeftLabel; }
    QLabel* rightOptionLabel() const { return mRightLabel; }
    QLabel* fontTypeLabel() const { return mFontLabel; }
    QPushButton* fontSettingButton() const { return mFontButton; }

    void updateRenumberPanel();
    void updateRemovePanel();
    void setLeftStepperValue();
    void setRightStepperValue();
    void showFontSetting();
    void ok();
    void cancel();

private:
    void initPanel();
    void updatePanel();
    void enableOrDisableNumberFields();
    void updateFontDescCaption();
    // Takes the choices by reference, so the result lands in the caller's object. The const covers
    // only this object's own members; the widgets behind the pointers could still be changed.
    void savePanel(MQParagraphNumbersDialog::Choices& choices) const;

    // A reference, so the dialog must outlive its controller.
    MCParagraphNumbersDialog& mDialog;
    QTabWidget* mPanels = nullptr;
    QCheckBox* mRenumber = nullptr;
    QCheckBox* mRemove = nullptr;
    QComboBox* mElements = nullptr;
    QLineEdit* mStartingNumber = nullptr;
    QCheckBox* mCurrentScene = nullptr;
    QCheckBox* mExistingNumbers = nullptr;
    QButtonGroup* mScheme = nullptr;
    QCheckBox* mLeftDraw = nullptr;
    QCheckBox* mRightDraw = nullptr;
    MCMarginsStepperController* mLeftStepper = nullptr;
    MCMarginsStepperController* mRightStepper = nullptr;
    QLabel* mLeftLabel = nullptr;
    QLabel* mRightLabel = nullptr;
    QLabel* mFontLabel = nullptr;
    QPushButton* mFontButton = nullptr;
};

// Made on the caller's stack for one modal run.
class MCParagraphNumbersDialog {
public:
    explicit MCParagraphNumbersDialog(MQSPDocument& document);
    virtual int RunModal();
    virtual ~MCParagraphNumbersDialog();

    // The reference points into this object and ends with it.
    MQParagraphNumbersDialog& GetCore() { return mCore; }
    MQSPDocument& GetDocument() { return mDocument; }
    MCParagraphNumbersDialogController* controller() const { return mController.get(); }

private:
    MQSPDocument& mDocument;
    MQParagraphNumbersDialog mCore;
    // Declared last, so it is destroyed first, while the core and the document reference it can
    // reach through the dialog still exist. The unique_ptr is the owner: a parent widget given to
    // the controller must not die earlier, or it would delete the controller as well.
    std::unique_ptr<MCParagraphNumbersDialogController> mController;
};

// The document's paragraph numbers command.
void RunParagraphNumbersDialog(MQSPDocument& document);
