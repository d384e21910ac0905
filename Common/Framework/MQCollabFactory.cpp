/*
 * Supplies the answers that hold while no platform subclass is installed: there is no controller
 * or chat dialog, the ask calls return false, and the state queries describe an unshared document
 * under local control. GetAppVersion is the exception, since it asks the running application.
 */
#include "Common/Framework/MQCollabFactory.h"

#include "Common/Framework/MQApp.h"

MQCollabFactory::MQCollabFactory() = default;

MQCollabFactory::~MQCollabFactory() = default;

MQCollabController* MQCollabFactory::GetController() { return nullptr; }

// The request's action stays 0: cancelled.
void MQCollabFactory::AskSession(MQCollabSessionRequest&) {}

bool MQCollabFactory::AskStartHost(MQNetworkIPAddress&, std::string&) { return false; }

bool MQCollabFactory::AskStartClient(MQNetworkIPAddress& address, std::string& userName)
{
    // The room goes into a local and is dropped. The three-argument form is virtual, so a subclass
    // that overrides it also serves this call.
    std::string roomID;
    return AskStartClient(address, userName, roomID);
}

bool MQCollabFactory::AskStartClient(MQNetworkIPAddress&, std::string&, std::string&) { return false; }

void* MQCollabFactory::GetReservedObject() { return nullptr; }

std::string MQCollabFactory::GetReservedText() { return {}; }

MQCollabChatDialog* MQCollabFactory::CreateChatDialog(std::shared_ptr<MQCollabChatController>)
{
    return nullptr;
}

std::string MQCollabFactory::GetAppVersion()
{
    MQApp* app = MQApp::Instance();
    return app != nullptr ? app->GetVersion().str() : std::string();
}

bool MQCollabFactory::IsSessionActive() { return false; }

bool MQCollabFactory::IsSharedDocument(const MQDocument*) { return false; }

bool MQCollabFactory::HasControl() { return true; }
