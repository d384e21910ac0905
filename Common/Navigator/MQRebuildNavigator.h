// Condenses the documents' raw notifications (typing, selecting,
// paginating) into at most one buffered notification, posted from a
// quarter-second tick once the front script's scene list is clean. The
// navigator, its tables and the boards follow the buffered names.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPeriodicAction.h"

#include <list>
#include <memory>
#include <string>

class MQGenericMessage;
class MQNotification;
class MQPeriodicActionInvoker;
class MQSubject;

class MQRebuildNavigator : public MQPeriodicAction, public MQObserver {
public:
    // A higher kind absorbs a waiting lower one.
    static constexpr int kRefreshKind = 0;
    static constexpr int kSelectionKind = 1;
    static constexpr int kContentKind = 2;
    static constexpr double kTicksPerSecond = 4.0;

    // Starts its tick and follows the raw names; needs the periodic-action
    // factory and the notification centre.
    MQRebuildNavigator();
    MQRebuildNavigator(const MQRebuildNavigator&) = delete;
    MQRebuildNavigator& operator=(const MQRebuildNavigator&) = delete;
    ~MQRebuildNavigator() override;

    // One buffered notification at most, none while the front script's
    // scene list is dirty or its navigator refresh is pending.
    void DoPeriodicAction() override;
    bool HasPendingWork() const override { return !mQueue.empty(); }
    bool HasQueuedNotifications() const { return HasPendingWork(); }
    void Notify(const MQNotification& notification) override;

    // Empties the queue but for the entry being posted.
    void ClearQueue();
    // Queues the buffered name unless a waiting entry of a higher kind
    // absorbs it; a waiting entry of a kind at most as high is replaced.
    void Enqueue(const char* bufferedName, MQSubject* subject, int kind);

    bool IsSuppressing() const { return mSuppress; }
    // The names queued, oldest first (the one being posted included).
    std::list<std::string> GetQueuedNames() const;

    // The raw notifications about the front script pass: its own, its
    // text's, and without a subject only while it has no text.
    static bool IsAboutFrontScript(MQSubject* subject);

private:
    struct Entry {
        std::unique_ptr<MQGenericMessage> message;
        MQSubject* subject = nullptr;
        int kind = 0;
    };
    using Handler = void (*)(MQRebuildNavigator& queue, const MQNotification& notification, bool& suppress);

    static const Handler* FindHandler(const std::string& name);
    static bool IsClearingName(const std::string& name);
    // A subject that goes takes its waiting entries with it.
    void ForgetSubject(const MQSubject* subject);

    std::unique_ptr<MQPeriodicActionInvoker> mInvoker;
    std::list<Entry> mQueue;
    bool mSuppress = false;
    // The entry being posted, null otherwise.
    const Entry* mCurrent = nullptr;
};
