// The undo record of one undo group of a text: its primitive changes as
// atoms, replayed backwards through the engine; typing coalesces.
#pragma once

#include "TelaText/Common/MQTelaUndoAtom.h"

#include "Common/Framework/MQUndoObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MQTelaText;

class MQTelaUndo : public MQUndoObject {
public:
    MQTelaUndo(std::int32_t type, MQTelaText* text);
    ~MQTelaUndo() override;

    std::int32_t GetUndoType() const { return mType; }
    // No later change joins the step: a field that lost the focus ended it.
    void MarkComplete() { mComplete = true; }
    bool IsComplete() const { return mComplete; }
    std::size_t GetAtomCount() const { return mAtoms.size(); }
    const MQTelaUndoAtom* GetAtom(std::size_t index) const { return mAtoms[index].get(); }

    // The inverse record, or the exception with nothing left behind.
    std::unique_ptr<MQUndoObject> Undo() override;
    void RecordChange(std::int32_t kind, std::int32_t value1, std::int32_t value2) override;
    void RecordChange(std::int32_t kind, const void* data) override;
    bool IsEmpty() const override { return mAtoms.empty(); }
    bool CanMerge(std::int32_t changeType, MQUndoable* undoable) override;
    bool RecordsChangesOf(const MQUndoable* undoable) const override;
    void ApplyUndo(MQUndoObject& inverse) override;
    // The menu name of the record's kind of change, or the title it was given.
    MQString GetTitle() const override;
    // The "Core" string entry that names an undo type, or -1 for a type
    // whose records carry their own title.
    static std::int32_t NameEntryOf(std::int32_t type);

protected:
    // After the atoms were replayed.
    virtual void DidReplay() {}

private:
    void Append(std::unique_ptr<MQTelaUndoAtom> atom);

    std::int32_t mType;
    bool mStyleRecorded = false;
    bool mReturnTyped = false;
    bool mSameTypeMerge = true;
    bool mComplete = false;
    MQTelaText* mText;
    std::vector<std::unique_ptr<MQTelaUndoAtom>> mAtoms;
};
