// The application-wide half of the desktop application: the document
// controller, the half-second idle timer, the state of the commands the
// application answers, and the application menu actions.
#pragma once

#include "Common/Shell/MQHelpCommands.h"
#include "Desktop/Framework/MCResponder.h"
#include "Desktop/Shell/MCCommandValidation.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class MCIdleTimer;
class MCMarrowquillAboutDialog;
class MQCommandUIObject;
class QAction;
class MQDocument;
class MQTextDisplay;
class MQXMLDocument;

// How a script received in a collaboration session opens: as a new script
// window, whose document and display it answers; the session closes the
// copy it replaces. A null reader keeps the existing document; bytes the
// document factory refuses open nothing (null).
std::shared_ptr<MQDocument> MCOpenReceivedScript(MQXMLDocument* reader, std::shared_ptr<MQDocument> existing,
                                                 MQTextDisplay*& display);

namespace MCShellCommands {
inline constexpr std::int32_t kAbout = 1;
inline constexpr std::int32_t kNew = 2;
inline constexpr std::int32_t kOpen = 3;
inline constexpr std::int32_t kClose = 4;
// A copy in another format; the document keeps its file.
inline constexpr std::int32_t kExport = 1004;
// The document written as PDF, through its save-as-PDF panel.
inline constexpr std::int32_t kSaveAsPDF = 1007;
inline constexpr std::int32_t kQuit = 10;
inline constexpr std::int32_t kPageLayout = 1205;
// Document > Title Page: the script's own title page window.
inline constexpr std::int32_t kTitlePage = 1309;
inline constexpr std::int32_t kFindNext = 1401;
inline constexpr std::int32_t kSpelling = 1410;
inline constexpr std::int32_t kThesaurus = 1411;
// Tools > Speech Control: the window that reads the front script aloud.
inline constexpr std::int32_t kSpeechControl = 1412;
// The Format Assistant window over the front text.
inline constexpr std::int32_t kFormatAssistant = 1419;
inline constexpr std::int32_t kShowHideNavigator = 1439;
inline constexpr std::int32_t kShowHideStoryMap = 1441;
// Help > Check for Updates: a forced update check.
inline constexpr std::int32_t kCheckForUpdates = MQHelpCommands::kCheckForUpdates;
// Help > Register Script: the page where a writer registers a script.
inline constexpr std::int32_t kRegisterScript = 1665;
// File > Collaborate: host the script in front, or join a session.
inline constexpr std::int32_t kCollaborate = 1666;
// Help > What's New and Help > Acknowledgments: windows of the dialogs.
inline constexpr std::int32_t kWhatsNew = 1668;
inline constexpr std::int32_t kAcknowledgments = 1669;
// View > Enter Full Screen, titled by the window's state.
inline constexpr std::int32_t kToggleFullScreen = 50310;
} // namespace MCShellCommands

// The last updater and the last responder of every window's chain.
class MCMarrowquillApplication : public QObject, public MCCommandUpdater, public MCResponder {
    Q_OBJECT

public:
    // Makes the shared document controller and starts the idle timer; needs
    // the Qt application object.
    explicit MCMarrowquillApplication(QObject* parent = nullptr);
    ~MCMarrowquillApplication() override;

    static MCMarrowquillApplication* Instance();

    // Sets the item's state for the commands the application answers and
    // answers whether it did.
    bool updateCommand(const MQCommandUIObject& item);
    // Close and quit are always enabled; a command a collaboration session
    // blocks is disabled; otherwise updateCommand, and an item it does not
    // answer keeps its state.
    void validateUserInterfaceItem(QAction* action);
    bool commandUpdated() const { return mCommandUpdated; }
    // Quit and About always, New and Open with a document factory, then
    // updateCommand.
    bool UpdateCommand(const MQCommandUIObject& item) override;

    // New, Open, Quit, About and Check for Updates, from whatever window's
    // menus they come.
    bool RespondsToAction(const std::string& action) const override;
    bool PerformAction(const std::string& action, MQCommandID tag) override;
    // Runs one of those; false for any other command. Without the
    // application object About has no window to show.
    static bool RunApplicationCommand(MQCommandID tag);
    // The windows of What's New and Acknowledgments, which the dialogs
    // library makes; unset, their items are off.
    static void SetHelpWindowRunners(std::function<void()> whatsNew, std::function<void()> acknowledgments);

    // An engine with a dictionary for the spelling language.
    bool isSpellCheckEngineInitialized() const;

    // The collaboration dialog, then the session it asks for. Hosting needs
    // a script in front; a text gets "Not a script." and no session.
    static void DisplayCollabDialog();

    // The one About window, made on first use.
    MCMarrowquillAboutDialog* about();
    MCIdleTimer* GetIdleTimer() const { return mIdleTimer.get(); }

private:
    std::unique_ptr<MCIdleTimer> mIdleTimer;
    QPointer<MCMarrowquillAboutDialog> mAbout;
    bool mCommandUpdated = false;
};
