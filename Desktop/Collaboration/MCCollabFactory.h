// The desktop's collaboration factory: the session, join and host sheets,
// the server address they fill in (host setting, port, the CA bundle), and
// the chat window's platform half.
#pragma once

#include "Common/Framework/MQCollabFactory.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Collaboration/MQCollabSettings.h"

#include <functional>
#include <string>

class MCCollabSessionController;
class QDialog;

class MCCollabFactory : public MQCollabFactory {
public:
    MCCollabFactory();
    ~MCCollabFactory() override;

    // Installs one as the program's collaboration factory.
    static void Install();
    // The login name of this user (the password database's), else $USER.
    static std::string GetSystemUserName();

    void AskSession(MQCollabSessionRequest& request) override;
    bool AskStartHost(MQNetworkIPAddress& address, std::string& userName) override;
    using MQCollabFactory::AskStartClient;
    bool AskStartClient(MQNetworkIPAddress& address, std::string& userName, std::string& roomID) override;
    std::string GetAppVersion() override;
    // The application's open and new-from-template commands the session
    // sheet offers; tests leave them empty.
    void SetDocumentCommands(std::function<void()> open, std::function<void()> newFromTemplate);

    // The controller, made on first use and kept to the end.
    MQCollabController* GetController() override;
    // The chat window's platform half, a floating tool window.
    MQCollabChatDialog* CreateChatDialog(std::shared_ptr<MQCollabChatController> chat) override;
    // Never make the controller: without one they answer false, false and
    // true.
    bool IsSessionActive() override;
    bool IsSharedDocument(const MQDocument* document) override;
    bool HasControl() override;

protected:
    // The controller made so far, or null.
    MQCollabController* GetMadeController() const { return mController.get(); }


private:
    // The setting's host and port and the CA bundle, which the address's
    // certificate record points into.
    void FillAddress(MQNetworkIPAddress& address) const;

    MQCollabServerSettings mSettings;
    std::shared_ptr<MQCollabController> mController;
    std::function<void()> mOpenDocument;
    std::function<void()> mNewFromTemplate;
};
