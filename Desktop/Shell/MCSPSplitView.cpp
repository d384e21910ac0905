// The script window's splitter.
#include "Desktop/Shell/MCSPSplitView.h"

MCSPSplitView::MCSPSplitView(QWidget* parent) : QSplitter(parent)
{
    setObjectName("splitView");
    setChildrenCollapsible(false);
}

MCSPSplitView::~MCSPSplitView() = default;
