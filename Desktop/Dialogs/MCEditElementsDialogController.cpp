// The Elements dialog's window.
#include "Desktop/Dialogs/MCEditElementsDialogController.h"

#include "Desktop/Dialogs/MCMarginsStepperController.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Shell/MCShellGuard.h"

#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Framework/MQUserLiason.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <system_error>

namespace {

const char* const kTemplateTitle = "Apply a Template";

// Empty without a directory factory; fillTemplatePopup then leaves the pop-up with its title
// alone.
std::filesystem::path TemplatesFolder()
{
    MQDirectoryFactory* directories = MQDirectoryFactory::GetInstance();
    if (directories == nullptr)
        return {};
    return std::filesystem::path(directories->GetDataSubdirectorySpec("Templates").GetNativePath());
}

} // namespace

// ---- The element table.

MCElementsListTableViewController::~MCElementsListTableViewController() = default;

void MCElementsListTableViewController::setData(const MQElementList& elements)
{
    // The reset clears the view's selection and sends no selection signal, which is why
    // PopulateElementsList reads the selected row beforehand.
    beginResetModel();
    mElements = elements;
    endResetModel();
}

std::string MCElementsListTableViewController::nameAtRow(int row) const
{
    // A position without an element comes back as null and is shown as an empty name.
    const MQElement* element = mElements.GetElementAt(row);
    return element != nullptr ? element->GetName() : std::string();
}

int MCElementsListTableViewController::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : mElements.GetCount();
}

QVariant MCElementsListTableViewController::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return StringWithStdString(nameAtRow(index.row()));
}

// ---- The display operations.

void MCElementsDialog::RejectInput(const std::string&)
{
    // The message is ignored here; the beep is the whole answer to refused input.
    MQBeep();
}

void MCElementsDialog::PopulateElementsList()
{
    // Read before setData, whose reset loses it. The row is then held within the new list: with
    // row 4 of five selected and one element gone, min(4, 3) selects row 3. No selection, -1,
    // stays no selection. mShowing is not raised here, so once the controls are connected
    // selecting the row also refreshes the fields.
    const int selected = mController.mTable->selectedRow();
    mController.mTable->setData(GetElements());
    mController.mTable->selectRow(std::min(selected, mController.mTable->rowCount() - 1));
}

void MCElementsDialog::EnableElementName(bool on)
{
    mController.mName->setEnabled(on);
}

void MCElementsDialog::FocusElementName()
{
    // Focus and a full selection together, so that the next key typed replaces the name.
    mController.mName->setFocus();
    mController.mName->selectAll();
}

void MCElementsDialog::EnableDeleteButton(bool on)
{
    mController.mDelete->setEnabled(on);
}

void MCElementsDialog::ShowElementName(const std::string& name)
{
    // While mShowing is true the controls' handlers do nothing, so a value put in by the logic is
    // not taken for an edit by the user. The earlier value is put back instead of false, because
    // these operations can run inside a handler that has raised the flag itself; resetting it to
    // false would let the rest of that handler's changes through. The other operations here that
    // use the flag work the same way.
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mName->setText(StringWithStdString(name));
    mController.mShowing = showing;
}

std::string MCElementsDialog::GetElementNameText()
{
    return StdString(mController.mName->text());
}

void MCElementsDialog::SelectElement(std::int32_t position)
{
    // The selection signal is held back, so the fields do not follow by themselves; a caller that
    // wants them to calls Refresh afterwards, as reloadAfterApplying does.
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mTable->selectRow(position);
    mController.mShowing = showing;
}

std::int32_t MCElementsDialog::GetSelectedElement()
{
    // -1 when no row is selected.
    return mController.mTable->selectedRow();
}

void MCElementsDialog::LoadPaginatePopup()
{
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mPaginate->clear();
    const auto& items = GetElements().GetItems();
    // Offers just the first kFixedCount elements, and stops earlier when the list is shorter. This
    // relies on those elements standing at the front of the list.
    for (std::size_t i = 0; i < items.size() && i < static_cast<std::size_t>(kFixedCount); ++i)
        mController.mPaginate->addItem(StringWithStdString(items[i].GetName()));
    mController.mShowing = showing;
}

void MCElementsDialog::LoadElementPopup()
{
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mNext->clear();
    // Takes the whole list, unlike the pop-up above, so elements added by the user can follow on
    // Return too.
    for (const MQElement& element : GetElements().GetItems())
        mController.mNext->addItem(StringWithStdString(element.GetName()));
    mController.mShowing = showing;
}

void MCElementsDialog::EnablePaginateAsPopup(bool on)
{
    mController.mPaginate->setEnabled(on);
}

void MCElementsDialog::ShowPaginateAs(const std::string& name)
{
    const bool showing = std::exchange(mController.mShowing, true);
    // The name is looked up among the entries, so the pop-up must be loaded first. A name that is
    // not there gives -1, which leaves the pop-up with no current entry.
    mController.mPaginate->setCurrentIndex(mController.mPaginate->findText(StringWithStdString(name)));
    mController.mShowing = showing;
}

void MCElementsDialog::ShowShortcut(const std::string& shortcut)
{
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mShortcut->setText(StringWithStdString(shortcut));
    // The character shown becomes the one that limitToOneCharacter compares the next typing with.
    mController.mLastShortCharEntered = mController.mShortcut->text();
    mController.mShowing = showing;
}

void MCElementsDialog::ShowNextElement(const std::string& name)
{
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mNext->setCurrentIndex(mController.mNext->findText(StringWithStdString(name)));
    mController.mShowing = showing;
}

void MCElementsDialog::ShowStartNewPage(bool on)
{
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mNewPage->setChecked(on);
    mController.mShowing = showing;
}

void MCElementsDialog::ShowFont(const std::string& text)
{
    mController.mFont->setText(StringWithStdString(text));
}

void MCElementsDialog::ShowLeftIndent(const std::string& text)
{
    mController.mLeftText->setText(StringWithStdString(text));
}

void MCElementsDialog::ShowLeftIndentStepper(double inches)
{
    const bool showing = std::exchange(mController.mShowing, true);
    // Opens the full range before setting the value. A refused step on the element shown before
    // may have lowered the upper end, and the new element's indent could lie beyond it.
    mController.mLeft->setRange(0.0, MCEditElementsDialogController::kMaximumIndent);
    mController.mLeft->setInchesValue(inches);
    mController.mShowing = showing;
}

void MCElementsDialog::ShowRightIndent(const std::string& text)
{
    mController.mRightText->setText(StringWithStdString(text));
}

void MCElementsDialog::ShowRightIndentStepper(double inches)
{
    const bool showing = std::exchange(mController.mShowing, true);
    // The same for the right side, where a refused step raises the lower end instead.
    mController.mRight->setRange(0.0, MCEditElementsDialogController::kMaximumIndent);
    mController.mRight->setInchesValue(inches);
    mController.mShowing = showing;
}

void MCElementsDialog::ShowSpaceBefore(std::int32_t value)
{
    const bool showing = std::exchange(mController.mShowing, true);
    // Setting the edit text sends editTextChanged just as typing does, so without the raised flag
    // this would run spaceBeforeChanged.
    mController.mSpaceBefore->setEditText(QString::number(value));
    // Gives spaceBeforeChanged a value to go back to that belongs to this element and not to the
    // one shown before.
    mController.mLastLegitSpaceBeforeValueEntered = mController.mSpaceBefore->currentText();
    mController.mShowing = showing;
}

void MCElementsDialog::ShowAlignment(std::int32_t index)
{
    const bool showing = std::exchange(mController.mShowing, true);
    // The logic's index is the entry's position, so the order of the entries added in the
    // constructor is part of the meaning; ShowSpacing depends on its pop-up in the same way.
    mController.mAlignment->setCurrentIndex(index);
    mController.mShowing = showing;
}

void MCElementsDialog::ShowSpacing(std::int32_t index)
{
    const bool showing = std::exchange(mController.mShowing, true);
    mController.mSpacing->setCurrentIndex(index);
    mController.mShowing = showing;
}

// ---- The window.

MCEditElementsDialogController::MCEditElementsDialogController(MQSPDocument& document, QWidget* parent,
                                                               const std::filesystem::path& templates)
    : QDialog(parent), mDocument(document)
{
    setObjectName(QStringLiteral("Elements"));
    setWindowTitle(QStringLiteral("Elements"));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    mList = new QListView(this);
    mTable = new MCElementsListTableViewController(this);
    mTable->setTableView(mList);
    mName = new QLineEdit(this);
    mNew = new QPushButton(QStringLiteral("New"), this);
    mDelete = new QPushButton(QStringLiteral("Delete"), this);
    mTemplates = new QComboBox(this);
    // The title is entry 0 and stays there, so the template at entry n is mTemplateFiles[n - 1].
    mTemplates->addItem(QString::fromLatin1(kTemplateTitle));
    auto* other = new QPushButton(QStringLiteral("Other File\u2026"), this);
    left->addWidget(mList);
    left->addWidget(mName);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(mNew);
    listButtons->addWidget(mDelete);
    left->addLayout(listButtons);
    left->addWidget(mTemplates);
    left->addWidget(other);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    mTabs = new QTabWidget(this);
    auto* paragraph = new QWidget(mTabs);
    auto* paragraphForm = new QFormLayout(paragraph);
    mLeft = new MCMarginsStepperController(paragraph);
    mRight = new MCMarginsStepperController(paragraph);
    mLeftText = new QLabel(paragraph);
    mRightText = new QLabel(paragraph);
    mAlignment = new QComboBox(paragraph);
    // Positions count: 0 is Left and 3 is Justified, both when the logic shows a value and when a
    // choice is sent back through OnAlignment.
    mAlignment->addItems({QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                          QStringLiteral("Justified")});
    mSpacing = new QComboBox(paragraph);
    mSpacing->addItems({QStringLiteral("Single"), QStringLiteral("1.5 Lines"), QStringLiteral("Double")});
    mSpaceBefore = new QComboBox(paragraph);
    mSpaceBefore->setEditable(true);
    // Pressing Return in the field would otherwise add the typed number to the list of choices.
    mSpaceBefore->setInsertPolicy(QComboBox::NoInsert);
    mSpaceBefore->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    mNewPage = new QCheckBox(QStringLiteral("Start new page"), paragraph);
    mPaginate = new QComboBox(paragraph);
    mShortcut = new QLineEdit(paragraph);
    mShortcut->setMaximumWidth(40);
    mNext = new QComboBox(paragraph);
    paragraphForm->addRow(QStringLiteral("Left indent:"), mLeft);
    paragraphForm->addRow(QStringLiteral("Right indent:"), mRight);
    paragraphForm->addRow(QStringLiteral("Alignment:"), mAlignment);
    paragraphForm->addRow(QStringLiteral("Spacing:"), mSpacing);
    paragraphForm->addRow(QStringLiteral("Space before:"), mSpaceBefore);
    paragraphForm->addRow(mNewPage);
    paragraphForm->addRow(QStringLiteral("Paginate as:"), mPaginate);
    paragraphForm->addRow(QStringLiteral("Shortcut key:"), mShortcut);
    paragraphForm->addRow(QStringLiteral("Return key:"), mNext);
    // The steppers show the values; the labels are the logic's texts.
    mLeftText->hide();
    mRightText->hide();
    mTabs->addTab(paragraph, QStringLiteral("Paragraph"));
    auto* font = new QWidget(mTabs);
    auto* fontLayout = new QVBoxLayout(font);
    mFont = new QLabel(font);
    mSetFont = new QPushButton(QStringLiteral("Set Font\u2026"), font);
    mApplyFontToAll = new QPushButton(QStringLiteral("Apply Font and Size to All"), font);
    fontLayout->addWidget(mFont);
    fontLayout->addWidget(mSetFont);
    fontLayout->addWidget(mApplyFontToAll);
    fontLayout->addStretch();
    mTabs->addTab(font, QStringLiteral("Font"));
    right->addWidget(mTabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    right->addWidget(buttons);
    layout->addLayout(right);
    // Accepting goes through the guard because ok() writes to the document; cancelling just ends
    // the window.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { MCRunGuarded([this] { ok(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
    connect(other, &QPushButton::clicked, this, [this] { MCRunGuarded([this] { onApplyOther(); }); });

    // Made once all the controls exist, because the dialog's operations write straight into them.
    // mDialog is assigned before Start() runs, and connectControls comes last, so the first
    // filling of the controls is not taken for a series of edits.
    mDialog = std::make_unique<MCElementsDialog>(document.AsSPText()->GetElementVector(), *this);
    mDialog->Start();
    fillTemplatePopup(templates);
    connectControls();
}

// mDialog is a member and goes before the child widgets, which the base class deletes later.
// Taking the model from the list here means no selection signal can arrive between the two and use
// a dialog that is gone.
MCEditElementsDialogController::~MCEditElementsDialogController()
{
    // The list first: its selection signals ask the dialog.
    mList->setModel(nullptr);
}

void MCEditElementsDialogController::connectControls()
{
    // Wraps a handler so that it is skipped while the logic is writing to the controls. The flag
    // is read when the signal comes, not when the connection is made, and the handler is copied
    // into the result because the connections outlive this function.
    const auto guarded = [this](auto work) {
        return [this, work] {
            if (!mShowing)
                MCRunGuarded(work);
        };
    };
    // This is the selection model the view got in setTableView. Giving the view another model
    // later would bring a new one, and this connection would be left behind.
    connect(mList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded([this] { mDialog->Refresh(); }));
    connect(mName, &QLineEdit::textEdited, this, guarded([this] {
                if (mDialog->OnNameChanged())
                    mTable->setData(mDialog->GetElements());
            }));
    connect(mShortcut, &QLineEdit::textEdited, this, guarded([this] { limitToOneCharacter(); }));
    // Written out, as guarded() makes handlers without arguments and this one needs the text; the
    // page box and the two steppers are connected by hand for the same reason.
    connect(mSpaceBefore, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!mShowing)
            MCRunGuarded([this, text] { spaceBeforeChanged(text); });
    });
    connect(mNewPage, &QCheckBox::toggled, this, [this](bool on) {
        if (!mShowing)
            MCRunGuarded([this, on] { mDialog->OnNewPage(on); });
    });
    // activated is sent for a choice by the user and not for setCurrentIndex, so the logic's own
    // settings of the pop-up do not come back here.
    connect(mPaginate, &QComboBox::activated, this,
            guarded([this] { mDialog->OnPaginateAs(StdString(mPaginate->currentText())); }));
    connect(mNext, &QComboBox::activated, this,
            guarded([this] { mDialog->OnNextElement(StdString(mNext->currentText())); }));
    connect(mAlignment, &QComboBox::activated, this, guarded([this] { mDialog->OnAlignment(mAlignment->currentIndex()); }));
    connect(mSpacing, &QComboBox::activated, this, guarded([this] { mDialog->OnSpacing(mSpacing->currentIndex()); }));
    connect(mSetFont, &QPushButton::clicked, this, guarded([this] { mDialog->OnSetFont(); }));
    connect(mApplyFontToAll, &QPushButton::clicked, this, guarded([this] { mDialog->OnApplyFontToAll(); }));
    connect(mNew, &QPushButton::clicked, this, guarded([this] {
                mDialog->NewElement();
                // Scrolls after the list has been refilled, so that its end is in view.
                mList->scrollToBottom();
            }));
    connect(mDelete, &QPushButton::clicked, this, guarded([this] { mDialog->DeleteElement(); }));
    connect(mTemplates, &QComboBox::activated, this, [this](int index) {
        // Entry 0 is the title and stands for no file. The upper test keeps the lookup below
        // within mTemplateFiles.
        if (index <= 0 || index > static_cast<int>(mTemplateFiles.size()))
            return;
        // A copy, taken before the pop-up changes: entry 3 reads mTemplateFiles[2].
        const std::filesystem::path file = mTemplateFiles[static_cast<std::size_t>(index - 1)];
        // The pop-up works as a menu: it goes back to its title, and the same template can be
        // chosen again. This does not send activated, so the handler is not entered twice.
        mTemplates->setCurrentIndex(0);
        applyElementsFromFile(file);
    });
    connect(mTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        SendUsageEvent(MQString(tab == 0 ? "Paragraph Tab" : "Font Tab"));
    });
    // The steppers hand over the value from before the step, which the handlers need in order to
    // undo a refused one.
    mLeft->setChangeAction([this](double before) {
        if (!mShowing)
            MCRunGuarded([this, before] { leftIndentValueChanged(before); });
    });
    mRight->setChangeAction([this](double before) {
        if (!mShowing)
            MCRunGuarded([this, before] { rightIndentValueChanged(before); });
    });
}

// Cuts the field down to one character, offers it to the logic and then shows whatever shortcut
// the element has. The field may therefore differ afterwards from what was typed.
void MCEditElementsDialogController::limitToOneCharacter()
{
    QString text = mShortcut->text();
    // With "A" in the field and B typed, the text is "AB" or "BA" depending on the caret; B is the
    // first character not in mLastShortCharEntered, so it is taken. Typing A again gives "AA",
    // where nothing is new, and the front character is used.
    if (text.size() > 1) {
        // The character typed, not the one the field held.
        const auto fresh = std::find_if(text.begin(), text.end(),
                                        [this](QChar c) { return !mLastShortCharEntered.contains(c); });
        text = QString(fresh != text.end() ? *fresh : text.front());
    }
    // An emptied field leaves the remembered character as it was, but the empty text still goes to
    // the logic below.
    if (!text.isEmpty())
        mLastShortCharEntered = text;
    mDialog->OnShortcutChanged(StdString(text));
    // Read back from the element, since the logic decides what is kept. With no element at the
    // selected position the field is emptied.
    const MQElement* element = mDialog->GetElements().GetElementAt(mDialog->GetSelectedElement());
    const bool showing = std::exchange(mShowing, true);
    mShortcut->setText(element != nullptr ? StringWithStdString(element->GetShortcut()) : QString());
    // Leaves the character selected, so that the next key replaces it instead of making a second
    // one.
    mShortcut->selectAll();
    mShowing = showing;
}

// Runs on each change of the text, whether typed or chosen from the list, and passes a number to
// the logic even after a refusal.
void MCEditElementsDialogController::spaceBeforeChanged(const QString& typed)
{
    QString text = typed;
    if (MQElementsDialog::IsSpaceBeforeText(StdString(text))) {
        mLastLegitSpaceBeforeValueEntered = text;
    } else {
        mDialog->ShowSpaceBeforeError();
        // Text that is not accepted is replaced by the last that was: if "2x" is refused after
        // "2", the field returns to "2" and the logic is given 2 once more.
        text = mLastLegitSpaceBeforeValueEntered;
    }
    const bool showing = std::exchange(mShowing, true);
    // Sends editTextChanged when the text differs, so the flag keeps this function from being
    // entered again for its own correction.
    mSpaceBefore->setEditText(text);
    mShowing = showing;
    // Text that does not read as a number, the empty one included, converts to 0.
    mDialog->OnSpaceBefore(text.toInt());
}

void MCEditElementsDialogController::leftIndentValueChanged(double before)
{
    const bool showing = std::exchange(mShowing, true);
    // True means the logic refused the indent. The flag stays raised through the whole handler, so
    // that setting the value and range here does not start another round.
    if (mDialog->OnLeftIndent(mLeft->inchesValue())) {
        // Back where it was, and no further up.
        mLeft->setInchesValue(before);
        // The value goes back first, so that it fits the new range. If a step from 2.0 to 2.1 is
        // refused, the stepper returns to 2.0 and its upper end becomes 2.0.
        mLeft->setRange(mLeft->minimum(), before);
    } else {
        // An accepted step opens the upper end again: after the refusal at 2.0, a step down to 1.9
        // brings back the limit of kMaximumIndent.
        mLeft->setRange(mLeft->minimum(), kMaximumIndent);
    }
    mShowing = showing;
}

void MCEditElementsDialogController::rightIndentValueChanged(double before)
{
    const bool showing = std::exchange(mShowing, true);
    if (mDialog->OnRightIndent(mRight->inchesValue())) {
        mRight->setInchesValue(before);
        // The mirror of the left side: it is the lower end that closes. If a step from 1.0 to 0.9
        // is refused, the range starts at 1.0 until an accepted step sets it back to 0.
        mRight->setRange(before, mRight->maximum());
    } else {
        mRight->setRange(0.0, mRight->maximum());
    }
    mShowing = showing;
}

// Fills the pop-up and mTemplateFiles side by side, one entry for each file after the title. It
// can be run again, since it starts by emptying both.
void MCEditElementsDialogController::fillTemplatePopup(const std::filesystem::path& folder)
{
    // Removes the second entry until the title alone is left.
    while (mTemplates->count() > 1)
        mTemplates->removeItem(1);
    mTemplateFiles.clear();
    // An empty folder argument means the application's own Templates folder.
    const std::filesystem::path root = folder.empty() ? TemplatesFolder() : folder;
    std::error_code error;
    // The error_code form reports a missing or unreadable folder as false instead of throwing, so
    // the dialog still opens, just without templates.
    if (root.empty() || !std::filesystem::is_directory(root, error))
        return;
    // Collected first and sorted afterwards, because the order in which a directory is walked is
    // not defined. An error on the way ends the walk but keeps the files found so far.
    std::vector<std::filesystem::path> files;
    // The kinds of template stand in folders of their own.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error))
            files.push_back(it->path());
    }
    // Sorts by whole path, so the templates of one folder stand together.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        // Skipped before either list grows; adding to one and not the other would shift every
        // later entry to the wrong file.
        if (!MQXMLDocumentFactory::Get().IsScriptFile(MQFileSpec::FromNativePath(file.native())))
            continue;
        // Shows the file name without folder or extension. Two files of the same name in different
        // folders give equal entries, and their position tells them apart.
        mTemplates->addItem(QString::fromStdString(file.stem().string()));
        mTemplateFiles.push_back(file);
    }
}

void MCEditElementsDialogController::applyElementsFromFile(const std::filesystem::path& file)
{
    // A file that cannot be read is told here; the working copy is untouched.
    MCRunGuarded([&] { mDialog->ApplyElementsFromFile(MQFileSpec::FromNativePath(file.native())); });
    // Runs after a failed reading as well, when it shows the unchanged working copy again.
    reloadAfterApplying();
}

void MCEditElementsDialogController::reloadAfterApplying()
{
    // The list and both pop-ups come before Refresh, because showing an element looks up names in
    // the pop-ups and would find nothing for an element that has just arrived.
    mDialog->PopulateElementsList();
    mDialog->LoadPaginatePopup();
    mDialog->LoadElementPopup();
    // Nothing may be selected after the list was replaced; the first element is then taken.
    // SelectElement holds its signal back, so the Refresh below is what fills the fields.
    if (mDialog->GetSelectedElement() < 0)
        mDialog->SelectElement(0);
    mDialog->Refresh();
}

void MCEditElementsDialogController::onApplyOther()
{
    QFileDialog panel(this, QStringLiteral("Open : Marrowquill"));
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setNameFilter(QStringLiteral("Marrowquill scripts (*.mqx *.mqxt)"));
    // Cancelling the panel, or accepting it without a file, leaves the elements alone.
    if (MCModalStack::RunModal(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;
    applyElementsFromFile(std::filesystem::path(panel.selectedFiles().front().toStdString()));
}

void MCEditElementsDialogController::ok()
{
    // Written before the window ends. If this throws, done() is not reached, and the window stays
    // open with the edits still in it.
    mDialog->ApplyTo(mDocument);
    done(QDialog::Accepted);
}

void MCEditElementsDialogController::cancel()
{
    // Ends without ApplyTo, so the edits go away with the controller and its working copy.
    done(QDialog::Rejected);
}

void MCEditElementsDialogController::doElementsDialog(MQSPDocument& document)
{
    // Lives on the stack for the length of the modal run. The result is not looked at, because
    // ok() has already written the elements to the document by then.
    MCEditElementsDialogController controller(document, MCSheetWindowFor(&document));
    controller.setWindowModality(Qt::ApplicationModal);
    MCModalStack::RunModal(controller);
}
