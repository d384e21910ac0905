/*
 * Shows a modal window for numbering a script's paragraphs and hands the user's choices to a core
 * object that carries them out. The controller fills its controls from the core's initial choices,
 * keeps Renumber and Remove from being on together, and enables the other fields to match. OK
 * gathers the controls into one set of choices, ends the window, and only then confirms them and
 * redraws the text; Cancel tells the core and changes nothing else here. The font takes a separate
 * path and goes to the core as soon as the font window is accepted.
 */
#include "Desktop/Dialogs/MCParagraphNumbersDialog.h"

#include "Desktop/Dialogs/MCFontDialog.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Dialogs/MQInchMeasure.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString NumberPositionText(double inches)
{
    return QString::fromStdString(MQInchMeasure::FormatInches(inches));
}

// The parent owns the stepper. Both number positions share this one range, 0 to 9, so a change
// here affects the left and the right side.
MCMarginsStepperController* NumberPositionStepper(const char* name, QWidget* parent)
{
    auto* stepper = new MCMarginsStepperController(parent);
    stepper->setObjectName(QString::fromLatin1(name));
    stepper->setRange(0.0, 9.0);
    return stepper;
}

} // namespace

MCParagraphNumbersDialogController::MCParagraphNumbersDialogController(MCParagraphNumbersDialog& dialog,
                                                                       QWidget* parent)
    : QDialog(parent), mDialog(dialog)
{
    setObjectName(QStringLiteral("ParagraphNumbersDialog"));
    setWindowTitle(QStringLiteral("Paragraph Numbers"));
    auto* layout = new QVBoxLayout(this);
    mPanels = new QTabWidget(this);
    mPanels->setObjectName(QStringLiteral("multiPanelView"));
    layout->addWidget(mPanels);

    auto* numbers = new QWidget(mPanels);
    numbers->setObjectName(QStringLiteral("numbersPanel"));
    auto* numbersLayout = new QFormLayout(numbers);
    mRenumber = new QCheckBox(QStringLiteral("Renumber"), numbers);
    mRemove = new QCheckBox(QStringLiteral("Remove numbers"), numbers);
    mElements = new QComboBox(numbers);
    mElements->setObjectName(QStringLiteral("elementsPopup"));
    mStartingNumber = new QLineEdit(numbers);
    mStartingNumber->setObjectName(QStringLiteral("startingNumberText"));
    mCurrentScene = new QCheckBox(QStringLiteral("Start at the current scene"), numbers);
    mExistingNumbers = new QCheckBox(QStringLiteral("Keep existing numbers"), numbers);
    numbersLayout->addRow(mRenumber);
    numbersLayout->addRow(mRemove);
    numbersLayout->addRow(QStringLiteral("Element:"), mElements);
    numbersLayout->addRow(QStringLiteral("Starting number:"), mStartingNumber);
    numbersLayout->addRow(mCurrentScene);
    numbersLayout->addRow(mExistingNumbers);
    mPanels->addTab(numbers, QStringLiteral("Numbers"));

    auto* options = new QWidget(mPanels);
    options->setObjectName(QStringLiteral("optionsPanel"));
    auto* optionsLayout = new QGridLayout(options);
    mScheme = new QButtonGroup(this);
    auto* suffix = new QRadioButton(QStringLiteral("New numbers after (5A)"), options);
    auto* prefix = new QRadioButton(QStringLiteral("New numbers before (A6)"), options);
    // The ids 1 and 2 are the tags that numberSchemeCell and savePanel use. They are one higher
    // than the core's numberScheme: button 1 (5A) is scheme 0 and button 2 (A6) is scheme 1.
    mScheme->addButton(suffix, 1);
    mScheme->addButton(prefix, 2);
    optionsLayout->addWidget(suffix, 0, 0, 1, 3);
    optionsLayout->addWidget(prefix, 1, 0, 1, 3);
    mLeftDraw = new QCheckBox(QStringLiteral("Show on the left at"), options);
    mRightDraw = new QCheckBox(QStringLiteral("Show on the right at"), options);
    mLeftStepper = NumberPositionStepper("leftOptionStepper", options);
    mRightStepper = NumberPositionStepper("rightOptionStepper", options);
    mLeftLabel = new QLabel(options);
    mRightLabel = new QLabel(options);
    optionsLayout->addWidget(mLeftDraw, 2, 0);
    optionsLayout->addWidget(mLeftLabel, 2, 1);
    optionsLayout->addWidget(mLeftStepper, 2, 2);
    optionsLayout->addWidget(mRightDraw, 3, 0);
    optionsLayout->addWidget(mRightLabel, 3, 1);
    optionsLayout->addWidget(mRightStepper, 3, 2);
    mFontLabel = new QLabel(options);
    mFontLabel->setObjectName(QStringLiteral("fontTypeLabel"));
    mFontButton = new QPushButton(QStringLiteral("Font\u2026"), options);
    optionsLayout->addWidget(mFontLabel, 4, 0, 1, 2);
    optionsLayout->addWidget(mFontButton, 4, 2);
    mPanels->addTab(options, QStringLiteral("Options"));

    auto* buttons = new QHBoxLayout;
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);

    // The order matters: the enabling step reads the check boxes that initPanel has just set. All
    // three run before the steppers get their change actions, which is why updatePanel refreshes
    // the position labels itself.
    initPanel();
    updatePanel();
    enableOrDisableNumberFields();

    // clicked is sent for the user's clicks but not for setChecked, so when one handler unchecks
    // the other box, that box's handler does not run in turn.
    connect(mRenumber, &QCheckBox::clicked, this, [this] { updateRenumberPanel(); });
    connect(mRemove, &QCheckBox::clicked, this, [this] { updateRemovePanel(); });
    mLeftStepper->setChangeAction([this](double) { setLeftStepperValue(); });
    mRightStepper->setChangeAction([this](double) { setRightStepperValue(); });
    connect(mFontButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { showFontSetting(); }); });
    connect(okButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

// Gives null for a tag other than 1 or 2, since the group has no button with that id.
QRadioButton* MCParagraphNumbersDialogController::numberSchemeCell(int tag) const
{
    return qobject_cast<QRadioButton*>(mScheme->button(tag));
}

void MCParagraphNumbersDialogController::initPanel()
{
    const MQParagraphNumbersDialog::Choices start = mDialog.GetCore().GetInitialChoices();
    mRenumber->setChecked(start.renumber);
    mRemove->setChecked(start.remove);
    for (const std::string& name : mDialog.GetCore().GetElementNames())
        mElements->addItem(QString::fromStdString(name));
    // Needs the popup filled first, because the stored index is held to the last item: index 7
    // with 5 elements selects 4. With no elements the limit is -1, which selects nothing.
    mElements->setCurrentIndex(std::min(start.elementIndex, mElements->count() - 1));
    mCurrentScene->setChecked(start.currentScene);
    mExistingNumbers->setChecked(start.existingNumbers);
    mStartingNumber->setText(QString::fromStdString(start.startingNumber));
    // Scheme 1 picks button 2; any other value falls back to button 1, so one of the two is
    // checked from the start.
    numberSchemeCell(start.numberScheme == 1 ? 2 : 1)->setChecked(true);
}

// Fills the Options tab apart from the scheme buttons, which initPanel sets. The labels are
// refreshed by hand after the steppers get their values.
void MCParagraphNumbersDialogController::updatePanel()
{
    const MQParagraphNumbersDialog::Choices start = mDialog.GetCore().GetInitialChoices();
    updateFontDescCaption();
    mLeftStepper->setInchesValue(start.leftInches);
    mRightStepper->setInchesValue(start.rightInches);
    setLeftStepperValue();
    setRightStepperValue();
    mLeftDraw->setChecked(start.leftDraw);
    mRightDraw->setChecked(start.rightDraw);
}

// There are three states. With Renumber on, every numbering field and both scheme buttons are
// enabled. With Remove on, only the element popup stays usable. With both off, the popup is
// disabled too. The position, font and show controls are not touched in any of them.
void MCParagraphNumbersDialogController::enableOrDisableNumberFields()
{
    if (mRenumber->isChecked()) {
        for (QWidget* control :
             std::initializer_list<QWidget*>{mElements, mStartingNumber, mCurrentScene, mExistingNumbers})
            control->setEnabled(true);
        for (QAbstractButton* cell : mScheme->buttons())
            cell->setEnabled(true);
        return;
    }
    mElements->setEnabled(mRemove->isChecked());
    // The field gives up the focus before it is disabled, so typing does not stay directed at a
    // control that no longer accepts it.
    mStartingNumber->clearFocus();
    for (QWidget* control : std::initializer_list<QWidget*>{mStartingNumber, mCurrentScene, mExistingNumbers})
        control->setEnabled(false);
    // With both off the scheme keeps the state it had.
    if (mRemove->isChecked())
        for (QAbstractButton* cell : mScheme->buttons())
            cell->setEnabled(false);
}

void MCParagraphNumbersDialogController::updateFontDescCaption()
{
    mFontLabel->setText(QString::fromStdString(mDialog.GetCore().GetFontDescription()));
}

// Together with updateRemovePanel this keeps at most one of the two boxes checked. Unchecking one
// does not check the other, so both may be off.
void MCParagraphNumbersDialogController::updateRenumberPanel()
{
    if (mRenumber->isChecked())
        mRemove->setChecked(false);
    enableOrDisableNumberFields();
}

void MCParagraphNumbersDialogController::updateRemovePanel()
{
    if (mRemove->isChecked())
        mRenumber->setChecked(false);
    enableOrDisableNumberFields();
}

void MCParagraphNumbersDialogController::setLeftStepperValue()
{
    mLeftLabel->setText(NumberPositionText(mLeftStepper->inchesValue()));
}

void MCParagraphNumbersDialogController::setRightStepperValue()
{
    mRightLabel->setText(NumberPositionText(mRightStepper->inchesValue()));
}

void MCParagraphNumbersDialogController::showFontSetting()
{
    // The font window works on this local description, so backing out of it leaves the core's font
    // as it was. An accepted font goes to the core at once and is not part of what savePanel
    // collects.
    MQFontDesc description(mDialog.GetCore().GetFont());
    MCFontDialog fonts(description, false, this);
    if (!fonts.doFontDialog())
        return;
    mDialog.GetCore().SetFont(description);
    updateFontDescCaption();
}

// Reads disabled controls as well, so startingNumber carries its text even when Renumber is off.
// That text is passed on as typed, without being parsed here, and elementIndex is -1 if the popup
// is empty.
void MCParagraphNumbersDialogController::savePanel(MQParagraphNumbersDialog::Choices& choices) const
{
    // The reverse of the mapping in initPanel: button 2 becomes scheme 1, anything else scheme 0.
    // The two places must change together.
    choices.numberScheme = mScheme->checkedId() == 2 ? 1 : 0;
    choices.leftInches = mLeftStepper->inchesValue();
    choices.rightInches = mRightStepper->inchesValue();
    choices.leftDraw = mLeftDraw->isChecked();
    choices.rightDraw = mRightDraw->isChecked();
    choices.renumber = mRenumber->isChecked();
    choices.remove = mRemove->isChecked();
    choices.elementIndex = mElements->currentIndex();
    choices.startingNumber = mStartingNumber->text().toStdString();
    choices.currentScene = mCurrentScene->isChecked();
    choices.existingNumbers = mExistingNumbers->isChecked();
}

// The choices are copied into a local before the window is hidden and ended, so Confirm works from
// that copy and not from the controls.
void MCParagraphNumbersDialogController::ok()
{
    // A field being edited commits first.
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    MQParagraphNumbersDialog::Choices choices;
    savePanel(choices);
    hide();
    // done is the fallback for when Stop answers false, so the window is ended either way and
    // receives the same result code.
    if (!MCModalStack::Stop(*this, QDialog::Accepted))
        done(QDialog::Accepted);
    // Confirm comes before Redraw so that the text is drawn with whatever the confirmation
    // changed.
    mDialog.GetCore().Confirm(choices);
    mDialog.GetDocument().GetScript().GetText().Redraw();
}

void MCParagraphNumbersDialogController::cancel()
{
    // The core hears of the cancel before the window ends, whereas ok confirms afterwards. No
    // choices are gathered and no redraw is asked for.
    mDialog.GetCore().Cancel();
    hide();
    if (!MCModalStack::Stop(*this, QDialog::Rejected))
        done(QDialog::Rejected);
}

// The controller's constructor already calls GetCore on this object, so mCore must be built first.
// Members are built in the order the class declares them, not the order written here, so
// mController has to stay declared after mCore.
MCParagraphNumbersDialog::MCParagraphNumbersDialog(MQSPDocument& document)
    : mDocument(document), mCore(document), mController(std::make_unique<MCParagraphNumbersDialogController>(*this))
{
}

MCParagraphNumbersDialog::~MCParagraphNumbersDialog() = default;

int MCParagraphNumbersDialog::RunModal()
{
    return MCModalStack::RunModal(*mController);
}

// The result code is not needed, because ok and cancel have already passed the outcome to the
// core. The dialog and its controller live only for this call.
void RunParagraphNumbersDialog(MQSPDocument& document)
{
    MCParagraphNumbersDialog dialog(document);
    dialog.RunModal();
}
