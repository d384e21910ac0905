// The Revisions sheet.
#include "Desktop/Dialogs/MCRevisionsSheet.h"

#include "Desktop/Dialogs/MCDialogSupport.h"
#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQStringResource.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQUserLiason.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Runs parallel to kStyleTitles and mStyles: check box i stands for bit i of this table, so the
// three must keep the same order. Bold with Strike Out gives 0x1 | 0x800 = 0x801.
constexpr std::int32_t kStyleBits[5] = {0x1, 0x4, 0x100, 0x200, 0x800};
const char* const kStyleTitles[5] = {"Bold", "Underline", "Word Underline", "Dotted Underline", "Strike Out"};

// Owns the one current sheet. It is empty when none is open.
std::unique_ptr<MCRevisionsSheet>& RevisionsSheetSlot()
{
    static std::unique_ptr<MCRevisionsSheet> slot;
    return slot;
}

// Puts a two-button question. The callers go ahead on kMQAnswerOK and treat other answers as a
// refusal.
int Ask(const std::string& message, const char* first, const char* second)
{
    return ShowAlert(MQString(message), MQString(), kMQButtonsOKCancel, MQDialogType::GetConstant(0), nullptr,
                     MQString(first), MQString(second));
}

} // namespace

// Works in three steps whose order matters: build the widgets, fill them from the dialog object,
// then connect the signals. Connecting earlier would let the filling run handlers that write
// half-shown values back into the sets.
MCRevisionDialogController::MCRevisionDialogController(MQRevisionsDialog& dialog, QWidget* parent)
    : QDialog(parent), mDialog(dialog)
{
    setObjectName(QStringLiteral("RevisionsDialog"));
    setWindowTitle(QStringLiteral("Revisions"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    auto* activeRow = new QHBoxLayout;
    mActive = new QLabel(this);
    mNext = new QPushButton(QStringLiteral("Next Set"), this);
    activeRow->addWidget(mActive, 1);
    activeRow->addWidget(mNext);
    top->addRow(QStringLiteral("Active revision set:"), activeRow);
    mMarkLocation = new MCMarginsStepperController(this);
    mMarkLocation->setRange(0.0, 11.0);
    top->addRow(QStringLiteral("Revision mark location:"), mMarkLocation);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    mList = new QListView(this);
    // Supplies the rows of mList. Selection is read and set through this controller, while mList
    // is used for its selection signal and for scrolling.
    mTable = new MCStringVectorTableViewController(this);
    mTable->setTableView(mList);
    listColumn->addWidget(mList);
    auto* listButtons = new QHBoxLayout;
    mNew = new QPushButton(QStringLiteral("New"), this);
    mDelete = new QPushButton(QStringLiteral("Delete"), this);
    listButtons->addWidget(mNew);
    listButtons->addWidget(mDelete);
    listColumn->addLayout(listButtons);
    middle->addLayout(listColumn);

    auto* editor = new QGroupBox(QStringLiteral("Revision set"), this);
    auto* editorForm = new QFormLayout(editor);
    mName = new QLineEdit(editor);
    mMark = new QLineEdit(editor);
    mPageColor = new QComboBox(editor);
    // The entries stand in index order because changeRevision turns the current index back into a
    // colour with PageColorAtIndex. Entry 0 is listed by its title alone, without a swatch.
    for (std::int32_t i = 0; i < MQRevisionsDialog::kPageColorCount; ++i) {
        QPixmap swatch(12, 12);
        swatch.fill(colorWithMQColor(MQRevisionsDialog::PageColorAtIndex(i)));
        if (i == 0)
            mPageColor->addItem(QString::fromLatin1(MQRevisionsDialog::PageColorTitle(i)));
        else
            mPageColor->addItem(QIcon(swatch), QString::fromLatin1(MQRevisionsDialog::PageColorTitle(i)));
    }
    mColor = new MCColorWell(editor);
    editorForm->addRow(QStringLiteral("Name:"), mName);
    editorForm->addRow(QStringLiteral("Mark:"), mMark);
    editorForm->addRow(QStringLiteral("Page color:"), mPageColor);
    editorForm->addRow(QStringLiteral("Text color:"), mColor);
    for (int i = 0; i < 5; ++i) {
        mStyles[static_cast<std::size_t>(i)] = new QCheckBox(QString::fromLatin1(kStyleTitles[i]), editor);
        editorForm->addRow(mStyles[static_cast<std::size_t>(i)]);
    }
    mFull = new QRadioButton(QStringLiteral("Full revision"), editor);
    mPartial = new QRadioButton(QStringLiteral("Revised pages"), editor);
    auto* pageStyle = new QButtonGroup(editor);
    pageStyle->addButton(mFull, 0);
    pageStyle->addButton(mPartial, 1);
    editorForm->addRow(mFull);
    editorForm->addRow(mPartial);
    middle->addWidget(editor);
    layout->addLayout(middle);

    auto* show = new QGroupBox(QStringLiteral("Show revisions"), this);
    auto* showLayout = new QVBoxLayout(show);
    auto* shownGroup = new QButtonGroup(show);
    const char* const shownTitles[3] = {"Active", "Last", "All"};
    for (int row = 0; row < 3; ++row) {
        mShown[static_cast<std::size_t>(row)] = new QRadioButton(QString::fromLatin1(shownTitles[row]), show);
        shownGroup->addButton(mShown[static_cast<std::size_t>(row)], row);
        showLayout->addWidget(mShown[static_cast<std::size_t>(row)]);
    }
    mAllText = new QCheckBox(QStringLiteral("All revision text"), show);
    mAllMarks = new QCheckBox(QStringLiteral("All revision marks"), show);
    showLayout->addWidget(mAllText);
    showLayout->addWidget(mAllMarks);
    layout->addWidget(show);
    mRevisionMode = new QCheckBox(QStringLiteral("Revision mode"), this);
    mShowPageColor = new QCheckBox(QStringLiteral("Show page color"), this);
    layout->addWidget(mRevisionMode);
    layout->addWidget(mShowPageColor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);

    // Filled from the copy.
    mShowing = true;
    mRevisionsShown = dialog.GetRevisionsShown();
    // Anything but 1 or 2 is shown as row 0, Active. mRevisionsShown itself keeps the number it
    // was given until a radio button is clicked.
    const int row = mRevisionsShown == 2 ? 2 : (mRevisionsShown == 1 ? 1 : 0);
    mShown[static_cast<std::size_t>(row)]->setChecked(true);
    // The two extra options can be changed only while All is chosen, the same rule
    // revisionSetSelected applies later.
    mAllText->setEnabled(row == 2);
    mAllMarks->setEnabled(row == 2);
    mMarkLocation->setPointsValue(dialog.GetMarkLocation());
    mRevisionMode->setChecked(dialog.GetRevisionMode());
    mAllText->setChecked(dialog.GetShowAllSets());
    mShowPageColor->setChecked(dialog.GetShowPageColor());
    mAllMarks->setChecked(dialog.GetShowAllMarks());
    mShowing = false;
    // The names go in before the active set's label and the editor are shown. The editor has its
    // own mShowing bracket, so it can run after the flag has been cleared.
    regenerateList();
    updateActiveRevision();
    updateEditor();

    // Wraps a handler so that it is skipped while mShowing is set and otherwise runs inside
    // MCRunGuarded. The work is captured by value, because the wrapper is called long after this
    // constructor has returned. It takes no arguments, so those of the signals are dropped.
    const auto guarded = [this](auto work) {
        return [this, work] {
            if (!mShowing)
                MCRunGuarded(work);
        };
    };
    // Setting a model on a view gives it a new selection model, so this connection must follow
    // setTableView and would be lost if the list were given another model later.
    connect(mList->selectionModel(), &QItemSelectionModel::selectionChanged, this, guarded([this] { updateEditor(); }));
    // Typing renames the set at once. The row is read before the list is rebuilt and selected
    // again afterwards, and the active set's label is refreshed in case it is the one renamed.
    connect(mName, &QLineEdit::textEdited, this, guarded([this] {
                if (MQRevisionObject* set = selectedSet()) {
                    set->SetName(StdString(mName->text()));
                    const int row = mTable->selectedRow();
                    regenerateList();
                    selectRow(row);
                    updateActiveRevision();
                }
            }));
    connect(mMark, &QLineEdit::textEdited, this, guarded([this] { changeRevision(); }));
    // The activated signal comes from the user's choice, not from setCurrentIndex, so showing
    // another set does not store anything.
    connect(mPageColor, &QComboBox::activated, this, guarded([this] { changeRevision(); }));
    mColor->setChangeAction(guarded([this] { changeRevision(); }));
    for (QCheckBox* box : mStyles)
        connect(box, &QCheckBox::clicked, this, guarded([this] { changeRevision(); }));
    connect(mFull, &QRadioButton::clicked, this, guarded([this] { changeRevision(); }));
    connect(mPartial, &QRadioButton::clicked, this, guarded([this] { changeRevision(); }));
    for (int r = 0; r < 3; ++r)
        connect(mShown[static_cast<std::size_t>(r)], &QRadioButton::clicked, this,
                guarded([this, r] { revisionSetSelected(r); }));
    connect(mNew, &QPushButton::clicked, this, guarded([this] { addRevision(); }));
    connect(mDelete, &QPushButton::clicked, this, guarded([this] { deleteSelectedRevision(); }));
    connect(mNext, &QPushButton::clicked, this, guarded([this] { gotoNextRevision(); }));
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this] { acceptChanges(); }));
    // Not wrapped in guarded, so Cancel works even while mShowing is set.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
}

// The child widgets are deleted later, by the base class destructors, when this class's own
// members are gone. Taking the model off here means the list has none left by then.
MCRevisionDialogController::~MCRevisionDialogController()
{
    mList->setModel(nullptr);
}

// The result is null when no row is selected or the row lies beyond the sets, as it can between
// DeleteSet and the rebuilding of the list. It points into the dialog's own container, so do not
// keep it across adding or deleting a set.
MQRevisionObject* MCRevisionDialogController::selectedSet()
{
    const int row = mTable->selectedRow();
    auto& sets = mDialog.GetSets();
    return row >= 0 && row < static_cast<int>(sets.size()) ? &sets[static_cast<std::size_t>(row)] : nullptr;
}

void MCRevisionDialogController::regenerateList()
{
    std::vector<std::string> names;
    for (const MQRevisionObject& set : mDialog.GetSets())
        names.push_back(set.GetName());
    // The previous flag is put back rather than cleared, so a call made while something else is
    // being shown does not end that bracket early.
    const bool showing = std::exchange(mShowing, true);
    mTable->setData(names);
    mShowing = showing;
}

void MCRevisionDialogController::selectRow(int row)
{
    const bool showing = std::exchange(mShowing, true);
    mTable->selectRow(row);
    mShowing = showing;
    // The selection signal was held back by mShowing, so the editor has to be refreshed by hand.
    updateEditor();
}

void MCRevisionDialogController::updateActiveRevision()
{
    mActive->setText(StringWithStdString(mDialog.GetActiveName()));
    // Indexes count from 0: with three sets the button is on for active index 1 (2 < 3) and off
    // for index 2 (3 < 3 fails).
    mNext->setEnabled(mDialog.GetActiveIndex() + 1 < mDialog.GetSetCount());
}

// Shows the selected set, or neutral values when there is none: empty name and mark, Revised
// pages, no styles, the first page color and black. mShowing is set meanwhile so that the changes
// to the controls are not taken for edits.
void MCRevisionDialogController::updateEditor()
{
    const bool showing = std::exchange(mShowing, true);
    const MQRevisionObject* set = selectedSet();
    mName->setText(set != nullptr ? StringWithStdString(set->GetName()) : QString());
    mMark->setText(set != nullptr ? StringWithStdString(set->GetMark()) : QString());
    (set != nullptr && set->IsFullRevision() ? mFull : mPartial)->setChecked(true);
    for (int i = 0; i < 5; ++i)
        mStyles[static_cast<std::size_t>(i)]->setChecked(set != nullptr && (set->GetStyle() & kStyleBits[i]) != 0);
    mPageColor->setCurrentIndex(set != nullptr ? MQRevisionsDialog::IndexOfPageColor(set->GetPageColor()) : 0);
    mColor->setMQColor(set != nullptr ? set->GetColor() : MQColor(0, 0, 0));
    mShowing = showing;
}

// Writes the whole editor into the selected set, whichever control was touched. The editor must
// therefore already show that set, which is why a change of selection goes through updateEditor
// first.
void MCRevisionDialogController::changeRevision()
{
    MQRevisionObject* set = selectedSet();
    if (set == nullptr)
        return;
    set->SetFullRevision(mFull->isChecked());
    set->SetMark(StdString(mMark->text()));
    set->SetName(StdString(mName->text()));
    // Comes after SetName, so that the label picks up the new name if this is the active set.
    updateActiveRevision();
    // Rebuilt from nothing, so a cleared box removes its bit. Underline with Dotted Underline
    // gives 0x4 | 0x200 = 0x204.
    std::int32_t style = 0;
    for (int i = 0; i < 5; ++i) {
        if (mStyles[static_cast<std::size_t>(i)]->isChecked())
            style |= kStyleBits[i];
    }
    set->SetStyle(style);
    set->SetPageColor(MQRevisionsDialog::PageColorAtIndex(mPageColor->currentIndex()));
    set->SetColor(mColor->mqValue());
}

void MCRevisionDialogController::addRevision()
{
    // Every id in use: nothing to make.
    if (mDialog.AddSet() < 0) {
        MQBeep();
        return;
    }
    regenerateList();
    // The last row is taken as the new set: with four sets after the addition, row 3 is selected.
    selectRow(mDialog.GetSetCount() - 1);
    updateActiveRevision();
    mList->scrollToBottom();
}

// The tests run from refusal to question: no set or no selection beeps, the active set is refused
// with an alert, and a set that marks text needs a confirmation. Nothing is changed until they
// have passed.
void MCRevisionDialogController::deleteSelectedRevision()
{
    const int row = mTable->selectedRow();
    if (mDialog.GetSetCount() == 0 || row < 0) {
        MQBeep();
        return;
    }
    if (mDialog.IsActiveSet(row)) {
        ShowAlert(MQString(MQStringResource(32886).GetString()), MQString(), kMQButtonsOK,
                  MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
        return;
    }
    // The question is put only when SetMarksText answers yes; an unused set goes without asking.
    if (mDialog.SetMarksText(row) && Ask(MQStringResource(32887).GetString(), "Delete", "Don't Delete") != kMQAnswerOK)
        return;
    mDialog.DeleteSet(row);
    // Rows after the deleted one have moved up, so the list is rebuilt before the last remaining
    // set is selected.
    regenerateList();
    if (mDialog.GetSetCount() > 0)
        selectRow(mDialog.GetSetCount() - 1);
    updateActiveRevision();
}

void MCRevisionDialogController::gotoNextRevision()
{
    // Repeats the test that enables the Next button, because this method is public and can be
    // called without it.
    if (mDialog.GetActiveIndex() + 1 >= mDialog.GetSetCount())
        return;
    if (Ask("Moving to the next revision set cannot be undone.", "Continue", "Cancel") != kMQAnswerOK)
        return;
    mDialog.GotoNextSet();
    updateActiveRevision();
}

// Choosing All switches both extra options on, even if they had been cleared under All before;
// Active and Last clear and disable them. The dialog object hears of it in acceptChanges.
void MCRevisionDialogController::revisionSetSelected(int row)
{
    mRevisionsShown = row;
    const bool all = row == 2;
    mAllText->setChecked(all);
    mAllMarks->setChecked(all);
    mAllText->setEnabled(all);
    mAllMarks->setEnabled(all);
}

// The sets themselves were edited in place by changeRevision, so just the settings outside the
// editor are collected here. They must be in the dialog object before AcceptChanges is called.
void MCRevisionDialogController::acceptChanges()
{
    MQSPText& text = mDialog.GetText();
    mDialog.SetMarkLocation(mMarkLocation->pointsValue());
    mDialog.SetRevisionMode(mRevisionMode->isChecked());
    mDialog.SetShowPageColor(mShowPageColor->isChecked());
    mDialog.SetShowAllSets(mAllText->isChecked());
    mDialog.SetShowAllMarks(mAllMarks->isChecked());
    text.ReselectCaret();
    mDialog.SetRevisionsShown(mRevisionsShown);
    mDialog.AcceptChanges();
    // The caret is selected again after the change as well as before it, and the redraw comes last
    // so that it paints the accepted state.
    text.ReselectCaret();
    text.Redraw();
    MCColorWell::hideSharedColorPanel();
    done(QDialog::Accepted);
}

void MCRevisionDialogController::cancel()
{
    MCColorWell::hideSharedColorPanel();
    done(QDialog::Rejected);
}

// The logic is declared before the window in the class, so it exists when the controller is given
// a reference to it.
MCRevisionsSheet::MCRevisionsSheet(MQSPDocument& document)
    : mDocument(document), mDialog(std::make_shared<MQRevisionsDialog>(document.GetScript().GetText())),
      mController(std::make_unique<MCRevisionDialogController>(*mDialog, MCSheetWindowFor(&document)))
{
}

// Members go in reverse order, so a window still owned here is destroyed before the sheet lets go
// of the logic.
MCRevisionsSheet::~MCRevisionsSheet() = default;

void MCRevisionsSheet::RunRevisionsSheet(MQSPDocument& document)
{
    // Filling the slot destroys any earlier sheet, once the new one has been built.
    RevisionsSheetSlot() = std::make_unique<MCRevisionsSheet>(document);
    MCRevisionsSheet* sheet = RevisionsSheetSlot().get();
    // The callback compares its sheet with the slot, so the end of a sheet that has been replaced
    // leaves the newer one alone.
    MCModalStack::BeginSheet(sheet->controller(), sheet->controller().parentWidget(), [sheet](int) {
        // Gone once the signal is done with its window.
        if (RevisionsSheetSlot().get() == sheet) {
            // The window is still in the middle of ending, so its deletion is left to the event
            // loop. The reset that follows drops the sheet's hold on the logic at once, so the
            // window's destructor must not use mDialog.
            sheet->mController.release()->deleteLater();
            RevisionsSheetSlot().reset();
        }
    });
}

MCRevisionsSheet* MCRevisionsSheet::current()
{
    return RevisionsSheetSlot().get();
}
