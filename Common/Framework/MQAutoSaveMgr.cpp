// Autosave: the once-a-second count, the run with its questions, and the
// "AutO" preference record.
#include "Common/Framework/MQAutoSaveMgr.h"

#include "Common/Foundation/MQEventSystem.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQIdleTime.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"
#include "Common/Foundation/MQPrefsDataStore.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Framework/MQApp.h"
#include "Common/Framework/MQAskBeforeAutosaveDialog.h"
#include "Common/Framework/MQAskBeforeAutosaveDlgImp.h"
#include "Common/Framework/MQAutoSaveBusyGuard.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQDialogType.h"
#include "Common/Framework/MQDocument.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <optional>
#include <vector>

namespace {

// The texts of the application's string tables.
constexpr std::int32_t kAskOneMessage = 65022;   // "... save the document" before the quoted name
constexpr std::int32_t kAskTitle = 65023;
constexpr std::int32_t kSavingStatus = 65024;    // one "%s": the document's name
constexpr std::int32_t kTurnedOffNote = 65026;
constexpr std::int32_t kAskSaveButton = 65031;
constexpr std::int32_t kAskManyMessage = 65032;  // one "%d": the number of documents

// Interval minutes from 0 to 30 whose bit is set are allowed: 3, 5, 10, 15, 30.
constexpr std::uint32_t kIntervalMask = 0x40008428;

// Input this recent keeps the question away from the middle of typing.
constexpr std::int64_t kQuietSecondsBeforeAsking = 6;
constexpr MQTicks kQuietTicks = 5;

MQString Text(std::int32_t id) { return MQString(MQStringResource(id).GetString()); }

// The resource's placeholder filled by substitution: a resource text never
// serves as a format.
MQString Fill(std::int32_t id, const char* placeholder, const std::string& value)
{
    return MQString(ReplaceAllExact(Text(id).str(), placeholder, value));
}

bool ApplicationIsBusy()
{
    const MQApp* app = MQApp::Instance();
    return app && app->IsBusy();
}

// A save within the interval stands for autosave's: the document waits
// until the interval has passed since it.
bool SavedWithin(const MQDocument& document, std::int64_t seconds)
{
    const std::optional<std::int64_t> since = document.GetSecondsSinceSave();
    return since && *since < seconds;
}

// The question is whether autosave may write the writer's files. A
// document kept only as a copy for recovery writes none, so it is not asked
// about: asked, an untitled script would bring the question back at every
// interval, for nothing the writer could lose by saying yes.
std::vector<MQDocument*> DocumentsToAskAbout(std::int64_t intervalSeconds)
{
    std::vector<MQDocument*> modified;
    for (MQDocument* document : MQDocument::GetOpenDocuments()) {
        if (document->IsModified() && !document->IsAutosavedAsCopy() && !SavedWithin(*document, intervalSeconds))
            modified.push_back(document);
    }
    return modified;
}

// Ends the status text also when the save throws.
class StatusScope {
public:
    StatusScope(MQDocument& document, const MQString& text) : mDocument(document) { mDocument.ShowStatus(text); }
    ~StatusScope() { mDocument.ClearStatus(); }
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

private:
    MQDocument& mDocument;
};

} // namespace

MQAutoSaveMgr::MQAutoSaveMgr()
{
    LoadSettings();
    mSeconds = 0;
    mInvoker = MQPeriodicActionFactory::Get().CreateAtRate(this, 1.0);
}

MQAutoSaveMgr::~MQAutoSaveMgr()
{
    try {
        if (!mSettingsSaved)
            SaveSettings();
    } catch (const std::exception& failure) {
        // Losing the settings must not stop the shut-down.
        std::cerr << "Autosave settings were not stored: " << failure.what() << '\n';
    }
    mInvoker.reset();
}

void MQAutoSaveMgr::SaveSettings()
{
    // Tried once: the destructor does not try again after a failure.
    mSettingsSaved = true;
    if (MQPrefsDataStore* store = MQPrefsDataStore::GetInstance())
        store->Save(*this, kPreferenceKey);
}

void MQAutoSaveMgr::LoadSettings()
{
    mInterval = kDefaultInterval;
    mEnabled = true;
    mAskBeforeSaving = true;
    if (MQPrefsDataStore* store = MQPrefsDataStore::GetInstance())
        store->Load(*this, kPreferenceKey);
}

void MQAutoSaveMgr::Read(MQIStream& stream)
{
    bool enabled = mEnabled;
    std::int32_t interval = mInterval;
    bool ask = mAskBeforeSaving;
    stream >> enabled >> interval >> ask;
    mEnabled = enabled;
    SetInterval(interval);
    mAskBeforeSaving = ask;
}

void MQAutoSaveMgr::Write(MQOStream& stream) const
{
    stream << mEnabled << static_cast<int>(mInterval) << mAskBeforeSaving;
}

void MQAutoSaveMgr::DoPeriodicAction()
{
    if (!mEnabled || ApplicationIsBusy())
        return;
    try {
        if (IsDue() && Run())
            mSeconds = SecondsSinceOldestWaitingSave();
    } catch (const std::exception& failure) {
        // The timer runs from the event loop, which no exception may reach.
        // The next try comes one interval later rather than every second.
        std::cerr << "Autosave failed: " << failure.what() << '\n';
        mSeconds = 0;
    }
    ++mSeconds;
}

bool MQAutoSaveMgr::CanRun()
{
    if (IsAskingBeforeSave() && GetSecondsSinceLastInput() < kQuietSecondsBeforeAsking)
        return false;
    // A guard up before this manager was made has not told it.
    if (mBusy || MQAutoSaveBusyGuard::GetDepth() > 0)
        return false;
    const MQEventSystem* events = MQEventSystem::GetInstance();
    if (events && events->HasModalWindow())
        return false;
    if (events && events->GetPressedMouseButtons() != 0)
        return false;
    // Processor-clock ticks, not seconds.
    return GetTicksSinceLastInput() > kQuietTicks;
}

bool MQAutoSaveMgr::Run()
{
    // The question waits in its own loop: the copies are written on
    // schedule under it, and no second question comes over it.
    if (mAsking) {
        if (MQAutoSaveBusyGuard::GetDepth() > 1)
            return false;
        SaveEach(kCopies);
        return true;
    }
    if (!CanRun())
        return false;
    MQAutoSaveBusyGuard busy;
    // The copies first: they are asked nothing, and a question left
    // unanswered holds none of them back.
    SaveEach(kCopies);
    bool saveFiles = true;
    if (IsAskingBeforeSave()) {
        const std::vector<MQDocument*> asked = DocumentsToAskAbout(GetIntervalSeconds());
        if (!asked.empty()) {
            // The copies just written start the count the question's loop ticks.
            mSeconds = 0;
            struct Asking {
                bool& flag;
                explicit Asking(bool& f) : flag(f) { flag = true; }
                ~Asking() { flag = false; }
            } asking(mAsking);
            saveFiles = asked.size() == 1 ? AskToSaveDocument(*asked.front())
                                          : AskToSaveDocuments(static_cast<std::int32_t>(asked.size()));
        }
    }
    // Declined: the files stay as they are.
    if (saveFiles)
        SaveEach(kFiles);
    return true;
}

void MQAutoSaveMgr::SaveEach(Kind kind)
{
    // Saving may open or close documents: walk a copy, and only documents
    // still open.
    const std::vector<MQDocument*> documents = MQDocument::GetOpenDocuments();
    for (MQDocument* document : documents) {
        const auto& open = MQDocument::GetOpenDocuments();
        if (std::find(open.begin(), open.end(), document) == open.end() || !document->IsModified() ||
            SavedWithin(*document, GetIntervalSeconds()) || document->IsAutosavedAsCopy() != (kind == kCopies))
            continue;
        StatusScope status(*document, Fill(kSavingStatus, "%s", document->GetDocumentName().str()));
        document->SaveThroughCommand();
    }
}

std::int32_t MQAutoSaveMgr::SecondsSinceOldestWaitingSave() const
{
    std::int64_t oldest = 0;
    for (MQDocument* document : MQDocument::GetOpenDocuments()) {
        const std::optional<std::int64_t> since = document->GetSecondsSinceSave();
        if (since && *since < GetIntervalSeconds() && document->IsModified())
            oldest = std::max(oldest, *since);
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(oldest, 0));
}

bool MQAutoSaveMgr::AskToSaveDocument(MQDocument& document)
{
    const MQString message = Text(kAskOneMessage) + " \"" + document.GetDocumentName() + "\"?";
    MQAskBeforeAutosaveDialog dialog(message, Text(kAskTitle), MQString());
    const int answer = dialog.Run();
    return ApplyAnswers(answer, dialog.GetDontAskAgain(), dialog.GetTurnAutosaveOff());
}

bool MQAutoSaveMgr::AskToSaveDocuments(std::int32_t count)
{
    MQAskBeforeAutosaveDialog dialog(Fill(kAskManyMessage, "%d", std::to_string(count)), Text(kAskTitle),
                                     Text(kAskSaveButton));
    const int answer = dialog.Run();
    return ApplyAnswers(answer, dialog.GetDontAskAgain(), dialog.GetTurnAutosaveOff());
}

bool MQAutoSaveMgr::ApplyAnswers(int answer, bool dontAskAgain, bool turnAutosaveOff)
{
    if (turnAutosaveOff)
        ShowAlert(Text(kTurnedOffNote), MQString(), kMQButtonsOK, MQDialogType::GetConstant(0), nullptr, MQString(),
                  MQString());
    mAskBeforeSaving = !dontAskAgain;
    mEnabled = !turnAutosaveOff;
    return answer == MQAskBeforeAutosaveDlgImp::kSave;
}

void MQAutoSaveMgr::SetEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    mSeconds = 0;
}

void MQAutoSaveMgr::SetInterval(std::int32_t minutes)
{
    if (!IsValidInterval(minutes))
        return;
    if (minutes < mInterval && minutes < mSeconds / 60)
        mSeconds = minutes * 60;
    mInterval = minutes;
}

bool MQAutoSaveMgr::IsValidInterval(std::int32_t minutes)
{
    if (minutes >= 0 && minutes <= 30)
        return (kIntervalMask >> minutes) & 1u;
    return minutes == 60;
}

void MQAutoSaveMgr::SetBusy(bool busy)
{
    if (mBusy != busy)
        mBusy = busy;
}
