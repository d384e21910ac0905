// An object whose only operation yields its identity.
#pragma once

class MQIdentityObject {
public:
    MQIdentityObject() = default;
    MQIdentityObject(const MQIdentityObject&) = default;
    MQIdentityObject& operator=(const MQIdentityObject&) = default;
    virtual ~MQIdentityObject();

    // The address of this part.
    virtual const void* GetIdentity() const { return this; }
};
