// Drawing preparation and its nesting counts.
#include "Common/Framework/MQDrawPrepMgr.h"

#include <map>

namespace {

std::map<const MQDrawPrepMgr*, std::int32_t>& Counts()
{
    static std::map<const MQDrawPrepMgr*, std::int32_t> counts;
    return counts;
}

} // namespace

MQDrawPrepMgr::~MQDrawPrepMgr()
{
    // A later manager at the same address must not inherit the count.
    Counts().erase(this);
}

void BeginDrawPrep(MQDrawPrepMgr* manager)
{
    if (Counts()[manager]++ == 0 && manager)
        manager->BeginNestedDrawing();
}

void EndDrawPrep(MQDrawPrepMgr* manager)
{
    if (Counts()[manager]-- == 1 && manager)
        manager->EndNestedDrawing();
}

std::int32_t GetDrawPrepDepth(const MQDrawPrepMgr* manager)
{
    const auto it = Counts().find(manager);
    return it == Counts().end() ? 0 : it->second;
}
