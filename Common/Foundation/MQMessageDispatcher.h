// A local message bus owned by one object: handlers attach to it and
// receive its messages by name.
#pragma once

#include "Common/Foundation/MQString.h"

#include <map>
#include <set>

class MQMessage;
class MQMessageHandler;

class MQMessageDispatcher {
public:
    MQMessageDispatcher() = default;
    MQMessageDispatcher(const MQMessageDispatcher&) = delete;
    MQMessageDispatcher& operator=(const MQMessageDispatcher&) = delete;
    // Handlers survive it, unattached.
    virtual ~MQMessageDispatcher();

    // Under every name the handler asks for; null is ignored.
    void AddHandler(MQMessageHandler* handler);
    void RemoveHandler(MQMessageHandler* handler);

    // Calls the handlers of the message's name in ascending address order,
    // from a snapshot taken first: handlers attached or detached meanwhile
    // do not change who receives it, but a handler destroyed meanwhile is
    // not called.
    void DispatchMessage(const MQMessage& message);

    bool HasHandler(const MQMessageHandler* handler, const MQString& name) const;

    // Called by the handler destructor: takes the handler out of every
    // snapshot in progress, on any dispatcher.
    static void ForgetHandler(const MQMessageHandler* handler);

private:
    struct AddressLess {
        bool operator()(const MQMessageHandler* a, const MQMessageHandler* b) const;
    };
    // An entry stays once made, also when its set becomes empty.
    std::map<MQString, std::set<MQMessageHandler*, AddressLess>> mHandlers;
};
