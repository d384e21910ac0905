// Scope guard around a change to a pane's text: prepares the pane's drawing
// when made and finishes it when it ends, also when the change throws.
#pragma once

class MQDrawPrepMgr;

class MQDrawPrepGuard {
public:
    // A null manager or an unarmed guard calls nothing.
    explicit MQDrawPrepGuard(MQDrawPrepMgr* manager, bool armed = true);
    MQDrawPrepGuard(const MQDrawPrepGuard&) = delete;
    MQDrawPrepGuard& operator=(const MQDrawPrepGuard&) = delete;
    // Lets nothing out.
    ~MQDrawPrepGuard();

private:
    MQDrawPrepMgr* mManager;
    bool mArmed;
};
