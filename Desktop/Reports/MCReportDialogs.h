// The report dialogs on the desktop: a QDialog each over the dialog logic
// of its report, with a font pop-up, and a sort pop-up where the report
// sorts. Apply (the OK button) writes the controls into the options and
// runs the report; the options store themselves when the dialog goes.
#pragma once

#include "Common/Reports/MQReportDialogs.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class MQReportFactory;
class QCheckBox;
class QComboBox;
class QTableWidget;

// The controls every report dialog has, and the run of one.
class MCReportDialogController : public QDialog {
public:
    MCReportDialogController(const QString& title, QWidget* parent);
    ~MCReportDialogController() override;

    QComboBox* selectFont() const { return mSelectFont; }
    MQReportDialog* dialog() const { return mDialog; }

    // Shows the options, runs the dialog modally and, confirmed, applies
    // them and runs the report. Answers whether it was confirmed.
    bool Run(MQReportFactory& factory);

protected:
    void SetDialog(MQReportDialog* dialog) { mDialog = dialog; }
    // Rows above the font row and the buttons.
    class QFormLayout* Form() const { return mForm; }

private:
    QComboBox* mSelectFont;
    QFormLayout* mForm;
    MQReportDialog* mDialog = nullptr;
};

// The font pop-up operations over a controller's selectFont.
template <class Dialog, class Controller>
class MCReportDialogWithFontCombo : public Dialog {
public:
    MCReportDialogWithFontCombo(std::int32_t command, MQSPDocument* document, Controller* controller)
        : Dialog(command, document), mController(controller)
    {
    }
    void AddFontItem(const std::string& title) override;
    void SelectFontItem(const std::string& title) override;
    std::string GetSelectedFont() const override;

protected:
    Controller* mController;
};

// And the sort pop-up over the controller's sortBy.
template <class Dialog, class Controller>
class MCReportDialogWithSortCombo : public MCReportDialogWithFontCombo<Dialog, Controller> {
public:
    using MCReportDialogWithFontCombo<Dialog, Controller>::MCReportDialogWithFontCombo;
    void AddSortItem(const std::string& title) override;
    void SelectSortItem(const std::string& title) override;
    std::string GetSelectedSort() const override;
};

class MCLocationReportDialogController : public MCReportDialogController {
public:
    MCLocationReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCLocationReportDialogController() override;
    QComboBox* sortBy() const { return mSortBy; }

private:
    QComboBox* mSortBy;
    std::unique_ptr<MCReportDialogWithSortCombo<MQLocationReportDialog, MCLocationReportDialogController>> mLogic;
};

class MCScriptNotesDialogController;

class MCScriptNotesReportDialog
    : public MCReportDialogWithFontCombo<MQScriptNoteReportDialog, MCScriptNotesDialogController> {
public:
    using MCReportDialogWithFontCombo::MCReportDialogWithFontCombo;
    void SetNoteTypeList(const std::vector<MQCheckListItem>& items) override;
    std::vector<MQCheckListItem> GetNoteTypeList() const override;
    void SetFieldList(const std::vector<MQCheckListItem>& items) override;
    std::vector<MQCheckListItem> GetFieldList() const override;
    void SelectSortChoice(const std::string& text) override;
    std::string GetSortChoice() const override;
};

class MCScriptNotesDialogController : public MCReportDialogController {
public:
    MCScriptNotesDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCScriptNotesDialogController() override;

    // The note type table: one checkable row a type.
    QTableWidget* elementListTableView() const { return mTypes; }
    void setElementList(const std::vector<MQCheckListItem>& items);
    std::vector<MQCheckListItem> getSelected() const;
    // The first seven items' flags set the field boxes, in their order.
    void setFieldList(const std::vector<MQCheckListItem>& items);
    const std::array<QCheckBox*, 7>& fieldCheckBoxes() const { return mFields; }
    QComboBox* sortScriptNotes() const { return mSort; }

private:
    QTableWidget* mTypes;
    std::array<QCheckBox*, 7> mFields{};
    QComboBox* mSort;
    std::unique_ptr<MCScriptNotesReportDialog> mLogic;
};

// Until the full set of sheets: the character choice and the three flags.
class MCCharacterReportDialogController : public MCReportDialogController {
public:
    MCCharacterReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCCharacterReportDialogController() override;
    QComboBox* characters() const { return mCharacters; }
    const std::array<QCheckBox*, 3>& flags() const { return mFlags; }

private:
    class Logic;
    QComboBox* mCharacters;
    std::array<QCheckBox*, 3> mFlags{};
    std::unique_ptr<Logic> mLogic;
};

class MCStatReportDialogController : public MCReportDialogController {
public:
    MCStatReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCStatReportDialogController() override;
    const std::array<QCheckBox*, 3>& flags() const { return mFlags; }

private:
    class Logic;
    std::array<QCheckBox*, 3> mFlags{};
    std::unique_ptr<Logic> mLogic;
};

// The dialog of a report command for the document, run modally; false for
// a command without one.
bool MCRunReportDialog(std::int32_t command, MQSPDocument& document, MQReportFactory& factory,
                       QWidget* parent = nullptr);
// Whether the command's report has its dialog yet.
bool MCHasReportDialog(std::int32_t command);
