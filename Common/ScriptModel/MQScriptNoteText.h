// What the ScriptNote manager needs of the script text that owns it: the
// paragraph runs with their lists of note ids, the selection, page and
// scene labels, the script to post for, and the neighbours (command
// delegates, scene list, navigator) that hear of new and deleted notes.
#pragma once

#include "Common/Foundation/MQGenericRange.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQEmbeddedTextRef;
class MQSubject;
class MQTelaText;

// A ScriptNote kept inline, as older scripts did: where its object stands,
// its text and the id of its note type; offset -1 for none.
struct MQInlineNote {
    std::int32_t offset = -1;
    std::shared_ptr<MQTelaText> text;
    std::int32_t noteTypeId = 0;
};

class MQScriptNoteText {
public:
    virtual ~MQScriptNoteText() = default;

    // False when the text keeps no paragraph runs: nothing is anchored.
    virtual bool HasParagraphData() const = 0;
    // Paragraph runs in document order.
    virtual std::int32_t GetRunCount() const = 0;
    virtual MQRange GetRunRange(std::int32_t index) const = 0;
    virtual void SetRunRange(std::int32_t index, const MQRange& range) = 0;
    virtual std::vector<std::int32_t> GetRunNoteIds(std::int32_t index) const = 0;
    virtual void SetRunNoteIds(std::int32_t index, const std::vector<std::int32_t>& ids) = 0;
    // The run of the paragraph holding the offset; -1 when it has none.
    virtual std::int32_t FindRunAt(std::int32_t offset) const = 0;
    // A new run for the paragraph holding the offset; -1 when none can be made.
    virtual std::int32_t CreateRunAt(std::int32_t offset) = 0;
    virtual MQRange GetParagraphRange(std::int32_t offset) const = 0;

    virtual MQRange GetSelection() const = 0;
    virtual void SetSelection(const MQRange& range) = 0;
    virtual void SuppressDrawing() = 0;
    // Ends one suppressed-drawing bracket and redraws; never below none.
    virtual void ResumeDrawing() = 0;

    // The page label of the offset with pagination brought up to date.
    virtual std::string GetPageLabel(std::int32_t offset) = 0;
    // The scene number of the scene holding the offset; empty for none.
    virtual std::string GetSceneLabel(std::int32_t offset) = 0;
    // The same for offsets in ascending order, one label each. A text can
    // answer it in one walk instead of a search back from every offset.
    virtual std::vector<std::string> GetSceneLabels(const std::vector<std::int32_t>& ascending)
    {
        std::vector<std::string> labels;
        labels.reserve(ascending.size());
        for (const std::int32_t offset : ascending)
            labels.push_back(GetSceneLabel(offset));
        return labels;
    }
    // The subject of "All Script Note Data Updated".
    virtual MQSubject* GetScriptSubject() = 0;

    // The command delegates' say on inserting a note (a collaboration
    // session may forward or refuse it).
    virtual bool CanInsertNote(bool inScript, std::int32_t id) = 0;
    // A note was inserted: the scene list is rebuilt, the navigator shows it.
    virtual void NoteInserted(std::int32_t id) = 0;
    // Notes went away: the navigator's note table moves its selection on.
    virtual void NotesRemoved() = 0;

    // For the text window: the script text itself (its embedded objects,
    // undo history and place on the screen), the text-carrying object at
    // the offset read whole (null when there is none), and the document
    // told of a change. A text without them shows no window.
    virtual MQTelaText* GetHostText() { return nullptr; }
    virtual std::shared_ptr<MQEmbeddedTextRef> GetEmbeddedTextRef(std::int32_t) { return nullptr; }
    virtual void MarkModified() {}

    // The first inline note of the text, and its object taken out of the
    // text; a text without inline notes has none.
    virtual MQInlineNote FindInlineNote() { return {}; }
    virtual void RemoveInlineNote(std::int32_t) {}
};
