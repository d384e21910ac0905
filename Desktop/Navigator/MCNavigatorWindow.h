// The navigator palette on the desktop: three tab buttons, the search field
// that filters the top list, and a splitter with the top list over the
// bottom pane. The panels of each tab come from a maker the lists install.
#pragma once

#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorWindow.h"

#include <functional>
#include <memory>

class MCFloatingPaletteImp;
class MCNavPanelController;
class MCNSWindow;
class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QSplitter;
class QWidget;

class MCNavigatorWindow : public MQNavigatorWindow {
public:
    static constexpr const char* kWindowName = "Navigator";
    static constexpr int kMinimumWidth = 350;
    static constexpr int kMinimumHeight = 358;
    // The bottom pane keeps at least this much of the splitter.
    static constexpr int kMinimumBottomHeight = 130;

    // The panel of a tab: its top list or its bottom pane.
    using PanelMaker = std::function<std::unique_ptr<MCNavPanelController>(MQNavigatorTabs::Kind kind, bool top)>;
    // Empty: placeholders.
    static void SetPanelMaker(PanelMaker maker);

    // Hidden, with the stored tab.
    MCNavigatorWindow();
    ~MCNavigatorWindow() override;

    MQFloatingPaletteImp* GetImp() const override;
    MCFloatingPaletteImp* GetPaletteImp() const { return mImp.get(); }
    MCNSWindow* GetPlatformWindow() const;
    int GetSplitterPosition() const override;
    void SetSplitterPosition(int position) override;
    MQDynamic* GetTopDynamic() const override;
    MQNavBottomPaneController* GetBottomPane() const override;
    void UpdateTabButtons() override;
    void UpdateTopPanel() override;
    void ReleaseControlFocus() override;
    void ReplaceTopPanel(MQNavigatorTabs::Kind kind) override;
    void ReplaceBottomPane(MQNavigatorTabs::Kind kind) override;
    void SetTopFilterText(const std::string& text) override;
    void MakeBottomPaneFirstResponder() override;

    // The controls, for tests.
    QButtonGroup* GetTabButtons() const { return mTabs; }
    QLineEdit* GetSearchField() const { return mSearch; }
    QSplitter* GetSplitter() const { return mSplitter; }
    QAbstractButton* GetColumnsButton() const { return mColumnsButton; }

    // What the tab buttons and the search field do.
    void TabButtonClicked(int segment);
    void SearchTextChanged();
    // The top list's column menu, at the button (a nested event loop).
    void ShowColumnMenu();

private:
    std::unique_ptr<MCNavPanelController> MakePanel(MQNavigatorTabs::Kind kind, bool top) const;
    void PutView(int index, MCNavPanelController* panel);

    std::unique_ptr<MCFloatingPaletteImp> mImp;
    std::unique_ptr<MCNavPanelController> mTop;
    std::unique_ptr<MCNavPanelController> mBottom;
    QButtonGroup* mTabs = nullptr;
    QLineEdit* mSearch = nullptr;
    QSplitter* mSplitter = nullptr;
    QAbstractButton* mColumnsButton = nullptr;
};

class MCNavigatorWindowFactory : public MQNavigatorWindowFactory {
public:
    std::unique_ptr<MQNavigatorWindow> CreateNavigatorWindow() override;
    static void Install();
};
