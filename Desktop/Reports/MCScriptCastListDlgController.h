// The cast list order of a script: alphabetical, speaking characters
// first, or a custom order arranged by dragging names in the table. OK
// stores a changed order in the script, which the cast lists follow, and
// marks the document changed; Cancel stores nothing.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class MCCastListTableModel;
class MCCastListTableView;
class MCScriptCastListDlgController;
class MQScript;
class QButtonGroup;
class QLabel;
class QPushButton;

// Only the controller's lifetime hangs on it.
class MQScriptCastListDlg {
public:
    virtual ~MQScriptCastListDlg() = default;
};

class MCScriptCastListDlg : public MQScriptCastListDlg {
public:
    explicit MCScriptCastListDlg(MCScriptCastListDlgController* controller) : mController(controller) {}
    MCScriptCastListDlgController* GetController() const { return mController; }

private:
    MCScriptCastListDlgController* mController;
};

class MCScriptCastListDlgController : public QDialog {
public:
    // The sort order values of the three choices.
    static constexpr std::int32_t kAlphabetical = 0;
    static constexpr std::int32_t kSpeakingFirst = 1;
    static constexpr std::int32_t kCustom = 2;

    explicit MCScriptCastListDlgController(MQScript& script, QWidget* parent = nullptr);
    ~MCScriptCastListDlgController() override;

    // Runs the dialog for the script application-modally; answers whether
    // it was confirmed.
    static bool doScriptCastListDlg(MQScript& script, QWidget* parent = nullptr);

    QPushButton* okButton() const { return mOkButton; }
    QPushButton* cancelButton() const { return mCancelButton; }
    MCCastListTableView* castListTable() const { return mTable; }
    MCCastListTableModel* castListModel() const { return mModel; }
    QButtonGroup* sortOrderMatrix() const { return mSortOrderMatrix; }
    std::int32_t GetSortOrder() const { return mSortOrder; }
    bool IsDocumentDirty() const { return mDocumentIsDirty; }

    void loadSortPreference();
    void enableCastListTable();
    void sortChanged();
    void setDocumentDirty(bool dirty) { mDocumentIsDirty = dirty; }
    void saveSortPreference();
    void ok();
    void cancel();

private:
    MQScript& mScript;
    std::unique_ptr<MCScriptCastListDlg> mRecord;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
    QLabel* mSortLabel;
    QButtonGroup* mSortOrderMatrix;
    MCCastListTableView* mTable;
    MCCastListTableModel* mModel;
    std::int32_t mSortOrder = kAlphabetical;
    bool mDocumentIsDirty = false;
};
