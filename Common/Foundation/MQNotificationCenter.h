// The process-wide notification centre: named notifications delivered
// synchronously to the observers registered for them, and later posts
// coalesced and delivered by a one-second periodic action.
#pragma once

#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQString.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class MQNotification;
class MQNotificationMirror;
class MQObserver;
class MQPeriodicActionInvoker;
class MQSubject;

// Main thread only. Registration changes made while a delivery runs take
// effect when the outermost delivery ends.
class MQNotificationCenter : public MQPeriodicAction {
public:
    // The process centre, made on first use; the periodic-action factory
    // must be installed by then (MQException otherwise, and the next call
    // tries again).
    static MQNotificationCenter& GetInstance();

    // A centre of its own (tests make these); asks the installed
    // periodic-action factory for its one-second flush timer.
    MQNotificationCenter();
    MQNotificationCenter(const MQNotificationCenter&) = delete;
    MQNotificationCenter& operator=(const MQNotificationCenter&) = delete;
    ~MQNotificationCenter() override;

    // A null subject registers for every subject; it replaces the observer's
    // subject-specific registrations for that name.
    void AddObserver(MQObserver* observer, const MQString& name, MQSubject* subject = nullptr);
    // Every subject; an empty name removes all of the observer's registrations.
    void RemoveObserverForName(MQObserver* observer, const MQString& name);
    // An empty name matches every name, a null subject every subject.
    void RemoveObserver(MQObserver* observer, const MQString& name, MQSubject* subject);

    // The message owns its name (taken by value, so a temporary moves in):
    // what observers read stays the posted name even if the poster's own
    // string changes while the delivery runs.
    void PostNotification(MQString name, MQSubject* subject = nullptr);
    // A name that stays as it is (the notice names): delivered under the
    // centre's own copy of it, and not at all while no observer or mirror
    // would hear it.
    void PostNotification(const char* name, MQSubject* subject = nullptr);
    void PostNotificationWithParameter(MQString name, MQString parameter, MQSubject* subject = nullptr);
    // Delivers a notification the caller built (for its own message classes).
    void Dispatch(const MQNotification& notification);

    // Coalesced by (name, subject) until the next flush.
    void PostNotificationLater(const MQString& name, MQSubject* subject = nullptr);
    void CancelNotificationLater(const MQString& name, MQSubject* subject = nullptr);

    // While disabled, posts deliver nothing; a plain flag, not a count.
    void SetDisabled(bool disabled) { mDisabled = disabled; }
    bool IsDisabled() const { return mDisabled; }

    // Not owned; null for none.
    void SetMirror(MQNotificationMirror* mirror) { mMirror = mirror; }
    MQNotificationMirror* GetMirror() const { return mMirror; }

    // The flush of the later posts, in order of subject address, then name.
    void DoPeriodicAction() override;
    bool MustRunNow() const override { return false; }
    bool HasPendingWork() const override { return !mBuffered.empty(); }

    // The subjects of an observer's registrations for a name, in delivery
    // order (null for the any-subject registration).
    std::vector<MQSubject*> GetRegisteredSubjects(const MQObserver* observer, const MQString& name) const;
    std::size_t CountRegistrations(const MQObserver* observer) const;
    bool IsDelivering() const { return mDepth != 0; }

    // Called by the MQObserver and MQSubject destructors for every live centre.
    static void ForgetObserver(MQObserver* observer);
    static void ForgetSubject(const MQSubject* subject);

private:
    struct Registration {
        MQObserver* observer;
        MQString name;
        MQSubject* subject;
    };
    // By observer address, then name; the subjects of one observer and name
    // by address. An any-subject registration never shares an observer and
    // name with subject-specific ones (AddObserver keeps it so).
    struct RegistrationLess {
        bool operator()(const Registration& a, const Registration& b) const;
    };
    using BufferedPost = std::pair<std::uintptr_t, MQString>; // subject address, name

    enum class DeferredKind { Add, Remove };
    struct DeferredOperation {
        DeferredKind kind;
        MQSubject* subject;
        MQString name;
        MQObserver* observer;
    };

    // The registrations of one name, for delivery: observers in address
    // order, those for any subject and those for each subject apart.
    struct NameIndex {
        std::vector<MQObserver*> anySubject;
        std::map<const MQSubject*, std::vector<MQObserver*>> bySubject;
    };
    // Names looked up as they are posted, without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>()(name); }
        std::size_t operator()(const MQString& name) const noexcept { return (*this)(std::string_view(name.str())); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(const MQString& a, const MQString& b) const { return a == b; }
        bool operator()(const MQString& a, std::string_view b) const { return a.str() == b; }
        bool operator()(std::string_view a, const MQString& b) const { return b.str() == a; }
    };

    void AddNow(MQObserver* observer, const MQString& name, MQSubject* subject);
    void Insert(const Registration& registration);
    void Erase(const Registration& registration);
    void RemoveNow(const MQObserver* observer, const MQString& name, const MQSubject* subject);
    bool HasDeferredRemoval(const MQObserver* observer) const;
    void Deliver(const NameIndex& index, const MQNotification& notification);
    void EndDelivery();

    // The index of a name posted of late, by the name's address: a post of
    // one of the few notice names skips the hash. The text is compared too,
    // for a buffer that held another name.
    struct RecentName {
        const char* name = nullptr;
        const MQString* key = nullptr;
        const NameIndex* index = nullptr;
    };
    const NameIndex* RecentIndex(const char* name, std::string_view text, const MQString*& key) const;
    void RememberIndex(const char* name, const MQString& key, const NameIndex& index);

    bool mDisabled = false;
    // Forgotten whenever a name's index goes.
    std::array<RecentName, 8> mRecent{};
    std::size_t mRecentNext = 0;
    std::set<Registration, RegistrationLess> mRegistrations;
    // The same registrations by name; a notice reaches only its own.
    std::unordered_map<MQString, NameIndex, NameHash, NameEqual> mByName;
    std::set<BufferedPost> mBuffered;
    // The later posts being delivered by a flush.
    std::set<BufferedPost> mFlushing;
    std::deque<DeferredOperation> mDeferred;
    int mDepth = 0;
    bool mFlushRunning = false;
    MQNotificationMirror* mMirror = nullptr;
    std::unique_ptr<MQPeriodicActionInvoker> mInvoker;
};
