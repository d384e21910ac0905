// One primitive change of a text: the engine undo block made before it.
#pragma once

#include "Common/Framework/MQUndoObject.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

class MQKey;
class MQString;
class MQTelaText;

// Kinds of primitive change, with the values they are recorded with.
enum MQTelaChangeKind : std::int32_t {
    kMQChangeTyping = 0,       // an MQTelaTyping
    kMQChangePaste = 1,        // the pasted engine record
    kMQChangeStyle = 2,        // start, end of the only characters changed (-1: anywhere)
    kMQChangeDeletion = 3,     // start (-1: the selection), end
    kMQChangeInsertion = 4,    // length, offset (-1: at the selection)
    kMQChangeTwoInserted = 5,  // -, offset
};

// What typing records: a key, or when it is null a string typed at once.
struct MQTelaTyping {
    const MQKey* key = nullptr;
    const MQString* text = nullptr;
};

class MQTelaUndoAtom : public MQUndoObject {
public:
    // Makes the engine block; HasBlock is false when the engine made none
    // (the kind is unknown, memory ran out, a control key was typed).
    MQTelaUndoAtom(std::int32_t kind, std::int32_t value1, std::int32_t value2, MQTelaText* text);
    MQTelaUndoAtom(const MQTelaTyping& typing, MQTelaText* text);
    // Wraps a block the engine gave back (an inverse).
    MQTelaUndoAtom(TeMemRef block, MQTelaText* text);
    ~MQTelaUndoAtom() override;

    bool HasBlock() const { return mBlock != kTeNoBlock; }
    TeMemRef GetBlock() const { return mBlock; }
    std::int32_t GetTypingPoint() const { return mTypingPoint; }

    // Performs the block and answers the atom that redoes it (null when
    // this atom has no block); an engine failure raises MQException.
    std::unique_ptr<MQTelaUndoAtom> UndoAtom();
    void AddKey(const MQKey& key);
    void ExtendTyping(std::int32_t count);
    // -1 is the start of the current selection.
    bool IsTypingAt(std::int32_t offset) const;
    bool CanExtendWith(const MQKey& key) const;

private:
    MQTelaText* mText;
    TeMemRef mBlock = kTeNoBlock;
    std::int32_t mTypingPoint = -1;
};
