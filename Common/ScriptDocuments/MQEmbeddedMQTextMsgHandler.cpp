/*
 * Answers the text engine's callbacks for dual dialogues, omitted scenes and ScriptNotes embedded
 * in a script: drawing, clicks, size, descent and disposal. Draw builds a short-lived view from
 * the embed record, while Measure takes what it can without building one. Draw and Measure consult
 * the same hidden setting, so a hidden omitted scene neither shows nor takes up room. Draw, Click
 * and Measure fall back to the base handler when the text is not an MQSPText.
 */
#include "Common/ScriptDocuments/MQEmbeddedMQTextMsgHandler.h"

#include "Common/ScriptDocuments/MQEditOmittedSceneAction.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"
#include "Common/ScriptDocuments/MQExpandDualDialogueAction.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScriptNoteEmbeddedRef.h"

#include "Common/ScriptModel/MQNoteMarker.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Foundation/MQException.h"

namespace {

constexpr std::int32_t kMarkerSize = 12;

// Refers to the engine's own block and copies nothing, so the reference must not outlive the
// block.
const TeEmbedRecord& EmbedRecord(TeMemRef embed)
{
    return *TeBlockPtr<TeEmbedRecord>(embed);
}

} // namespace

bool MQEmbeddedMQTextMsgHandler::AreOmittedScenesHidden(const MQSPText& text)
{
    return text.GetScriptNoteMgr().GetOmittedScenesHidden();
}

bool MQEmbeddedMQTextMsgHandler::Handles(std::int32_t kind) const
{
    return kind == kMQEmbedDualDialogue || kind == kMQEmbedOmittedScene || kind == kMQEmbedScriptNote;
}

// A text that is no script text, or a damaged object, is answered as the
// plain handler would: nothing drawn, no size. Nothing leaves an engine
// callback.
void MQEmbeddedMQTextMsgHandler::Draw(std::int32_t kind, const std::int32_t* offset, MQTelaText& text, TeMemRef embed,
                                      MQGraphics& graphics, const MQRect& rect)
{
    auto* script = dynamic_cast<MQSPText*>(&text);
    if (!script) {
        MQEmbeddedMsgHandler::Draw(kind, offset, text, embed, graphics, rect);
        return;
    }
    // An exception from a damaged record stops here, and the object is simply left undrawn.
    MQTelaText::RunGuarded([&] {
        if (kind == kMQEmbedOmittedScene) {
            if (AreOmittedScenesHidden(*script))
                return;
            MQEmbeddedOmittedScene scene(EmbedRecord(embed));
            scene.SetBoxColor(script->GetBackgroundColor());
            scene.SetMarkColor(script->GetData().GetForegroundColor());
            scene.Draw(graphics, rect);
        } else if (kind == kMQEmbedScriptNote) {
            MQScriptNoteEmbeddedRef note(EmbedRecord(embed), script);
            const MQNoteMarker* marker = script->GetScriptNoteMgr().FindNoteMarker(note.GetNoteTypeId());
            const MQColor foreground = script->GetData().GetForegroundColor();
            // A note whose marker is missing or black takes the text's foreground colour, so it
            // stays visible where the text is not black.
            note.SetMarkColour(marker != nullptr && marker->GetColor() != MQColor::kBlack ? marker->GetColor()
                                                                                          : foreground);
            note.SetBackColour(script->GetBackgroundColor());
            note.Draw(graphics, rect);
        } else if (kind == kMQEmbedDualDialogue) {
            // Reading and laying out two columns is not worth it for nothing.
            if (script->IsDrawingSuppressed())
                return;
            MQEmbeddedDualDialogue block(script, EmbedRecord(embed));
            // Must precede Draw, which does nothing without a host record.
            block.SetHostRecord(script->GetEngineRef());
            block.Draw(graphics, rect);
        }
    });
}

// A double click prepares an action in mPending, replacing one still held there, and does not run
// it. A single click selects the object's two characters.
std::int64_t MQEmbeddedMQTextMsgHandler::Click(std::int32_t kind, MQTelaText& text, TeMemRef embed,
                                               std::int32_t offset, bool doubleClick)
{
    auto* script = dynamic_cast<MQSPText*>(&text);
    if (!script)
        return MQEmbeddedMsgHandler::Click(kind, text, embed, offset, doubleClick);
    if (doubleClick) {
        if (kind == kMQEmbedOmittedScene)
            mPending = std::make_unique<MQEditOmittedSceneAction>(script, offset);
        else
            mPending = std::make_unique<MQExpandDualDialogueAction>(script, offset);
    } else if (!mSelecting) {
        // A plain range: extending a caret over the object would make the
        // engine click it again.
        mSelecting = true;
        // The flag must be cleared on failure too, or every later single click would be ignored.
        try {
            text.SetSelectionRange(MQRangeSpec(offset, offset + 2), 1);
        } catch (...) {
            mSelecting = false;
            throw;
        }
        mSelecting = false;
    }
    return 0;
}

MQDimension MQEmbeddedMQTextMsgHandler::Measure(std::int32_t kind, MQTelaText& text, TeMemRef embed,
                                                std::int32_t argument)
{
    auto* script = dynamic_cast<MQSPText*>(&text);
    if (!script)
        return MQEmbeddedMsgHandler::Measure(kind, text, embed, argument);
    // The size is 0 by 0 when the scene is not to show, so the line closes up around it.
    if (kind == kMQEmbedOmittedScene) {
        if (script->IsBackgroundSuppressed() || AreOmittedScenesHidden(*script))
            return MQDimension{0, 0};
        return MQDimension{kMarkerSize, kMarkerSize};
    }
    if (kind == kMQEmbedScriptNote)
        return MQScriptNoteEmbeddedRef::InlineSize();
    MQDimension size{0, 0};
    MQTelaText::RunGuarded([&] {
        // The width comes from the stored data, but the height from the embed record, as the
        // stored form has none. If reading fails, the size stays 0 by 0.
        size = MQDimension{MQEmbeddedDualDialogue::ReadStoredWidth(EmbedRecord(embed)), EmbedRecord(embed).height};
    });
    return size;
}

std::int32_t MQEmbeddedMQTextMsgHandler::GetDescent(MQTelaText& text, TeMemRef embed, std::int32_t argument)
{
    // No kind is passed in, so it is read from the record.
    const std::int32_t kind = MQEmbeddedRef(EmbedRecord(embed)).GetKind();
    // A fifth of the height in whole numbers goes below the baseline: a marker of 12 gives 2, a
    // hidden one 0.
    return Measure(kind, text, embed, argument).height / 5;
}

// Frees the object's data but not the embed record itself. Clearing the reference keeps the record
// from pointing at a freed block.
void MQEmbeddedMQTextMsgHandler::Dispose(std::int32_t, MQTelaText&, TeMemRef embed)
{
    TeEmbedRecord& record = *TeBlockPtr<TeEmbedRecord>(embed);
    TeDisposeBlockIfAny(record.data);
    record.data = kTeNoBlock;
}
