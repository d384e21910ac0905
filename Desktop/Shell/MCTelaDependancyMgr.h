// The text engine's start-up for the text objects, one call at launch. The
// application holds one; tests hand it their own to see the call.
#pragma once

#include <memory>

struct TeMemGlobals;

class MCTelaDependancyMgr {
public:
    MCTelaDependancyMgr();
    MCTelaDependancyMgr(const MCTelaDependancyMgr&) = delete;
    MCTelaDependancyMgr& operator=(const MCTelaDependancyMgr&) = delete;
    virtual ~MCTelaDependancyMgr();

    // The engine's memory over the Qt platform. Raises MQException when the
    // engine cannot start.
    virtual void Start();
    // Frees what the engine still holds.
    virtual void Stop();

    // Null until Start.
    TeMemGlobals* GetGlobals() const { return mGlobals.get(); }

private:
    std::unique_ptr<TeMemGlobals> mGlobals;
};
