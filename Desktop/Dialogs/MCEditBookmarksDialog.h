// The bookmarks window: the list of a script's bookmarks, the name of the
// selected one, Go To (the window stays open) and Delete; OK writes the
// list into the script, Cancel leaves the script's bookmarks as they were.
#pragma once

#include "Common/Dialogs/MQBookmarksList.h"
#include "Common/ScriptDocuments/MQScriptPaneDialogs.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

class MCEditBookmarksDialogController : public QDialog {
public:
    MCEditBookmarksDialogController(MQBookmarksList& dialog, QWidget* parent = nullptr);

    QLineEdit* titleField() const { return mTitleField; }
    QListWidget* bookmarksTable() const { return mTable; }
    QPushButton* gotoButton() const { return mGotoButton; }
    QPushButton* deleteButton() const { return mDeleteButton; }
    QString bookmarkNameAtIndex(int index) const;

    void gotoBookmark();
    void deleteBookmark();
    void ok();
    void cancel();

private:
    void reload(int select);
    void tableViewSelectionDidChange();
    void controlTextDidChange();

    MQBookmarksList& mDialog;
    QLineEdit* mTitleField = nullptr;
    QListWidget* mTable = nullptr;
    QPushButton* mGotoButton = nullptr;
    QPushButton* mDeleteButton = nullptr;
};

class MCEditBookmarksDialog : public MQEditBookmarksDialog {
public:
    explicit MCEditBookmarksDialog(MQSPText& text);
    ~MCEditBookmarksDialog() override;
    void Run() override;

    MQBookmarksList& GetList() { return mList; }

private:
    MQBookmarksList mList;
};

class MCEditBookmarksDialogFactory : public MQEditBookmarksDialogFactory {
public:
    std::unique_ptr<MQEditBookmarksDialog> NewDialog(MQSPText& text) override;
};
