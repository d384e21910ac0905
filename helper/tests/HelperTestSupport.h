// Collects what handlers receive on the transport's threads, and waits for
// it with a deadline (the transport does real I/O: no clock to inject).
#pragma once

#include "helper/XPCDictionary.h"
#include "helper/XPCObject.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class Inbox {
public:
    // What one handler call received: the event's name entry, or the error's
    // description in brackets.
    void Take(MQXPCRawObject object)
    {
        std::string text = MQXPCIsError(object)
                               ? "[" + object->description + "]"
                               : XPCDictionary::GetStringValue(XPCObject::XPCRetained(object), "UAEventNameKey");
        std::lock_guard<std::mutex> lock(mMutex);
        mItems.push_back(text);
        mChanged.notify_all();
    }

    // Waits until count items have come (or 30 s have passed) and answers all.
    std::vector<std::string> WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait_for(lock, std::chrono::seconds(30), [&] { return mItems.size() >= count; });
        return mItems;
    }

    std::vector<std::string> Items()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mItems;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<std::string> mItems;
};

inline XPCObject NamedMessage(const std::string& name)
{
    XPCObject message = XPCObject::XPCDictionary();
    XPCDictionary::SetStringValue(message, "UAEventNameKey", name);
    return message;
}
