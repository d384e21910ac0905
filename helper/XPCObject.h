// Owns one reference to a message object (a dictionary, an error or a
// connection); copies share the object, moves take it over.
#pragma once

#include "helper/MQXPCObjectBody.h"

class XPCObject {
public:
    XPCObject() = default;
    // Adopts the reference as it is (no retain).
    explicit XPCObject(MQXPCRawObject object) : mObject(object) {}
    XPCObject(const XPCObject& other);
    XPCObject(XPCObject&& other) noexcept;
    XPCObject& operator=(const XPCObject& other);
    XPCObject& operator=(XPCObject&& other) noexcept;
    virtual ~XPCObject();

    // The raw object, still owned by the wrapper.
    operator void*() const { return mObject; }
    MQXPCRawObject Get() const { return mObject; }

    // A wrapper owning a new, empty dictionary.
    static XPCObject XPCDictionary();
    // A wrapper that retains a borrowed object, such as the one a handler
    // receives for the duration of its call.
    static XPCObject XPCRetained(MQXPCRawObject object);

private:
    MQXPCRawObject mObject = nullptr;
};
