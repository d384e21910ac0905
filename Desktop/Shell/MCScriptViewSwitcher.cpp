/*
 * Asks an updater callback whether view modes and zoom levels apply just now, and shows the
 * answers on a segmented control and a zoom button's menu. The static helpers fill those widgets
 * first; until the button has its menu, zoom validation does nothing. Segment positions 0, 1 and 2
 * tie AddSegments, CommandOfSegment and Validate together, so a reordering has to be made in all
 * three.
 */
#include "Desktop/Shell/MCScriptViewSwitcher.h"

#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Shell/MCCommandUIObjects.h"
#include "Desktop/Shell/MCSegmentedControl.h"
#include "Desktop/Editor/MCTelaTextViewController.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Shell/MQMarrowquillApp.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

MCSegmentedControlScriptViewItem::MCSegmentedControlScriptViewItem(MCSegmentedControl* control, MCItemUpdater updater,
                                                                   LockedPages locked, QToolButton* zoom)
    : mControl(control), mUpdater(std::move(updater)), mLocked(std::move(locked)), mZoom(zoom)
{
}

void MCSegmentedControlScriptViewItem::AddZoomMenu(QToolButton& button)
{
    // Parented to the button because setMenu takes no ownership.
    auto* menu = new QMenu(&button);
    for (int i = 0; i < MCTelaTextViewController::kZoomStepCount; ++i) {
        QAction* action = menu->addAction(QString::fromLatin1(MCTelaTextViewController::kZoomTitles[i]));
        action->setCheckable(true);
        // ValidateZoom reads the command back from this data: the fourth level, i = 3, carries
        // kFirstZoomCommand + 3.
        action->setData(MCTelaTextViewController::kFirstZoomCommand + i);
    }
    button.setText(QStringLiteral("Zoom"));
    button.setMenu(menu);
    button.setPopupMode(QToolButton::InstantPopup);
}

void MCSegmentedControlScriptViewItem::ValidateZoom()
{
    if (!mZoom || mZoom->menu() == nullptr)
        return;
    bool any = false;
    for (QAction* action : mZoom->menu()->actions()) {
        // Starts false, so a level the updater leaves unanswered ends up disabled.
        bool enabled = false;
        const MQCommandID tag = action->data().toInt();
        mUpdater(MQCommandUIObject(new MCMenuCommandUIObject(action, &enabled, tag)));
        action->setEnabled(enabled);
        any = any || enabled;
    }
    mZoom->setEnabled(any);
}

void MCSegmentedControlScriptViewItem::AddSegments(MCSegmentedControl& control)
{
    control.AddSegment(QStringLiteral("Normal"), kNormalView);
    control.AddSegment(QStringLiteral("Page"), kPageView);
    control.AddSegment(QStringLiteral("Speed"), kSpeedView);
}

MQCommandID MCSegmentedControlScriptViewItem::CommandOfSegment(int segment)
{
    // The -1 that Validate selects for "no segment" also falls through to 0.
    switch (segment) {
    case 0: return kNormalView;
    case 1: return kPageView;
    case 2: return kSpeedView;
    default: return 0;
    }
}

void MCSegmentedControlScriptViewItem::Validate()
{
    if (!mControl || !mUpdater)
        return;
    const QWidget* window = mControl->window();
    // A null focusWidget fails the cast too, so a window without focus ends here as well.
    if (window == nullptr || dynamic_cast<MCTelaTextView*>(window->focusWidget()) == nullptr) {
        mControl->setSelectedSegment(-1);
        if (mZoom)
            mZoom->setEnabled(false);
        return;
    }
    // Comes before the clipped check, so zoom is refreshed even when the segments are switched
    // off.
    ValidateZoom();
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    const bool clipped = app != nullptr && app->IsCommandDisabled(kNormalView);
    mControl->setEnabled(!clipped);
    if (clipped) {
        mControl->setSelectedSegment(-1);
        return;
    }
    mUpdater(MQCommandUIObject(new MCSegmentedControlCommandUIObject(mControl, kNormalView, 0)));
    mUpdater(MQCommandUIObject(new MCSegmentedControlCommandUIObject(mControl, kPageView, 1)));
    const bool locked = mLocked && mLocked();
    if (!locked)
        mUpdater(MQCommandUIObject(new MCSegmentedControlCommandUIObject(mControl, kSpeedView, 2)));
    // Runs after the updater so that this state wins: with locked pages, segments 0 and 1 follow
    // the control while segment 2 is off.
    for (int i = 0; i < mControl->segmentCount(); ++i)
        mControl->segmentButton(i)->setEnabled(mControl->isEnabled() && !(locked && i == 2));
}
