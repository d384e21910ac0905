// The time-handler scheduler: the active entries and the requests queued
// while a pass runs.
#include "Common/Foundation/MQTimeHandler.h"

#include "Common/Foundation/MQIdleTime.h"

#include <algorithm>
#include <vector>

namespace {

struct Entry {
    MQTimeHandler* handler = nullptr;
    MQTicks next = 0;
    MQTicks period = 0;
    MQTicks idleDelay = 0;
};

struct Scheduler {
    std::vector<Entry> active;
    std::vector<Entry> additions;
    std::vector<Entry> removals;
    bool running = false;
};

// Never destroyed: handlers that are themselves static objects unschedule
// from their destructors at exit.
Scheduler& GetScheduler()
{
    static Scheduler* scheduler = new Scheduler;
    return *scheduler;
}

template <class Vector>
auto FindEntry(Vector& entries, const MQTimeHandler* handler)
{
    return std::find_if(entries.begin(), entries.end(),
                        [handler](const Entry& e) { return e.handler == handler; });
}

void DropPending(std::vector<Entry>& entries, const MQTimeHandler* handler)
{
    std::erase_if(entries, [handler](const Entry& e) { return e.handler == handler; });
}

bool IsPendingRemoval(const Scheduler& s, const MQTimeHandler* handler)
{
    return FindEntry(s.removals, handler) != s.removals.end();
}

// Works on the handler's address only: a handler destroyed during a pass
// is removed at its end without being touched.
void ScheduleHandler(MQTimeHandler* handler, MQTicks next, MQTicks period, MQTicks idleDelay)
{
    Scheduler& s = GetScheduler();
    if (auto it = FindEntry(s.active, handler); it != s.active.end()) {
        it->next = next;
        it->period = period;
        it->idleDelay = idleDelay;
        if (s.running)
            DropPending(s.removals, handler);
        return;
    }
    if (s.running) {
        if (auto it = FindEntry(s.additions, handler); it != s.additions.end()) {
            *it = Entry{handler, next, period, idleDelay};
            return;
        }
        DropPending(s.removals, handler);
        s.additions.push_back(Entry{handler, next, period, idleDelay});
        return;
    }
    s.active.push_back(Entry{handler, next, period, idleDelay});
}

void UnscheduleHandler(const MQTimeHandler* handler)
{
    Scheduler& s = GetScheduler();
    if (s.running)
        DropPending(s.additions, handler);
    auto it = FindEntry(s.active, handler);
    if (it == s.active.end())
        return;
    if (s.running)
        s.removals.push_back(*it);
    else
        s.active.erase(it);
}

// The first next + k x period (k >= 1) that is not below now, in the
// clock's unsigned arithmetic; computed rather than stepped so that a long
// pause or a short period costs nothing.
MQTicks CatchUp(MQTicks next, MQTicks period, MQTicks now)
{
    MQTicks result = next + period;
    if (result < now) {
        const std::uint64_t gap = now - result;
        const std::uint64_t steps = (gap + period - 1) / period;
        result = static_cast<MQTicks>(result + steps * period);
    }
    return result;
}

void FinishPass(Scheduler& s)
{
    s.running = false;
    std::vector<Entry> removals;
    std::vector<Entry> additions;
    removals.swap(s.removals);
    additions.swap(s.additions);
    for (const Entry& e : removals)
        UnscheduleHandler(e.handler);
    for (const Entry& e : additions)
        ScheduleHandler(e.handler, e.next, e.period, e.idleDelay);
}

} // namespace

MQTimeHandler::~MQTimeHandler()
{
    UnscheduleHandler(this);
}

void MQTimeHandler::Schedule(MQTicks next, MQTicks period, MQTicks idleDelay)
{
    ScheduleHandler(this, next, period, idleDelay);
}

void MQTimeHandler::Unschedule()
{
    UnscheduleHandler(this);
}

bool MQTimeHandler::IsScheduled() const
{
    const Scheduler& s = GetScheduler();
    if (FindEntry(s.additions, this) != s.additions.end())
        return true;
    return FindEntry(s.active, this) != s.active.end() && !IsPendingRemoval(s, this);
}

MQTicks MQTimeHandler::GetNextTime() const
{
    const Scheduler& s = GetScheduler();
    const auto it = FindEntry(s.active, this);
    return it == s.active.end() ? 0 : it->next;
}

void MQTimeHandler::ProcessTimeHandlers()
{
    Scheduler& s = GetScheduler();
    if (s.running)
        return;
    const MQTicks now = GetTicks();
    s.running = true;
    s.removals.clear();
    s.additions.clear();
    try {
        // Nothing but this loop adds to or erases from the active entries
        // while the flag is set, so the index stays on the entry it called.
        for (std::size_t i = 0; i < s.active.size();) {
            const Entry& entry = s.active[i];
            const bool due = now >= static_cast<MQTicks>(GetLastInputTicks() + entry.idleDelay) && now >= entry.next;
            if (!due || IsPendingRemoval(s, entry.handler)) {
                ++i;
                continue;
            }
            entry.handler->HandleTime();
            Entry& after = s.active[i];
            if (after.period == 0) {
                s.active.erase(s.active.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            after.next = CatchUp(after.next, after.period, now);
            ++i;
        }
    } catch (...) {
        // Handlers must not throw; if one does, the scheduler still works.
        FinishPass(s);
        throw;
    }
    FinishPass(s);
}
