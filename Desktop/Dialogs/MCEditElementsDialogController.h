// The Elements dialog's window: the element list, the Paragraph and Font
// tabs, the template list and the other-file panel, over the dialog logic's
// working copy. Application-modal; OK gives the copy to the script.
#pragma once

#include "Common/Dialogs/MQElementsDialog.h"

#include "Desktop/Dialogs/MCDialogSupport.h"

#include <QDialog>

#include <filesystem>
#include <memory>
#include <vector>

// Ties the logic of MQElementsDialog to a Qt window through two classes that refer to each other.
// The controller holds the widgets and owns an MCElementsDialog; that object overrides the logic's
// virtual calls for showing, enabling and reading, and has a reference back to the controller. The
// logic thus works the screen through the overrides, while mShowing tells the controller's own
// handlers that a change comes from the logic and not from the user. The element table is a Qt
// item model that holds its own list.
class MCEditElementsDialogController;
class MCMarginsStepperController;
class MQSPDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTabWidget;

// A table of a script's elements, by name.
class MCElementsListTableViewController : public MCTableViewController {
public:
    using MCTableViewController::MCTableViewController;
    ~MCElementsListTableViewController() override;

    // Qt views remember the rows a model reported, so a new list has to be announced by a model
    // reset or row signals; an attached view would otherwise keep indexes to rows that are gone.
    void setData(const MQElementList& elements);
    const MQElementList& elements() const { return mElements; }
    // Empty past the end.
    std::string nameAtRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // elements() returns a reference to this member, so the result must not be used after the
    // table is destroyed.
    MQElementList mElements;
};

// The logic's access to the window. It is owned by the controller it refers to, so the reference
// stays valid for its whole life.
class MCElementsDialog : public MQElementsDialog {
public:
    // The base constructor runs before mController is bound, and virtual calls made there do not
    // reach these overrides. Filling the window therefore has to start after construction.
    MCElementsDialog(const std::vector<MQElement>& elements, MCEditElementsDialogController& controller)
        : MQElementsDialog(elements), mController(controller)
    {
    }

    void RejectInput(const std::string& text) override;
    void PopulateElementsList() override;
    void EnableElementName(bool on) override;
    void FocusElementName() override;
    void EnableDeleteButton(bool on) override;
    void ShowElementName(const std::string& name) override;
    std::string GetElementNameText() override;
    void SelectElement(std::int32_t position) override;
    std::int32_t GetSelectedElement() override;
    void LoadPaginatePopup() override;
    void LoadElementPopup() override;
    void EnablePaginateAsPopup(bool on) override;
    void ShowPaginateAs(const std::string& name) override;
    void ShowShortcut(const std::string& shortcut) override;
    void ShowNextElement(const std::string& name) override;
    void ShowStartNewPage(bool on) override;
    void ShowFont(const std::string& text) override;
    // Each indent comes in two calls, a finished text for the label and a number of inches for the
    // stepper.
    void ShowLeftIndent(const std::string& text) override;
    void ShowLeftIndentStepper(double inches) override;
    void ShowRightIndent(const std::string& text) override;
    void ShowRightIndentStepper(double inches) override;
    void ShowSpaceBefore(std::int32_t value) override;
    void ShowAlignment(std::int32_t index) override;
    void ShowSpacing(std::int32_t index) override;

private:
    MCEditElementsDialogController& mController;
};

class MCEditElementsDialogController : public QDialog {
public:
    static constexpr double kMaximumIndent = 8.0;

    // The document is kept by reference and must outlive the dialog.
    MCEditElementsDialogController(MQSPDocument& document, QWidget* parent = nullptr,
                                   const std::filesystem::path& templates = {});
    ~MCEditElementsDialogController() override;

    // Runs the dialog application-modal for the document's script.
    static void doElementsDialog(MQSPDocument& document);

    // Dereferences without a check, so it may be called only once the constructor has created
    // mDialog.
    MCElementsDialog& elementsDialog() const { return *mDialog; }
    // The widget accessors hand out the live widgets without passing on ownership; callers must
    // not delete them.
    QLineEdit* elementEditField() const { return mName; }
    QListView* elementView() const { return mList; }
    MCElementsListTableViewController& elementsTable() const { return *mTable; }
    QPushButton* newButton() const { return mNew; }
    QPushButton* deleteButton() const { return mDelete; }
    QComboBox* applyTemplatePopUp() const { return mTemplates; }
    QCheckBox* startNewPageCheckbox() const { return mNewPage; }
    QComboBox* paginatePopUp() const { return mPaginate; }
    QLineEdit* shortcutKey() const { return mShortcut; }
    QComboBox* nextElementPopUp() const { return mNext; }
    QLabel* fontDescription() const { return mFont; }
    QComboBox* alignmentPopup() const { return mAlignment; }
    QComboBox* spacingPopup() const { return mSpacing; }
    QComboBox* spaceBeforeCombo() const { return mSpaceBefore; }
    MCMarginsStepperController* leftStepper() const { return mLeft; }
    MCMarginsStepperController* rightStepper() const { return mRight; }
    QLabel* leftIndentField() const { return mLeftText; }
    QLabel* rightIndentField() const { return mRightText; }
    const std::vector<std::filesystem::path>& templateFiles() const { return mTemplateFiles; }

    // The template list from the folder (none: the resources' "Templates").
    void fillTemplatePopup(const std::filesystem::path& folder = {});
    // Replaces the working copy by the elements of the file; a file that
    // cannot be read is told in an alert and changes nothing.
    void applyElementsFromFile(const std::filesystem::path& file);
    void onApplyOther();

    // Not overrides of QDialog's accept() and reject(), which Qt calls by itself, for instance
    // reject() on Escape.
    void ok();
    void cancel();

private:
    // Gives the overrides access to private state that has no accessor, such as mShowing.
    friend class MCElementsDialog;

    void connectControls();
    void limitToOneCharacter();
    void spaceBeforeChanged(const QString& text);
    void leftIndentValueChanged(double before);
    void rightIndentValueChanged(double before);
    void reloadAfterApplying();

    MQSPDocument& mDocument;
    // Destroyed before the QDialog base deletes its child widgets, so those children still exist
    // while the logic is torn down.
    std::unique_ptr<MCElementsDialog> mDialog;
    // The widget pointers have no default value; the constructor must set each one before an
    // accessor or an override uses it.
    QLineEdit* mName;
    QListView* mList;
    MCElementsListTableViewController* mTable;
    QPushButton* mNew;
    QPushButton* mDelete;
    QComboBox* mTemplates;
    QTabWidget* mTabs;
    QCheckBox* mNewPage;
    QComboBox* mPaginate;
    QLineEdit* mShortcut;
    QComboBox* mNext;
    QLabel* mFont;
    QPushButton* mSetFont;
    QPushButton* mApplyFontToAll;
    QComboBox* mAlignment;
    QComboBox* mSpacing;
    QComboBox* mSpaceBefore;
    MCMarginsStepperController* mLeft;
    MCMarginsStepperController* mRight;
    QLabel* mLeftText;
    QLabel* mRightText;
    std::vector<std::filesystem::path> mTemplateFiles;
    QString mLastShortCharEntered;
    QString mLastLegitSpaceBeforeValueEntered;
    // Set while the logic shows values, so that the controls do not answer.
    bool mShowing = false;
};
