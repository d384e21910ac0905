// Routing of messages to handlers by name.
#include "Common/Foundation/MQMessageDispatcher.h"

#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQMessageHandler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Snapshot = std::vector<MQMessageHandler*>;

// Snapshots of the dispatches in progress, innermost last. Never destroyed:
// handlers that are static objects reach it from their destructors at exit.
std::vector<Snapshot*>& ActiveSnapshots()
{
    static auto* snapshots = new std::vector<Snapshot*>;
    return *snapshots;
}

// Lists a snapshot for the length of one dispatch, so that ForgetHandler can reach it; the
// destructor takes it off the list also when a handler throws.
struct SnapshotScope {
    explicit SnapshotScope(Snapshot& s) : snapshot(s) { ActiveSnapshots().push_back(&snapshot); }
    ~SnapshotScope() { std::erase(ActiveSnapshots(), &snapshot); }
    Snapshot& snapshot;
};

} // namespace

bool MQMessageDispatcher::AddressLess::operator()(const MQMessageHandler* a, const MQMessageHandler* b) const
{
    // Compares as integers, because < on pointers to unrelated objects has no specified result.
    return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
}

MQMessageDispatcher::~MQMessageDispatcher()
{
    // Clears the back pointers, or a handler would later call RemoveHandler on a dispatcher that
    // is gone. A handler listed under several names is told again for each, which changes nothing.
    for (auto& [name, handlers] : mHandlers) {
        for (MQMessageHandler* handler : handlers)
            handler->ForgetDispatcher(this);
        handlers.clear();
    }
}

void MQMessageDispatcher::AddHandler(MQMessageHandler* handler)
{
    if (!handler)
        return;
    for (const MQString& name : handler->GetMessageNames())
        mHandlers[name].insert(handler);
}

void MQMessageDispatcher::RemoveHandler(MQMessageHandler* handler)
{
    if (!handler)
        return;
    // Searches all names instead of asking the handler: its names may have changed since it was
    // added, and in its base destructor a derived GetMessageNames can no longer be reached.
    for (auto& [name, handlers] : mHandlers)
        handlers.erase(handler);
}

void MQMessageDispatcher::DispatchMessage(const MQMessage& message)
{
    const auto it = mHandlers.find(message.GetName());
    if (it == mHandlers.end())
        return;
    Snapshot snapshot(it->second.begin(), it->second.end());
    SnapshotScope scope(snapshot);
    // The dispatcher itself may be destroyed by a handler: only the
    // snapshot is used from here on.
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        // Null marks a handler destroyed since the snapshot was taken.
        if (MQMessageHandler* handler = snapshot[i])
            handler->HandleMessage(message);
    }
}

bool MQMessageDispatcher::HasHandler(const MQMessageHandler* handler, const MQString& name) const
{
    const auto it = mHandlers.find(name);
    return it != mHandlers.end() && it->second.count(const_cast<MQMessageHandler*>(handler)) != 0;
}

void MQMessageDispatcher::ForgetHandler(const MQMessageHandler* handler)
{
    // Entries are blanked, not erased, so the positions of running dispatch loops stay right.
    for (Snapshot* snapshot : ActiveSnapshots())
        std::replace(snapshot->begin(), snapshot->end(), const_cast<MQMessageHandler*>(handler),
                     static_cast<MQMessageHandler*>(nullptr));
}
