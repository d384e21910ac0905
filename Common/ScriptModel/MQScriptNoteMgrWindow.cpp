// The ScriptNote manager's text window: opening it on an omitted scene,
// writing it back into the script with an undo step, closing it.
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "Common/ScriptModel/MQScriptNoteText.h"
#include "Common/ScriptModel/MQScriptNoteWindow.h"
#include "Common/ScriptModel/MQScriptNoteWindowFactory.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr const char* kEditUndoTitle = "Edit Omitted Scene";

using Bytes = std::vector<std::uint8_t>;

// Where the record stands among the text's objects of its kind; -1 when it
// is no longer in the text.
std::int32_t FindRecord(const MQTelaText& text, std::int32_t kind, TeMemRef record)
{
    // The record's block reference identifies the object, not its offset, because edits elsewhere
    // in the text can move it. The start of its run is what comes back.
    std::int32_t from = 0;
    while (from < text.GetTextLength()) {
        std::int32_t at = from;
        const MQEmbeddedRef found = text.FindEmbeddedRef(0, at, kind);
        if (found.IsEmpty())
            return -1;
        if (found.GetEngineEmbed() == record)
            return at;
        // The search answers the start of the object's run, which may lie
        // before where it began: go on past the object's characters.
        from = std::max(from, at + 1);
        // For a three-character object at 10 to 12, a search from 10 answers 10, `from` becomes
        // 11, and this loop carries it to 13.
        while (from < text.GetTextLength() && text.GetEmbeddedRefAt(from).GetEngineEmbed() == found.GetEngineEmbed())
            ++from;
    }
    return -1;
}

// Copies the bytes out, so the result stays valid after the record's block is disposed. No block
// gives an empty vector, which PutRecordData turns back into no block.
Bytes RecordData(TeMemRef record)
{
    const TeMemRef data = TeBlockPtr<TeEmbedRecord>(record)->data;
    if (data == kTeNoBlock)
        return {};
    const auto* bytes = TeBlockPtr<std::uint8_t>(data);
    return Bytes(bytes, bytes + TeBlockByteSize(data));
}

void PutRecordData(TeMemRef record, const Bytes& bytes)
{
    const TeMemRef data = bytes.empty() ? kTeNoBlock
                                        : TeNewBlockFromBytes(MQTextEngine::Memory(), bytes.data(), 1,
                                                              static_cast<std::int32_t>(bytes.size()));
    // The record is dereferenced only after the new block has been allocated, so `embed` is not
    // held across the allocation.
    TeEmbedRecord& embed = *TeBlockPtr<TeEmbedRecord>(record);
    TeDisposeBlockIfAny(embed.data);
    embed.data = data;
}

// Puts the saved data back into the record, keeping what it replaces for
// the inverse step; an open window on the object shows the restored text.
MQUndoAction RestoreRecordData(MQScriptNoteMgr* manager, MQScriptNoteText* link, std::int32_t kind,
                                      TeMemRef record, Bytes saved)
{
    // The action owns its copy of the bytes but holds plain pointers to the manager and the link,
    // so both must outlive the undo step.
    return [=](MQUndoObject&, MQUndoObject& inverse) {
        MQTelaText* host = link->GetHostText();
        const std::int32_t at = host ? FindRecord(*host, kind, record) : -1;
        // With the object gone from the text, nothing is written and the inverse gets no action.
        if (at < 0)
            return;
        // Must be copied before PutRecordData disposes the old block. If the edit turned A into B,
        // undo writes A and keeps B, then redo writes B and keeps A.
        Bytes replaced = RecordData(record);
        PutRecordData(record, saved);
        inverse.SetAction(RestoreRecordData(manager, link, kind, record, std::move(replaced)));
        MQScriptNoteWindow* window = manager->GetNoteWindow();
        if (window && window->GetObject() && window->GetObject()->GetEngineEmbed() == record)
            window->Reload(link->GetEmbeddedTextRef(at));
        link->MarkModified();
    };
}

} // namespace

MQTelaText* MQScriptNoteMgr::GetHostText() const
{
    return mText ? mText->GetHostText() : nullptr;
}

void MQScriptNoteMgr::ShowOmittedSceneText(std::int32_t position)
{
    MQNotificationCenter::GetInstance().PostNotification(MQNotificationNames::kTextChanged);
    // Runs before the checks below, so an open window is committed and closed even when nothing
    // new can be shown. The object is looked up only afterwards, once that commit has written its
    // data.
    CloseNoteWindow();
    MQScriptNoteWindowFactory* factory = MQScriptNoteWindowFactory::GetInstance();
    MQTelaText* host = GetHostText();
    if (!factory || !host)
        return;
    std::shared_ptr<MQEmbeddedTextRef> object = mText->GetEmbeddedTextRef(position);
    if (!object || object->GetKind() != kMQEmbedOmittedScene)
        return;
    std::unique_ptr<MQScriptNoteWindow> window = factory->NewScriptNoteWindow();
    if (!window)
        return;
    const MQRect character = host->GetCharRect(true, true, MQTextPosition(position));
    const MQPoint corner = host->SurfaceToScreen(character.origin);
    // Stored before Show, so GetNoteWindow already answers the new window while it is being shown.
    mNoteWindow = std::move(window);
    // The anchor is a 10 by 10 box at the character's screen origin: a corner at (120, 80) gives
    // (120, 80, 10, 10).
    mNoteWindow->Show(this, std::move(object), MQRect(corner.x, corner.y, 10, 10));
}

void MQScriptNoteMgr::CommitNoteWindow()
{
    if (!mNoteWindow || !mNoteWindow->GetObject())
        return;
    MQScriptNoteWindow& window = *mNoteWindow;
    MQEmbeddedTextRef& object = *window.GetObject();
    object.SetText(*window.GetText());
    object.GetText()->SetPageRect(window.GetObjectPageRect());
    object.SetFrame(window.GetFrame());
    MQTelaText* host = GetHostText();
    const TeMemRef record = object.GetEngineEmbed();
    // The object may have been deleted from the script while its window was open; then its record
    // is left alone and no undo step is filed.
    if (!host || record == kTeNoBlock || FindRecord(*host, object.GetKind(), record) < 0)
        return;
    // Taken before ReplaceRecordData, since these bytes are what undo puts back.
    Bytes before = RecordData(record);
    object.ReplaceRecordData();
    if (!window.IsTextEdited())
        return;
    window.MarkTextCommitted();
    // Inside another step's group the action would take that step's place.
    MQUndoMgr* undo = host->GetUndoMgr();
    // Without an undo manager, or inside an open group, the text is still written and marked
    // modified, but no separate step is filed.
    if (undo && !undo->HasOpenGroup()) {
        MQUndoGroup group(host, MQString(kEditUndoTitle), false);
        host->SetUndoGroupAction(RestoreRecordData(this, mText, object.GetKind(), record, std::move(before)));
    }
    mText->MarkModified();
}

void MQScriptNoteMgr::CloseNoteWindow()
{
    if (!mNoteWindow)
        return;
    CommitNoteWindow();
    // CommitNoteWindow needs the member, so it is emptied only now. A nested call during Close
    // then finds no window and returns.
    const std::unique_ptr<MQScriptNoteWindow> window = std::move(mNoteWindow);
    window->Close();
}
