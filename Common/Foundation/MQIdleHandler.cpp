// The process-wide list of idle handlers.
#include "Common/Foundation/MQIdleHandler.h"

#include <algorithm>
#include <vector>

namespace {

struct IdleList {
    // A handler removed during a pass leaves a null slot, dropped when the
    // outermost pass ends, so that the walk's index stays valid.
    std::vector<MQIdleHandler*> handlers;
    int passDepth = 0;
    bool hasHoles = false;
};

// Never destroyed: static handlers remove themselves at exit.
IdleList& GetIdleList()
{
    static IdleList* list = new IdleList;
    return *list;
}

void EndPass(IdleList& list)
{
    if (--list.passDepth == 0 && list.hasHoles) {
        std::erase(list.handlers, nullptr);
        list.hasHoles = false;
    }
}

} // namespace

MQIdleHandler::MQIdleHandler()
{
    IdleList& list = GetIdleList();
    if (std::find(list.handlers.begin(), list.handlers.end(), this) == list.handlers.end())
        list.handlers.push_back(this);
}

MQIdleHandler::~MQIdleHandler()
{
    IdleList& list = GetIdleList();
    auto it = std::find(list.handlers.begin(), list.handlers.end(), this);
    if (it == list.handlers.end())
        return;
    if (list.passDepth > 0) {
        *it = nullptr;
        list.hasHoles = true;
    } else {
        list.handlers.erase(it);
    }
}

void MQIdleHandler::ProcessIdleHandlers()
{
    IdleList& list = GetIdleList();
    ++list.passDepth;
    try {
        for (std::size_t i = 0; i < list.handlers.size(); ++i) {
            if (MQIdleHandler* handler = list.handlers[i])
                handler->DoIdle();
        }
    } catch (...) {
        EndPass(list);
        throw;
    }
    EndPass(list);
}

bool MQIdleHandler::AnyNeedsIdle()
{
    for (MQIdleHandler* handler : GetIdleList().handlers) {
        if (handler && handler->NeedsIdle())
            return true;
    }
    return false;
}
