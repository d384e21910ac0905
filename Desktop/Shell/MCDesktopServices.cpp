// The desktop services in their order of installation.
#include "Desktop/Shell/MCDesktopServices.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQTextHelpers.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/WritingTools/MQHunspellEngine.h"
#include "Desktop/Editor/MCDisplayMgr.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptNoteWindow.h"
#include "Desktop/Shell/MCSpeech.h"

#include <memory>

namespace {

// The shell's services with the desktop's speech window.
class MCShellServices : public MQShellServices {
public:
    void DeleteSpeechControlDialog() override { MCSpeechControlDialog::DeleteSpeechControlDialog(); }
};

} // namespace

void MCInstallDesktopServices()
{
    // 1. The string tables of the resources.
    MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>());
    // 2. Drawing: the graphics factory, and the screen's scale for text.
    MCGraphicsFactory::Install();
    SetDisplayScalePercent(static_cast<float>(MQGraphicsFactory::Get().QueryPercent()));
    // 3. SmartType has no implementation of its own yet (the shell services
    //    answer for it, step 8).
    // 4. The preference data store.
    MQPrefsDataStore::GetInstance();
    // 5. The spelling engine comes after the foundation services: it finds
    //    its dictionaries through their folder factory.
    // 6, 7. The periodic-action factory and the notification centre, with
    //    the event system, main-thread hand-off and the other foundation
    //    services.
    MCInstallFoundationServices();
    // The framework's dialogs, locale, printing and PDF.
    MCInstallFrameworkServices();
    MQSpellCheckEngineImp::SetInstance(MQHunspellEngine::MakeDefault());
    // 8. The services of the subsystems still to come, as they stand now,
    //    and reading aloud through the audio device.
    MQShellServices::SetInstance(std::make_unique<MCShellServices>());
    MCInstallAudioSink();
    // The display manager, told of the document windows as they become
    // active: the commands that act on the front script ask it.
    MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
    MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
    // 9. The program's documents: scripts and plain texts in their windows.
    MCMarrowquillDocumentFactory::Install();
    // The omitted-scene text window.
    MCScriptNoteWindowFactory::Install();
    MCDocumentController::SetShared(std::make_unique<MCMarrowquillDocumentController>());
}
