// The text engine's start-up for the text objects, one call at launch. The
// application holds one; tests hand it their own to see the call.
#pragma once

struct TeMemGlobals;

class MCTelaDependancyMgr {
public:
    MCTelaDependancyMgr();
    MCTelaDependancyMgr(const MCTelaDependancyMgr&) = delete;
    MCTelaDependancyMgr& operator=(const MCTelaDependancyMgr&) = delete;
    virtual ~MCTelaDependancyMgr();

    // The program's one engine over the Qt platform (EngineStartup). Raises
    // MQException when the engine cannot start.
    virtual void Start();
    // Releases the engine's fonts and memory (EngineShutdown).
    virtual void Stop();

    // Null until Start and after Stop.
    TeMemGlobals* GetGlobals() const;
};
