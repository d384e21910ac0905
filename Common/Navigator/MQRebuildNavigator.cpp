/*
 * Sorts raw notifications in Notify, keeps at most one waiting in mQueue, and posts it from
 * DoPeriodicAction. Notify tries a handler table first, then the names that empty the queue, then
 * the destruction notices that drop entries by subject. Handlers go through Enqueue, where an
 * entry's kind decides whether it replaces the waiting one. mCurrent marks the entry being
 * dispatched; Enqueue, ClearQueue and ForgetSubject leave it alone, because DoPeriodicAction
 * erases it itself. mSuppress, passed to the handlers by reference, carries state from one
 * notification to the next.
 */
#include "Common/Navigator/MQRebuildNavigator.h"

#include "Common/Navigator/MQFrontPane.h"
#include "Common/Navigator/MQNavigatorNotificationNames.h"

#include "Common/Editor/MQScriptPaneInterface.h"

#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

namespace names = MQNotificationNames;

// The raw names, in the order the queue registers for them.
constexpr const char* kFollowed[] = {
    names::kScriptChanged,        names::kSelectionDidChange,     names::kSelectedSceneChanged,
    names::kSelectScriptNote,     names::kTextChanged,            kMQGeneralRefreshNavigatorNotification,
    names::kCheckMaxScrollChanged, names::kPaneDeactivated,       names::kPaneActivated,
    names::kActiveDocumentChanged, names::kDocumentWindowActivated, names::kDocumentIsBeingSaved,
    names::kUndoOccurred,         names::kDocumentClosed,         names::kDocumentWasPaginated,
    names::kSwitchPanelType,
};

// A change of the front script's content; the first one after "Select
// ScriptNote" is the note's own and is swallowed.
void ContentChanged(MQRebuildNavigator& queue, const MQNotification& n, bool& suppress, const char* buffered)
{
    if (!MQRebuildNavigator::IsAboutFrontScript(n.GetSubject()))
        return;
    // The flag is spent only by a change of the front script; one about another script has
    // returned above and leaves it set.
    if (suppress) {
        suppress = false;
        return;
    }
    queue.Enqueue(buffered, n.GetSubject(), MQRebuildNavigator::kContentKind);
}

// Reads the flag without clearing it: pagination between "Select ScriptNote" and the next content
// change is dropped, and that content change still finds the flag set.
void Paginated(MQRebuildNavigator& queue, const MQNotification& n, bool& suppress)
{
    if (!suppress && MQRebuildNavigator::IsAboutFrontScript(n.GetSubject()))
        queue.Enqueue(names::kBufferedDocumentWasPaginated, n.GetSubject(), MQRebuildNavigator::kRefreshKind);
}

} // namespace

MQRebuildNavigator::MQRebuildNavigator()
{
    mInvoker = MQPeriodicActionFactory::Get().CreateAtRate(this, kTicksPerSecond);
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    for (const char* name : kFollowed)
        center.AddObserver(this, MQString(name), nullptr);
    // Entries must not outlive their subjects.
    center.AddObserver(this, MQString(names::kTextPaneDestroyed), nullptr);
    center.AddObserver(this, MQString(kMQScriptDestroyedNotification), nullptr);
}

MQRebuildNavigator::~MQRebuildNavigator()
{
    MQNotificationCenter::GetInstance().RemoveObserverForName(this, MQString());
    mQueue.clear();
    mInvoker.reset();
}

// Null means the name has no handler, and Notify tries its other cases. The returned pointer stays
// valid because the static map is filled once and not changed afterwards.
const MQRebuildNavigator::Handler* MQRebuildNavigator::FindHandler(const std::string& name)
{
    static std::once_flag once;
    static std::unordered_map<std::string, Handler> handlers;
    std::call_once(once, [] {
        handlers[names::kScriptChanged] = [](MQRebuildNavigator& q, const MQNotification& n, bool& s) {
            ContentChanged(q, n, s, names::kBufferedScriptChanged);
        };
        handlers[names::kTextChanged] = [](MQRebuildNavigator& q, const MQNotification& n, bool& s) {
            ContentChanged(q, n, s, names::kBufferedTextChanged);
        };
        handlers[names::kSelectScriptNote] = [](MQRebuildNavigator&, const MQNotification&, bool& s) { s = true; };
        // Selection and refresh requests are queued whatever script they concern and whatever the
        // flag says.
        handlers[names::kSelectionDidChange] = [](MQRebuildNavigator& q, const MQNotification& n, bool&) {
            q.Enqueue(names::kBufferedSelectionChange, n.GetSubject(), kSelectionKind);
        };
        handlers[names::kSelectedSceneChanged] = [](MQRebuildNavigator& q, const MQNotification& n, bool&) {
            q.Enqueue(names::kBufferedSelectedSceneChanged, n.GetSubject(), kSelectionKind);
        };
        handlers[kMQGeneralRefreshNavigatorNotification] = [](MQRebuildNavigator& q, const MQNotification& n,
                                                              bool&) {
            q.Enqueue(names::kBufferedRefreshNavigator, n.GetSubject(), kRefreshKind);
        };
        handlers[names::kDocumentWasPaginated] = Paginated;
        handlers[names::kCheckMaxScrollChanged] = Paginated;
        handlers[names::kSwitchPanelType] = [](MQRebuildNavigator& q, const MQNotification& n, bool& s) {
            // The subject here is a pane, so the entry is queued under the pane's script. That
            // lets the script's destruction notice find and drop it.
            auto* pane = dynamic_cast<MQScriptPaneInterface*>(n.GetSubject());
            MQScript* script = pane != nullptr ? pane->GetScript() : nullptr;
            if (script != nullptr && !s && IsAboutFrontScript(script))
                q.Enqueue(names::kBufferedDocumentWasPaginated, script, kRefreshKind);
        };
    });
    const auto found = handlers.find(name);
    return found != handlers.end() ? &found->second : nullptr;
}

bool MQRebuildNavigator::IsClearingName(const std::string& name)
{
    static const std::unordered_set<std::string> clearing{
        names::kPaneDeactivated,       names::kPaneActivated,       names::kActiveDocumentChanged,
        names::kDocumentWindowActivated, names::kDocumentIsBeingSaved, names::kUndoOccurred,
        names::kDocumentClosed,
    };
    return clearing.contains(name);
}

bool MQRebuildNavigator::IsAboutFrontScript(MQSubject* subject)
{
    MQScript* front = GetFrontScript();
    if (front == nullptr)
        return false;
    if (subject == nullptr)
        return front->GetTextInterface() == nullptr;
    if (dynamic_cast<MQScript*>(subject) == front)
        return true;
    auto* text = dynamic_cast<MQSPText*>(subject);
    return text != nullptr && text == &front->GetText();
}

void MQRebuildNavigator::Notify(const MQNotification& notification)
{
    const std::string& name = notification.GetName().str();
    if (const Handler* handler = FindHandler(name)) {
        (*handler)(*this, notification, mSuppress);
    } else if (IsClearingName(name)) {
        ClearQueue();
    } else if (name == names::kTextPaneDestroyed) {
        ForgetSubject(notification.GetSubject());
    } else if (name == kMQScriptDestroyedNotification) {
        ForgetSubject(notification.GetSubject());
        // Entries queued for a text change can carry the script's text as their subject, not the
        // script, so both have to be forgotten.
        if (auto* script = dynamic_cast<MQScript*>(notification.GetSubject()))
            ForgetSubject(&script->GetText());
    }
}

void MQRebuildNavigator::Enqueue(const char* bufferedName, MQSubject* subject, int kind)
{
    auto waiting = mQueue.end();
    // Finds the waiting entry, if there is one. Since a new entry replaces it, the list holds at
    // most two: the one being posted and one waiting.
    for (auto it = mQueue.begin(); it != mQueue.end(); ++it) {
        if (&*it != mCurrent)
            waiting = it;
    }
    if (waiting != mQueue.end()) {
        // With content (2) waiting, a selection (1) is dropped. With refresh (0) waiting, a
        // selection takes its place. Equal kinds also replace, so the newer name and subject win.
        if (waiting->kind > kind)
            return;
        mQueue.erase(waiting);
    }
    mQueue.push_back(Entry{std::make_unique<MQGenericMessage>(MQString(bufferedName)), subject, kind});
}

void MQRebuildNavigator::ClearQueue()
{
    mQueue.remove_if([this](const Entry& entry) { return &entry != mCurrent; });
}

void MQRebuildNavigator::ForgetSubject(const MQSubject* subject)
{
    // A null would otherwise match the entries queued without a subject and drop them.
    if (subject == nullptr)
        return;
    mQueue.remove_if([&](const Entry& entry) { return &entry != mCurrent && entry.subject == subject; });
}

void MQRebuildNavigator::DoPeriodicAction()
{
    // While the scene list is dirty the entry stays queued for a later tick; with no front script
    // the test is skipped and the entry is posted.
    if (const MQScript* front = GetFrontScript()) {
        if (front->IsSceneListDirty() || front->IsNavigatorRefreshPending())
            return;
    }
    if (mQueue.empty() || mCurrent != nullptr)
        return;
    // Observers may enqueue or clear during the dispatch. std::list keeps this iterator and the
    // address in mCurrent valid while other entries come and go.
    const auto posting = mQueue.begin();
    mCurrent = &*posting;
    try {
        MQNotificationCenter::GetInstance().Dispatch(MQNotification(posting->message.get(), posting->subject));
    } catch (...) {
        // A failed entry is dropped, not retried, and mCurrent is reset so that later ticks are
        // not blocked.
        mCurrent = nullptr;
        mQueue.erase(posting);
        throw;
    }
    mCurrent = nullptr;
    mQueue.erase(posting);
}

std::list<std::string> MQRebuildNavigator::GetQueuedNames() const
{
    std::list<std::string> queued;
    for (const Entry& entry : mQueue)
        queued.push_back(entry.message->GetName().str());
    return queued;
}
