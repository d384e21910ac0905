// The report dialogs on the desktop: a QDialog each over the dialog logic
// of its report, with a font pop-up, and a sort pop-up where the report
// sorts. Apply (the OK button) writes the controls into the options and
// runs the report; the options store themselves when the dialog goes.
#pragma once

#include "Common/Reports/MQReportDialogs.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class MQReportFactory;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

// The combo operations the dialog templates share: a title no item has
// selects nothing new (or, when told, clears the selection); no selection
// reads as the empty title.
void MCAddComboTitle(QComboBox* combo, const std::string& title);
void MCSelectComboTitle(QComboBox* combo, const std::string& title, bool clearOnMiss = false);
std::string MCComboTitle(const QComboBox* combo);

// The controls every report dialog has, and the run of one.
class MCReportDialogController : public QDialog {
public:
    MCReportDialogController(const QString& title, QWidget* parent);
    ~MCReportDialogController() override;

    QComboBox* selectFont() const { return mSelectFont; }
    QPushButton* okButton() const { return mOkButton; }
    QPushButton* cancelButton() const { return mCancelButton; }
    MQReportDialog* dialog() const { return mDialog; }

    // Shows the options, runs the dialog modally and, confirmed, applies
    // them and runs the report. Answers whether it was confirmed.
    bool Run(MQReportFactory& factory);
    // Shows the options in a sheet on the window and returns at once; OK
    // applies them and runs the report of the installed factory. The
    // controller deletes itself when the sheet ends.
    void BeginSheet(QWidget* window);
    // OK: the options stored, the report run. A failure is told in one
    // alert and goes no further; the source keeps its selection, scroll
    // position and dual dialogues. Answers whether the report ran.
    bool Confirm(MQReportFactory& factory);

protected:
    void SetDialog(MQReportDialog* dialog) { mDialog = dialog; }
    // Rows above the font row and the buttons.
    class QFormLayout* Form() const { return mForm; }

private:
    QComboBox* mSelectFont;
    QFormLayout* mForm;
    QPushButton* mOkButton = nullptr;
    QPushButton* mCancelButton = nullptr;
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
    void AddFontItem(const std::string& title) override
    {
        MCAddComboTitle(mController != nullptr ? mController->selectFont() : nullptr, title);
    }
    void SelectFontItem(const std::string& title) override
    {
        MCSelectComboTitle(mController != nullptr ? mController->selectFont() : nullptr, title);
    }
    std::string GetSelectedFont() const override
    {
        return MCComboTitle(mController != nullptr ? mController->selectFont() : nullptr);
    }

protected:
    Controller* mController;
};

// And the sort pop-up over the controller's sortBy.
template <class Dialog, class Controller>
class MCReportDialogWithSortCombo : public MCReportDialogWithFontCombo<Dialog, Controller> {
public:
    using MCReportDialogWithFontCombo<Dialog, Controller>::MCReportDialogWithFontCombo;
    void AddSortItem(const std::string& title) override
    {
        MCAddComboTitle(this->mController != nullptr ? this->mController->sortBy() : nullptr, title);
    }
    // A stored sort that is none of the items selects none: the report
    // keeps its unsorted order.
    void SelectSortItem(const std::string& title) override
    {
        MCSelectComboTitle(this->mController != nullptr ? this->mController->sortBy() : nullptr, title, true);
    }
    std::string GetSelectedSort() const override
    {
        return MCComboTitle(this->mController != nullptr ? this->mController->sortBy() : nullptr);
    }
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
    void SetAuthorList(const std::vector<MQCheckListItem>& items) override;
    std::vector<MQCheckListItem> GetAuthorList() const override;
    void SetFieldList(const std::vector<MQCheckListItem>& items) override;
    std::vector<MQCheckListItem> GetFieldList() const override;
    void SelectSortChoice(const std::string& text) override;
    std::string GetSortChoice() const override;
};

class MCScriptNotesDialogController : public MCReportDialogController {
public:
    MCScriptNotesDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCScriptNotesDialogController() override;

    // The author table: one checkable row an author.
    QTableWidget* elementListTableView() const { return mAuthors; }
    void setElementList(const std::vector<MQCheckListItem>& items);
    std::vector<MQCheckListItem> getSelected() const;
    // The first seven items' flags set the field boxes, in their order.
    void setFieldList(const std::vector<MQCheckListItem>& items);
    const std::array<QCheckBox*, 7>& fieldCheckBoxes() const { return mFields; }
    QComboBox* sortScriptNotes() const { return mSort; }

private:
    QTableWidget* mAuthors;
    std::array<QCheckBox*, 7> mFields{};
    QComboBox* mSort;
    std::unique_ptr<MCScriptNotesReportDialog> mLogic;
};

class MCCharacterReportDialogController;

// Keeps the last state written or read of each check box.
class MCCharacterReportDialog
    : public MCReportDialogWithFontCombo<MQCharacterReportDialog, MCCharacterReportDialogController> {
public:
    using MCReportDialogWithFontCombo::MCReportDialogWithFontCombo;
    void SetCharacters(const std::vector<std::string>& names, const std::string& selected) override;
    std::string GetSelectedCharacter() const override;
    void SetFlags(bool headings, bool dialogue, bool arcBeats) override;
    void GetFlags(bool& headings, bool& dialogue, bool& arcBeats) const override;

private:
    mutable bool mSceneHeadings = true;
    mutable bool mDialogue = true;
    mutable bool mArcBeats = true;
};

class MCCharacterReportDialogController : public MCReportDialogController {
public:
    MCCharacterReportDialogController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCCharacterReportDialogController() override;
    // One name a row, one row selectable.
    QTableWidget* characterListTableView() const { return mCharacters; }
    QCheckBox* includeHeadings() const { return mFlags[0]; }
    QCheckBox* includeDialogue() const { return mFlags[1]; }
    QCheckBox* includeArcBeats() const { return mFlags[2]; }
    const std::array<QCheckBox*, 3>& flags() const { return mFlags; }

private:
    QTableWidget* mCharacters;
    std::array<QCheckBox*, 3> mFlags{};
    std::unique_ptr<MCCharacterReportDialog> mLogic;
};

class MCStatReportSheetController;

class MCStatReportSheet : public MCReportDialogWithFontCombo<MQStatReportSheet, MCStatReportSheetController> {
public:
    using MCReportDialogWithFontCombo::MCReportDialogWithFontCombo;
    void SetFlags(bool characters, bool scenes, bool profanity) override;
    void GetFlags(bool& characters, bool& scenes, bool& profanity) const override;
};

class MCStatReportSheetController : public MCReportDialogController {
public:
    MCStatReportSheetController(std::int32_t command, MQSPDocument* document, QWidget* parent = nullptr);
    ~MCStatReportSheetController() override;
    QCheckBox* character() const { return mFlags[0]; }
    QCheckBox* scene() const { return mFlags[1]; }
    QCheckBox* profanity() const { return mFlags[2]; }
    const std::array<QCheckBox*, 3>& flags() const { return mFlags; }

private:
    std::array<QCheckBox*, 3> mFlags{};
    std::unique_ptr<MCStatReportSheet> mLogic;
};

// The controller of a report command's dialog, the commands tested in the
// order cast, location, scene, character, script, ScriptNote, statistics;
// null for any other number.
std::unique_ptr<MCReportDialogController> MCMakeReportDialog(std::int32_t command, MQSPDocument& document,
                                                             QWidget* parent = nullptr);
// The command's dialog as a sheet on a document window; nothing without a
// window, on a window that is no document window or for a command without
// a dialog. Answers whether it was shown.
bool MCShowReportSheet(std::int32_t command, QWidget* window, MQSPDocument& document);

// The dialog of a report command for the document, run modally; false for
// a command without one.
bool MCRunReportDialog(std::int32_t command, MQSPDocument& document, MQReportFactory& factory,
                       QWidget* parent = nullptr);
// Whether the command's report has its dialog yet.
bool MCHasReportDialog(std::int32_t command);
