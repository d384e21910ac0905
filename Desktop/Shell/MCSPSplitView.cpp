// The script window's splitter.
#include "Desktop/Shell/MCSPSplitView.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Desktop/Shell/MCSplitView.h"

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
