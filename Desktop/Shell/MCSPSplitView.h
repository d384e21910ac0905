// The script window's splitter: one child per pane, in pane order; side by
// side (split mode 2) is Qt::Horizontal.
#pragma once

#include <QSplitter>

class MCSplitView;

class MCSPSplitView : public QSplitter {
    Q_OBJECT

public:
    explicit MCSPSplitView(QWidget* parent = nullptr);
    ~MCSPSplitView() override;

    // The split view that owns the panes; not owned, null for none.
    void setMacSplitView(MCSplitView* splitView) { mSplitView = splitView; }
    MCSplitView* macSplitView() const { return mSplitView; }
    // The split control's segment: 0 unsplits, 1 splits side by side, 2
    // one over the other; any other segment does nothing. True when a
    // command ran.
    bool processSegmentedControl(int segment);
    // Gives the first pane that size and the second the rest. Before the
    // splitter first shows, the window's layout still changes its size and
    // the panes would share the change: the size is given again on show.
    void setFirstPaneSize(int size);
    // Two panes need no more room than one: along the split, each pane's
    // minimum is lowered to its share of the larger pane's own. The window
    // grows to its content's minimum, so a split would otherwise widen (or
    // heighten) it and leave it so. One pane has its own minimum again.
    // Called whenever the panes or the orientation change.
    void fitPanes();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MCSplitView* mSplitView = nullptr;
    int mFirstPaneSizeOnShow = 0;
};
