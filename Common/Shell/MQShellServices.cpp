// The shell's services as they stand until their subsystems land.
#include "Common/Shell/MQShellServices.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Shell/MQAppLocale.h"
#include "Common/Shell/MQAutoUpdater.h"
#include "Common/Shell/MQUserDictionaryMigration.h"
#include "Common/Shell/MQUsageReporting.h"
#include "Common/WritingTools/MQESpeakEngine.h"
#include "Common/WritingTools/MQSmartTypeMgr.h"
#include "Common/WritingTools/MQSpellCheckEngine.h"
#include "TelaText/Common/MQTelaDocument.h"

#include <cstdio>
#include <exception>
#include <mutex>

namespace {

class EmptyFindDialog : public MQFindDialog {
public:
    MQString GetFindText() const override { return MQString(); }
    void Show(int /*type*/) override {}
    void Hide() override {}
};

} // namespace


MQShellServices::~MQShellServices() = default;

MQShellServices& MQShellServices::Get()
{
    if (MQShellServices* installed = GetInstance())
        return *installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!GetInstance())
        SetInstance(std::make_unique<MQShellServices>());
    return *GetInstance();
}

std::unique_ptr<MQTextToSpeechEngine> MQShellServices::NewTextToSpeechEngine()
{
    std::shared_ptr<MQAudioSink> sink = MQMakeAudioSink();
    if (!sink)
        throw MQTextToSpeechException("Speech is not available.");
    return std::make_unique<MQTextToSpeechEngine>(std::make_unique<MQESpeakEngine>(std::move(sink), GetSpellingLanguage()));
}

void MQShellServices::StartSmartType() { MQSmartTypeMgr::Get().Startup(); }

void MQShellServices::SetLocale() { SetAppLocale(); }

void MQShellServices::CleanUpUpdater()
{
    if (MQAutoUpdater* updater = MQAutoUpdater::GetInstance())
        updater->CleanUp();
}

void MQShellServices::CheckForUpdate(const MQString& offer, const MQString& yes, const MQString& no, bool forced)
{
    MQAutoUpdater* updater = MQAutoUpdater::GetInstance();
    if (updater == nullptr)
        return;
    if (forced)
        updater->CheckForUpdate(offer, yes, no, true);
    else
        updater->CheckForUpdateInBackground(offer, yes, no);
}

void MQShellServices::MigrateUserFiles() { MigrateUserDictionary(); }

namespace {

MQShellServices::FindDialogMaker& FindDialogMakerSlot()
{
    static MQShellServices::FindDialogMaker maker;
    return maker;
}

} // namespace

void MQShellServices::SetFindDialogMaker(FindDialogMaker maker) { FindDialogMakerSlot() = std::move(maker); }

std::unique_ptr<MQFindDialog> MQShellServices::NewFindDialog()
{
    if (const FindDialogMaker& maker = FindDialogMakerSlot())
        return maker();
    return std::make_unique<EmptyFindDialog>();
}

MQDocument* MQShellServices::GetFrontDocument()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays != nullptr ? displays->GetFrontDocument() : nullptr;
}

std::shared_ptr<MQDocument> MQShellServices::GetFrontDocumentShared()
{
    const MQDisplayMgr* displays = MQDisplayMgr::GetInstance();
    return displays != nullptr ? displays->GetFrontDocumentShared() : nullptr;
}

bool MQShellServices::IsUsageTrackingEnabled() { return ::IsUsageTrackingEnabled(); }

bool MQShellServices::IsUsageHelperRunning() { return IsUsageHelperConnected(); }

void MQShellServices::StartUsageHelper()
{
    try {
        ::StartUsageHelper();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Usage reporting did not start: %s\n", e.what());
    }
}

void MQShellServices::SetUsageTrackingEnabled(bool on)
{
    try {
        ::SetUsageTrackingEnabled(on);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Usage reporting was not switched %s: %s\n", on ? "on" : "off", e.what());
    }
}

void MQShellServices::StopUsageHelper(std::function<void()> reply)
{
    bool waiting = false;
    try {
        waiting = StopUsageHelperForQuit(reply);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Usage reporting did not stop: %s\n", e.what());
    }
    if (!waiting)
        reply();
}
