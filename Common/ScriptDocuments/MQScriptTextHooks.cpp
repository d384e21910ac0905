// The script text's engine hooks: revision stamping in the style check,
// revision colours and speaker highlighting in the run drawing.
#include "Common/ScriptDocuments/MQScriptTextHooks.h"

#include "Common/ScriptDocuments/MQCharacter.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQRevisionMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/TeDefaultProcs.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeWalker.h"

#include <algorithm>

namespace {

// The run drawing the hook wraps: the platform's, installed before it.
TeProcId gPlatformRunDraw = kTeNoOp;

// Style flags a revision set may add: the ones below the custom style.
constexpr int kAddableStyleFlags = kTeAttrCustom;

MQSPText* ScriptTextOf(TeMemRef record)
{
    return dynamic_cast<MQSPText*>(MQTelaText::FromRecord(record));
}

// Typed text takes the active revision in revision mode and none outside it.
std::int32_t ScriptStyleHook(TeMemRef record, TeStyleRecord* style, std::int32_t offset)
{
    bool changed = false;
    if (MQSPText* text = ScriptTextOf(record)) {
        MQRevisionMgr& revisions = text->GetRevisionMgr();
        const auto id = static_cast<std::int16_t>(revisions.IsRevisionMode() ? revisions.GetActiveRevision().GetID() : 0);
        if (style->attributes[kTeAttrCustom] != id) {
            style->attributes[kTeAttrCustom] = id;
            changed = true;
        }
    }
    const std::int32_t engine = TeDefaultContinueProc(record, style, offset);
    return engine == 1 || changed ? 1 : 0;
}

void ScriptRunDrawHook(TeMemRef record, TeWalker* walker, const std::uint8_t* bytes, std::int32_t start,
                       std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    MQSPText* text = walker != nullptr && walker->style != nullptr ? ScriptTextOf(record) : nullptr;
    if (text == nullptr) {
        TeCallProc<TeStyleDrawProc>(gPlatformRunDraw, record, walker, bytes, start, count, position, extra, drawMode);
        return;
    }
    TeStyleRecord& style = *walker->style;
    const TeStyleRecord saved = style;
    MQTelaText::RunGuarded([&] {
        const MQRevisionRunLook look =
            GetRevisionRunLook(*text, style.attributes[kTeAttrCustom], text->GetPageIndexAt(MQTextPosition(start), false));
        if (look.colourise)
            style.foreground = RGBToEngineColor(look.color);
        for (int i = 0; i < kAddableStyleFlags; ++i) {
            if ((look.addedStyles & (1u << i)) != 0)
                style.attributes[i] = 1;
        }
        if (look.pendingId != -1)
            text->SetPendingRevisionId(look.pendingId);
        // A highlighted speaker's lines stand on the speaker's colour.
        const std::int32_t type = text->GetElementTypeAt(MQRangeSpec(start));
        if (type >= MQElement::kCharacterType && type <= MQElement::kDialogueType) {
            const std::string speaker = GetDialogueSpeaker(*text, start);
            for (const MQCharacterHighlight& h : text->GetTextData().GetCharacterHighlights()) {
                if (!speaker.empty() && h.highlighted && h.name == speaker)
                    style.background = RGBToEngineColor(h.color);
            }
        }
    });
    TeCallProc<TeStyleDrawProc>(gPlatformRunDraw, record, walker, bytes, start, count, position, extra, drawMode);
    style = saved;
}

std::int32_t TypeOfParagraph(const MQSPText& text, std::int32_t start)
{
    return text.GetElementTypeAt(MQRangeSpec(start));
}

} // namespace

void InstallScriptTextHooks(TeGlobals& globals)
{
    TeStyleRecord& style = globals.default_style;
    if (!TeProcTable::Is<TeStyleDrawProc>(style.Proc(kTeStyleDraw), ScriptRunDrawHook))
        gPlatformRunDraw = style.Proc(kTeStyleDraw);
    style.Proc(kTeStyleDraw) = TeProcTable::Register<TeStyleDrawProc>(ScriptRunDrawHook);
    style.Proc(kTeStyleContinue) = TeProcTable::Register<TeStyleContinueProc>(ScriptStyleHook);
}

MQRevisionRunLook GetRevisionRunLook(MQSPText& text, std::int32_t runId, std::int32_t runPage)
{
    MQRevisionRunLook look;
    if (runId == 0)
        return look;
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    std::int32_t reference = revisions.GetRevisions().empty() ? 0 : revisions.GetActiveRevision().GetID();
    if (revisions.GetRevisionsShown() == MQRevisionMgr::kShowLastSet)
        reference = revisions.GetIDAtIndex(text.GetPageRevisionIndex(runPage));
    if (runId != reference && !revisions.GetShowAllSets()) {
        // Only its mark, when every revision is marked.
        if (revisions.GetShowAllMarks())
            look.pendingId = runId;
        return look;
    }
    const MQRevisionObject* set = revisions.FindRevisionByID(runId);
    if (set == nullptr)
        return look;
    look.colourise = !text.IsBackgroundSuppressed() || text.PrintsColoredText();
    look.color = set->GetColor();
    look.addedStyles = static_cast<std::uint32_t>(set->GetStyle()) & ((1u << kAddableStyleFlags) - 1);
    look.pendingId = runId;
    return look;
}

std::string GetDialogueSpeaker(const MQSPText& text, std::int32_t offset)
{
    std::int32_t start = text.ParagraphRangeAt(std::clamp(offset, 0, text.GetTextLength())).start;
    for (;;) {
        const std::int32_t type = TypeOfParagraph(text, start);
        if (type == MQElement::kCharacterType) {
            MQRange cue = text.ParagraphRangeAt(start);
            if (cue.end > cue.start && text.CharAt(cue.end - 1) == '\r')
                --cue.end;
            return GetCueName(text.GetText(MQRangeSpec(cue), false, false).str());
        }
        if ((type != MQElement::kParentheticalType && type != MQElement::kDialogueType) || start == 0)
            return std::string();
        start = text.ParagraphRangeAt(start - 1).start;
    }
}
