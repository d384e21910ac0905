// The toolbar's view switcher: Normal, Page and Speed view of the script in
// one segmented control, its segments kept in step with the focused script
// view; with locked pages the pages cannot be shown as speed view.
#pragma once

#include "Desktop/Shell/MCDocumentToolbarItems.h"
#include "Desktop/Shell/MCSegmentedControl.h"

#include <QPointer>
#include <QToolButton>

#include <functional>


class MCSegmentedControlScriptViewItem {
public:
    static constexpr MQCommandID kNormalView = 50309;
    static constexpr MQCommandID kPageView = 7102;
    static constexpr MQCommandID kSpeedView = 50308;

    // Whether the front script's text has locked pages.
    using LockedPages = std::function<bool()>;
    // The zoom button may be null.
    MCSegmentedControlScriptViewItem(MCSegmentedControl* control, MCItemUpdater updater, LockedPages locked,
                                     QToolButton* zoom = nullptr);

    static void AddSegments(MCSegmentedControl& control);
    // The nine zoom levels of the text views, "75%" to "300%", each tagged
    // with its zoom command, in the button's menu.
    static void AddZoomMenu(QToolButton& button);
    // The command of a segment: 0 for a segment of none.
    static MQCommandID CommandOfSegment(int segment);
    MCSegmentedControl* segmentedControl() const { return mControl; }
    void Validate();

private:
    void ValidateZoom();

    QPointer<MCSegmentedControl> mControl;
    MCItemUpdater mUpdater;
    LockedPages mLocked;
    QPointer<QToolButton> mZoom;
};
