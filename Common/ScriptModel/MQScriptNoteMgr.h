// The ScriptNotes of one script text: owns them by id, anchors them to
// paragraphs through the paragraph runs' note lists, numbers the anchored
// ones in script order with their page and scene labels (at most twice a
// second after changes), and keeps the note types.
#pragma once

#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQScriptNote.h"

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQPeriodicAction.h"
#include "Common/Foundation/MQStreamObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MQPeriodicActionInvoker;
class MQScriptNoteText;
class MQScriptNoteWindow;
class MQTelaText;

class MQScriptNoteMgr : public MQStreamObject, public MQObserver, public MQPeriodicAction {
public:
    using NoteMap = std::map<std::int32_t, std::shared_ptr<MQScriptNote>>;

    explicit MQScriptNoteMgr(MQScriptNoteText* text);
    ~MQScriptNoteMgr() override;
    MQScriptNoteMgr(const MQScriptNoteMgr&) = delete;
    MQScriptNoteMgr& operator=(const MQScriptNoteMgr&) = delete;

    // The note types, the active type and the hidden flag; the notes
    // themselves are stored elsewhere.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;
    virtual void RenumberIfNeeded();
    virtual bool NeedsRenumber() const { return mNeedsRenumber; }
    virtual bool GetScriptNotesHidden() const { return mNotesHidden; }
    virtual void SetScriptNotesHidden(bool hidden) { mNotesHidden = hidden; }
    void Notify(const MQNotification& notification) override;

    // MQPeriodicAction
    void DoPeriodicAction() override { RenumberIfNeeded(); }
    bool MustRunNow() const override { return false; }
    bool HasPendingWork() const override { return mNeedsRenumber; }

    // Ids are unique among all notes of a run of the program and never
    // stored: the counter only goes up.
    static std::int32_t TakeNoteId();

    std::shared_ptr<MQScriptNote> GetNote(std::int32_t id) const;
    std::shared_ptr<MQTelaText> GetNoteText(std::int32_t id) const;
    std::int32_t GetNoteCount() const { return static_cast<std::int32_t>(mNotes.size()); }
    // In id order; past the end null with the count.
    std::pair<std::shared_ptr<MQScriptNote>, std::int32_t> GetNoteAt(std::int32_t index) const;
    std::shared_ptr<MQScriptNote> GetFirstNote() const;
    // The start of the paragraph that lists the note; -1 for none.
    std::int32_t FindNoteParagraph(std::int32_t id) const;
    // As FindNoteParagraph; for a general note it also clears the selection
    // and ends a suppressed-drawing bracket.
    std::int32_t LocateNote(const MQScriptNote& note);
    std::int32_t GetLastNoteId() const { return mLastNoteId; }

    std::vector<MQNoteMarker>& GetNoteMarkers() { return mNoteMarkers; }
    const std::vector<MQNoteMarker>& GetNoteMarkers() const { return mNoteMarkers; }
    const MQNoteMarker* FindNoteMarker(std::int32_t id) const;
    std::int32_t GetActiveNoteMarker() const { return mActiveNoteMarker; }
    // Ignored outside the definitions.
    void SetActiveNoteMarker(std::int32_t index);
    // The three types of a new script ("!", "?", "*"), the first active;
    // the names come from the document's string resources.
    void AddDefaultNoteTypes(const std::array<std::string, 3>& names);

    // The type names offered to the user; "None" stands for no type.
    std::vector<std::string> GetNoteTypes() const { return mTypeNames; }
    // Empty names and names already listed are not added.
    void AddNoteType(const std::string& name);
    void RemoveNoteType(const std::string& name);
    // Each author named on a note once, in note id order; a note without
    // an author adds none.
    std::vector<std::string> GetAuthors() const;

    void SetNewNoteColor(const MQColor& color) { mNewNoteColor = color; }
    MQColor GetNewNoteColor() const { return mNewNoteColor; }
    void SetNewNoteType(const std::string& type) { mNewNoteType = type; }
    const std::string& GetNewNoteType() const { return mNewNoteType; }
    bool GetOmittedScenesHidden() const { return mOmittedScenesHidden; }
    void SetOmittedScenesHidden(bool hidden) { mOmittedScenesHidden = hidden; }

    // Undo records copy the map and give it back.
    const NoteMap& GetNoteMap() const { return mNotes; }
    void RestoreNoteMap(const NoteMap& notes);

    // A new note from the user; -1 when the command delegates refuse it.
    std::int32_t InsertNote(bool inScript, std::int32_t id);
    // A new note built from the given one (its text copied with its
    // styles), anchored at the selection when asked. Returns its id.
    std::int32_t AddNote(const MQScriptNote& note, const MQColor& color, const std::string& name,
                         const std::string& type, const MQScriptNote::Time& created,
                         const MQScriptNote::Time& modified, bool anchored);
    std::int32_t AddNewNote(const MQScriptNote& note, bool anchored);
    // Undo of a deletion: the note comes back under its own id.
    void RestoreNote(std::int32_t id, const std::shared_ptr<MQScriptNote>& note, std::int32_t offset);
    // A note from the clipboard, under a new id, anchored at the offset.
    std::int32_t PasteNote(const MQScriptNote& note, const MQScriptNote::Time& created, std::int32_t offset,
                           const MQRange& paragraphRange);
    void AnchorNoteAtSelection(MQScriptNote& note);
    void RemoveNoteAnchor(MQScriptNote& note);
    void DeleteNote(const MQScriptNote& note);
    // No run is made for it.
    void LinkNoteToParagraph(std::int32_t id, std::int32_t offset);
    bool UnlinkNote(std::int32_t id);

    void RenumberNotes();
    // After an older script was read: each note kept inline in the text
    // becomes a note of this manager, anchored to the paragraph it stood
    // in, with its text and its type's name; the inline objects go. The
    // selection stays where it was.
    void ConvertEmbeddedNotes();
    // While a deferral is open, changes only mark the notes for renumbering,
    // and the notes AddNote makes wait, with the selection they were added
    // at, until the last deferral closes: then they are stored and anchored
    // in the order they came, and renumbered once. Reading a document adds
    // every note under one: renumbering after each note, and every step of
    // reading copying the growing notes for undo, cost the square of their
    // number. A deferral given up (by a read that failed) leaves the
    // renumbering to the timer.
    void DeferRenumbering() { ++mRenumberDeferrals; }
    void EndDeferredRenumbering(bool renumber = true);

    // The script's one text window (MQScriptNoteMgrWindow.cpp). Showing an
    // omitted scene's text closes an open window first. Writing a window
    // back files one undo step and marks the document modified when its
    // text was edited, and writes only the frame otherwise.
    void ShowOmittedSceneText(std::int32_t position);
    void CommitNoteWindow();
    void CloseNoteWindow();
    MQScriptNoteWindow* GetNoteWindow() const { return mNoteWindow.get(); }
    // The script text the notes live in; null without one.
    MQTelaText* GetHostText() const;
    // Renaming a character: whole words, ignoring case, keeping capitals;
    // only notes that hold the word change, and their text keeps its styles.
    void ReplaceInNotes(const std::string& find, const std::string& replacement);

    // 1-based index in the predefined note colours; 0 for any other colour.
    static std::int32_t GetNoteColorIndex(const MQColor& color);
    static MQColor GetNoteColorForIndex(std::int32_t index);
    static bool IsPredefinedNoteColor(const MQColor& color) { return GetNoteColorIndex(color) != 0; }

private:
    void AddNoteAtSelection(std::int32_t id, const std::shared_ptr<MQScriptNote>& note, bool anchored);
    // The run of the paragraph at the offset, made when missing; -1 when
    // the text can make none.
    std::int32_t RunForOffset(std::int32_t offset, const MQRange* range);
    void AppendId(std::int32_t run, std::int32_t id);
    // A free id: the given one unless it is -1 or already held.
    std::int32_t IdFor(std::int32_t wanted);

    std::int32_t mLastNoteId = -1;
    NoteMap mNotes;
    MQScriptNoteText* mText;
    bool mNotesHidden = false;
    bool mOmittedScenesHidden = false;
    std::vector<MQNoteMarker> mNoteMarkers;
    std::int32_t mActiveNoteMarker = 0;
    bool mNeedsRenumber = true;
    int mRenumberDeferrals = 0;
    struct PendingNote {
        std::int32_t id;
        std::shared_ptr<MQScriptNote> note;
        std::int32_t offset; // the selection's start; -1 when not anchored
    };
    std::vector<PendingNote> mPendingNotes;
    bool mAllUpdatedPosted = false;
    std::vector<std::string> mTypeNames{"None"};
    MQColor mNewNoteColor = MQColor::kBlack;
    std::string mNewNoteType;
    std::unique_ptr<MQPeriodicActionInvoker> mRenumberTimer;
    std::unique_ptr<MQScriptNoteWindow> mNoteWindow;
};
