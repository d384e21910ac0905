// Undo records of the script's edits that are not plain typing: scene
// properties and ScriptNote changes. A group opened on the script with one
// of these kinds gets its record from CreateScriptUndoObject; the editing
// code hands the record the old state (RecordInUndoGroup) before it
// changes anything. Undoing restores by exchange: the record's inverse
// takes the present state, then the saved one is put back.
#pragma once

#include "Common/ScriptDocuments/MQCastEntry.h"
#include "Common/ScriptDocuments/MQSceneRef.h"

#include "Common/ScriptModel/MQScriptNote.h"

#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQUndoObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQEmbeddedDualDialogue;
class MQScript;
class MQScriptNoteMgr;
class MQTelaText;

// Undo kinds of the scene panes, the navigator and the ScriptNote editors.
inline constexpr std::int32_t kMQUndoSceneTitle = 1013;
inline constexpr std::int32_t kMQUndoSceneSummary = 1014;
inline constexpr std::int32_t kMQUndoSceneColor = 1015;
inline constexpr std::int32_t kMQUndoSceneCastList = 1016;
inline constexpr std::int32_t kMQUndoScriptNoteText = 1018;
inline constexpr std::int32_t kMQUndoScriptNoteName = 1019;
inline constexpr std::int32_t kMQUndoScriptNoteColor = 1020;
inline constexpr std::int32_t kMQUndoScriptNoteType = 1021;
inline constexpr std::int32_t kMQUndoDeleteScriptNote = 1022;
inline constexpr std::int32_t kMQUndoArcBeats = 1024;
inline constexpr std::int32_t kMQUndoDualDialogueContents = 1025;
inline constexpr std::int32_t kMQUndoScriptNoteAnchor = 1026;

// What a kind nobody knows records: nothing, so it is never filed.
class MQNullUndoObject : public MQUndoObject {
public:
    std::unique_ptr<MQUndoObject> Undo() override { return std::make_unique<MQNullUndoObject>(); }
};

// The record of one script-level kind; the script is not owned.
class MQScriptUndo : public MQUndoObject {
public:
    MQScriptUndo(std::int32_t type, MQScript* script);
    std::int32_t GetType() const { return mType; }
    MQScript* GetScript() const { return mScript; }
    bool CanMerge(std::int32_t, MQUndoable*) override { return false; }

protected:
    std::int32_t mType;
    MQScript* mScript;
};

// Scenes are kept by their index in the scene list. The data form of
// RecordChange takes a const std::vector<MQSceneRef>* of the scenes about to
// change. A group that captured no scene files nothing.
class MQScenePropertyUndoObject : public MQScriptUndo {
public:
    using MQScriptUndo::MQScriptUndo;
    void RecordChange(std::int32_t changeType, const void* data) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mScenes.empty(); }
    MQString GetTitle() const override;
    const std::vector<std::int32_t>& GetSceneIndexes() const { return mScenes; }

protected:
    // The scenes as the list has them now; an index outside it is empty.
    std::vector<MQSceneRef> Scenes() const;
    void Capture(const std::vector<std::int32_t>& indexes);
    virtual std::unique_ptr<MQScenePropertyUndoObject> MakeInverse() const = 0;
    virtual void SaveValue(const std::vector<MQSceneRef>& scenes) = 0;
    virtual void RestoreValue(const std::vector<MQSceneRef>& scenes) const = 0;
    virtual bool ChangesCast() const { return false; }

private:
    std::vector<std::int32_t> mScenes;
};

class MQSceneTitleUndoObject : public MQScenePropertyUndoObject {
public:
    using MQScenePropertyUndoObject::MQScenePropertyUndoObject;

private:
    std::unique_ptr<MQScenePropertyUndoObject> MakeInverse() const override;
    void SaveValue(const std::vector<MQSceneRef>& scenes) override;
    void RestoreValue(const std::vector<MQSceneRef>& scenes) const override;
    std::string mTitle;
};

class MQSceneSummaryUndoObject : public MQScenePropertyUndoObject {
public:
    using MQScenePropertyUndoObject::MQScenePropertyUndoObject;

private:
    std::unique_ptr<MQScenePropertyUndoObject> MakeInverse() const override;
    void SaveValue(const std::vector<MQSceneRef>& scenes) override;
    void RestoreValue(const std::vector<MQSceneRef>& scenes) const override;
    std::string mSummary;
};

// One colour index per scene, in capture order.
class MQSceneColorUndoObject : public MQScenePropertyUndoObject {
public:
    using MQScenePropertyUndoObject::MQScenePropertyUndoObject;
    bool IsEmpty() const override { return mColors.empty(); }

private:
    std::unique_ptr<MQScenePropertyUndoObject> MakeInverse() const override;
    void SaveValue(const std::vector<MQSceneRef>& scenes) override;
    void RestoreValue(const std::vector<MQSceneRef>& scenes) const override;
    std::vector<std::int32_t> mColors;
};

class MQSceneCastListUndoObject : public MQScenePropertyUndoObject {
public:
    using MQScenePropertyUndoObject::MQScenePropertyUndoObject;

private:
    std::unique_ptr<MQScenePropertyUndoObject> MakeInverse() const override;
    void SaveValue(const std::vector<MQSceneRef>& scenes) override;
    void RestoreValue(const std::vector<MQSceneRef>& scenes) const override;
    bool ChangesCast() const override { return true; }
    MQCastEntryList mCast;
};

// The cast as stored on the heading's run, arc beats and all, unrebuilt.
class MQArcBeatUndoObject : public MQScenePropertyUndoObject {
public:
    using MQScenePropertyUndoObject::MQScenePropertyUndoObject;

private:
    std::unique_ptr<MQScenePropertyUndoObject> MakeInverse() const override;
    void SaveValue(const std::vector<MQSceneRef>& scenes) override;
    void RestoreValue(const std::vector<MQSceneRef>& scenes) const override;
    bool ChangesCast() const override { return true; }
    MQCastEntryList mCast;
};

// A note of the script's own text, by id (RecordChange(kind, id, offset)).
// Its modification time comes back with the value, so an undone change
// does not count as a change of the note.
class MQScriptNotePropertiesUndoObject : public MQScriptUndo {
public:
    using MQScriptUndo::MQScriptUndo;
    void RecordChange(std::int32_t changeType, std::int32_t id, std::int32_t offset) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mNoteId < 0; }
    MQString GetTitle() const override;
    std::int32_t GetNoteId() const { return mNoteId; }

protected:
    // The record's own script's manager, whichever pane is in front.
    MQScriptNoteMgr* NoteMgr() const;
    std::shared_ptr<MQScriptNote> Note() const;
    virtual std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const = 0;
    virtual void SaveValue(const MQScriptNote& note) = 0;
    virtual void RestoreValue(MQScriptNote& note) const = 0;
    virtual void PostChanged() const;

    std::int32_t mNoteId = -1;
    std::int32_t mPosition = -1;
    MQScriptNote::Time mModified;
};

// A copy of the whole text object: styles come back with the words.
class MQScriptNoteEditUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    using MQScriptNotePropertiesUndoObject::MQScriptNotePropertiesUndoObject;
    ~MQScriptNoteEditUndoObject() override;

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote& note) override;
    void RestoreValue(MQScriptNote& note) const override;
    std::shared_ptr<MQTelaText> mText;
};

class MQScriptNoteNameUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    using MQScriptNotePropertiesUndoObject::MQScriptNotePropertiesUndoObject;

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote& note) override;
    void RestoreValue(MQScriptNote& note) const override;
    void PostChanged() const override;
    std::string mName;
};

class MQScriptNoteColorUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    using MQScriptNotePropertiesUndoObject::MQScriptNotePropertiesUndoObject;

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote& note) override;
    void RestoreValue(MQScriptNote& note) const override;
    MQColor mColor;
};

class MQScriptNoteTypeUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    using MQScriptNotePropertiesUndoObject::MQScriptNotePropertiesUndoObject;

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote& note) override;
    void RestoreValue(MQScriptNote& note) const override;
    std::string mNoteType;
};

// Undo and redo toggle the note's anchor at the recorded offset.
class MQScriptNoteAnchorUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    using MQScriptNotePropertiesUndoObject::MQScriptNotePropertiesUndoObject;

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote&) override {}
    void RestoreValue(MQScriptNote& note) const override;
};

// A deleted note: all its fields (its text object shared), its id and its
// anchor. Undo puts it back; the inverse deletes it again.
class MQScriptNoteDeleteUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    MQScriptNoteDeleteUndoObject(std::int32_t type, MQScript* script, bool redo = false);
    void RecordChange(std::int32_t changeType, std::int32_t id, std::int32_t offset) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return !mNote; }

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote&) override {}
    void RestoreValue(MQScriptNote&) const override {}
    // A redo record deletes the note again when performed.
    bool mRedo;
    std::shared_ptr<MQScriptNote> mNote;
};

using MQScriptNoteDeleteRedoObject = MQScriptNoteDeleteUndoObject;

// A note the user inserted (RecordChange(kMQUndoAddScriptNote, id, anchor
// offset or -1)).
// Undo deletes it; the inverse inserts it again under the same id at the
// same offset. Text changes recorded in the same group go into a text
// record of its own, undone with the note.
class MQScriptNoteInsertUndoObject : public MQScriptNotePropertiesUndoObject {
public:
    MQScriptNoteInsertUndoObject(std::int32_t type, MQScript* script);
    ~MQScriptNoteInsertUndoObject() override;
    void RecordChange(std::int32_t changeType, std::int32_t first, std::int32_t second) override;
    void RecordChange(std::int32_t changeType, const void* data) override;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return mNoteId < 0 && !mNested; }
    // Everything of the other record; the inserted flag the other way round.
    void CopyFrom(MQScriptNoteInsertUndoObject& other);
    bool IsInserted() const { return mInserted; }

private:
    std::unique_ptr<MQScriptNotePropertiesUndoObject> MakeInverse() const override;
    void SaveValue(const MQScriptNote&) override {}
    void RestoreValue(MQScriptNote&) const override {}
    MQUndoObject& Nested();

    bool mInserted = true;
    std::unique_ptr<MQUndoObject> mNested;
    // The note the navigator's ScriptNote viewer showed when the note was
    // added: undoing the addition shows it again.
    std::int32_t mShownNoteId = -1;
};

// The contents of one dual-dialogue block (RecordChange(1025, offset, -1)):
// a copy of the first block at or after the offset. Undo puts the copy back
// into the block found from the same offset then; the inverse holds what
// that block held.
class MQDualDialogueScriptNoteUndoObject : public MQScriptUndo {
public:
    MQDualDialogueScriptNoteUndoObject(std::int32_t type, MQScript* script);
    ~MQDualDialogueScriptNoteUndoObject() override;
    void RecordChange(std::int32_t changeType, std::int32_t offset, std::int32_t unused) override;
    using MQUndoObject::RecordChange;
    std::unique_ptr<MQUndoObject> Undo() override;
    bool IsEmpty() const override { return !mCopy; }
    MQString GetTitle() const override { return MQString("Delete"); }
    std::int32_t GetOffset() const { return mOffset; }

private:
    std::int32_t mOffset = -1;
    std::unique_ptr<MQEmbeddedDualDialogue> mCopy;
};

// The record of a script-level kind; null for a kind it does not make.
std::unique_ptr<MQUndoObject> CreateScriptUndoObject(std::int32_t type, MQScript* script);
// The records of board edits come from the boards' library, which installs
// its maker at start-up; it answers null for a kind it does not know.
using MQBoardUndoMaker = std::unique_ptr<MQUndoObject> (*)(std::int32_t type, MQScript* script);
void SetBoardUndoMaker(MQBoardUndoMaker maker);
