// A command: something that runs and that brings the item showing it up to
// date (enabled, checked, title).
#pragma once

class MQCommandUIObject;

class MQCommandImp {
public:
    MQCommandImp() = default;
    MQCommandImp(const MQCommandImp&) = delete;
    MQCommandImp& operator=(const MQCommandImp&) = delete;
    virtual ~MQCommandImp();

    // Context menus show their items enabled by this.
    virtual bool IsEnabled() { return true; }
    // True when the command was handled.
    virtual bool Execute() = 0;
    // Sets the item's state; true when it handled the item.
    virtual bool Update(const MQCommandUIObject& item) = 0;
};
