// The SmartType popup on the desktop: a child overlay of the script window
// that never takes the focus from the text, with its title, a size grip and
// a table of the rows (a numbered image column for the alternates list).
#pragma once

#include "Common/WritingTools/MQSmartTypeMgr.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QTableView;
class MCSmartTypeTableModel;

class MCSmartTypeWindow : public MQSmartTypeWindow {
public:
    MCSmartTypeWindow();
    ~MCSmartTypeWindow() override;

    bool IsVisible() const override;
    void Close() override;
    void Show(const std::string& title, bool resize) override;

    // Null until first shown.
    QWidget* GetPanel() const { return mPanel.data(); }
    QTableView* GetTable() const { return mTable; }
    // The smallest width: the title's plus 6.
    int GetMinimumWidth() const;
    // The width the rows ask for: 119, or the widest row's plus 28.
    int GetRowsWidth() const;

protected:
    void RowsChanged() override;
    void SelectionChanged() override;

private:
    // The panel in the script window that has the focus now.
    void MakePanel(QWidget* host);
    void Layout(bool resize);

    QPointer<QWidget> mPanel;
    QLabel* mTitleLabel = nullptr;
    QTableView* mTable = nullptr;
    MCSmartTypeTableModel* mModel = nullptr;
};

// The popup and the suggestion's drawing become the SmartType manager's.
void MCInstallSmartType();
