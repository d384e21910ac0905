// The command UI object over a QAction: a menu item or a toolbar item.
#pragma once

#include "Common/Framework/MQCommandUIObjectImp.h"

#include <QPointer>

class QAction;

class MCActionUIObject : public MQCommandUIObjectImp {
public:
    // The action stays its owner's; a deleted action is left alone.
    explicit MCActionUIObject(QAction* action, bool toolbarItem = false);
    ~MCActionUIObject() override;

    void SetTitle(const MQString& title) override;
    MQString GetTitle() const override;
    void SetEnabled(bool enabled) override;
    // Makes the action checkable when it is checked.
    void SetChecked(bool checked) override;
    // A menu item shows selection as its check mark; a toolbar item ignores it.
    void SetSelected(bool selected) override;
    MQCommandID GetTag() const override;
    bool IsToolbarItem() const override { return mToolbarItem; }

    QAction* GetAction() const;

private:
    QPointer<QAction> mAction;
    bool mToolbarItem;
};
