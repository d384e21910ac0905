// The desktop base of every navigator panel, top lists and bottom panes
// alike: its view, which the navigator window puts into its splitter. A
// bottom pane derives from MQNavBottomPaneController too.
#pragma once

#include <memory>
#include <string>

class MQDynamic;
class QWidget;

class MCNavPanelController {
public:
    MCNavPanelController() = default;
    MCNavPanelController(const MCNavPanelController&) = delete;
    MCNavPanelController& operator=(const MCNavPanelController&) = delete;
    virtual ~MCNavPanelController();

    // Owned by the panel until the splitter takes it.
    virtual QWidget* GetView() = 0;
    // The top lists give the text to their table.
    virtual void SetFilterText(const std::string& /*text*/) {}
    // The bottom panes give their text view the window's focus.
    virtual void MakeFirstResponderIn(QWidget* /*window*/) {}
    virtual void UpdateControls() {}
    // The top list's binding; null for any other panel.
    virtual MQDynamic* GetDynamic() const { return nullptr; }
};

// Stands in for the panels of a tab until they are built: an empty view.
class MCNavPlaceholderPanel : public MCNavPanelController {
public:
    MCNavPlaceholderPanel();
    ~MCNavPlaceholderPanel() override;
    QWidget* GetView() override;

private:
    std::unique_ptr<QWidget> mView;
};
