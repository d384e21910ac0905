// The navigator's "Characters" tab on the desktop: the scene table with
// character columns on top ("Char"), and below it the current scene's cast
// with Add and Remove, in-place renaming of the non-speaking characters,
// reordering by drag and drop, and the selected character's arc beat.
#pragma once

#include "Desktop/Navigator/MCNavPanelController.h"

#include "Common/Navigator/MQNavCastListController.h"
#include "Common/Navigator/MQNavigatorWindow.h"

#include <QAbstractTableModel>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>
#include <memory>

class MCDynamicTable;
class MQDynamic;
class MQNavCastListController;
class QLineEdit;
class QPushButton;

class MCNavCastListNavigatorController : public MCNavPanelController {
public:
    static constexpr const char* kTableName = "Char";

    MCNavCastListNavigatorController();
    ~MCNavCastListNavigatorController() override;

    QWidget* GetView() override { return mView.get(); }
    void SetFilterText(const std::string& text) override;
    MQDynamic* GetDynamic() const override { return mDynamic.get(); }
    MCDynamicTable* GetTable() const { return mTable; }

private:
    std::unique_ptr<QWidget> mView;
    MCDynamicTable* mTable = nullptr; // owned by the binding
    std::shared_ptr<MQDynamic> mDynamic;
};

// A scene's cast as the table shows it: the name (editable for the
// controller's non-speaking characters) and the speaking icon. A row can
// be dragged between two others of the same table.
class MCCastListTableModel : public QAbstractTableModel {
public:
    static constexpr const char* kDragType = "application/x-marrowquill-cast-rows";
    static constexpr int kNameColumn = 0;
    static constexpr int kIconColumn = 1;

    // What a drop did: the document is told it changed.
    using Moved = std::function<void()>;
    MCCastListTableModel(MQNavCastListController* controller, bool dragAndDrop, Moved moved);

    void SetData(const MQCastEntryList& list);
    const MQCastEntryList& GetCastList() const { return mList; }
    std::string NameAtRow(int row) const;
    int FindRowWithName(const std::string& name) const;

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // Only between rows, and only rows of this list: the row travels as
    // decimal text and is checked against the list.
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    int DraggedRow(const QMimeData* data) const;

    MQCastEntryList mList;
    MQNavCastListController* mController;
    bool mDragAndDrop;
    Moved mMoved;
};

// Takes drops from itself only: another view's rows mean nothing here.
class MCCastListTableView : public QTableView {
public:
    using QTableView::QTableView;
    bool IsEditing() const { return state() == EditingState; }
    // A name being typed goes into the model and its editor closes.
    void CommitEditing();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The arc beat's editor: leaving it ends the edit.
class MCArcBeatEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<void()> didEndEditing;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class MCNavCastListController : public MCNavPanelController, public MQNavCastListController {
public:
    MCNavCastListController();
    ~MCNavCastListController() override;

    QWidget* GetView() override { return mView.get(); }
    void MakeFirstResponderIn(QWidget* window) override;
    void Update() override;

    void EnableCastTable() override;
    void DisableCastTable() override;
    void EditCharacter(const std::string& name) override;
    int GetSelectedRow() const override;
    std::string GetNameAtRow(int row) const override;
    void SelectRow(int row) override;
    void SetCastTableEnabled(bool enabled) override;
    void SetAddEnabled(bool enabled) override;
    void SetRemoveEnabled(bool enabled) override;
    void EnableArcBeat() override;
    void DisableArcBeat() override;
    void DeselectAll() override;
    void SetArcBeatText(const std::string& text) override;
    bool HasArcBeatEdit() const override { return mBeat != nullptr; }
    std::string GetArcBeatText() const override;
    void FocusArcBeat() override;
    void SetHeadingEnabled(bool enabled) override;
    std::string GetHeadingText() const override;
    void SetHeadingText(const std::string& text) override;

    MCCastListTableView* GetTableView() const { return mTable; }
    MCCastListTableModel* GetModel() const { return mModel; }
    QPushButton* GetAddButton() const { return mAdd; }
    QPushButton* GetRemoveButton() const { return mRemove; }
    MCArcBeatEdit* GetArcBeatEdit() const { return mBeat; }
    QLineEdit* GetHeadingField() const { return mHeading; }

private:
    // The view's copy of the cast, from the scene.
    void SetCastList();

    std::unique_ptr<QWidget> mView;
    QLineEdit* mHeading = nullptr;
    MCCastListTableView* mTable = nullptr;
    MCCastListTableModel* mModel = nullptr;
    QPushButton* mAdd = nullptr;
    QPushButton* mRemove = nullptr;
    MCArcBeatEdit* mBeat = nullptr;
    std::string mShownBeat;
    bool mSettingList = false;
};

// The character tab's panels, null for the other tabs.
std::unique_ptr<MCNavPanelController> MCMakeCharacterTabPanel(MQNavigatorTabs::Kind kind, bool top);
// The character picker of the table's chooser and the rename dialog.
void MCInstallCharacterTools();
