// Menu, toolbar and empty command UI objects.
#include "Desktop/Shell/MCCommandUIObjects.h"

#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCTags.h"

#include <QAction>
#include <QIcon>
#include <QVariant>

namespace {
// Carries the answers of command validation over to the QAction being validated. The menu object
// writes title and check mark straight to the action, while the toolbar object shows its checked
// state by swapping the image name as well. That name lives in a property on the action, so it
// outlasts the short-lived wrapper and the next validation can read it back.
constexpr const char* kImageNameProperty = "mqImageName";
constexpr const char* kSelectedSuffix = "Selected";
} // namespace

MCMenuCommandUIObject::MCMenuCommandUIObject(QAction* item, bool* enabled)
    : MCMenuCommandUIObject(item, enabled, MCGetTag(item))
{
}

MCMenuCommandUIObject::MCMenuCommandUIObject(QAction* item, bool* enabled, MQCommandID tag)
    : mItem(item), mEnabled(enabled), mTag(tag)
{
}

MCMenuCommandUIObject::~MCMenuCommandUIObject() = default;

void MCMenuCommandUIObject::SetTitle(const MQString& title)
{
    if (mItem)
        mItem->setText(StringWithMQString(title).remove(QLatin1Char('&')));
}

MQString MCMenuCommandUIObject::GetTitle() const
{
    return mItem ? MQString(StdString(mItem->text())) : MQString();
}

void MCMenuCommandUIObject::SetChecked(bool checked)
{
    if (!mItem)
        return;
    // Only a checkable action can show a check. Unchecking leaves this setting alone, so a plain
    // item stays plain.
    if (checked)
        mItem->setCheckable(true);
    mItem->setChecked(checked);
}

MQCommandID MCMenuCommandUIObject::GetTag() const
{
    return mTag;
}

MCToolbarCommandUIObject::MCToolbarCommandUIObject(QAction* item, bool* enabled)
    : MCToolbarCommandUIObject(item, enabled, MCGetTag(item))
{
}

MCToolbarCommandUIObject::MCToolbarCommandUIObject(QAction* item, bool* enabled, MQCommandID tag)
    : mItem(item), mEnabled(enabled), mTag(tag)
{
}

MCToolbarCommandUIObject::~MCToolbarCommandUIObject() = default;

void MCToolbarCommandUIObject::SetChecked(bool checked)
{
    if (!mItem || !*mEnabled)
        return;
    const QString name = MCToolbarImageName(mItem);
    // "Outline" becomes "OutlineSelected" when checked. A second check finds the suffix at 7 and
    // changes nothing, and unchecking keeps the first 7 characters.
    const qsizetype selected = name.indexOf(QLatin1String(kSelectedSuffix));
    if (selected < 0 && checked)
        MCSetToolbarImageName(mItem, name + QLatin1String(kSelectedSuffix));
    else if (selected >= 0 && !checked)
        MCSetToolbarImageName(mItem, name.left(selected));
    // Without an image for the name (no icon theme has these), the button's
    // own pressed look is all that shows which mode is on.
    if (checked)
        mItem->setCheckable(true);
    mItem->setChecked(checked);
}

MQCommandID MCToolbarCommandUIObject::GetTag() const
{
    return mTag;
}

MCEmptyCommandUIObject::~MCEmptyCommandUIObject() = default;

void MCSetToolbarImageName(QAction* item, const QString& name)
{
    if (item == nullptr)
        return;
    // The name is kept even when the theme has no such icon, because SetChecked works from the
    // name and not the icon.
    item->setProperty(kImageNameProperty, name);
    item->setIcon(QIcon::fromTheme(name));
}

QString MCToolbarImageName(const QAction* item)
{
    return item != nullptr ? item->property(kImageNameProperty).toString() : QString();
}
