// The collaboration service as the shell asks it: whether a document is the
// shared script, whether this user holds control, and whether a running
// session lets the application quit. Installed by the collaboration
// subsystem; absent, nothing is shared.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <functional>
#include <memory>
#include <string>

class MQDocument;
class MQTextDisplay;

class MQCollabController {
public:
    virtual ~MQCollabController();
    // Asks a running session's chat window; true without one.
    virtual bool CanClose() = 0;

    // Opens a document the session names, by its path; null when it fails.
    using OpenFile = std::function<MQDocument*(const std::string& path)>;
    // The session dialog (a nested event loop); false when cancelled.
    // hosting tells whether the user chose to host or to join.
    virtual bool PromptForSession(const OpenFile& /*openFile*/, bool& /*hosting*/) { return false; }
    // Only scripts can be shared.
    virtual bool IsDocumentSupported(const MQDocument* /*document*/) { return false; }
    // Starts hosting the document shown in the display, or joining (no
    // display, no document). started may be called on any thread.
    virtual void StartSession(bool /*host*/, MQTextDisplay* /*display*/, std::shared_ptr<MQDocument> /*document*/,
                              std::function<void()> /*started*/)
    {
    }
    virtual void EndSession(bool /*notify*/, bool /*force*/) {}
    virtual bool IsSessionActive() { return false; }
    // The display the shared script (entry 0) is shown in, once known.
    virtual void SetSharedDisplay(MQTextDisplay* /*display*/) {}
};

class MQCollabFactory : public MQAbstractSingleton<MQCollabFactory> {
public:
    ~MQCollabFactory() override;

    // Made on first use; may be null.
    virtual MQCollabController* GetController() = 0;
    virtual bool IsSharedDocument(const MQDocument* document) = 0;
    virtual bool HasControl() = 0;
};
