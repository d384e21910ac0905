// Attachment of a message handler to its dispatcher.
#include "Common/Foundation/MQMessageHandler.h"

#include "Common/Foundation/MQMessageDispatcher.h"

// Keeps a handler and its one dispatcher in step: changing dispatcher leaves the old one before
// joining the new.
MQMessageHandler::~MQMessageHandler()
{
    if (mDispatcher)
        mDispatcher->RemoveHandler(this);
    // Needed even without a dispatcher: a handler detached during a dispatch is still in that
    // dispatch's snapshot.
    MQMessageDispatcher::ForgetHandler(this);
}

void MQMessageHandler::SetDispatcher(MQMessageDispatcher* dispatcher)
{
    if (dispatcher == mDispatcher)
        return;
    if (mDispatcher)
        mDispatcher->RemoveHandler(this);
    mDispatcher = dispatcher;
    if (mDispatcher)
        mDispatcher->AddHandler(this);
}

void MQMessageHandler::ForgetDispatcher(const MQMessageDispatcher* dispatcher)
{
    if (mDispatcher == dispatcher)
        mDispatcher = nullptr;
}
