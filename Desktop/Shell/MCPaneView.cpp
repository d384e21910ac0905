// The split views' panes on the desktop.
#include "Desktop/Shell/MCPaneView.h"

#include "Common/Editor/MQDisplayPane.h"
#include "Desktop/Framework/MCResponderChain.h"

#include <QApplication>

MCPaneView::MCPaneView(std::uint16_t type, QWidget* widget, MQDisplayPane* displayPane)
    : mType(type), mWidget(widget), mDisplayPane(displayPane), mView(widget, displayPane)
{
}

// The widget may have been destroyed already by its Qt parent; the QPointer is then null and the
// delete does nothing.
MCPaneView::~MCPaneView()
{
    delete mWidget.data();
}

void MCPaneView::SetDisplayPane(MQDisplayPane* displayPane)
{
    mDisplayPane = displayPane;
    // Rebuilt along with the pointer, as mView was made from the earlier pane.
    mView = MCView(mWidget, displayPane);
}

bool MCPaneView::Activate()
{
    return mView.MakeFocused() || IsActive();
}

bool MCPaneView::IsActive() const
{
    if (mWidget == nullptr)
        return false;
    if (mView.IsFocused())
        return true;
    // The widget itself is compared separately because isAncestorOf is false for it.
    QWidget* focus = MCResponderChain::KeyboardTarget(QApplication::focusWidget());
    return focus != nullptr && (focus == mWidget || mWidget->isAncestorOf(focus));
}

void MCPaneView::Hide()
{
    mView.Hide();
}

MCPaneViewFactory::~MCPaneViewFactory() = default;
