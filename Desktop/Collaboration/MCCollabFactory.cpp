/*
 * Runs the modal sheets that start or join a collaboration session and copies their results into
 * the caller's request or reference arguments. Each Ask method fills the server address first,
 * seeds a sheet, blocks in RunModal and reads the outcome afterwards. The factory also owns the
 * single collaboration controller, which GetController creates on demand and the state queries
 * only look at.
 */
#include "Desktop/Collaboration/MCCollabFactory.h"

#include "Desktop/Collaboration/MCCollabChatDialog.h"

#include "Common/Collaboration/MQCollabValues.h"
#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Desktop/Collaboration/MCCollabSheets.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCNSDocument.h"
#include "Desktop/Framework/MCResponderChain.h"

#include <QApplication>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// The pointers gathered here are borrowed from the document controller, which keeps ownership.
// AskSession passes this function itself to the sheet, not a finished list.
std::vector<MCNSDocumentProxy> OpenAndRecentScripts()
{
    MCDocumentController& documents = MCDocumentController::sharedDocumentController();
    std::vector<MCNSDocument*> open;
    for (const auto& document : documents.documents())
        open.push_back(document.get());
    std::vector<MCNSDocumentProxy> options = MCCollabSessionController::MakeOptions(open, documents.recentDocumentURLs());
    return options;
}

} // namespace

// Settings are loaded once, here, so every address made later comes from the same values. The
// template command looks up the active window when it runs, not when it is stored.
MCCollabFactory::MCCollabFactory()
    : mSettings(MQCollabServerSettings::Load(MCCBundle::FindResourcesFolder(MCCBundle::GetRunningProgramFolder()))),
      mOpenDocument([] { MCDocumentController::sharedDocumentController().openDocument(); }),
      mNewFromTemplate([] { MCResponderChain::TryToPerform(QApplication::activeWindow(), "newFromTemplate:", 0); })
{
}

MCCollabFactory::~MCCollabFactory() = default;

void MCCollabFactory::Install() { MQCollabFactory::SetInstance(std::make_unique<MCCollabFactory>()); }

std::string MCCollabFactory::GetSystemUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit, and the buffer is then 16384 bytes; a reported
    // 1024 is used as it is.
    std::vector<char> buffer(std::size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // tested. The name points into buffer and is copied into the returned string before buffer
    // goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0')
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

// AskSession hands the current pair to each sheet it opens, so a replacement counts from the next
// session sheet on.
void MCCollabFactory::SetDocumentCommands(std::function<void()> open, std::function<void()> newFromTemplate)
{
    mOpenDocument = std::move(open);
    mNewFromTemplate = std::move(newFromTemplate);
}

void MCCollabFactory::FillAddress(MQNetworkIPAddress& address) const { address = mSettings.MakeAddress(); }

// The address and a missing user name are filled in whatever the user picks. Hosting then updates
// the name and file, joining the name and room; any other action leaves those fields alone.
void MCCollabFactory::AskSession(MQCollabSessionRequest& request)
{
    if (request.userName.empty())
        request.userName = GetSystemUserName();
    FillAddress(request.address);
    MCCollabSessionController sheet(OpenAndRecentScripts);
    sheet.setDocumentCommands(mOpenDocument, mNewFromTemplate);
    sheet.setUsername(QString::fromStdString(request.userName));
    sheet.setRoomID(QString::fromStdString(request.roomID));
    MCModalStack::RunModal(sheet);
    request.action = sheet.action();
    if (request.action == MCCollabSessionController::kHost) {
        request.userName = sheet.username().toStdString();
        const MCNSDocumentProxy* chosen = sheet.selection();
        // With nothing chosen, or a choice without a URL, fileSpec becomes null, which also drops
        // a file the caller had put there.
        request.fileSpec = chosen != nullptr && !chosen->url().isEmpty()
                               ? std::make_shared<MQFileSpec>(
                                     MQFileSpec::FromNativePath(chosen->url().toLocalFile().toStdString()))
                               : nullptr;
    } else if (request.action == MCCollabSessionController::kJoin) {
        request.userName = sheet.username().toStdString();
        request.roomID = sheet.roomID().toStdString();
    }
}

bool MCCollabFactory::AskStartHost(MQNetworkIPAddress& address, std::string& userName)
{
    FillAddress(address);
    bool accepted = false;
    // The callback writes to locals and arguments by reference, which works because RunModal
    // returns before they go out of scope.
    MCCollabHostController sheet([&](const std::string& name, bool ok) {
        userName = name;
        accepted = ok;
    });
    sheet.setUsername(QString::fromStdString(userName));
    MCModalStack::RunModal(sheet);
    // The callback stores the name even when ok is false, so it is cleared here. A sheet that
    // never calls back ends the same way, since accepted starts out false.
    if (!accepted)
        userName.clear();
    return accepted;
}

bool MCCollabFactory::AskStartClient(MQNetworkIPAddress& address, std::string& userName, std::string& roomID)
{
    if (userName.empty())
        userName = GetSystemUserName();
    FillAddress(address);
    bool accepted = false;
    std::string name;
    std::string room;
    // Typed values wait in locals until the result is known. On refusal both outputs become empty,
    // including any name or room the caller passed in.
    MCCollabJoinController sheet([&](const std::string& typedName, const std::string& typedRoom, bool ok) {
        name = typedName;
        room = typedRoom;
        accepted = ok;
    });
    sheet.setUsername(QString::fromStdString(userName));
    MCModalStack::RunModal(sheet);
    userName = accepted ? name : std::string();
    roomID = accepted ? room : std::string();
    return accepted;
}

// The base class's version wins; Qt's application version is used only when that one is empty.
std::string MCCollabFactory::GetAppVersion()
{
    const std::string version = MQCollabFactory::GetAppVersion();
    return version.empty() ? QApplication::applicationVersion().toStdString() : version;
}

// The returned pointer is borrowed: mController keeps ownership, so callers must not delete it.
MQCollabController* MCCollabFactory::GetController()
{
    if (!mController)
        mController = std::make_shared<MQCollabController>();
    return mController.get();
}

bool MCCollabFactory::IsSessionActive() { return mController && mController->IsSessionActive(); }

bool MCCollabFactory::IsSharedDocument(const MQDocument* document)
{
    return mController && mController->IsSharedDocument(document);
}

bool MCCollabFactory::HasControl() { return !mController || mController->HasControl(); }

// The factory keeps no pointer to the new dialog, so ownership passes to the caller. The dialog's
// constructor takes chat as a weak pointer.
MQCollabChatDialog* MCCollabFactory::CreateChatDialog(std::shared_ptr<MQCollabChatController> chat)
{
    return new MCCollabChatDialog(chat);
}
