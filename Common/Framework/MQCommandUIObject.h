// Copyable handle on a command's user-interface object; copies share it.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQCommandID.h"

#include <memory>

class MQCommandUIObjectImp;

class MQCommandUIObject {
public:
    // Takes ownership of a newly made implementation; never null.
    explicit MQCommandUIObject(MQCommandUIObjectImp* imp);
    explicit MQCommandUIObject(std::shared_ptr<MQCommandUIObjectImp> imp);
    MQCommandUIObject(const MQCommandUIObject&) = default;
    MQCommandUIObject& operator=(const MQCommandUIObject&) = default;
    ~MQCommandUIObject();

    // A handle: setting state through a const handle changes the shared object.
    void SetTitle(const MQString& title) const;
    MQString GetTitle() const;
    void SetEnabled(bool enabled) const;
    void SetChecked(bool checked) const;
    void SetSelected(bool selected) const;
    MQCommandID GetTag() const;
    bool IsToolbarItem() const;

    MQCommandUIObjectImp* GetImp() const { return mImp.get(); }

private:
    std::shared_ptr<MQCommandUIObjectImp> mImp;
};
