// Reads and writes entries of the dictionary an XPCObject holds. Keys are
// C strings; on an object that is not a dictionary the setters do nothing.
#pragma once

#include "helper/XPCObject.h"

#include <cstdint>
#include <string>

class XPCDictionary {
public:
    XPCDictionary() = delete;

    // Stored up to value's first zero byte.
    static void SetStringValue(const XPCObject& dictionary, const char* key, const std::string& value);
    // "" when absent, not a string, or not a dictionary.
    static std::string GetStringValue(const XPCObject& dictionary, const char* key);
    // Stores a copy of the dictionary that value holds; an empty wrapper
    // removes the key. Only dictionaries nest in a message.
    static void SetObjectValue(const XPCObject& dictionary, const char* key, const XPCObject& value);
    // A new wrapper owning a copy of the nested dictionary; empty when the
    // key is absent or holds no dictionary.
    static XPCObject GetObjectValue(const XPCObject& dictionary, const char* key);
    static void SetInt64(const XPCObject& dictionary, const char* key, int64_t value);
    // 0 when absent or not an integer; -1 when the object is not a dictionary.
    static int64_t GetInt64(const XPCObject& dictionary, const char* key);
};
