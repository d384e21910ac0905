/*
 * Balances each reference a wrapper holds with one release; empty wrappers need no special case,
 * as retain and release accept null.
 */
#include "helper/XPCObject.h"

#include <utility>

XPCObject::XPCObject(const XPCObject& other) : mObject(MQXPCRetain(other.mObject)) {}

XPCObject::XPCObject(XPCObject&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}

XPCObject& XPCObject::operator=(const XPCObject& other)
{
    if (this != &other) {
        // Retained first, so that whatever the release of the old object tears down cannot take
        // the new one with it.
        MQXPCRawObject retained = MQXPCRetain(other.mObject);
        MQXPCRelease(mObject);
        mObject = retained;
    }
    return *this;
}

XPCObject& XPCObject::operator=(XPCObject&& other) noexcept
{
    if (this != &other) {
        MQXPCRelease(mObject);
        mObject = std::exchange(other.mObject, nullptr);
    }
    return *this;
}

XPCObject::~XPCObject() { MQXPCRelease(mObject); }

XPCObject XPCObject::XPCDictionary() { return XPCObject(MQXPCDictionaryCreate()); }

XPCObject XPCObject::XPCRetained(MQXPCRawObject object) { return XPCObject(MQXPCRetain(object)); }
