// The SmartType settings sheet of a script window: one of the six lists in
// a table with its edit field, the list buttons, the separator of the two
// lists that have one, and the application's SmartType options.
#pragma once

#include "Common/Dialogs/MQSmartTypeSettingsDialog.h"

#include <QAbstractListModel>
#include <QDialog>

#include <memory>

class MCColorWell;
class MCSmartTypeSettingsDialogController;
class MQSPDocument;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The table's rows, moved by dragging inside the table only.
class MCSmartTypeRowsModel : public QAbstractListModel {
public:
    static constexpr const char* kDragType = "application/x-kSmartTypeDataType";

    MCSmartTypeRowsModel(MQSmartTypeSettingsDialog& dialog, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Only this table's own rows, moved, with a first row still inside it.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    void Reload();
    void RowChanged(int row);
    // The view chose the row after the drop; the rows themselves moved.
    int lastDropRow() const { return mLastDropRow; }

private:
    // The dragged rows' first index, -1 for a drag from anywhere else.
    int DraggedRow(const QMimeData* data) const;

    MQSmartTypeSettingsDialog& mDialog;
    int mLastDropRow = -1;
};

class MCSmartTypeSettingsDialog : public MQSmartTypeSettingsDialog {
public:
    // The default name of a new entry.
    static constexpr const char* kNewEntryName = "New Entry";

    // The sheet on the document's window, shown at once; it deletes itself
    // when it ends.
    static MCSmartTypeSettingsDialog* editSmartType(MQSPDocument& document);
    // The sheet open now, null with none.
    static MCSmartTypeSettingsDialog* current();

    explicit MCSmartTypeSettingsDialog(MQSPDocument& document);
    ~MCSmartTypeSettingsDialog() override;

    MCSmartTypeSettingsDialogController& controller() const { return *mController; }

private:
    MQSPDocument& mDocument;
    std::unique_ptr<MCSmartTypeSettingsDialogController> mController;
};

class MCSmartTypeSettingsDialogController : public QDialog {
public:
    MCSmartTypeSettingsDialogController(MCSmartTypeSettingsDialog& dialog, QWidget* window);
    ~MCSmartTypeSettingsDialogController() override;

    void buildPopUp(int position);
    void buildTable();
    void dataToControl();
    void editTextToCell();
    void editSeperatorTextValue();
    void doNewButton();
    void doDelete();
    void doRebuildButton();
    void doAlphabetizeButton();
    void initSmartTypeOption();
    void saveSmartTypeOption();
    void ok();
    void cancel();

    // -1 with none.
    int selectedRow() const;
    void selectRow(int row);

    QTabWidget* multiPanelView() const { return mTabs; }
    QComboBox* listPopUp() const { return mListPopUp; }
    QTableView* listTable() const { return mTable; }
    MCSmartTypeRowsModel* listModel() const { return mModel; }
    QLineEdit* editText() const { return mEditText; }
    QPushButton* newButton() const { return mNew; }
    QPushButton* reBuildButton() const { return mRebuild; }
    QPushButton* alphabetizeButton() const { return mAlphabetize; }
    QPushButton* deleteButton() const { return mDelete; }
    QLineEdit* editSeparatorText() const { return mSeparatorText; }
    QWidget* seperatorContainer() const { return mSeparatorContainer; }
    QCheckBox* smartTypeCharCheck() const { return mChecks[0]; }
    QCheckBox* smartTypeSlugCheck() const { return mChecks[1]; }
    QCheckBox* smartTypeTransCheck() const { return mChecks[2]; }
    QCheckBox* guessCharacterCheck() const { return mChecks[3]; }
    QCheckBox* tabToCharacterExtCheck() const { return mChecks[4]; }
    QCheckBox* alphabetizeCheck() const { return mChecks[5]; }
    QCheckBox* autoPositionWindowCheck() const { return mChecks[6]; }
    QCheckBox* useSmartTypeWindowCheck() const { return mChecks[7]; }
    MCColorWell* colorPicker() const { return mColorPicker; }

private:
    MCSmartTypeSettingsDialog& mDialog;
    QTabWidget* mTabs = nullptr;
    QComboBox* mListPopUp = nullptr;
    QTableView* mTable = nullptr;
    MCSmartTypeRowsModel* mModel = nullptr;
    QLineEdit* mEditText = nullptr;
    QPushButton* mNew = nullptr;
    QPushButton* mRebuild = nullptr;
    QPushButton* mAlphabetize = nullptr;
    QPushButton* mDelete = nullptr;
    QLineEdit* mSeparatorText = nullptr;
    QWidget* mSeparatorContainer = nullptr;
    QCheckBox* mChecks[8] = {};
    MCColorWell* mColorPicker = nullptr;
    bool mShowing = false;
};
