// What a pane or text field does before and after a batch of changes to
// its text, so that it captures its cached state once and redraws once.
#pragma once

#include <cstdint>

class MQDrawPrepMgr {
public:
    MQDrawPrepMgr() = default;
    MQDrawPrepMgr(const MQDrawPrepMgr&) = delete;
    MQDrawPrepMgr& operator=(const MQDrawPrepMgr&) = delete;
    // Forgets the manager's nesting count.
    virtual ~MQDrawPrepMgr();

    virtual void PrepareForDrawing() = 0;
    virtual void FinishDrawing() = 0;
    // Around the outermost nested drawing only (BeginDrawPrep, EndDrawPrep).
    virtual void BeginNestedDrawing() {}
    virtual void EndNestedDrawing() {}
    // The text has drawn what it changed while its drawing was off: those
    // changes need no redraw of their own.
    virtual void HeldBackChangesDrawn() {}
    // Everything in view is to be drawn again (the text asked for a whole
    // redraw): a display that draws later, not at FinishDrawing, marks it.
    virtual void WholeViewDue() {}
};

// Nesting counts per manager: only the outermost Begin and the matching
// End reach the manager. Callers keep them balanced. Main thread only.
void BeginDrawPrep(MQDrawPrepMgr* manager);
void EndDrawPrep(MQDrawPrepMgr* manager);
// The manager's current count (0 when it has none).
std::int32_t GetDrawPrepDepth(const MQDrawPrepMgr* manager);
