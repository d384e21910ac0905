// Segmented controls and the split control's validation.
#include "Desktop/Shell/MCSegmentedControl.h"

#include "Common/Editor/MQPaneCommands.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Shell/MQMarrowquillApp.h"
#include "Desktop/Shell/MCCommandValidation.h"

#include <QHBoxLayout>
#include <QToolButton>

MCSegmentedControl::MCSegmentedControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

MCSegmentedControl::~MCSegmentedControl() = default;

// Segments are appended and no method removes one, so the index captured for a button stays right:
// the third segment added reports 2 for good.
void MCSegmentedControl::AddSegment(const QString& label, MQCommandID tag)
{
    auto* button = new QToolButton(this);
    button->setText(label);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    const int segment = segmentCount();
    mSegments.push_back({button, tag});
    layout()->addWidget(button);
    // A checkable button flips its own check before clicked arrives, so pressing the selected
    // segment would switch it off. setSelectedSegment rewrites each check, which leaves it
    // selected, and the signal goes out after that.
    connect(button, &QToolButton::clicked, this, [this, segment] {
        setSelectedSegment(segment);
        emit segmentActivated(segment);
    });
}

MQCommandID MCSegmentedControl::tagForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? mSegments[static_cast<std::size_t>(segment)].tag : 0;
}

QToolButton* MCSegmentedControl::segmentButton(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? mSegments[static_cast<std::size_t>(segment)].button : nullptr;
}

int MCSegmentedControl::selectedSegment() const
{
    for (int i = 0; i < segmentCount(); ++i)
        if (mSegments[static_cast<std::size_t>(i)].button->isChecked())
            return i;
    return -1;
}

// Works through setChecked, which raises toggled but not clicked, so selecting from code sends no
// segmentActivated.
void MCSegmentedControl::setSelectedSegment(int segment)
{
    if (segment < -1 || segment >= segmentCount())
        return;
    for (int i = 0; i < segmentCount(); ++i)
        mSegments[static_cast<std::size_t>(i)].button->setChecked(i == segment);
}

// The first match wins if two segments share a tag; without a match the selection stays as it was.
bool MCSegmentedControl::selectSegmentWithTag(MQCommandID tag)
{
    for (int i = 0; i < segmentCount(); ++i)
        if (mSegments[static_cast<std::size_t>(i)].tag == tag) {
            setSelectedSegment(i);
            return true;
        }
    return false;
}

MCSegmentedControlCommandUIObject::~MCSegmentedControlCommandUIObject() = default;

MQString MCSegmentedControlCommandUIObject::GetTitle() const
{
    return MQString("Segmented Control from a toolbar");
}

void MCSegmentedControlCommandUIObject::SetEnabled(bool enabled)
{
    if (mControl)
        mControl->setEnabled(enabled);
}

// Checking selects by tag, whatever mSegment holds. Unchecking clears the selection just when
// mSegment is the selected index; otherwise an unchecked command would wipe out the segment a
// sibling command had selected.
void MCSegmentedControlCommandUIObject::SetChecked(bool checked)
{
    if (!mControl)
        return;
    if (checked)
        mControl->selectSegmentWithTag(mCommand);
    else if (mSegment != -1 && mControl->selectedSegment() == mSegment)
        mControl->setSelectedSegment(-1);
}

using MQCommandIDs::kRemoveSplit;
using MQCommandIDs::kSplitHorizontally;
using MQCommandIDs::kSplitVertically;

MCSplitSegmentToolbarItem::MCSplitSegmentToolbarItem(MCSegmentedControl* control, MCCommandUpdater* validator)
    : mControl(control), mValidator(validator)
{
}

void MCSplitSegmentToolbarItem::AddSegments(MCSegmentedControl& control)
{
    control.setObjectName(QStringLiteral("splitControl"));
    control.AddSegment(QStringLiteral("Remove Split"), kRemoveSplit);
    control.AddSegment(QStringLiteral("Split Vertically"), kSplitVertically);
    control.AddSegment(QStringLiteral("Split Horizontally"), kSplitHorizontally);
}

// Tests the probe and also sets the control's state from the answer. Without an application object
// nothing counts as blocked. mControl is used unchecked here, so Validate tests it first.
bool MCSplitSegmentToolbarItem::IsClipped(MQCommandID probe)
{
    MQMarrowquillApp* app = MQMarrowquillApp::GetApp();
    const bool blocked = app != nullptr && app->IsCommandDisabled(probe);
    if (blocked)
        mControl->setSelectedSegment(-1);
    mControl->setEnabled(!blocked);
    // A button disabled by its own call stays disabled when its parent is enabled again, so the
    // pass that finds no block has to enable each button as well.
    for (int i = 0; i < mControl->segmentCount(); ++i)
        mControl->segmentButton(i)->setEnabled(!blocked);
    return blocked;
}

void MCSplitSegmentToolbarItem::Validate()
{
    if (!mControl || mValidator == nullptr || mControl->window() == nullptr || !mControl->window()->isVisible())
        return;
    if (IsClipped(kSplitVertically))
        return;
    // The three commands share one enabled state, the control's, so if several of them set it, the
    // later in this order has the last word.
    for (const MQCommandID command : {kSplitVertically, kSplitHorizontally, kRemoveSplit})
        mValidator->UpdateCommand(MQCommandUIObject(new MCSegmentedControlCommandUIObject(mControl, command, -1)));
}
