/*
 * Shows the print cards sheet on a window, keeps its widgets in step with the layout rules of the
 * base class, and sends the chosen cards to the printer. Open makes the dialog, which makes its
 * controller; the controller turns clicks into calls on the dialog, and the base class answers
 * through the overrides at the end, which read and set the controller's widgets. Printing reads
 * those widgets live, so they must last until the sheet has closed. Closing by either button ends
 * in the callback given in Open, which deletes the dialog from the event loop.
 */
#include "Desktop/Dialogs/MCPrintCardsDialog.h"

#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQPrintFactory.h"
#include "Common/Framework/MQPrintSpec.h"
#include "Common/ScriptDocuments/MQIndexCardPrinter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One maker shared by every sheet, empty until SetPrintSpecMaker fills it. As a static inside the
// function it is built at the first call, so it can be set at any point of the program's start.
MCPrintCardsDialog::PrintSpecMaker& CardsPrintSpecMaker()
{
    static MCPrintCardsDialog::PrintSpecMaker maker;
    return maker;
}

// Two decimals to match the steppers: 0.5 gives "0.50" and -1.25 gives "-1.25".
QString CardAdjustmentText(double inches)
{
    return QString::asprintf("%1.2f", inches);
}

// The entries are 1 to 10 in order, so an entry's index is its count minus one: "3" is at index 2.
// The index reads and GetCardsAcross and GetCardsDown rely on this.
QComboBox* CardCountPopUp(const char* name, QWidget* parent)
{
    auto* popup = new QComboBox(parent);
    popup->setObjectName(QString::fromLatin1(name));
    for (int count = 1; count <= 10; ++count)
        popup->addItem(QString::number(count));
    return popup;
}

QDoubleSpinBox* CardAdjustmentStepper(const char* name, double value, QWidget* parent)
{
    auto* stepper = new QDoubleSpinBox(parent);
    stepper->setObjectName(QString::fromLatin1(name));
    stepper->setDecimals(2);
    stepper->setSingleStep(0.01);
    // The range has to be set before the value. A new QDoubleSpinBox runs from 0.0 to 99.99, so a
    // value of -0.5 set earlier would be held at 0. Values beyond two inches either way are held
    // at the limit.
    stepper->setRange(-2.0, 2.0);
    stepper->setValue(value);
    return stepper;
}

} // namespace

// ---- The adjustments

MCPrintCardsAdjustmentDialog::MCPrintCardsAdjustmentDialog(double horizontal, double vertical, QWidget* parent)
    : QDialog(parent), mHorizontalValue(horizontal), mVerticalValue(vertical)
{
    setObjectName(QStringLiteral("PrintCardsAdjustmentDialog"));
    setWindowTitle(QStringLiteral("Printer Adjustments"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QLabel(QStringLiteral("Move every card on the page by these inches (right and down)."), this);
    info->setObjectName(QStringLiteral("infoLabelText"));
    info->setWordWrap(true);
    layout->addWidget(info);
    auto* form = new QFormLayout;
    mHorizontal = CardAdjustmentStepper("horizontalAdjustment", horizontal, this);
    mVertical = CardAdjustmentStepper("verticalAdjustment", vertical, this);
    mHorizontalText = new QLabel(CardAdjustmentText(horizontal), this);
    mHorizontalText->setObjectName(QStringLiteral("horizonatlText"));
    mVerticalText = new QLabel(CardAdjustmentText(vertical), this);
    mVerticalText->setObjectName(QStringLiteral("verticalText"));
    auto* across = new QHBoxLayout;
    across->addWidget(mHorizontalText);
    across->addWidget(mHorizontal);
    auto* down = new QHBoxLayout;
    down->addWidget(mVerticalText);
    down->addWidget(mVertical);
    form->addRow(QStringLiteral("Horizontal:"), across);
    form->addRow(QStringLiteral("Vertical:"), down);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // Connected after the steppers have their opening values, so only later changes rewrite the
    // labels.
    connect(mHorizontal, &QDoubleSpinBox::valueChanged, this, [this] { setHorizontalAdjustmentValue(); });
    connect(mVertical, &QDoubleSpinBox::valueChanged, this, [this] { setverticalAdjustmentValue(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
}

void MCPrintCardsAdjustmentDialog::setHorizontalAdjustmentValue()
{
    mHorizontalText->setText(CardAdjustmentText(mHorizontal->value()));
}

void MCPrintCardsAdjustmentDialog::setverticalAdjustmentValue()
{
    mVerticalText->setText(CardAdjustmentText(mVertical->value()));
}

// Only here do the steppers' values reach the fields that horizontalValue and verticalValue
// return; until then those give the numbers the window was opened with.
void MCPrintCardsAdjustmentDialog::ok()
{
    mHorizontalValue = mHorizontal->value();
    mVerticalValue = mVertical->value();
    hide();
    done(QDialog::Accepted);
}

// Leaves the stored values alone, and the Rejected code keeps loadPrintCardAdjustment from taking
// them over.
void MCPrintCardsAdjustmentDialog::cancel()
{
    hide();
    done(QDialog::Rejected);
}

// ---- The sheet

MCPrintCardsDialogController::MCPrintCardsDialogController(MCPrintCardsDialog& dialog, QWidget* parent)
    : QDialog(parent), mDialog(dialog)
{
    setObjectName(QStringLiteral("PrintCardsDialog"));
    setWindowTitle(QStringLiteral("Print Cards"));
    auto* layout = new QVBoxLayout(this);
    mLayoutChoice = new QButtonGroup(this);
    const char* const titles[] = {"One card per page", "Three cards per page", "Custom layout"};
    // The tag is both the button's id in the group and the layout number passed to the base class.
    // Tag 1, three cards a page, is the one IsRegularPaperLayout tests for, so the order of the
    // titles matters.
    for (int tag = 0; tag < 3; ++tag) {
        auto* button = new QRadioButton(QString::fromLatin1(titles[tag]), this);
        button->setObjectName(QStringLiteral("layoutChoice%1").arg(tag));
        mLayoutChoice->addButton(button, tag);
        layout->addWidget(button);
    }
    auto* form = new QFormLayout;
    mCardSize = new QComboBox(this);
    mCardSize->setObjectName(QStringLiteral("cardSize"));
    // The order counts: index 0 is the small size, and IsLargeCardSize takes any other index as
    // large.
    mCardSize->addItems({QStringLiteral("3 x 5 in"), QStringLiteral("4 x 6 in")});
    form->addRow(QStringLiteral("Card size:"), mCardSize);
    mCardsAcross = CardCountPopUp("cardsAcrossPopUp", this);
    mCardsDown = CardCountPopUp("cardsDownPopUp", this);
    form->addRow(QStringLiteral("Across:"), mCardsAcross);
    form->addRow(QStringLiteral("Down:"), mCardsDown);
    layout->addLayout(form);
    mPrintSelected = new QCheckBox(QStringLiteral("Print selected cards only"), this);
    mPrintSelected->setObjectName(QStringLiteral("printSelectedCheck"));
    mFrameCards = new QCheckBox(QStringLiteral("Frame cards"), this);
    mFrameCards->setObjectName(QStringLiteral("frameCardCheck"));
    mPaintGrey = new QCheckBox(QStringLiteral("Paint grey background"), this);
    mPaintGrey->setObjectName(QStringLiteral("paintGreyBackGround"));
    layout->addWidget(mPrintSelected);
    layout->addWidget(mFrameCards);
    layout->addWidget(mPaintGrey);
    mAdjustment = new QPushButton(QStringLiteral("Printer Adjustments\u2026"), this);
    mAdjustment->setObjectName(QStringLiteral("printerAdjustment"));
    layout->addWidget(mAdjustment);
    auto* buttons = new QHBoxLayout;
    mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    mOkButton = new QPushButton(QStringLiteral("Print"), this);
    mOkButton->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(mCancelButton);
    buttons->addWidget(mOkButton);
    layout->addLayout(buttons);

    // idClicked comes only from a user's click, not from setChecked. SetLayout can therefore check
    // a button from code without starting selectLayoutChoice again.
    connect(mLayoutChoice, &QButtonGroup::idClicked, this,
            [this](int tag) { MCRunGuarded([this, tag] { selectLayoutChoice(tag); }); });
    connect(mAdjustment, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { loadPrintCardAdjustment(); }); });
    connect(mOkButton, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { cancel(); });
}

// Null for a tag without a button, since qobject_cast passes a null pointer through.
QRadioButton* MCPrintCardsDialogController::layoutButton(int tag) const
{
    return qobject_cast<QRadioButton*>(mLayoutChoice->button(tag));
}

// The click has already checked its button, but the base class has the last word: after
// ApplyLayoutChoice the button of the layout now in force is checked, which moves the mark back if
// the choice was not taken as clicked.
void MCPrintCardsDialogController::selectLayoutChoice(int tag)
{
    mDialog.ApplyLayoutChoice(tag);
    if (QAbstractButton* button = mLayoutChoice->button(mDialog.GetLayoutChoice()))
        button->setChecked(true);
}

// Opens with the sheet's present adjustments, so a second visit continues from the first; they
// change only when the window is accepted.
void MCPrintCardsDialogController::loadPrintCardAdjustment()
{
    MCPrintCardsAdjustmentDialog adjustment(mDialog.GetHorizontalAdjustment(), mDialog.GetVerticalAdjustment(), this);
    if (MCModalStack::RunModal(adjustment) == QDialog::Accepted)
        mDialog.SetAdjustments(adjustment.horizontalValue(), adjustment.verticalValue());
}

void MCPrintCardsDialogController::ok()
{
    hide();
    // Print closes the sheet, which then deletes the dialog.
    mDialog.Print();
}

// Ends the sheet through the modal stack, so the callback from Open runs and the dialog is deleted
// just as after printing.
void MCPrintCardsDialogController::cancel()
{
    MCModalStack::Stop(*this, QDialog::Rejected);
}

// ---- The dialog

void MCPrintCardsDialog::SetPrintSpecMaker(PrintSpecMaker maker)
{
    CardsPrintSpecMaker() = std::move(maker);
}

MCPrintCardsDialog* MCPrintCardsDialog::Open(QWidget* window, MQScript& script, std::vector<std::int32_t> cards,
                                             std::int32_t option)
{
    // The dialog owns itself from here on. The returned pointer is only borrowed and must not be
    // used once the sheet has closed and the event loop has run.
    auto* dialog = new MCPrintCardsDialog(window, script, std::move(cards), option);
    MCModalStack::BeginSheet(*dialog->mController, window, [dialog](int) {
        // Set before the deletion is queued, so a CloseSheet that comes in between does not stop
        // the sheet a second time.
        dialog->mClosed = true;
        // Deletion waits for the event loop because the sheet can close while Print or a button's
        // handler is still on the stack; deleting at once would destroy the object those calls
        // return into.
        QTimer::singleShot(0, qApp, [dialog] { delete dialog; });
    });
    return dialog;
}

MCPrintCardsDialog::MCPrintCardsDialog(QWidget* window, MQScript& script, std::vector<std::int32_t> cards,
                                       std::int32_t option)
    : mWindow(window), mScript(script), mCards(std::move(cards)), mOption(option)
{
    // The controller comes first, because the overrides that set the widgets go through
    // mController. SetDefaults is called in this body, where virtual calls already reach this
    // class's overrides; from the base constructor they would not.
    mController = new MCPrintCardsDialogController(*this, window);
    SetAdjustments(0.0, 0.0);
    SetDefaults();
}

MCPrintCardsDialog::~MCPrintCardsDialog()
{
    if (mController != nullptr)
        mController->deleteLater();
}

void MCPrintCardsDialog::SetAdjustments(double horizontal, double vertical)
{
    mHorizontal = horizontal;
    mVertical = vertical;
}

// A maker that has been set wins over the print factory, and the factory is needed only without
// one. With neither, it throws before anything is printed. The printer is a local object, so it
// lasts only as long as the PrintCards call.
void MCPrintCardsDialog::Print()
{
    const PrintSpecMaker& maker = CardsPrintSpecMaker();
    MQPrintFactory* factory = MQPrintFactory::GetInstance();
    if (!maker && factory == nullptr)
        throw MQException("No printing is installed");
    MQPrintSpec spec = maker ? maker() : factory->NewDefaultPrintSpec();
    MQIndexCardPrinter printer(spec, mScript, mCards, mOption);
    PrintCards(printer);
}

// These reads ask the widgets each time and keep no copy. They work after ok has hidden the sheet,
// because hiding a widget does not change its state.
bool MCPrintCardsDialog::IsFrameCards() { return mController->frameCardCheck()->isChecked(); }
bool MCPrintCardsDialog::IsPaintGreyBackground() { return mController->paintGreyBackGround()->isChecked(); }
bool MCPrintCardsDialog::IsSelectedCardsOnly() { return mController->printSelectedCheck()->isChecked(); }
bool MCPrintCardsDialog::IsLargeCardSize() { return mController->cardSize()->currentIndex() != 0; }
// With no button checked, checkedId is -1 and the answer is false.
bool MCPrintCardsDialog::IsRegularPaperLayout() { return mController->layoutChoice()->checkedId() == 1; }
std::int32_t MCPrintCardsDialog::GetCardSizeIndex() { return mController->cardSize()->currentIndex(); }
std::int32_t MCPrintCardsDialog::GetCardsAcrossIndex() { return mController->cardsAcrossPopUp()->currentIndex(); }
std::int32_t MCPrintCardsDialog::GetCardsDownIndex() { return mController->cardsDownPopUp()->currentIndex(); }

// Disabling greys a control but keeps its value, so the reads above still return the last
// selection of a disabled pop-up.
void MCPrintCardsDialog::EnableCardSize(bool on) { mController->cardSize()->setEnabled(on); }
void MCPrintCardsDialog::EnableCardsAcross(bool on) { mController->cardsAcrossPopUp()->setEnabled(on); }
void MCPrintCardsDialog::EnableCardsDown(bool on) { mController->cardsDownPopUp()->setEnabled(on); }
void MCPrintCardsDialog::EnableFrameCards(bool on) { mController->frameCardCheck()->setEnabled(on); }
void MCPrintCardsDialog::EnablePaintGreyBackground(bool on) { mController->paintGreyBackGround()->setEnabled(on); }

// A choice without a button, such as 3, leaves the checked button as it is.
void MCPrintCardsDialog::SetLayout(std::int32_t choice)
{
    if (QAbstractButton* button = mController->layoutChoice()->button(choice))
        button->setChecked(true);
}

// The pop-up is not editable, so the text selects the entry that matches: "3" selects index 2.
// Text that matches no entry, such as "11", leaves the selection alone.
void MCPrintCardsDialog::SetCardsAcrossTitle(const std::string& text)
{
    mController->cardsAcrossPopUp()->setCurrentText(QString::fromStdString(text));
}

void MCPrintCardsDialog::SetCardsDownTitle(const std::string& text)
{
    mController->cardsDownPopUp()->setCurrentText(QString::fromStdString(text));
}

// The Accepted code differs from cancel's, but the callback in Open ignores it and treats both
// endings alike.
void MCPrintCardsDialog::CloseSheet()
{
    if (!mClosed)
        MCModalStack::Stop(*mController, QDialog::Accepted);
}
