// Validates and runs the Undo and Redo commands of a document (or of a
// dialog with an undo history of its own).
#pragma once

#include <cstdint>
#include <memory>

class MQCommandUIObject;
class MQTextInterface;
class MQUndoMgr;

class MQUndoCmdHandler {
public:
    MQUndoCmdHandler() = default;
    MQUndoCmdHandler(const MQUndoCmdHandler&) = default;
    MQUndoCmdHandler& operator=(const MQUndoCmdHandler&) = default;
    virtual ~MQUndoCmdHandler();

    // The text being edited, or null.
    virtual MQTextInterface* GetTextInterface() = 0;
    virtual std::shared_ptr<MQTextInterface> GetTextInterfacePtr() = 0;
    // The manager the commands act on, or null.
    virtual MQUndoMgr* GetUndoMgr() = 0;

    // Handles the Undo and Redo items only (true for them, false otherwise).
    bool UpdateCommand(const MQCommandUIObject& item);
    // Undo is refused in a read-only text; redo is not.
    void UpdateUndoItem(const MQCommandUIObject& item);
    void UpdateRedoItem(const MQCommandUIObject& item);

    // A step that fails empties both stacks and is reported in an alert.
    void Undo();
    void Redo();

    // While disabled, Undo and Redo items are always disabled.
    void Enable() { mEnabled = true; }
    void Disable() { mEnabled = false; }
    bool IsEnabled() const { return mEnabled; }

private:
    void Perform(void (MQUndoMgr::*step)(), std::int32_t failureTitle);

    bool mEnabled = true;
};
