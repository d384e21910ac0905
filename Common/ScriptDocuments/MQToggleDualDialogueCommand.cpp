/*
 * Switches the dialogue at the selection into a dual dialogue block and back, with one method
 * serving both directions. Execute calls Toggle, which changes the text and returns the offset
 * where it worked, and then files an undo action that toggles again at that offset. Each replay
 * leaves its own inverse, so undo and redo alternate through the same path.
 */
#include "Common/ScriptDocuments/MQToggleDualDialogueCommand.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQTextElement.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Framework/MQCommandUIObject.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQString.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"

MQToggleDualDialogueCommand::MQToggleDualDialogueCommand(MQTextInterface* text)
    : mText(dynamic_cast<MQSPText*>(text))
{
}

std::int32_t MQToggleDualDialogueCommand::SelectionStart() const
{
    // With a block on offsets 10 and 11, a selection starting at 11 gives 10. Comparing the engine
    // embeds makes sure both characters belong to the same block and not to two neighbours.
    const std::int32_t start = mText->SelectionRange().start;
    // Between a block's two characters (a drag or code can end there) is
    // the block: anything else would split its characters.
    if (start > 0 && TeCaretSkips(mText->GetEngineRef(), start)) {
        const MQEmbeddedRef before = mText->GetEmbeddedRefAt(start - 1);
        if (before.GetKind() == kMQEmbedDualDialogue
            && before.GetEngineEmbed() == mText->GetEmbeddedRefAt(start).GetEngineEmbed())
            return start - 1;
    }
    return start;
}

bool MQToggleDualDialogueCommand::IsDualDialogueAtSelection(MQEmbeddedRef* found) const
{
    if (!mText)
        return false;
    // The object found is handed out even when the answer is false, so a caller must test the
    // result before using it as a block.
    const MQEmbeddedRef object = mText->GetEmbeddedRefAt(SelectionStart());
    if (found)
        *found = object;
    return object.GetKind() == kMQEmbedDualDialogue;
}

bool MQToggleDualDialogueCommand::IsOfferedAtSelection() const
{
    if (!mText)
        return false;
    if (IsDualDialogueAtSelection())
        return true;
    return mText->GetElementTypeAt(MQRangeSpec(SelectionStart())) == MQElement::kCharacterType
           && !MQTextElement::ParagraphAtSelection(*mText).empty();
}

std::int32_t MQToggleDualDialogueCommand::Toggle()
{
    if (!mText)
        return -1;
    // Taken once before the text changes, so both branches work from the same offset.
    const std::int32_t start = SelectionStart();
    MQEmbeddedRef found(kMQEmbedNone, 0, 0);
    std::int32_t result = -1;
    {
        // The toggle is undone by replaying it: the changes it makes (the
        // block's space before) join this group, which keeps none of
        // them, instead of filing steps of their own, before the toggle's
        // or in the middle of an undo.
        MQUndoGroup group(mText, kMQUndoDualDialogue, false);
        if (IsDualDialogueAtSelection(&found)) {
            MQEmbeddedDualDialogue block(mText, found.GetEngineEmbed());
            result = mText->ExpandDualDialogue(block, MQRangeSpec(start));
        } else {
            result = mText->CollapseDualDialogueAt(MQRangeSpec(start));
        }
    }
    // Runs after the group has closed, and also when the toggle returned a negative result.
    mText->GetScript()->RebuildSceneList();
    return result;
}

MQUndoAction MQToggleDualDialogueCommand::ReplayAt(MQSPText* text, std::int32_t offset)
{
    // The action keeps the bare text pointer, so the text must outlive the undo steps that hold
    // it.
    return [text, offset](MQUndoObject&, MQUndoObject& inverse) {
        text->SetSelection(MQRangeSpec(offset), 0);
        MQToggleDualDialogueCommand replay(text);
        const std::int32_t at = replay.Toggle();
        // Toggling may work at another offset than the one asked for: a replay at 120 that returns
        // 118 leaves an inverse for 118. A negative result sets no inverse action.
        if (at >= 0)
            inverse.SetAction(ReplayAt(text, at));
    };
}

bool MQToggleDualDialogueCommand::Execute()
{
    SendUsageEvent(MQString("Dual Dialogue"));
    const std::int32_t result = Toggle();
    // -2 counts as handled because the user has already been told; neither it nor -1 files an undo
    // step or posts the change.
    if (result == -2)
        return true;
    if (result == -1)
        return false;
    {
        // A second group is needed because the offset to replay at is known only once Toggle has
        // returned. mText is not null here, as Toggle answers -1 without a text.
        MQUndoGroup group(mText, kMQUndoDualDialogue, false);
        mText->SetUndoGroupAction(ReplayAt(mText, result));
    }
    MQNotificationCenter::GetInstance().PostNotification(MQString(kMQScriptChangedNotification),
                                                         static_cast<MQTextInterface*>(mText));
    return true;
}

bool MQToggleDualDialogueCommand::Update(const MQCommandUIObject& item)
{
    item.SetEnabled(true);
    return true;
}
