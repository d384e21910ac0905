// The user-interface object that shows a command: a menu item, a toolbar
// item or one segment of a segmented control.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCommandID.h"

class MQCommandUIObjectImp {
public:
    MQCommandUIObjectImp() = default;
    MQCommandUIObjectImp(const MQCommandUIObjectImp&) = delete;
    MQCommandUIObjectImp& operator=(const MQCommandUIObjectImp&) = delete;
    virtual ~MQCommandUIObjectImp();

    virtual void SetTitle(const MQString& title) = 0;
    virtual MQString GetTitle() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The on/off state (check mark).
    virtual void SetChecked(bool checked) = 0;
    // Menu items treat it as SetChecked; toolbar items and segments ignore it.
    virtual void SetSelected(bool selected) = 0;
    virtual MQCommandID GetTag() const = 0;
    virtual bool IsToolbarItem() const = 0;
};
