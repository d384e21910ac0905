// Registration, synchronous delivery and later delivery of notifications.
#include "Common/Foundation/MQNotificationCenter.h"

#include "Common/Foundation/MQGenericMessage.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationMirror.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPeriodicActionFactory.h"
#include "Common/Foundation/MQPeriodicActionInvoker.h"

#include <algorithm>
#include <utility>

namespace {

// Keeps registrations in one ordered set and, beside it, an index by name that delivery reads;
// Insert and Erase change both together. A post calls the matching observers before it returns.
// While a delivery runs, mDepth is above 0 and requests to add or remove wait in mDeferred until
// the outermost delivery ends. Posts for later collect in mBuffered and go out from the periodic
// action. The static Forget functions take a dying observer or subject out of the live centres.
std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

// Never destroyed: observers and subjects that are static objects reach it
// from their destructors at exit.
std::vector<MQNotificationCenter*>& LiveCenters()
{
    static auto* centers = new std::vector<MQNotificationCenter*>;
    return *centers;
}

// Keeps the list in address order without repeats; the merge in Deliver depends on both.
void InsertSorted(std::vector<MQObserver*>& observers, MQObserver* observer)
{
    const auto at = std::lower_bound(observers.begin(), observers.end(), observer,
                                     [](const MQObserver* a, const MQObserver* b) { return Address(a) < Address(b); });
    if (at == observers.end() || *at != observer)
        observers.insert(at, observer);
}

void EraseSorted(std::vector<MQObserver*>& observers, const MQObserver* observer)
{
    const auto at = std::lower_bound(observers.begin(), observers.end(), observer,
                                     [](const MQObserver* a, const MQObserver* b) { return Address(a) < Address(b); });
    if (at != observers.end() && *at == observer)
        observers.erase(at);
}

} // namespace

MQNotificationMirror::~MQNotificationMirror() = default;

bool MQNotificationCenter::RegistrationLess::operator()(const Registration& a, const Registration& b) const
{
    // Observer, then name, then subject: AddNow and RemoveNow rely on this order to find what they
    // need as one run of neighbours.
    if (a.observer != b.observer)
        return Address(a.observer) < Address(b.observer);
    if (a.name != b.name)
        return a.name < b.name;
    return Address(a.subject) < Address(b.subject);
}

MQNotificationCenter& MQNotificationCenter::GetInstance()
{
    // Made at the first call, and the constructor asks the factory for its timer then, so a
    // different factory has to be installed before that.
    static MQNotificationCenter center;
    return center;
}

MQNotificationCenter::MQNotificationCenter()
{
    mInvoker = MQPeriodicActionFactory::Get().CreateEvery(this, 1000);
    LiveCenters().push_back(this);
}

MQNotificationCenter::~MQNotificationCenter()
{
    // Once off the list, the centre is no longer visited by ForgetObserver and ForgetSubject.
    std::erase(LiveCenters(), this);
    mInvoker.reset();
}

void MQNotificationCenter::AddObserver(MQObserver* observer, const MQString& name, MQSubject* subject)
{
    if (!observer)
        return;
    // A change now could invalidate the lists that Deliver is walking, so it waits; an observer
    // added during a delivery hears nothing until the outermost one has ended.
    if (mDepth != 0) {
        mDeferred.push_back(DeferredOperation{DeferredKind::Add, subject, name, observer});
        return;
    }
    AddNow(observer, name, subject);
}

void MQNotificationCenter::AddNow(MQObserver* observer, const MQString& name, MQSubject* subject)
{
    // The observer's registrations for this name; an any-subject one sorts
    // first (address 0) and is then the only one.
    auto first = mRegistrations.lower_bound(Registration{observer, name, nullptr});
    auto last = first;
    while (last != mRegistrations.end() && last->observer == observer && last->name == name)
        ++last;
    if (first == last) {
        Insert(Registration{observer, name, subject});
        return;
    }
    const bool coveredByAny = first->subject == nullptr;
    if (subject) {
        // An any-subject registration already brings the observer this subject's posts, so a
        // narrower one adds nothing.
        if (!coveredByAny)
            Insert(Registration{observer, name, subject});
        return;
    }
    if (coveredByAny)
        return;
    // The any-subject registration replaces those for single subjects: with both, the observer
    // would be in both lists of Deliver and be called twice for one post. The iterator moves on
    // before Erase frees its node.
    while (first != last)
        Erase(*first++);
    Insert(Registration{observer, name, nullptr});
}

void MQNotificationCenter::Insert(const Registration& registration)
{
    // A repeated registration stops here and leaves the index as it is.
    if (!mRegistrations.insert(registration).second)
        return;
    NameIndex& index = mByName[registration.name];
    InsertSorted(registration.subject ? index.bySubject[registration.subject] : index.anySubject,
                 registration.observer);
}

// Leaves the registration's own node alone until the index is updated, so
// the reference stays valid.
void MQNotificationCenter::Erase(const Registration& registration)
{
    const auto found = mRegistrations.find(registration);
    if (found == mRegistrations.end())
        return;
    const auto index = mByName.find(found->name);
    if (index != mByName.end()) {
        NameIndex& entry = index->second;
        if (found->subject == nullptr) {
            EraseSorted(entry.anySubject, found->observer);
        } else if (const auto subject = entry.bySubject.find(found->subject); subject != entry.bySubject.end()) {
            EraseSorted(subject->second, found->observer);
            // Empty lists go, and below them empty names, so a name found in mByName has at least
            // one observer.
            if (subject->second.empty())
                entry.bySubject.erase(subject);
        }
        if (entry.anySubject.empty() && entry.bySubject.empty()) {
            // The remembered entries point at keys and indexes inside mByName, so they must go
            // before the node does. The other names are dropped with it and are looked up afresh
            // at their next post.
            mRecent = {};
            mByName.erase(index);
        }
    }
    mRegistrations.erase(found);
}

void MQNotificationCenter::RemoveObserverForName(MQObserver* observer, const MQString& name)
{
    // The null subject matches registrations for every subject, not just the any-subject one.
    RemoveObserver(observer, name, nullptr);
}

void MQNotificationCenter::RemoveObserver(MQObserver* observer, const MQString& name, MQSubject* subject)
{
    // Until the queue is applied the registration still exists, but Deliver passes over the
    // observer because of the waiting entry.
    if (mDepth != 0) {
        mDeferred.push_back(DeferredOperation{DeferredKind::Remove, subject, name, observer});
        return;
    }
    RemoveNow(observer, name, subject);
}

void MQNotificationCenter::RemoveNow(const MQObserver* observer, const MQString& name, const MQSubject* subject)
{
    // An observer's registrations sort together, by name from the empty one.
    auto it = mRegistrations.lower_bound(Registration{const_cast<MQObserver*>(observer), MQString(), nullptr});
    while (it != mRegistrations.end() && it->observer == observer) {
        // Taken before Erase frees the current node; erasing from a std::set leaves iterators to
        // other nodes valid.
        const auto next = std::next(it);
        // An empty name and a null subject each match everything, so with both all of the
        // observer's registrations go.
        if ((name.empty() || it->name == name) && (!subject || it->subject == subject))
            Erase(*it);
        it = next;
    }
}

bool MQNotificationCenter::HasDeferredRemoval(const MQObserver* observer) const
{
    // Looks at the observer alone: a waiting removal for one name silences it for all names, and
    // an Add queued after it does not lift that before the queue is applied.
    return std::any_of(mDeferred.begin(), mDeferred.end(), [observer](const DeferredOperation& op) {
        return op.kind == DeferredKind::Remove && op.observer == observer;
    });
}

void MQNotificationCenter::PostNotification(MQString name, MQSubject* subject)
{
    if (mDisabled)
        return;
    // The notification only points at the message, which therefore has to live here until Dispatch
    // returns.
    const MQGenericMessage message(std::move(name));
    Dispatch(MQNotification(&message, subject));
}

namespace {

// A message under a name that outlives the delivery.
class BorrowedNameMessage : public MQMessage {
public:
    explicit BorrowedNameMessage(const MQString& name) : mName(name) {}
    const MQString& GetName() const override { return mName; }
    MQString GetParameter() const override { return MQString(); }

private:
    // A reference, not a copy: the string must outlive the message.
    const MQString& mName;
};

} // namespace

void MQNotificationCenter::PostNotification(const char* name, MQSubject* subject)
{
    if (mDisabled)
        return;
    // A mirror that copies notices hears this one first, as any other, and
    // its receivers may change the registrations.
    if (name == nullptr || (mMirror != nullptr && mMirror->IsMirroring())) {
        // A null name takes this way too, because a std::string_view cannot be built from a null
        // pointer.
        PostNotification(MQString(name), subject);
        return;
    }
    const std::string_view text(name);
    const MQString* key = nullptr;
    const NameIndex* index = RecentIndex(name, text, key);
    if (index == nullptr) {
        // Looked up by the characters themselves, so a name nobody listens to costs no message and
        // no delivery.
        const auto found = mByName.find(text);
        if (found == mByName.end())
            return;
        key = &found->first;
        index = &found->second;
        RememberIndex(name, *key, *index);
    }
    // The index's own name: it stays while the delivery runs, since the
    // index cannot change then.
    const BorrowedNameMessage message(*key);
    Deliver(*index, MQNotification(&message, subject));
}

const MQNotificationCenter::NameIndex* MQNotificationCenter::RecentIndex(const char* name, std::string_view text,
                                                                        const MQString*& key) const
{
    // The same buffer may hold other text by now, so a matching pointer is not enough and the text
    // is compared too. The pointer test comes first, so a key is read only for a slot that
    // matches.
    for (const RecentName& recent : mRecent)
        if (recent.name == name && recent.key->str() == text) {
            key = recent.key;
            return recent.index;
        }
    return nullptr;
}

void MQNotificationCenter::RememberIndex(const char* name, const MQString& key, const NameIndex& index)
{
    // An index stays where it is while names come and go (the map's nodes
    // do not move), until its own name goes.
    mRecent[mRecentNext] = RecentName{name, &key, &index};
    // Slots are overwritten in turn, going back to 0 after the last.
    mRecentNext = (mRecentNext + 1) % mRecent.size();
}

void MQNotificationCenter::PostNotificationWithParameter(MQString name, MQString parameter, MQSubject* subject)
{
    if (mDisabled)
        return;
    const MQGenericMessage message(std::move(name), std::move(parameter));
    Dispatch(MQNotification(&message, subject));
}

void MQNotificationCenter::Dispatch(const MQNotification& notification)
{
    // Runs before the lookup, so the mirror hears a post even when no observer is registered here
    // for its name.
    if (mMirror)
        mMirror->MirrorNotification(notification);
    // Asked again because the mirror's receivers may have disabled the centre meanwhile; for the
    // same reason the index is looked up only after the mirror has run.
    if (mDisabled)
        return;
    const auto found = mByName.find(notification.GetName());
    if (found != mByName.end())
        Deliver(found->second, notification);
}

void MQNotificationCenter::Deliver(const NameIndex& index, const MQNotification& notification)
{
    // The index cannot change while the depth is above 0.
    static const std::vector<MQObserver*> kNone;
    // Without a subject, or with one that has no observers of its own, just the any-subject list
    // is walked.
    const std::vector<MQObserver*>* forSubject = &kNone;
    if (MQSubject* const subject = notification.GetSubject()) {
        if (const auto it = index.bySubject.find(subject); it != index.bySubject.end())
            forSubject = &it->second;
    }
    // An observer may post from Notify; that inner delivery raises the depth further, so its end
    // does not touch the lists still being walked out here.
    ++mDepth;
    try {
        // Both lists in observer address order, merged: an observer is in
        // at most one of them for a name.
        auto a = index.anySubject.begin();
        auto b = forSubject->begin();
        while (a != index.anySubject.end() || b != forSubject->end()) {
            MQObserver* observer = nullptr;
            // With any-subject observers at addresses 16 and 48 and one for the subject at 32, the
            // calls go 16, 32, 48.
            if (b == forSubject->end() || (a != index.anySubject.end() && Address(*a) < Address(*b)))
                observer = *a++;
            else
                observer = *b++;
            // An observer removed during the delivery (its destructor, say)
            // is not called again, for any name.
            if (!mDeferred.empty() && HasDeferredRemoval(observer))
                continue;
            observer->Notify(notification);
        }
    } catch (...) {
        // Observers must not throw; if one does, the centre still works.
        EndDelivery();
        // The poster receives the exception, and the observers not yet reached miss this
        // notification.
        throw;
    }
    EndDelivery();
}

void MQNotificationCenter::EndDelivery()
{
    if (--mDepth != 0)
        return;
    // Applied in the order of the requests, so an add followed by a matching remove leaves nothing
    // registered.
    while (!mDeferred.empty()) {
        const DeferredOperation op = std::move(mDeferred.front());
        mDeferred.pop_front();
        if (op.kind == DeferredKind::Add)
            AddNow(op.observer, op.name, op.subject);
        else
            RemoveNow(op.observer, op.name, op.subject);
    }
}

void MQNotificationCenter::PostNotificationLater(const MQString& name, MQSubject* subject)
{
    // A set of subject address and name: the same post made twice before a flush goes out once,
    // and posts leave in address and name order rather than in the order they were made.
    mBuffered.insert(BufferedPost{Address(subject), name});
}

void MQNotificationCenter::CancelNotificationLater(const MQString& name, MQSubject* subject)
{
    mBuffered.erase(BufferedPost{Address(subject), name});
}

void MQNotificationCenter::DoPeriodicAction()
{
    // Entered again from within a flush, it does nothing; posts made meanwhile stay in mBuffered.
    if (mFlushRunning)
        return;
    // Lowers the flag also when an observer throws; otherwise no later flush would run. The posts
    // then left in mFlushing go out with the next one.
    struct FlushGuard {
        bool& running;
        explicit FlushGuard(bool& r) : running(r) { running = true; }
        ~FlushGuard() { running = false; }
    } guard(mFlushRunning);
    // Posts made during the flush wait for the next one.
    mFlushing.merge(mBuffered);
    // merge leaves behind the posts that mFlushing already holds from a flush that was broken off;
    // clearing drops those repeats.
    mBuffered.clear();
    while (!mFlushing.empty()) {
        // Taken out of the set before it is posted, and each turn starts again from begin(), so
        // ForgetSubject may erase from mFlushing while observers run.
        BufferedPost post = std::move(mFlushing.extract(mFlushing.begin()).value());
        PostNotification(std::move(post.second), reinterpret_cast<MQSubject*>(post.first));
    }
}

std::vector<MQSubject*> MQNotificationCenter::GetRegisteredSubjects(const MQObserver* observer,
                                                                    const MQString& name) const
{
    // A null in the result stands for an any-subject registration.
    std::vector<MQSubject*> subjects;
    for (const Registration& r : mRegistrations) {
        if (r.observer == observer && r.name == name)
            subjects.push_back(r.subject);
    }
    return subjects;
}

std::size_t MQNotificationCenter::CountRegistrations(const MQObserver* observer) const
{
    return static_cast<std::size_t>(std::count_if(mRegistrations.begin(), mRegistrations.end(),
                                                  [observer](const Registration& r) { return r.observer == observer; }));
}

void MQNotificationCenter::ForgetObserver(MQObserver* observer)
{
    // The empty name and null subject match all registrations of the observer. A centre in the
    // middle of a delivery queues the removal and stops calling the observer straight away.
    for (MQNotificationCenter* center : LiveCenters())
        center->RemoveObserver(observer, MQString(), nullptr);
}

void MQNotificationCenter::ForgetSubject(const MQSubject* subject)
{
    const std::uintptr_t address = Address(subject);
    for (MQNotificationCenter* center : LiveCenters()) {
        // mFlushing is searched as well, since an observer may destroy a subject during a flush
        // while its other posts still wait there.
        for (std::set<BufferedPost>* posts : {&center->mBuffered, &center->mFlushing}) {
            // The empty name sorts before all others, so the range begins at the subject's first
            // post and runs as long as the address matches.
            auto first = posts->lower_bound(BufferedPost{address, MQString()});
            auto last = first;
            while (last != posts->end() && last->first == address)
                ++last;
            posts->erase(first, last);
        }
    }
}
