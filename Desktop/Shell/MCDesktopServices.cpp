// The desktop services in their order of installation.
#include "Desktop/Shell/MCDesktopServices.h"

#include "Desktop/Cloud/MCCloudServices.h"

#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQDisplayBoards.h"
#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Formats/MQFormatsSetup.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQTextHelpers.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "Common/Navigator/MQNavScenePropertiesController.h"
#include "Common/Navigator/MQNavigator.h"
#include "Common/Navigator/MQNavigatorCommands.h"
#include "Common/Navigator/MQNavigatorWindow.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/Shell/MQHelpCommands.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/WritingTools/MQHunspellEngine.h"
#include "Desktop/Editor/MCDisplayMgr.h"
#include "Desktop/Editor/MCFindDialog.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Formats/MCLegacyFormatPrompts.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCMarrowquillCommonDialogFactory.h"
#include "Desktop/Navigator/MCNavSceneDynamicController.h"
#include "Desktop/Navigator/MCNavigatorWindow.h"
#include "Desktop/Reports/MCReportFactory.h"
#include "Desktop/Shell/MCAutoUpdater.h"
#include "Desktop/Shell/MCMarrowquillDirectoryFactory.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCSPPrintDialog.h"
#include "Desktop/Shell/MCSaveAsPDFDialog.h"
#include "Desktop/Shell/MCScriptNoteWindow.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCSplitView.h"
#include "Desktop/Shell/MCSpeech.h"
#include "Desktop/Shell/MCTextContextMenu.h"
#include "Desktop/WritingTools/MCFormatAssistantWindow.h"
#include "Desktop/WritingTools/MCSmartTypeWindow.h"

#include <QApplication>

#include <memory>

namespace {

// The shell's services with the desktop's speech window and navigator.
class MCShellServices : public MQShellServices {
public:
    void DeleteSpeechControlDialog() override { MCSpeechControlDialog::DeleteSpeechControlDialog(); }
    void RestoreNavigatorVisibility() override { ::RestoreNavigatorVisibility(); }
    void ShowHideNavigator() override { MQShowHideNavigatorCommand().Execute(); }
    void ShowNavigatorTab(int tab) override
    {
        static constexpr const char* kTabs[] = {MQNavigatorTabs::kScenes, MQNavigatorTabs::kScriptNotes,
                                                MQNavigatorTabs::kCharacters};
        if (tab >= 0 && tab <= 2)
            MQShowNavigatorTabCommand(kTabs[tab]).Execute();
    }
    // The palette's place, divider and tab are kept before its window goes.
    void DestroyNavigatorWindow() override
    {
        MQNavigator& navigator = MQNavigator::GetInstance();
        if (MQNavigatorWindow* window = navigator.GetNavigatorWindow())
            window->SavePrefs();
        navigator.DestroyWindow();
    }
};

// A card double-clicked in a split script window: the other half becomes
// the active one (and follows to the card's scene).
MQDisplayPane* ActivateOtherSplitHalf()
{
    auto* window = dynamic_cast<MCScriptWindow*>(QApplication::activeWindow());
    MCSplitView* split = window != nullptr ? window->GetSplitView() : nullptr;
    if (split == nullptr || !split->IsSplit())
        return nullptr;
    MQView* other = split->GetInactivePane();
    if (other == nullptr)
        return nullptr;
    split->ActivatePane(other);
    return other->GetDisplayPane();
}

} // namespace

void MCInstallDesktopServices()
{
    // The application's folders, before anything reads its resources.
    MCMarrowquillDirectoryFactory::Install();
    // The Help menu's sites, which the launcher's allow-list takes.
    MQHelpSites::Install(MQHelpSites::FromBundle());
    // 1. The string tables of the resources.
    MQXMLStringMgr::SetInstance(std::make_unique<MQPlistStringMgr>());
    // 2. Drawing: the graphics factory, and the screen's scale for text.
    MCGraphicsFactory::Install();
    SetDisplayScalePercent(static_cast<float>(MQGraphicsFactory::Get().QueryPercent()));
    // 3. The SmartType popup and suggestion; the manager starts with the
    //    application (the shell services' StartSmartType).
    MCInstallSmartType();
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
    // The find window, and the page placard's way into its go-to page.
    MQShellServices::SetFindDialogMaker([] { return std::make_unique<MCFindDialog>(); });
    MCTelaTextViewController::SetGotoPageOpener([](MCTelaTextViewController&) {
        if (MQFindDialog* find = MQFindDialog::GetShared())
            find->Show(MQFindDialog::kShowPage);
    });
    // The display manager, told of the document windows as they become
    // active: the commands that act on the front script ask it.
    MQDisplayMgr::SetInstance(std::make_unique<MCDisplayMgr>());
    MQDisplayMgr::GetInstance()->Subscribe(MQNotificationCenter::GetInstance());
    // The kinds of board item, before the first script makes its list manager.
    MQInstallBoardItemKinds();
    // Each script's story map and beat board.
    MQInstallDisplayBoards();
    // 9. The program's documents: scripts and plain texts in their windows.
    MCMarrowquillDocumentFactory::Install();
    // Their save-as formats and the export objects behind them.
    InstallFormats();
    // The save-as-PDF panels.
    MCSaveAsPDFDialogImpFactory::Install();
    // The legacy format's notices.
    InstallLegacyFormatPrompts();
    // The Format Assistant window the pre-print scan shows.
    MCFormatAssistantFactory::Install();
    // The omitted-scene text window.
    MCScriptNoteWindowFactory::Install();
    // The navigator palette, made on first use.
    MCNavigatorWindowFactory::Install();
    MCInstallNavigatorPanels();
    // The cloud client: its workers, sign-in dialog and project saves.
    MCInstallCloudServices();
    MQNavScenePropertiesController::SetSplitSwitcher(&ActivateOtherSplitHalf);
    // A script prints through its own print panel.
    MCMarrowquillCommonDialogFactory::SetPrintDialogMaker([](MQDocument& document) -> std::unique_ptr<MQPrintDialog> {
        if (auto* script = dynamic_cast<MQSPDocument*>(&document))
            return std::make_unique<MCSPPrintDialog>(*script);
        return nullptr;
    });
    // A right click in a text opens its context menu.
    MCTextContextMenu::Install();
    MCDocumentController::SetShared(std::make_unique<MCMarrowquillDocumentController>());
    // Reports write into new documents in their windows.
    MCReportFactory::Install(
        []() -> MCNSDocument* { return MCMarrowquillDocument::documentWithBlankTextDoc(true).get(); },
        [] {
            QString error;
            return MCDocumentController::sharedDocumentController().openUntitledDocumentAndDisplay(true, &error);
        });
    // 10. The updater, which checks only when the build names an update
    //     server and its key.
    MCAutoUpdater::Install();
}
