// QAction as a command UI object.
#include "Desktop/Framework/MCActionUIObject.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCTags.h"

#include <QAction>

MCActionUIObject::MCActionUIObject(QAction* action, bool toolbarItem) : mAction(action), mToolbarItem(toolbarItem) {}

MCActionUIObject::~MCActionUIObject() = default;

void MCActionUIObject::SetTitle(const MQString& title)
{
    if (mAction)
        mAction->setText(StringWithMQString(title));
}

MQString MCActionUIObject::GetTitle() const
{
    // An action that has been deleted reads as an empty title.
    return mAction ? MQString(StdString(mAction->text())) : MQString();
}

void MCActionUIObject::SetEnabled(bool enabled)
{
    if (mAction)
        mAction->setEnabled(enabled);
}

void MCActionUIObject::SetChecked(bool checked)
{
    if (!mAction)
        return;
    // Qt ignores setChecked(true) on an action that is not checkable, so this has to come first.
    // Unchecking leaves the property alone: a plain item does not become checkable, and a
    // checkable one stays so.
    if (checked)
        mAction->setCheckable(true);
    mAction->setChecked(checked);
}

void MCActionUIObject::SetSelected(bool selected)
{
    // Goes through SetChecked, so selecting a menu item for the first time also makes it
    // checkable.
    if (!mToolbarItem)
        SetChecked(selected);
}

QAction* MCActionUIObject::GetAction() const { return mAction; }

MQCommandID MCActionUIObject::GetTag() const { return MCGetTag(mAction.data()); }
