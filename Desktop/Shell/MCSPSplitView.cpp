// The script window's splitter.
#include "Desktop/Shell/MCSPSplitView.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Desktop/Shell/MCSplitView.h"

#include <QShowEvent>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

// The minimum a pane had before a split lowered it.
constexpr char kOwnMinimum[] = "ownMinimumSize";

// The pane's minimum along the orientation as the splitter counts it: the
// pane's own where it has one, else its layout's.
int NaturalMinimum(const QWidget& pane, Qt::Orientation orientation)
{
    const QSize own = pane.minimumSize();
    const QSize hint = pane.minimumSizeHint();
    if (orientation == Qt::Horizontal)
        return own.width() > 0 ? own.width() : hint.width();
    return own.height() > 0 ? own.height() : hint.height();
}

} // namespace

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
    mFirstPaneSizeOnShow = isVisible() ? 0 : size;
    const int extent = orientation() == Qt::Horizontal ? width() : height();
    // A divider kept for a larger window than this one would leave the
    // second pane at its least (the share fitPanes lowered it to): the
    // panes share the window instead.
    if (count() > 1) {
        const QWidget* second = widget(1);
        const int least = orientation() == Qt::Horizontal ? second->minimumWidth() : second->minimumHeight();
        if (size + handleWidth() + least > extent)
            size = std::max(1, (extent - handleWidth()) / 2);
    }
    setSizes({size, std::max(0, extent - size - handleWidth())});
}

void MCSPSplitView::fitPanes()
{
    QList<QWidget*> panes;
    for (int i = 0; i < count(); ++i) {
        QWidget* pane = widget(i);
        if (const QVariant own = pane->property(kOwnMinimum); own.isValid()) {
            pane->setMinimumSize(own.toSize());
            pane->setProperty(kOwnMinimum, QVariant());
        }
        if (!pane->isHidden())
            panes.push_back(pane);
    }
    if (panes.size() < 2)
        return;
    const Qt::Orientation along = orientation();
    int room = 0;
    for (const QWidget* pane : panes)
        room = std::max(room, NaturalMinimum(*pane, along));
    const int shown = static_cast<int>(panes.size());
    const int share = std::max(1, (room - handleWidth() * (shown - 1)) / shown);
    for (QWidget* pane : panes) {
        if (NaturalMinimum(*pane, along) <= share)
            continue;
        const QSize own = pane->minimumSize();
        pane->setProperty(kOwnMinimum, own);
        pane->setMinimumSize(along == Qt::Horizontal ? QSize(share, own.height()) : QSize(own.width(), share));
    }
}

void MCSPSplitView::showEvent(QShowEvent* event)
{
    QSplitter::showEvent(event);
    if (const int size = std::exchange(mFirstPaneSizeOnShow, 0); size > 0 && count() > 1)
        setFirstPaneSize(size);
}
