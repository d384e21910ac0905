/*
 * Reaches the entries of a wrapped object through Entries, which answers null for an object that
 * is no dictionary. Setters write into the shared object, so a change shows through each wrapper
 * that holds it, although the parameter is const.
 */
#include "helper/XPCDictionary.h"

namespace {

MQFrameDictionary* Entries(const XPCObject& object)
{
    MQXPCRawObject raw = object.Get();
    return MQXPCIsDictionary(raw) ? &raw->dictionary : nullptr;
}

} // namespace

void XPCDictionary::SetStringValue(const XPCObject& dictionary, const char* key, const std::string& value)
{
    if (MQFrameDictionary* d = Entries(dictionary))
        d->SetString(key, value);
}

std::string XPCDictionary::GetStringValue(const XPCObject& dictionary, const char* key)
{
    const MQFrameDictionary* d = Entries(dictionary);
    return d ? d->GetString(key) : std::string();
}

void XPCDictionary::SetObjectValue(const XPCObject& dictionary, const char* key, const XPCObject& value)
{
    MQFrameDictionary* d = Entries(dictionary);
    if (!d)
        return;
    // An error or a connection as value matches neither branch and leaves the key as it was.
    if (const MQFrameDictionary* nested = Entries(value))
        d->SetDictionary(key, *nested);
    else if (!value.Get())
        d->Remove(key);
}

XPCObject XPCDictionary::GetObjectValue(const XPCObject& dictionary, const char* key)
{
    const MQFrameDictionary* d = Entries(dictionary);
    const MQFrameDictionary* nested = d ? d->FindDictionary(key) : nullptr;
    if (!nested)
        return XPCObject();
    XPCObject result = XPCObject::XPCDictionary();
    // A copy: changes to the result reach the message only when it is stored again with
    // SetObjectValue.
    result.Get()->dictionary = *nested;
    return result;
}

void XPCDictionary::SetInt64(const XPCObject& dictionary, const char* key, int64_t value)
{
    if (MQFrameDictionary* d = Entries(dictionary))
        d->SetInt64(key, value);
}

int64_t XPCDictionary::GetInt64(const XPCObject& dictionary, const char* key)
{
    const MQFrameDictionary* d = Entries(dictionary);
    return d ? d->GetInt64(key) : -1;
}
