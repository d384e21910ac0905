// Receives the messages of the names it asks for from the one dispatcher
// it is attached to.
#pragma once

#include "Common/Foundation/MQString.h"

#include <vector>

class MQMessage;
class MQMessageDispatcher;

class MQMessageHandler {
public:
    MQMessageHandler() = default;
    MQMessageHandler(const MQMessageHandler&) = delete;
    MQMessageHandler& operator=(const MQMessageHandler&) = delete;
    // Detaches; a dispatch in progress no longer calls the handler.
    virtual ~MQMessageHandler();

    virtual std::vector<MQString> GetMessageNames() const { return mMessageNames; }
    virtual void HandleMessage(const MQMessage& message) = 0;

    // Leaves the current dispatcher and joins this one, reading the names
    // now; nothing happens when it is the current one. Null only detaches.
    void SetDispatcher(MQMessageDispatcher* dispatcher);
    MQMessageDispatcher* GetDispatcher() const { return mDispatcher; }
    // Clears the dispatcher when it is this one (a dispatcher going away).
    void ForgetDispatcher(const MQMessageDispatcher* dispatcher);

protected:
    // Filled by derived constructors before they attach.
    std::vector<MQString> mMessageNames;

private:
    MQMessageDispatcher* mDispatcher = nullptr;
};
