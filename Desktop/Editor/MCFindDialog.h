// The application's find window: a find tab (find and replace in the front
// document, the element scope of a script, the histories) and a go-to tab
// (pages, scenes, paragraphs, bookmarks, revisions, header labels and
// ScriptNotes of the front script). MCFindController keeps the window's
// model, a table of named values the controls show, and runs the actions;
// the two pages are the core pages over it.
#pragma once

#include "Common/Editor/MQFindDialog.h"
#include "Common/Editor/MQFindReplaceDialog.h"
#include "Common/Editor/MQGotoDialog.h"

#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptDocuments/MQFinders.h"
#include "Common/ScriptDocuments/MQParDataFinder.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

class MCFindDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

// One row of a go-to list: its text and, for bookmarks and labels, the
// offset in the text.
struct MCFindListRow {
    QString description;
    int offset = -1;
};

class MCFindController : public QObject {
    Q_OBJECT

public:
    // The lists of the window, by the names the go-to page fills them by.
    enum List { kBookmarks, kLabels, kNotes, kRevisions, kListCount };

    MCFindController();
    ~MCFindController() override;

    // ---- The model.
    QVariant Value(const QString& key) const { return mData.value(key); }
    // Announces the change to the controls and to the model's observers.
    void SetValue(const QString& key, const QVariant& value);
    const QVariantMap& GetData() const { return mData; }

    std::string findStdString() const;
    std::string replaceStdString() const;
    bool matchCase() const { return mData.value("matchCase").toBool(); }
    bool wholeWords() const { return mData.value("wholeWords").toBool(); }
    bool findBackwards() const { return mData.value("findBackwards").toBool(); }
    int goToType() const { return mData.value("goToType").toInt(); }
    void setGoToType(int kind) { SetValue("goToType", kind); }
    void setResultsLabel(const std::string& text);
    void enableButtons(bool enabled);
    bool isTextPane() const { return mIsTextPane; }
    bool canGo() const;

    // ---- Lists.
    const QStringList& GetFindHistory() const { return mFindHistory; }
    const QStringList& GetReplaceHistory() const { return mReplaceHistory; }
    void addToFindHistory(const QString& text);
    void addToReplaceHistory(const QString& text);
    void updateFindHistory() { addToFindHistory(mData.value("findText").toString()); }
    void updateReplaceHistory() { addToReplaceHistory(mData.value("replaceText").toString()); }
    const std::vector<MQFindReplaceDialog::ScopeRow>& GetElementRows() const { return mElementRows; }
    // A row's check written back into the script's scope at once.
    void SetElementRows(std::vector<MQFindReplaceDialog::ScopeRow> rows);
    void SetElementSearched(int row, bool searched);
    void WriteScopeBack();
    const std::vector<MCFindListRow>& GetRows(List list) const { return mRows[list]; }
    void SetRows(List list, std::vector<MCFindListRow> rows);
    int GetSelectedRow(List list) const { return mSelected[list]; }
    void SetSelectedRow(List list, int row);
    const QStringList& GetKinds() const { return mKinds; }
    void SetKinds(const QStringList& kinds);
    // The displayed names of the front script's elements (the element pop-up).
    void SetElementNames(const QStringList& names);
    const QStringList& GetElementNames() const { return mElementNames; }

    // ---- Find actions.
    void find();
    void replace();
    void replaceAll();
    void setupFindReplace();
    void updateFindPasteboard();
    // The find pasteboard's text becomes the find text when there is one.
    void appActivated();

    // ---- Go-to actions.
    void go();
    void next() { nextWithDirection(0); }
    void previous() { nextWithDirection(1); }
    void nextWithDirection(int direction);
    void updateCanGo();

    // ---- Tabs.
    void selectFind();
    void selectGoto();
    void selectGotoPane(int kind);

    MQDocFindReplace& findReplace() { return mFindReplace; }
    MQParDataFinder& parDataFinder() { return mParDataFinder; }
    MQParagraphFinder& paragraphFinder() { return mParagraphFinder; }
    MCFindDialog* findReplaceDialog() const { return mDialog; }
    void setFindReplaceDialog(MCFindDialog* dialog);

    // ---- The window's controls (made by the dialog).
    QWidget* GetWindow() const { return mWindow.get(); }
    QTabWidget* tabView() const { return mTabView; }
    QComboBox* findField() const { return mFindField; }
    QComboBox* replaceField() const { return mReplaceField; }
    QLabel* resultsLabel() const { return mResult; }
    QPushButton* goButton() const { return mGoButton; }
    QPushButton* nextButton() const { return mNextButton; }
    QPushButton* findButton() const { return mFindButton; }
    QComboBox* goToTypeCombo() const { return mGoToTypeCombo; }
    QLineEdit* goToPageField() const { return mGoToPageField; }
    QListWidget* table(List list) const { return mTables[list]; }
    QListWidget* elementsTable() const { return mElementsTable; }

signals:
    void valueChanged(const QString& key);
    void canGoChanged();

private:
    void BuildWindow();
    void ShowValue(const QString& key);
    void ShowRows(List list);
    void ShowKinds();
    void ObserveValue(const QString& key);
    // The pane the finders move: the front window's text display.
    std::unique_ptr<MQFinderDisplay> NewTargetDisplay() const;

    QVariantMap mData;
    QStringList mFindHistory;
    QStringList mReplaceHistory;
    std::vector<MQFindReplaceDialog::ScopeRow> mElementRows;
    std::vector<MCFindListRow> mRows[kListCount];
    int mSelected[kListCount] = {-1, -1, -1, -1};
    QStringList mKinds;
    QStringList mElementNames;
    bool mIsTextPane = false;
    bool mShowing = false;

    MQDocFindReplace mFindReplace;
    MQParagraphFinder mParagraphFinder;
    MQParDataFinder mParDataFinder;
    MQPageFinder mPageFinder;
    MQRevisionFinder mRevisionFinder;
    MQSceneFinder mSceneFinder;
    MQScriptNoteFinder mNoteFinder;
    MCFindDialog* mDialog = nullptr;

    std::unique_ptr<QWidget> mWindow;
    QTabWidget* mTabView = nullptr;
    QComboBox* mFindField = nullptr;
    QComboBox* mReplaceField = nullptr;
    QCheckBox* mMatchCase = nullptr;
    QCheckBox* mWholeWords = nullptr;
    QCheckBox* mFindBackwards = nullptr;
    QLabel* mResult = nullptr;
    QPushButton* mFindButton = nullptr;
    QPushButton* mReplaceButton = nullptr;
    QPushButton* mReplaceAllButton = nullptr;
    QListWidget* mElementsTable = nullptr;
    QComboBox* mGoToTypeCombo = nullptr;
    QLineEdit* mGoToPageField = nullptr;
    QLineEdit* mGoToSceneField = nullptr;
    QLineEdit* mGoToParStartField = nullptr;
    QComboBox* mElementsCombo = nullptr;
    QListWidget* mTables[kListCount] = {};
    QPushButton* mGoButton = nullptr;
    QPushButton* mNextButton = nullptr;
    QPushButton* mPreviousButton = nullptr;
};

class MCFindReplacePage : public MQFindReplaceDialog {
public:
    explicit MCFindReplacePage(MCFindController& controller) : mController(controller) {}
    void RefreshElements() override;
    void EnableButtons(bool enabled) override { mController.enableButtons(enabled); }
    void PrepareSearch() override;
    void UpdateFindHistory() override { mController.updateFindHistory(); }
    void UpdateReplaceHistory() override { mController.updateReplaceHistory(); }
    std::string GetFindText() override { return mController.findStdString(); }
    std::string GetReplaceText() override { return mController.replaceStdString(); }
    bool MatchCase() override { return mController.matchCase(); }
    bool WholeWords() override { return mController.wholeWords(); }
    bool FindBackwards() override { return mController.findBackwards(); }
    MQDocFindReplace& GetFindReplace() override { return mController.findReplace(); }
    void SetResultsLabel(const std::string& text) override { mController.setResultsLabel(text); }

private:
    MCFindController& mController;
};

class MCGotoPage : public MQGotoDialog {
public:
    explicit MCGotoPage(MCFindController& controller) : mController(controller) {}
    // Another front document also starts the search anew, and without one
    // no element stays chosen.
    void Notify(const MQNotification& notification) override;
    void SetPageLabels(const std::vector<std::string>&) override {}
    void UpdateScenes() override {}
    void SetRevisions(const std::vector<MQRevisionObject>& revisions) override;
    void SetElements(const std::vector<MQElement>& elements) override;
    void UpdateBookmarks() override;
    void UpdateLabels() override;
    void SetNoteTypes(const std::vector<MQNoteMarker>& types) override;
    std::int32_t GetGoToType() override { return mController.goToType(); }
    void SetKinds(const std::vector<std::string>& names) override;
    void UpdateDefaultButton() override;
    void SetGoEnabled(bool hasTextDisplay, bool isScriptWindow) override;

private:
    std::vector<MCFindListRow> FinderRows();

    MCFindController& mController;
};

class MCFindDialog : public MQFindDialog {
public:
    MCFindDialog();
    ~MCFindDialog() override;

    MQString GetFindText() const override;
    void Show(int type) override;
    void Hide() override;

    QWidget* GetWindow() const;
    QRect GetFrame() const;
    bool IsVisible() const;
    void SetFindText(const MQString& text);
    void SetupFindReplace() { mController->setupFindReplace(); }
    // The selection of the front text without trailing tabs, returns and
    // spaces becomes the find text, and is searched for.
    void UseSelectionForFind() override;
    void FindNext() { mController->find(); }
    void Replace() { mController->replace(); }
    void ReplaceAll() { mFindPage->ReplaceAll(); }
    MCFindReplacePage& GetFindReplacePage() { return *mFindPage; }
    MCGotoPage& GetGotoPage() { return *mGotoPage; }
    MCFindController& GetController() { return *mController; }

private:
    std::unique_ptr<MCFindController> mController;
    std::unique_ptr<MCFindReplacePage> mFindPage;
    std::unique_ptr<MCGotoPage> mGotoPage;
};
