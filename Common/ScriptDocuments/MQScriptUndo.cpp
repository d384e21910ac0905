// Undo records of scene properties and ScriptNote changes.
#include "Common/ScriptDocuments/MQScriptUndo.h"

#include "Common/ScriptDocuments/MQAutoCastListProcessor.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPCommandHndlr.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextUndoMgrDelegate.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteNavigatorLink.h"
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQStringResourceMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kScriptNoteDataUpdated = "Script Note Data Updated";

// Looks up a title in the string resources by its number, so the wording of the undo titles is not
// held in this code.
MQString Entry(std::int32_t number)
{
    return MQStringResourceMgr::LookUp(MQNamedId("Marrowquill", number));
}

void Post(const char* name, MQSubject* subject)
{
    MQNotificationCenter::GetInstance().PostNotification(MQString(name), subject);
}

MQSubject* TextSubject(MQScript* script)
{
    // The cast fixes the way from the text to its MQSubject base, through MQTextInterface. Posts
    // about the text go through this helper, so they name the same subject pointer.
    return static_cast<MQTextInterface*>(&script->GetText());
}

} // namespace

MQScriptUndo::MQScriptUndo(std::int32_t type, MQScript* script) : mType(type), mScript(script) {}

// ---- Scene properties.

MQString MQScenePropertyUndoObject::GetTitle() const
{
    // A type that is not listed falls back to the title held by the base object.
    switch (mType) {
    case kMQUndoSceneTitle:
        return Entry(535);
    case kMQUndoSceneSummary:
        return Entry(536);
    case kMQUndoSceneColor:
        return Entry(537);
    case kMQUndoSceneCastList:
        return Entry(538);
    case kMQUndoArcBeats:
        return Entry(550);
    default:
        return MQUndoObject::GetTitle();
    }
}

// The references are built anew from the stored indexes at each call. A reference holds a text
// position, which edits can shift, so the references themselves are not kept in the record.
std::vector<MQSceneRef> MQScenePropertyUndoObject::Scenes() const
{
    std::vector<MQSceneRef> scenes;
    for (const std::int32_t index : mScenes)
        scenes.push_back(mScript->GetSceneHeading(index));
    return scenes;
}

void MQScenePropertyUndoObject::Capture(const std::vector<std::int32_t>& indexes)
{
    mScenes = indexes;
    // An empty list is not passed on: most SaveValue versions read scenes.at(0), which would raise
    // std::out_of_range.
    if (!mScenes.empty())
        SaveValue(Scenes());
}

void MQScenePropertyUndoObject::RecordChange(std::int32_t changeType, const void* data)
{
    // The type is tested before data is touched, because the cast below holds only for this
    // record's own kind of change, whose data is a vector of scene references.
    if (changeType != mType || !data)
        return;
    // Starts from the scenes recorded so far, so several changes can gather in one record; Capture
    // then saves the values for the whole list.
    std::vector<std::int32_t> indexes = mScenes;
    for (const MQSceneRef& scene : *static_cast<const std::vector<MQSceneRef>*>(data))
        indexes.push_back(mScript->FindSceneIndex(scene));
    Capture(indexes);
}

std::unique_ptr<MQUndoObject> MQScenePropertyUndoObject::Undo()
{
    // The indexes name scenes of an up-to-date list; a list that is up to
    // date already is not walked again, so the undo posts one change.
    mScript->UpdateSceneList();
    // The references are resolved once, after the list was brought up to date, and used for the
    // restoring below.
    const std::vector<MQSceneRef> scenes = Scenes();
    std::unique_ptr<MQScenePropertyUndoObject> inverse = MakeInverse();
    // The inverse has to read the current values before RestoreValue overwrites them; the other
    // way round, redo would bring back the old values.
    inverse->Capture(mScenes);
    RestoreValue(scenes);
    Post(kMQScriptChangedNotification, mScript);
    // The second notification is for the kinds of change that say they affect the cast; the others
    // post just the first.
    if (ChangesCast())
        Post(kMQScenePropertiesChanged, mScript);
    return inverse;
}

std::unique_ptr<MQScenePropertyUndoObject> MQSceneTitleUndoObject::MakeInverse() const
{
    // The inverse is of the same class and type, so undoing it is the redo, and undoing that gives
    // an undo record again.
    return std::make_unique<MQSceneTitleUndoObject>(mType, mScript);
}

void MQSceneTitleUndoObject::SaveValue(const std::vector<MQSceneRef>& scenes)
{
    // Holds one value, that of the first scene recorded; RestoreValue writes it back to the same
    // scene.
    mTitle = scenes.at(0).GetTitle();
}

void MQSceneTitleUndoObject::RestoreValue(const std::vector<MQSceneRef>& scenes) const
{
    scenes.at(0).SetTitle(mTitle);
}

std::unique_ptr<MQScenePropertyUndoObject> MQSceneSummaryUndoObject::MakeInverse() const
{
    return std::make_unique<MQSceneSummaryUndoObject>(mType, mScript);
}

void MQSceneSummaryUndoObject::SaveValue(const std::vector<MQSceneRef>& scenes)
{
    mSummary = scenes.at(0).GetSummary();
}

void MQSceneSummaryUndoObject::RestoreValue(const std::vector<MQSceneRef>& scenes) const
{
    scenes.at(0).SetSummary(mSummary);
}

std::unique_ptr<MQScenePropertyUndoObject> MQSceneColorUndoObject::MakeInverse() const
{
    return std::make_unique<MQSceneColorUndoObject>(mType, mScript);
}

void MQSceneColorUndoObject::SaveValue(const std::vector<MQSceneRef>& scenes)
{
    // Cleared first, since Capture may run more than once on a record, and the colours must match
    // the scene list place by place.
    mColors.clear();
    for (const MQSceneRef& scene : scenes) {
        const MQSPParagraphRun* run = scene.GetParagraphRun();
        // A scene without a paragraph run is stored as -1 so that the places still line up:
        // colours 4, none and 2 are kept as 4, -1, 2.
        mColors.push_back(run ? run->GetColorIndex() : -1);
    }
}

// Lists of other lengths raise std::out_of_range, which empties the history.
void MQSceneColorUndoObject::RestoreValue(const std::vector<MQSceneRef>& scenes) const
{
    for (std::size_t i = 0; i < scenes.size(); ++i)
        scenes.at(i).SetColorIndex(mColors.at(i));
}

std::unique_ptr<MQScenePropertyUndoObject> MQSceneCastListUndoObject::MakeInverse() const
{
    return std::make_unique<MQSceneCastListUndoObject>(mType, mScript);
}

void MQSceneCastListUndoObject::SaveValue(const std::vector<MQSceneRef>& scenes)
{
    // Goes through the scene's own cast list, unlike the arc beat record below, which reads and
    // writes the list of the paragraph run.
    mCast = scenes.at(0).GetCastList();
}

void MQSceneCastListUndoObject::RestoreValue(const std::vector<MQSceneRef>& scenes) const
{
    scenes.at(0).SetCastList(mCast);
}

std::unique_ptr<MQScenePropertyUndoObject> MQArcBeatUndoObject::MakeInverse() const
{
    return std::make_unique<MQArcBeatUndoObject>(mType, mScript);
}

void MQArcBeatUndoObject::SaveValue(const std::vector<MQSceneRef>& scenes)
{
    const MQSPParagraphRun* run = scenes.at(0).GetParagraphRun();
    // A scene without a run counts as having an empty list, so undoing the first beat given to it
    // empties the list again.
    mCast = run ? run->GetCastList() : MQCastEntryList();
}

void MQArcBeatUndoObject::RestoreValue(const std::vector<MQSceneRef>& scenes) const
{
    // The run may be gone or not yet made when the undo comes, so it is created if needed before
    // the list is put back.
    if (MQSPParagraphRun* run = scenes.at(0).GetOrCreateParagraphRun())
        run->SetCastList(mCast);
}

// ---- ScriptNotes.

MQString MQScriptNotePropertiesUndoObject::GetTitle() const
{
    switch (mType) {
    case kMQUndoScriptNoteText:
        return Entry(546);
    case kMQUndoScriptNoteName:
        return Entry(547);
    case kMQUndoScriptNoteColor:
        return Entry(548);
    case kMQUndoDeleteScriptNote:
        return Entry(549);
    case kMQUndoAddScriptNote:
        return Entry(552);
    case kMQUndoScriptNoteType:
        return Entry(551);
    case kMQUndoScriptNoteAnchor:
        return Entry(554);
    default:
        return MQUndoObject::GetTitle();
    }
}

MQScriptNoteMgr* MQScriptNotePropertiesUndoObject::NoteMgr() const
{
    // Gives null without a script, and Note passes that on as no note.
    return mScript ? &mScript->GetText().GetScriptNoteMgr() : nullptr;
}

std::shared_ptr<MQScriptNote> MQScriptNotePropertiesUndoObject::Note() const
{
    MQScriptNoteMgr* notes = NoteMgr();
    // The note is looked up by id at each use, not held, so a note deleted in the meantime gives
    // null and is skipped. A negative id means no note was recorded.
    return notes && mNoteId >= 0 ? notes->GetNote(mNoteId) : nullptr;
}

void MQScriptNotePropertiesUndoObject::RecordChange(std::int32_t changeType, std::int32_t id, std::int32_t offset)
{
    if (changeType != mType)
        return;
    // The id and position are kept even when the note is not found; its value and date are saved
    // only when it is.
    mNoteId = id;
    mPosition = offset;
    if (const std::shared_ptr<MQScriptNote> note = Note()) {
        SaveValue(*note);
        mModified = note->GetDateModified();
    }
}

// The shared course of the note changes: the derived classes supply the value, while this method
// carries over the id, position and date. MQScriptNoteDeleteUndoObject and
// MQScriptNoteInsertUndoObject replace it with their own.
std::unique_ptr<MQUndoObject> MQScriptNotePropertiesUndoObject::Undo()
{
    std::unique_ptr<MQScriptNotePropertiesUndoObject> inverse = MakeInverse();
    inverse->mNoteId = mNoteId;
    inverse->mPosition = mPosition;
    if (const std::shared_ptr<MQScriptNote> note = Note()) {
        // The inverse takes the present value and date before they are overwritten, so that redo
        // can return to them.
        inverse->SaveValue(*note);
        inverse->mModified = note->GetDateModified();
        RestoreValue(*note);
        // Set after RestoreValue, so the recorded date stands whatever the note's setters do to
        // it.
        note->SetDateModified(mModified);
    }
    // Posted even if the note was not found.
    PostChanged();
    return inverse;
}

void MQScriptNotePropertiesUndoObject::PostChanged() const
{
    Post(kMQDocModifiedNotification, TextSubject(mScript));
    // The parameter is the note's id as text, so note 12 is sent as "12" and a listener can tell
    // which note changed.
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(kScriptNoteDataUpdated), MQString(std::to_string(mNoteId)), TextSubject(mScript));
    Post(kMQGeneralRefreshNavigatorNotification, mScript);
}

MQScriptNoteEditUndoObject::~MQScriptNoteEditUndoObject() = default;

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteEditUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteEditUndoObject>(mType, mScript);
}

void MQScriptNoteEditUndoObject::SaveValue(const MQScriptNote& note)
{
    if (note.GetText())
        mText = std::make_shared<MQTelaText>(*note.GetText());
}

void MQScriptNoteEditUndoObject::RestoreValue(MQScriptNote& note) const
{
    // A note that had no text when recorded leaves mText empty, and the note's present text is
    // then left alone.
    if (mText)
        note.AssignText(*mText);
}

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteNameUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteNameUndoObject>(mType, mScript);
}

void MQScriptNoteNameUndoObject::SaveValue(const MQScriptNote& note)
{
    mName = note.GetName();
}

void MQScriptNoteNameUndoObject::RestoreValue(MQScriptNote& note) const
{
    note.SetName(mName);
}

// Differs from the base version in its order: the navigator is refreshed before the note's own
// update goes out.
void MQScriptNoteNameUndoObject::PostChanged() const
{
    Post(kMQDocModifiedNotification, TextSubject(mScript));
    Post(kMQGeneralRefreshNavigatorNotification, mScript);
    MQNotificationCenter::GetInstance().PostNotificationWithParameter(
        MQString(kScriptNoteDataUpdated), MQString(std::to_string(mNoteId)), TextSubject(mScript));
}

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteColorUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteColorUndoObject>(mType, mScript);
}

void MQScriptNoteColorUndoObject::SaveValue(const MQScriptNote& note)
{
    mColor = note.GetColor();
}

void MQScriptNoteColorUndoObject::RestoreValue(MQScriptNote& note) const
{
    note.SetColor(mColor);
}

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteTypeUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteTypeUndoObject>(mType, mScript);
}

void MQScriptNoteTypeUndoObject::SaveValue(const MQScriptNote& note)
{
    mNoteType = note.GetType();
}

void MQScriptNoteTypeUndoObject::RestoreValue(MQScriptNote& note) const
{
    note.SetType(mNoteType);
}

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteAnchorUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteAnchorUndoObject>(mType, mScript);
}

// Works as a switch: a note that is linked is unlinked, and one that is not is linked at the
// recorded position. The inverse carries the same id and position, so undo and redo run the same
// code in turn.
void MQScriptNoteAnchorUndoObject::RestoreValue(MQScriptNote& note) const
{
    // Not tested for null: Undo calls this only with a note that Note found, which takes a
    // manager.
    MQScriptNoteMgr* notes = NoteMgr();
    if (note.IsInScript()) {
        notes->UnlinkNote(mNoteId);
    } else if (mPosition >= 0) {
        MQSPText& text = mScript->GetText();
        // The text may have become shorter since the record was made, so the position is clamped
        // before the start of its paragraph is looked up.
        const std::int32_t start = text.ParagraphRangeAt(std::clamp(mPosition, 0, text.GetTextLength())).start;
        // The paragraph gets its run before the note is linked to it, so that the link finds one
        // in place.
        MQSceneRef{start, &text}.GetOrCreateParagraphRun();
        notes->LinkNoteToParagraph(mNoteId, start);
    }
    // Done in both cases, since unlinking and linking each change which notes stand in the script
    // and in what order.
    notes->RenumberNotes();
}

MQScriptNoteDeleteUndoObject::MQScriptNoteDeleteUndoObject(std::int32_t type, MQScript* script, bool redo)
    : MQScriptNotePropertiesUndoObject(type, script), mRedo(redo)
{
}

// Saves a copy of the whole note instead of a single value, because the note itself is about to
// go. When the note is not found, mNote stays as it was, and an undo with no copy restores
// nothing.
void MQScriptNoteDeleteUndoObject::RecordChange(std::int32_t changeType, std::int32_t id, std::int32_t offset)
{
    if (changeType != mType)
        return;
    mNoteId = id;
    const std::shared_ptr<MQScriptNote> note = Note();
    if (!note)
        return;
    // The copy shares the note's text object.
    mNote = std::make_shared<MQScriptNote>(*note);
    mPosition = offset;
    mModified = note->GetDateModified();
}

std::unique_ptr<MQUndoObject> MQScriptNoteDeleteUndoObject::Undo()
{
    // The direction turns with each step: a record with mRedo false brings the note back, and its
    // inverse with mRedo true deletes it again.
    auto inverse = std::make_unique<MQScriptNoteDeleteUndoObject>(mType, mScript, !mRedo);
    MQScriptNoteMgr* notes = NoteMgr();
    if (!mRedo) {
        if (notes && mNote)
            notes->RestoreNote(mNoteId, std::make_shared<MQScriptNote>(*mNote), mPosition);
        // Recorded after the restoring, because RecordChange copies the note out of the manager
        // and would find none before.
        inverse->RecordChange(mType, mNoteId, mPosition);
        const MQScriptNoteNavigatorLink* navigator = MQScriptNoteNavigatorLink::GetInstance();
        // The restored note is selected only if the notes pane is showing, so an undo does not
        // bring up a pane the user has closed.
        if (notes && mNote && navigator != nullptr && navigator->IsScriptNotePaneShown())
            MQSelectScriptNoteMessage::Deliver(mNoteId);
        Post(kMQScriptChangedNotification, mScript);
        Post(MQNotificationNames::kAllScriptNoteDataUpdated, TextSubject(mScript));
        return inverse;
    }
    // In this direction the recording comes before the deletion, while the note can still be found
    // and copied.
    inverse->RecordChange(mType, mNoteId, mPosition);
    MQScriptNoteNavigatorLink* navigator = MQScriptNoteNavigatorLink::GetInstance();
    if (const std::shared_ptr<MQScriptNote> note = Note()) {
        if (navigator != nullptr)
            navigator->MakeNavigatorKey();
        // The manager is known to exist here, as Note could not have returned a note without it.
        notes->DeleteNote(*note);
        // The viewer lets go of the deleted note.
        if (navigator != nullptr && navigator->IsScriptNotePaneShown() && notes->GetNoteCount() > 0)
            navigator->ClearShownNote();
    }
    // Sends -1, which is no note's id, so that nothing goes on pointing at the deleted note.
    MQSelectScriptNoteMessage::Deliver(-1);
    Post(kMQScriptChangedNotification, mScript);
    return inverse;
}

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteDeleteUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteDeleteUndoObject>(mType, mScript, !mRedo);
}

MQScriptNoteInsertUndoObject::MQScriptNoteInsertUndoObject(std::int32_t type, MQScript* script)
    : MQScriptNotePropertiesUndoObject(type, script)
{
    // Notes which note the navigator shows when the record is made, so that undoing the insertion
    // can show it again.
    if (const MQScriptNoteNavigatorLink* navigator = MQScriptNoteNavigatorLink::GetInstance())
        mShownNoteId = navigator->GetShownNoteId();
}

MQScriptNoteInsertUndoObject::~MQScriptNoteInsertUndoObject() = default;

MQUndoObject& MQScriptNoteInsertUndoObject::Nested()
{
    // Made on first need, so an insertion that changed no text has no nested record. Undo
    // therefore tests mNested before using it.
    if (!mNested)
        mNested = mScript->GetText().NewUndoObject(kMQUndoAddScriptNote);
    return *mNested;
}

void MQScriptNoteInsertUndoObject::RecordChange(std::int32_t changeType, std::int32_t first, std::int32_t second)
{
    // The record's own type tells which note was added and where; other changes made during the
    // insertion go to the nested record of the text.
    if (changeType == mType) {
        mNoteId = first;
        mPosition = second;
        mInserted = true;
        return;
    }
    Nested().RecordChange(changeType, first, second);
}

void MQScriptNoteInsertUndoObject::RecordChange(std::int32_t changeType, const void* data)
{
    // Changes that come with a data pointer go to the nested record without a test of the type, as
    // a note's insertion is reported by id and position.
    Nested().RecordChange(changeType, data);
}

// Turns a fresh object into the inverse of other. It takes the nested record away from other,
// which is why other is not const.
void MQScriptNoteInsertUndoObject::CopyFrom(MQScriptNoteInsertUndoObject& other)
{
    // The qualified call takes the title stored in the base object and passes by the GetTitle
    // overrides, which look one up by type.
    SetTitle(other.MQUndoObject::GetTitle());
    mType = other.mType;
    mScript = other.mScript;
    mNoteId = other.mNoteId;
    mPosition = other.mPosition;
    mModified = other.mModified;
    mNested = std::move(other.mNested);
    // Flips the direction: after an insertion mInserted is true and Undo deletes the note; its
    // inverse has false and inserts the note again, and the next inverse has true once more.
    mInserted = !other.mInserted;
    mShownNoteId = other.mShownNoteId;
}

std::unique_ptr<MQUndoObject> MQScriptNoteInsertUndoObject::Undo()
{
    MQScriptNoteMgr* notes = NoteMgr();
    MQScriptNoteNavigatorLink* navigator = MQScriptNoteNavigatorLink::GetInstance();
    if (navigator != nullptr) {
        navigator->MakeNavigatorKey();
        navigator->ShowScriptNoteTab();
    }
    if (mInserted) {
        if (const std::shared_ptr<MQScriptNote> note = Note())
            notes->DeleteNote(*note);
        if (navigator != nullptr && navigator->IsScriptNotePaneShown()) {
            // The selection is cleared first and then moved to the note that was showing before
            // the insertion.
            MQSelectScriptNoteMessage::Deliver(-1);
            MQSelectScriptNoteMessage::Deliver(mShownNoteId);
        }
        // The text changes are taken back after the note is gone. The nested record is then
        // dropped, so the inverse made below does not carry a spent one.
        if (mNested && !mNested->IsEmpty())
            mNested->Undo();
        mNested.reset();
    } else if (notes && mNoteId >= 0) {
        MQSPText& text = mScript->GetText();
        // InsertNote is not given a position, only whether there is one, so the selection must be
        // placed there first. The clamp covers a text that has become shorter.
        if (mPosition >= 0)
            text.SetSelection(MQRangeSpec(std::clamp(mPosition, 0, text.GetTextLength())), 0);
        notes->InsertNote(mPosition >= 0, mNoteId);
    }
    Post(kMQScriptChangedNotification, mScript);
    auto inverse = std::make_unique<MQScriptNoteInsertUndoObject>(mType, mScript);
    // Also replaces the shown note's id, which the constructor has just read from the navigator,
    // with the one from before the insertion.
    inverse->CopyFrom(*this);
    return inverse;
}

std::unique_ptr<MQScriptNotePropertiesUndoObject> MQScriptNoteInsertUndoObject::MakeInverse() const
{
    return std::make_unique<MQScriptNoteInsertUndoObject>(mType, mScript);
}

// ---- Dual dialogue contents

namespace {

// The engine object of the first dual-dialogue block at or after offset;
// none when there is none.
TeMemRef DualDialogueFrom(const MQSPText& text, std::int32_t& offset)
{
    if (offset < 0)
        return kTeNoBlock;
    return text.FindEmbeddedRef(0, offset, kMQEmbedDualDialogue).GetEngineEmbed();
}

} // namespace

MQDualDialogueScriptNoteUndoObject::MQDualDialogueScriptNoteUndoObject(std::int32_t type, MQScript* script)
    : MQScriptUndo(type, script)
{
}

// Defined here, where MQEmbeddedDualDialogue is a complete type, because deleting mCopy needs its
// full definition.
MQDualDialogueScriptNoteUndoObject::~MQDualDialogueScriptNoteUndoObject() = default;

void MQDualDialogueScriptNoteUndoObject::RecordChange(std::int32_t changeType, std::int32_t offset, std::int32_t)
{
    if (changeType != mType || mScript == nullptr)
        return;
    MQSPText& text = mScript->GetText();
    std::int32_t at = offset;
    const TeMemRef embed = DualDialogueFrom(text, at);
    // The offset as given is stored, not the one the search may have moved, so that Undo repeats
    // the same search.
    mOffset = offset;
    // Emptied first, so that if no block is found the record does not keep a copy from an earlier
    // call.
    mCopy.reset();
    if (embed != kTeNoBlock)
        mCopy = std::make_unique<MQEmbeddedDualDialogue>(&text, *TeBlockPtr<TeEmbedRecord>(embed));
}

std::unique_ptr<MQUndoObject> MQDualDialogueScriptNoteUndoObject::Undo()
{
    auto inverse = std::make_unique<MQDualDialogueScriptNoteUndoObject>(mType, mScript);
    // Without a copy there is nothing to restore; the inverse goes back empty, and undoing it does
    // nothing in turn.
    if (!mCopy || mScript == nullptr)
        return inverse;
    // Copies the block's present contents for redo, before they are replaced below.
    inverse->RecordChange(mType, mOffset, -1);
    MQSPText& text = mScript->GetText();
    std::int32_t at = mOffset;
    const TeMemRef embed = DualDialogueFrom(text, at);
    if (embed == kTeNoBlock)
        return inverse;
    // The stored form first: nothing of the block changes when it fails.
    const TeMemRef data = WriteStreamObjectToBlock(*mCopy);
    // The record is looked up from its ref after the new block was made, so no pointer into engine
    // memory is held across that call.
    TeEmbedRecord& record = *TeBlockPtr<TeEmbedRecord>(embed);
    // The old stored form is released before the ref is overwritten, as its block could not be
    // reached afterwards. From here on the record holds the new block.
    TeDisposeBlockIfAny(record.data);
    record.data = data;
    // The block's lines are measured again with its new columns.
    TeRelayoutAt(text.GetEngineRef(), at, false);
    Post(MQNotificationNames::kScriptChanged, TextSubject(mScript));
    return inverse;
}

namespace {
MQBoardUndoMaker gBoardUndoMaker = nullptr;
} // namespace

// Sets the function that makes undo records for types this code does not know. Until it is called
// those types give null.
void SetBoardUndoMaker(MQBoardUndoMaker maker) { gBoardUndoMaker = maker; }

// The type picks the class and is also handed to the object, because RecordChange compares it and
// ignores changes of other types. The caller has to be ready for a null result.
std::unique_ptr<MQUndoObject> CreateScriptUndoObject(std::int32_t type, MQScript* script)
{
    switch (type) {
    case kMQUndoSceneTitle:
        return std::make_unique<MQSceneTitleUndoObject>(type, script);
    case kMQUndoSceneSummary:
        return std::make_unique<MQSceneSummaryUndoObject>(type, script);
    case kMQUndoSceneColor:
        return std::make_unique<MQSceneColorUndoObject>(type, script);
    case kMQUndoSceneCastList:
        return std::make_unique<MQSceneCastListUndoObject>(type, script);
    case kMQUndoArcBeats:
        return std::make_unique<MQArcBeatUndoObject>(type, script);
    case kMQUndoScriptNoteText:
        return std::make_unique<MQScriptNoteEditUndoObject>(type, script);
    case kMQUndoScriptNoteName:
        return std::make_unique<MQScriptNoteNameUndoObject>(type, script);
    case kMQUndoScriptNoteColor:
        return std::make_unique<MQScriptNoteColorUndoObject>(type, script);
    case kMQUndoScriptNoteType:
        return std::make_unique<MQScriptNoteTypeUndoObject>(type, script);
    case kMQUndoDeleteScriptNote:
        return std::make_unique<MQScriptNoteDeleteUndoObject>(type, script);
    case kMQUndoScriptNoteAnchor:
        return std::make_unique<MQScriptNoteAnchorUndoObject>(type, script);
    case kMQUndoAddScriptNote:
        return std::make_unique<MQScriptNoteInsertUndoObject>(type, script);
    case kMQUndoDualDialogueContents:
        return std::make_unique<MQDualDialogueScriptNoteUndoObject>(type, script);
    default:
        return gBoardUndoMaker ? gBoardUndoMaker(type, script) : nullptr;
    }
}
