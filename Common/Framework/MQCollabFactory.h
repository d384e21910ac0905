// The collaboration service as the shell asks it: whether a document is the
// shared script, whether this user holds control, and whether a running
// session lets the application quit. Installed by the collaboration
// subsystem; absent, nothing is shared.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

class MQDocument;

class MQCollabController {
public:
    virtual ~MQCollabController();
    // Asks a running session's chat window; true without one.
    virtual bool CanClose() = 0;
};

class MQCollabFactory : public MQAbstractSingleton<MQCollabFactory> {
public:
    ~MQCollabFactory() override;

    // Made on first use; may be null.
    virtual MQCollabController* GetController() = 0;
    virtual bool IsSharedDocument(const MQDocument* document) = 0;
    virtual bool HasControl() = 0;
};
