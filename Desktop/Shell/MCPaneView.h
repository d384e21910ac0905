// A pane of a script window's split view on the desktop: the widget that
// shows it and its display pane. The script, scene and board panes derive
// from it; a plain one stands in where a pane's own view is not made yet.
#pragma once

#include "Common/Editor/MQView.h"
#include "TelaText/Desktop/MCTelaGraphics.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class MCSplitView;

class MCPaneView : public MQView {
public:
    // Takes the widget; the display pane stays its owner's (it may be null).
    MCPaneView(std::uint16_t type, QWidget* widget, MQDisplayPane* displayPane);
    ~MCPaneView() override;

    QWidget* GetWidget() const { return mWidget; }

    std::uint16_t GetPaneType() const override { return mType; }
    MQDisplayPane* GetDisplayPane() const override { return mDisplayPane; }
    bool Activate() override;
    // The widget or one inside it has the focus.
    bool IsActive() const override;
    void Hide() override;

protected:
    // For a view whose display pane comes with its widget.
    void SetDisplayPane(MQDisplayPane* displayPane);

private:
    std::uint16_t mType;
    QPointer<QWidget> mWidget;
    MQDisplayPane* mDisplayPane;
    MCView mView;
};

// Makes the view of a pane type for a split view; null for a type it cannot
// show.
class MCPaneViewFactory {
public:
    virtual ~MCPaneViewFactory();
    virtual std::unique_ptr<MCPaneView> CreatePaneView(std::uint16_t type, MCSplitView& splitView) = 0;
};
