// The product application object.
#include "Common/Shell/MQMarrowquillApp.h"

#include "Common/Editor/MQScriptPaneKeyHandler.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/Collaboration/MQCollabController.h"
#include "Common/Framework/MQCollabFactory.h"
#include "Common/Shell/MQFeatureObserver.h"
#include "Common/Shell/MQShellServices.h"
#include "Common/ScriptDocuments/MQAltCommands.h"
#include "Common/ScriptDocuments/MQNewScriptActors.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/WritingTools/MQDefaultActors.h"

#include <filesystem>
#include <initializer_list>
#include <unordered_set>
#include <utility>

namespace {

using CommandSet = std::unordered_set<int32_t>;

// The commands blocked even for the participant who has control. The set is built on the first
// call and never changes afterwards, so the reference stays good for the life of the program.
const CommandSet& BlockedWithControl()
{
    static const CommandSet ids = [] {
        CommandSet set = {-99,  7,    1201, 1301, 1313, 1421, 1423, 1703, 1705, 1707, 1708,  1709,
                          2202, 2204, 2300, 2302, 2303, 2450, 2451, 5012, 7102, 7103, 32879, 32931,
                          static_cast<int32_t>(0x48744279), static_cast<int32_t>(0x48744E6F)};
        // Both ends of each of these loops belong to the block: this one adds 1203, 1204, 1205 and
        // 1206.
        for (int32_t id = 1203; id <= 1206; ++id)
            set.insert(id);
        for (int32_t id = 1453; id <= 1464; ++id)
            set.insert(id);
        for (int32_t id = 2500; id <= 2507; ++id)
            set.insert(id);
        for (int32_t id = 50304; id <= 50309; ++id)
            set.insert(id);
        return set;
    }();
    return ids;
}

// Starts from a copy of the other set, so whatever is blocked with control is blocked without it
// too. A command to be blocked for both roles needs adding only there; one added here stays open
// to the participant in control.
const CommandSet& BlockedWithoutControl()
{
    static const CommandSet ids = [] {
        CommandSet set = BlockedWithControl();
        // Counted unsigned because these values lie above the signed range; the cast makes them
        // the negative numbers a command id carries. 0xFF5CFFFC becomes -10682372 and 0xFF5CFFFF
        // becomes -10682369.
        for (uint32_t id = 0xFF5CFFFC; id <= 0xFF5CFFFF; ++id)
            set.insert(static_cast<int32_t>(id));
        for (int32_t id : {5,    6,    11,   12,   14,   15,   28,   1103, 1211,  1302,  1304,  1306,  1308,
                           1400, 1406, 1440, 1500, 1701, 1702, 2000, 2001, 2003,  2101,  2200,  2201,  2607,
                           5007, 5009, 7500, 50001, 50011, 50051, 50061, 50101})
            set.insert(id);
        // First and last id of each block, both included: {401, 404} adds four ids.
        const std::initializer_list<std::pair<int32_t, int32_t>> ranges = {
            {401, 404}, {412, 415}, {1410, 1415}, {1900, 1908}, {2600, 2605}, {2615, 2618}};
        for (auto [first, last] : ranges)
            for (int32_t id = first; id <= last; ++id)
                set.insert(id);
        return set;
    }();
    return ids;
}

// Where the shipped text templates are; none when it cannot be told.
std::filesystem::path TemplatesFolder()
{
    // The constructor calls this while it sets up its members, so an MQException let through here
    // would keep the application object from being made. The feature observer gets an empty path
    // instead.
    try {
        return MQDirectoryFactory::GetInstance()->GetTemplatesDirectorySpec().GetNativePath();
    } catch (const MQException&) {
        return {};
    }
}

} // namespace

MQMarrowquillApp::MQMarrowquillApp() : mFeatureObserver(std::make_unique<MQFeatureObserver>(TemplatesFolder())) {}

// Defined here because the header only declares the classes its unique_ptr members point to, and
// deleting them needs the full types.
MQMarrowquillApp::~MQMarrowquillApp() = default;

// The cast of a null pointer is null, so this can be asked before any application object is
// registered.
MQMarrowquillApp* MQMarrowquillApp::GetApp() { return dynamic_cast<MQMarrowquillApp*>(MQApp::Instance()); }

void MQMarrowquillApp::Initialize()
{
    Start();
    InstallScriptTyping();
    MQShellServices& services = MQShellServices::Get();
    services.StartSmartType();
    services.SetLocale();
    // This class clears the request only in DidFinishStartup, so a launch that stops between the
    // two steps does not clear it.
    if (MQAppPrefs::Get().GetMigrateUserFiles())
        services.MigrateUserFiles();
}

void MQMarrowquillApp::InstallScriptTyping()
{
    // Read when each key is typed, so a change in the preferences counts at
    // once.
    MQSPText::SetAutoCapitalsSetting([] { return MQAppPrefs::Get().GetAutoCapitalize(); });
    // Empty while no voice is installed.
    SetNewScriptActorsMaker(&MakeDefaultActors);
    // Captures nothing, so it works without an application object. The paragraph run it is given
    // is not used: the paragraph is found from the text's current selection, and its start is what
    // the alternates are stepped by.
    MQScriptPaneNavAltsHandler::SetAlternateStepper([](MQSPText& text, MQSPParagraphRun&, bool forward) {
        const std::int32_t start = text.ResolveRange(MQParagraphRangeSpec(0, MQSelectionRangeSpec())).start;
        if (forward)
            AltsNextAlt(text, start);
        else
            AltsPrevAlt(text, start);
    });
}

// The three settings are held outside the application object and would outlast it if they were not
// taken back. Anything added to InstallScriptTyping needs its counterpart here.
void MQMarrowquillApp::UninstallScriptTyping()
{
    MQSPText::SetAutoCapitalsSetting(nullptr);
    MQScriptPaneNavAltsHandler::SetAlternateStepper(nullptr);
    SetNewScriptActorsMaker(nullptr);
}

void MQMarrowquillApp::OnStart()
{
    MQApp::OnStart();
    try {
        // Only a speech failure is absorbed, and GetSpeechEngine then answers null, so its callers
        // must test for that. Any other exception leaves OnStart.
        mSpeechEngine = MQShellServices::Get().NewTextToSpeechEngine();
    } catch (const MQTextToSpeechException&) {
        mSpeechEngine.reset();
    }
}

void MQMarrowquillApp::DidFinishStartup()
{
    MQApp::DidFinishStartup();
    // Cleared before the save below; the other way round, the stored record would still ask for
    // the migration.
    MQAppPrefs::Get().SetMigrateUserFiles(false);
    // On disk at once, so that a launch that ends badly still migrates once.
    SavePreferences();
    MQShellServices& services = MQShellServices::Get();
    services.RestoreNavigatorVisibility();
    services.CleanUpUpdater();
    services.CheckForUpdate("An update for Marrowquill is available. Would you like to download it?", "Yes", "No",
                            false);
    services.StartUsageHelper();
}

bool MQMarrowquillApp::CanQuit()
{
    // With no factory or no controller there is no session to ask, and quitting is allowed.
    if (MQCollabFactory* factory = MQCollabFactory::GetInstance())
        if (MQCollabController* controller = factory->GetController())
            return controller->CanClose();
    return true;
}

MQString MQMarrowquillApp::GetDefaultFontName() { return "Courier Marrowquill"; }

MQString MQMarrowquillApp::GetVersion() { return "10.0.0"; }

bool MQMarrowquillApp::IsCommandDisabled(int32_t commandId) { return IsCommandBlockedForFrontDocument(commandId); }

bool MQMarrowquillApp::IsCommandBlockedForFrontDocument(int32_t commandId)
{
    MQCollabFactory* factory = MQCollabFactory::GetInstance();
    // The null test must come first, since the factory is used right after it. A document that is
    // not shared has no blocked commands, whoever has control.
    if (factory == nullptr || !factory->IsSharedDocument(MQShellServices::Get().GetFrontDocument()))
        return false;
    return IsCommandBlockedInCollaboration(commandId, factory->HasControl());
}

// Looks only at its arguments, not at the session or the document. 1205 is blocked in both roles,
// while 2200 is blocked only without control.
bool MQMarrowquillApp::IsCommandBlockedInCollaboration(int32_t commandId, bool hasControl)
{
    return (hasControl ? BlockedWithControl() : BlockedWithoutControl()).contains(commandId);
}

MQDocument* MQMarrowquillApp::GetActiveDocument() { return MQShellServices::Get().GetFrontDocument(); }

std::shared_ptr<MQDocument> MQMarrowquillApp::GetActiveDocumentHolder()
{
    return MQShellServices::Get().GetFrontDocumentShared();
}

void MQMarrowquillApp::OnStop()
{
    MQShellServices& services = MQShellServices::Get();
    services.DestroyNavigatorWindow();
    mSpeechEngine.reset();
    // Through the stop steps, so that a quit on a full disk tells it once.
    RunStopStep([] { MQAppPrefs::Get().Save(); });
    UninstallScriptTyping();
    // The base stops last, the reverse of OnStart, where it starts first.
    MQApp::OnStop();
}

void MQMarrowquillApp::SetUsageTrackingEnabled(bool on) { MQShellServices::Get().SetUsageTrackingEnabled(on); }

int32_t MQMarrowquillApp::GetSettingC() const { return MQAppPrefs::Get().GetSettingC(); }

// The application owns the dialog and shares only a plain pointer to it; passing null leaves the
// editor's commands without a window.
void MQMarrowquillApp::SetFindDialog(std::unique_ptr<MQFindDialog> dialog)
{
    mFindDialog = std::move(dialog);
    // The editor's Find and Go To commands reach the window this way.
    MQFindDialog::SetShared(mFindDialog.get());
}

// DidFinishStartup ignores the answer, so a launch goes on after the alert. OnStop calls Save
// itself instead, which lets RunStopStep see the exception that would be caught here.
bool MQMarrowquillApp::SavePreferences()
{
    try {
        MQAppPrefs::Get().Save();
        return true;
    } catch (const MQException& failure) {
        ShowAlert(MQString("Your preferences could not be saved."), MQString(DescribeFailure(failure)),
                  kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(), MQString());
    }
    return false;
}
