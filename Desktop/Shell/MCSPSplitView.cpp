// The script window's splitter.
#include "Desktop/Shell/MCSPSplitView.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Desktop/Shell/MCSplitView.h"

#include <QShowEvent>

#include <algorithm>
#include <utility>

MCSPSplitView::MCSPSplitView(QWidget* parent) : QSplitter(parent)
{
    setObjectName("splitView");
    setChildrenCollapsible(false);
}

MCSPSplitView::~MCSPSplitView() = default;

bool MCSPSplitView::processSegmentedControl(int segment)
{
    constexpr MQCommandID kBySegment[] = {MQCommandIDs::kRemoveSplit, MQCommandIDs::kSplitVertically,
                                          MQCommandIDs::kSplitHorizontally};
    if (mSplitView == nullptr || segment < 0 || segment >= static_cast<int>(std::size(kBySegment)))
        return false;
    return mSplitView->DoCommand(kBySegment[segment]);
}

void MCSPSplitView::setFirstPaneSize(int size)
{
    const int extent = orientation() == Qt::Horizontal ? width() : height();
    setSizes({size, std::max(0, extent - size - handleWidth())});
    mFirstPaneSizeOnShow = isVisible() ? 0 : size;
}

void MCSPSplitView::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    if (const int size = std::exchange(mFirstPaneSizeOnShow, 0); size > 0 && count() > 1)
        setFirstPaneSize(size);
}
