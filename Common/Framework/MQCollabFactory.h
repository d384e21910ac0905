// The collaboration feature as the rest of the program reaches it: the one
// controller, made on first use and kept to the end, the questions menus,
// commands and the quit check ask, and the platform's session sheets and
// chat window. The platform installs its subclass at start-up; absent,
// nothing is shared.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <memory>
#include <string>

class MQCollabChatController;
class MQCollabChatDialog;
class MQCollabController;
class MQDocument;
class MQNetworkIPAddress;
struct MQCollabSessionRequest;

class MQCollabFactory : public MQAbstractSingleton<MQCollabFactory> {
public:
    MQCollabFactory();
    ~MQCollabFactory() override;

    // Made on first use by the platform's factory, which has a main queue
    // to run it on, and the same one ever after; null here.
    virtual MQCollabController* GetController();

    // The sheets (nested event loops), on the main thread. Without a
    // platform every one is cancelled.
    // Fills the request: its action 1 hosts the chosen file, 2 joins the
    // room typed in, 0 is cancelled.
    virtual void AskSession(MQCollabSessionRequest& request);
    virtual bool AskStartHost(MQNetworkIPAddress& address, std::string& userName);
    virtual bool AskStartClient(MQNetworkIPAddress& address, std::string& userName);
    virtual bool AskStartClient(MQNetworkIPAddress& address, std::string& userName, std::string& roomID);
    virtual void* GetReservedObject();
    virtual std::string GetReservedText();
    // The chat window's platform half, new and owned by the caller; null
    // without one.
    virtual MQCollabChatDialog* CreateChatDialog(std::shared_ptr<MQCollabChatController> chat);
    // The application's version, empty without an application.
    virtual std::string GetAppVersion();

    // Never make the controller: without one no session runs. Here, with
    // none, false, false and true.
    virtual bool IsSessionActive();
    virtual bool IsSharedDocument(const MQDocument* document);
    // The answer for the shared script, whatever the document.
    virtual bool HasControl();
};
