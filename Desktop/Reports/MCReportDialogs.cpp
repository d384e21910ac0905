// The report dialogs' controls.
#include "Desktop/Reports/MCReportDialogs.h"

#include "Common/Reports/MQReports.h"
#include "Common/Reports/MQScriptNoteReport.h"

#include "Common/Foundation/MQMacRoman.h"

#include "Desktop/Framework/MCModalStack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString ReportDialogText(const std::string& macRoman) { return QString::fromStdString(MQMacRoman::ToUtf8(macRoman)); }
std::string ReportDialogBytes(const QString& text) { return MQMacRoman::FromUtf8Lossy(text.toStdString()); }

void AddComboTitle(QComboBox* combo, const std::string& title)
{
    if (combo != nullptr)
        combo->addItem(ReportDialogText(title));
}

// A title no item has leaves the selection.
void SelectComboTitle(QComboBox* combo, const std::string& title)
{
    if (combo == nullptr)
        return;
    const int index = combo->findText(ReportDialogText(title), Qt::MatchExactly);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

std::string ComboTitle(const QComboBox* combo)
{
    return combo == nullptr || combo->currentIndex() < 0 ? std::string() : ReportDialogBytes(combo->currentText());
}

} // namespace

// ---- The base controller.

MCReportDialogController::MCReportDialogController(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    mForm = new QFormLayout;
    layout->addLayout(mForm);
    mSelectFont = new QComboBox(this);
    mSelectFont->setObjectName(QStringLiteral("selectFont"));
    auto* fonts = new QFormLayout;
    fonts->addRow(tr("Font:"), mSelectFont);
    layout->addLayout(fonts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

MCReportDialogController::~MCReportDialogController() = default;

bool MCReportDialogController::Run(MQReportFactory& factory)
{
    if (mDialog == nullptr)
        return false;
    mDialog->Show();
    if (MCModalStack::RunModal(*this) != QDialog::Accepted)
        return false;
    mDialog->Apply();
    mDialog->RunReport(factory);
    return true;
}

// ---- The pop-up templates.

template <class Dialog, class Controller>
void MCReportDialogWithFontCombo<Dialog, Controller>::AddFontItem(const std::string& title)
{
    AddComboTitle(mController != nullptr ? mController->selectFont() : nullptr, title);
}
template <class Dialog, class Controller>
void MCReportDialogWithFontCombo<Dialog, Controller>::SelectFontItem(const std::string& title)
{
    SelectComboTitle(mController != nullptr ? mController->selectFont() : nullptr, title);
}
template <class Dialog, class Controller>
std::string MCReportDialogWithFontCombo<Dialog, Controller>::GetSelectedFont() const
{
    return ComboTitle(mController != nullptr ? mController->selectFont() : nullptr);
}

template <class Dialog, class Controller>
void MCReportDialogWithSortCombo<Dialog, Controller>::AddSortItem(const std::string& title)
{
    AddComboTitle(this->mController != nullptr ? this->mController->sortBy() : nullptr, title);
}
template <class Dialog, class Controller>
void MCReportDialogWithSortCombo<Dialog, Controller>::SelectSortItem(const std::string& title)
{
    SelectComboTitle(this->mController != nullptr ? this->mController->sortBy() : nullptr, title);
}
template <class Dialog, class Controller>
std::string MCReportDialogWithSortCombo<Dialog, Controller>::GetSelectedSort() const
{
    return ComboTitle(this->mController != nullptr ? this->mController->sortBy() : nullptr);
}

template class MCReportDialogWithFontCombo<MQLocationReportDialog, MCLocationReportDialogController>;
template class MCReportDialogWithSortCombo<MQLocationReportDialog, MCLocationReportDialogController>;
template class MCReportDialogWithFontCombo<MQScriptNoteReportDialog, MCScriptNotesDialogController>;

// ---- Location report.

MCLocationReportDialogController::MCLocationReportDialogController(std::int32_t command, MQSPDocument* document,
                                                                   QWidget* parent)
    : MCReportDialogController(tr("Location Report"), parent), mSortBy(new QComboBox(this))
{
    mSortBy->setObjectName(QStringLiteral("sortBy"));
    Form()->addRow(tr("Sort by:"), mSortBy);
    mLogic = std::make_unique<MCReportDialogWithSortCombo<MQLocationReportDialog, MCLocationReportDialogController>>(
        command, document, this);
    SetDialog(mLogic.get());
}

MCLocationReportDialogController::~MCLocationReportDialogController() = default;

// ---- ScriptNote report.

void MCScriptNotesReportDialog::SetNoteTypeList(const std::vector<MQCheckListItem>& items)
{
    if (mController != nullptr)
        mController->setElementList(items);
}
std::vector<MQCheckListItem> MCScriptNotesReportDialog::GetNoteTypeList() const
{
    return mController != nullptr ? mController->getSelected() : std::vector<MQCheckListItem>{};
}
void MCScriptNotesReportDialog::SetFieldList(const std::vector<MQCheckListItem>& items)
{
    if (mController != nullptr)
        mController->setFieldList(items);
}
std::vector<MQCheckListItem> MCScriptNotesReportDialog::GetFieldList() const
{
    std::vector<MQCheckListItem> items;
    if (mController == nullptr)
        return items;
    for (const QCheckBox* box : mController->fieldCheckBoxes())
        items.push_back(MQCheckListItem{ReportDialogBytes(box->text()), box->isChecked()});
    return items;
}
void MCScriptNotesReportDialog::SelectSortChoice(const std::string& text)
{
    SelectComboTitle(mController != nullptr ? mController->sortScriptNotes() : nullptr, text);
}
std::string MCScriptNotesReportDialog::GetSortChoice() const
{
    return ComboTitle(mController != nullptr ? mController->sortScriptNotes() : nullptr);
}

MCScriptNotesDialogController::MCScriptNotesDialogController(std::int32_t command, MQSPDocument* document,
                                                             QWidget* parent)
    : MCReportDialogController(tr("ScriptNote Report"), parent), mTypes(new QTableWidget(0, 1, this)),
      mSort(new QComboBox(this))
{
    mTypes->setObjectName(QStringLiteral("elementListTableView"));
    mTypes->horizontalHeader()->hide();
    mTypes->verticalHeader()->hide();
    mTypes->horizontalHeader()->setStretchLastSection(true);
    Form()->addRow(tr("Note types:"), mTypes);
    // The titles are the fields' names the report and its options know.
    const std::vector<std::string>& titles = MQScriptNoteReport::FieldTitles();
    for (std::size_t i = 0; i < mFields.size(); ++i) {
        mFields[i] = new QCheckBox(ReportDialogText(titles[i]), this);
        Form()->addRow(QString(), mFields[i]);
    }
    mSort->setObjectName(QStringLiteral("sortScriptNotes"));
    for (const std::string& choice : MQScriptNoteReport::SortChoices())
        AddComboTitle(mSort, choice);
    Form()->addRow(tr("Sort by:"), mSort);
    mLogic = std::make_unique<MCScriptNotesReportDialog>(command, document, this);
    SetDialog(mLogic.get());
}

MCScriptNotesDialogController::~MCScriptNotesDialogController() = default;

void MCScriptNotesDialogController::setElementList(const std::vector<MQCheckListItem>& items)
{
    mTypes->setRowCount(static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* row = new QTableWidgetItem(ReportDialogText(items[i].name));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(items[i].on ? Qt::Checked : Qt::Unchecked);
        mTypes->setItem(static_cast<int>(i), 0, row);
    }
}

std::vector<MQCheckListItem> MCScriptNotesDialogController::getSelected() const
{
    std::vector<MQCheckListItem> items;
    for (int i = 0; i < mTypes->rowCount(); ++i) {
        const QTableWidgetItem* row = mTypes->item(i, 0);
        if (row != nullptr)
            items.push_back(MQCheckListItem{ReportDialogBytes(row->text()), row->checkState() == Qt::Checked});
    }
    return items;
}

void MCScriptNotesDialogController::setFieldList(const std::vector<MQCheckListItem>& items)
{
    if (items.empty())
        return;
    for (std::size_t i = 0; i < mFields.size() && i < items.size(); ++i)
        mFields[i]->setChecked(items[i].on);
}

// ---- Character report.

class MCCharacterReportDialogController::Logic
    : public MCReportDialogWithFontCombo<MQCharacterReportDialog, MCCharacterReportDialogController> {
public:
    using MCReportDialogWithFontCombo::MCReportDialogWithFontCombo;
    void SetCharacters(const std::vector<std::string>& names, const std::string& selected) override
    {
        for (const std::string& name : names)
            AddComboTitle(mController->characters(), name);
        SelectComboTitle(mController->characters(), selected);
    }
    std::string GetSelectedCharacter() const override { return ComboTitle(mController->characters()); }
    void SetFlags(bool headings, bool dialogue, bool arcBeats) override
    {
        mController->flags()[0]->setChecked(headings);
        mController->flags()[1]->setChecked(dialogue);
        mController->flags()[2]->setChecked(arcBeats);
    }
    void GetFlags(bool& headings, bool& dialogue, bool& arcBeats) const override
    {
        headings = mController->flags()[0]->isChecked();
        dialogue = mController->flags()[1]->isChecked();
        arcBeats = mController->flags()[2]->isChecked();
    }
};

template class MCReportDialogWithFontCombo<MQCharacterReportDialog, MCCharacterReportDialogController>;

MCCharacterReportDialogController::MCCharacterReportDialogController(std::int32_t command, MQSPDocument* document,
                                                                     QWidget* parent)
    : MCReportDialogController(tr("Character Report"), parent), mCharacters(new QComboBox(this))
{
    mCharacters->setObjectName(QStringLiteral("characters"));
    Form()->addRow(tr("Character:"), mCharacters);
    const QString titles[] = {tr("Scene Headings"), tr("Dialogue"), tr("Arc Beats")};
    for (std::size_t i = 0; i < mFlags.size(); ++i) {
        mFlags[i] = new QCheckBox(titles[i], this);
        Form()->addRow(QString(), mFlags[i]);
    }
    mLogic = std::make_unique<Logic>(command, document, this);
    SetDialog(mLogic.get());
}

MCCharacterReportDialogController::~MCCharacterReportDialogController() = default;

// ---- Statistics report.

class MCStatReportDialogController::Logic
    : public MCReportDialogWithFontCombo<MQStatReportSheet, MCStatReportDialogController> {
public:
    using MCReportDialogWithFontCombo::MCReportDialogWithFontCombo;
    void SetFlags(bool characters, bool scenes, bool profanity) override
    {
        mController->flags()[0]->setChecked(characters);
        mController->flags()[1]->setChecked(scenes);
        mController->flags()[2]->setChecked(profanity);
    }
    void GetFlags(bool& characters, bool& scenes, bool& profanity) const override
    {
        characters = mController->flags()[0]->isChecked();
        scenes = mController->flags()[1]->isChecked();
        profanity = mController->flags()[2]->isChecked();
    }
};

template class MCReportDialogWithFontCombo<MQStatReportSheet, MCStatReportDialogController>;

MCStatReportDialogController::MCStatReportDialogController(std::int32_t command, MQSPDocument* document,
                                                           QWidget* parent)
    : MCReportDialogController(tr("Statistics Report"), parent)
{
    const QString titles[] = {tr("Character Statistics"), tr("Scene Statistics"), tr("Profanity Statistics")};
    for (std::size_t i = 0; i < mFlags.size(); ++i) {
        mFlags[i] = new QCheckBox(titles[i], this);
        Form()->addRow(QString(), mFlags[i]);
    }
    mLogic = std::make_unique<Logic>(command, document, this);
    SetDialog(mLogic.get());
}

MCStatReportDialogController::~MCStatReportDialogController() = default;

// ---- By command.

bool MCRunReportDialog(std::int32_t command, MQSPDocument& document, MQReportFactory& factory, QWidget* parent)
{
    std::unique_ptr<MCReportDialogController> dialog;
    switch (command) {
    case MQReportCommands::kScriptNoteReport:
        dialog = std::make_unique<MCScriptNotesDialogController>(command, &document, parent);
        break;
    case MQReportCommands::kCharacterReport:
        dialog = std::make_unique<MCCharacterReportDialogController>(command, &document, parent);
        break;
    case MQReportCommands::kLocationReport:
        dialog = std::make_unique<MCLocationReportDialogController>(command, &document, parent);
        break;
    case MQReportCommands::kStatisticsReport:
        dialog = std::make_unique<MCStatReportDialogController>(command, &document, parent);
        break;
    default:
        return false;
    }
    return dialog->Run(factory);
}

bool MCHasReportDialog(std::int32_t command)
{
    return command == MQReportCommands::kScriptNoteReport || command == MQReportCommands::kCharacterReport
           || command == MQReportCommands::kLocationReport || command == MQReportCommands::kStatisticsReport;
}
