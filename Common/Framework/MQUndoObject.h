// One undoable step: a menu title and the action that reverses it.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <functional>
#include <memory>

class MQUndoable;
class MQUndoObject;

// Reverses the step (the first object) and fills the inverse (the second)
// so that it can redo it.
using MQUndoAction = std::function<void(MQUndoObject& undone, MQUndoObject& inverse)>;

class MQUndoObject {
public:
    MQUndoObject() = default;
    explicit MQUndoObject(MQString title, MQUndoAction action = {})
        : mTitle(std::move(title)), mAction(std::move(action))
    {
    }
    MQUndoObject(const MQUndoObject&) = delete;
    MQUndoObject& operator=(const MQUndoObject&) = delete;
    virtual ~MQUndoObject();

    // A new plain object with this title, filled by CallAction; an exception
    // from the action passes on and the new object is gone. An Undo that
    // throws has left the document as it was: the step stays in the history.
    virtual std::unique_ptr<MQUndoObject> Undo();
    virtual void CallAction(MQUndoObject& inverse);
    virtual MQString GetTitle() const { return mTitle; }
    // Derived objects record engine changes here.
    virtual void RecordChange(std::int32_t changeType, std::int32_t first, std::int32_t second);
    virtual void RecordChange(std::int32_t changeType, const void* data);
    virtual void SetAction(const MQUndoAction& action) { mAction = action; }
    // True while no action is stored.
    virtual bool IsEmpty() const { return !mAction; }
    // Whether a new change of this type on this object may join this step
    // (consecutive typing does).
    virtual bool CanMerge(std::int32_t changeType, MQUndoable* undoable);
    // Whether the changes recorded for the undoable are kept here and
    // undone with the step (a text's step, for that text).
    virtual bool RecordsChangesOf(const MQUndoable* undoable) const;
    // For derived objects whose Undo reverses by itself when no action is stored.
    virtual void ApplyUndo(MQUndoObject& inverse) { CallAction(inverse); }

    void SetTitle(const MQString& title) { mTitle = title; }

private:
    MQString mTitle;
    MQUndoAction mAction;
};
