// An observable value: announces its own changes through a delegate that
// it holds weakly.
#pragma once

#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQSubject.h"

#include <memory>

class MQValueBaseDelegate;

class MQValueBase : public MQSubject {
public:
    MQValueBase() = default;
    ~MQValueBase() override;

    virtual MQString ToString() const = 0;
    // Sets the value from text; returns this value.
    virtual MQValueBase& FromString(const MQString& text) = 0;

    void SetDelegate(std::weak_ptr<MQValueBaseDelegate>&& delegate) { mDelegate = std::move(delegate); }
    const std::weak_ptr<MQValueBaseDelegate>& GetDelegate() const { return mDelegate; }

protected:
    // Derived values call this when their datum changes; nothing happens
    // when the delegate has gone.
    void AnnounceChange();

private:
    std::weak_ptr<MQValueBaseDelegate> mDelegate;
};
