// The Revisions sheet: the list of revision sets with the editor of the
// selected one, the active set and the marking settings, over the dialog
// logic's working copy. Nothing reaches the script before OK.
#pragma once

#include "Common/Dialogs/MQRevisionsDialog.h"

#include <QDialog>

#include <array>
#include <memory>

class MCColorWell;
class MCMarginsStepperController;
class MCStringVectorTableViewController;
class MQSPDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

class MCRevisionDialogController : public QDialog {
public:
    MCRevisionDialogController(MQRevisionsDialog& dialog, QWidget* parent);
    ~MCRevisionDialogController() override;

    QListView* revisionNumberTable() const { return mList; }
    MCStringVectorTableViewController& revisionNumberList() const { return *mTable; }
    QLabel* revisionSetField() const { return mActive; }
    QPushButton* nextSetButton() const { return mNext; }
    MCMarginsStepperController* rMarkLocationStepper() const { return mMarkLocation; }
    QCheckBox* revisionModeCheck() const { return mRevisionMode; }
    QCheckBox* allRevisionTextCheck() const { return mAllText; }
    QCheckBox* allRevisionMarkCheck() const { return mAllMarks; }
    QRadioButton* revisionSetMatrix(int row) const { return mShown[static_cast<std::size_t>(row)]; }
    QCheckBox* showPageColorCheck() const { return mShowPageColor; }
    QLineEdit* editRevSetField() const { return mName; }
    QLineEdit* revisionMarkField() const { return mMark; }
    QComboBox* revisionPageColorPopUpButton() const { return mPageColor; }
    MCColorWell* colorPicker() const { return mColor; }
    // bold, underline, word underline, dotted underline, strike-out
    QCheckBox* styleCheck(int index) const { return mStyles[static_cast<std::size_t>(index)]; }
    QRadioButton* pageStyleMatrix(int row) const { return row == 0 ? mFull : mPartial; }
    QPushButton* newButton() const { return mNew; }
    QPushButton* deleteButton() const { return mDelete; }

    void addRevision();
    void deleteSelectedRevision();
    void gotoNextRevision();
    // Stores the editor's values into the selected set.
    void changeRevision();
    void revisionSetSelected(int row);
    void acceptChanges();
    void cancel();
    // Selects the row of the list and shows its set.
    void selectRow(int row);

private:
    void regenerateList();
    void updateActiveRevision();
    void updateEditor();
    MQRevisionObject* selectedSet();

    MQRevisionsDialog& mDialog;
    QListView* mList;
    MCStringVectorTableViewController* mTable;
    QLabel* mActive;
    QPushButton* mNext;
    MCMarginsStepperController* mMarkLocation;
    QCheckBox* mRevisionMode;
    QCheckBox* mAllText;
    QCheckBox* mAllMarks;
    std::array<QRadioButton*, 3> mShown{};
    QCheckBox* mShowPageColor;
    QLineEdit* mName;
    QLineEdit* mMark;
    QComboBox* mPageColor;
    MCColorWell* mColor;
    std::array<QCheckBox*, 5> mStyles{};
    QRadioButton* mFull;
    QRadioButton* mPartial;
    QPushButton* mNew;
    QPushButton* mDelete;
    std::int32_t mRevisionsShown = 0;
    bool mShowing = false;
};

// The sheet of one script document: owns the logic and the window.
class MCRevisionsSheet {
public:
    explicit MCRevisionsSheet(MQSPDocument& document);
    ~MCRevisionsSheet();

    // Begins the sheet on the script's window; one at a time.
    static void RunRevisionsSheet(MQSPDocument& document);
    static MCRevisionsSheet* current();

    MQRevisionsDialog& dialog() const { return *mDialog; }
    MCRevisionDialogController& controller() const { return *mController; }
    MQSPDocument& document() const { return mDocument; }

private:
    MQSPDocument& mDocument;
    std::shared_ptr<MQRevisionsDialog> mDialog;
    std::unique_ptr<MCRevisionDialogController> mController;
};
