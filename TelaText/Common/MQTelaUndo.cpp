// A text's undo record: atoms recorded in order, replayed backwards.
#include "TelaText/Common/MQTelaUndo.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Framework/MQCoreStrings.h"
#include "Common/Framework/MQTextUpdateGuard.h"
#include "TelaText/Engine/Draw/TeDraw.h"

// Keeps one undoable step of a text as a list of atoms and replays them from last to first. Each
// reported change either extends the newest atom or appends another, and CanMerge decides whether
// a later edit still belongs to this step. Undoing fills a fresh record from the text with the
// atoms' inverses, so that record can in turn undo the undo.
MQTelaUndo::MQTelaUndo(std::int32_t type, MQTelaText* text) : mType(type), mText(text) {}

MQTelaUndo::~MQTelaUndo() = default;

// Types 1, 2 and 3 share entry 17. A type not listed, such as 12, gives -1, and GetTitle then
// falls back to the base class.
std::int32_t MQTelaUndo::NameEntryOf(std::int32_t type)
{
    // Typing and the two delete keys read as one kind of change.
    struct Name {
        std::int32_t type;
        std::int32_t entry;
    };
    static constexpr Name kNames[] = {{1, 17},  {2, 17},  {3, 17},  {4, 18},  {5, 78},  {6, 19},  {7, 20},
                                      {8, 21},  {9, 22},  {10, 23}, {11, 24}, {15, 25}, {16, 27}, {23, 29},
                                      {24, 35}, {25, 36}};
    for (const Name& name : kNames) {
        if (name.type == type)
            return name.entry;
    }
    return -1;
}

MQString MQTelaUndo::GetTitle() const
{
    const std::int32_t entry = NameEntryOf(mType);
    return entry < 0 ? MQUndoObject::GetTitle() : MQCoreStrings::Get(entry);
}

std::unique_ptr<MQUndoObject> MQTelaUndo::Undo()
{
    // The inverse has the same type and title, so the step reads the same in both directions.
    std::unique_ptr<MQUndoObject> inverse = mText->NewUndoObject(mType);
    inverse->SetTitle(GetTitle());
    // The qualified call asks the base class alone: a step holding an action is undone by it, any
    // other by its atoms.
    if (!MQUndoObject::IsEmpty())
        CallAction(*inverse);
    else
        ApplyUndo(*inverse);
    return inverse;
}

void MQTelaUndo::RecordChange(std::int32_t kind, std::int32_t value1, std::int32_t value2)
{
    if (kind == kMQChangeInsertion && !mAtoms.empty() && mAtoms.back()->IsTypingAt(value2)) {
        // An insertion where the typing stands continues the typing.
        mAtoms.back()->ExtendTyping(value1);
        return;
    }
    // Once the step holds an atom, a style change with a negative value1 sets the flag and later
    // style changes add nothing. A value1 of 0 or more leaves it clear, so further style atoms are
    // still appended.
    if (kind == kMQChangeStyle && !mAtoms.empty()) {
        if (mStyleRecorded)
            return;
        // Only a copy of every format covers the format changes after it;
        // one of a range is followed by atoms of their own.
        mStyleRecorded = value1 < 0;
    }
    Append(std::make_unique<MQTelaUndoAtom>(kind, value1, value2, mText));
}

void MQTelaUndo::RecordChange(std::int32_t kind, const void* data)
{
    if (kind != kMQChangeTyping || !data) {
        MQUndoObject::RecordChange(kind, data);
        return;
    }
    const MQTelaTyping& typing = *static_cast<const MQTelaTyping*>(data);
    if (typing.key && !mAtoms.empty()) {
        const bool taken = mAtoms.back()->CanExtendWith(*typing.key);
        if (taken)
            mAtoms.back()->AddKey(*typing.key);
        // Checked whether or not the last atom took the key, because CanMerge refuses later typing
        // and deleting once a return is in the step.
        if (typing.key->GetCode() == MQKey::kEnter || typing.key->GetCharacter() == '\r')
            mReturnTyped = true;
        if (taken)
            return;
    } else if (typing.key) {
        if (typing.key->GetCode() == MQKey::kEnter || typing.key->GetCharacter() == '\r')
            mReturnTyped = true;
    }
    if (!typing.key && typing.text && !mAtoms.empty() && mAtoms.back()->IsTypingAt(-1)) {
        mAtoms.back()->ExtendTyping(static_cast<std::int32_t>(typing.text->length()));
        return;
    }
    Append(std::make_unique<MQTelaUndoAtom>(typing, mText));
}

void MQTelaUndo::Append(std::unique_ptr<MQTelaUndoAtom> atom)
{
    // An atom without a block is dropped, so the list can still be empty after a change was
    // reported; callers test for that before using back().
    if (atom->HasBlock())
        mAtoms.push_back(std::move(atom));
}

// Type 0 joins any step, even a complete one. Otherwise only types 1 to 3 on the same text can
// join.
bool MQTelaUndo::CanMerge(std::int32_t changeType, MQUndoable* undoable)
{
    if (changeType == 0)
        return true;
    if (mComplete)
        return false;
    if (undoable != static_cast<MQUndoable*>(mText) || changeType < 1 || changeType > 3)
        return false;
    if (changeType != mType || !mSameTypeMerge) {
        // Typing may follow a deletion, but not the reverse. A step of type 2 accepts more of type
        // 2, then type 1; from then on the cleared flag makes it refuse type 2.
        if ((mType != 2 && mType != 3) || changeType != 1)
            return false;
        mSameTypeMerge = false;
    }
    if (mReturnTyped || mAtoms.empty())
        return false;
    // The caret must still stand where the last atom left it; a selected range or a caret moved
    // elsewhere starts a new step.
    const MQRange selection = mText->ResolveRange(MQSelectionRangeSpec());
    return selection.start == selection.end && selection.start == mAtoms.back()->GetTypingPoint();
}

bool MQTelaUndo::RecordsChangesOf(const MQUndoable* undoable) const
{
    // A step with an action undoes by it and replays no atoms.
    return undoable == static_cast<const MQUndoable*>(mText) && MQUndoObject::IsEmpty();
}

void MQTelaUndo::ApplyUndo(MQUndoObject& inverse)
{
    MQTextUpdateGuard batch(mText, true);
    TeDrawCursor(mText->GetEngineRef(), kTeCaretHide);
    std::vector<std::unique_ptr<MQTelaUndoAtom>> inverses;
    auto* record = dynamic_cast<MQTelaUndo*>(&inverse);
    try {
        // Each atom expects the text as it stood right after its own change, so the newest goes
        // first. The inverses are gathered in replay order, and replaying them backwards restores
        // the original sequence.
        for (auto atom = mAtoms.rbegin(); atom != mAtoms.rend(); ++atom) {
            if (std::unique_ptr<MQTelaUndoAtom> undone = (*atom)->UndoAtom())
                inverses.push_back(std::move(undone));
        }
        DidReplay();
    } catch (...) {
        // The step fails whole: the atoms replayed so far are replayed back
        // (a failing atom changed nothing), and the state the inverse took
        // before the undo is put back with them.
        for (auto atom = inverses.rbegin(); atom != inverses.rend(); ++atom)
            (*atom)->UndoAtom();
        if (record)
            record->DidReplay();
        throw;
    }
    if (record) {
        // Handed over only after every atom has succeeded, so a failed undo leaves no atoms in the
        // inverse.
        record->mAtoms = std::move(inverses);
        record->mStyleRecorded = mStyleRecorded;
    }
    MQNotificationCenter& center = MQNotificationCenter::GetInstance();
    MQSubject* subject = static_cast<MQTextInterface*>(mText);
    center.PostNotification(MQNotificationNames::kSelectionChanged, subject);
    center.PostNotification(MQNotificationNames::kTextChanged, subject);
    mText->NotifyTextChanged(kMQTextContentChanged, 0);
    center.PostNotification(MQNotificationNames::kUndoOccurred, subject);
    // Undone text may be shorter than the view's position allows; this notice makes
    // MQTelaTextScroller::Notify pin the view within its limits.
    center.PostNotification(MQNotificationNames::kCheckMaxScrollChanged, subject);
}
