#include "Common/ScriptDocuments/MQNoteAnchors.h"

#include "Common/ScriptDocuments/MQSPParagraphRun.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include <algorithm>

std::vector<std::int32_t> DetachNoteAnchors(MQSPText& text, std::int32_t from, std::int32_t to)
{
    std::vector<std::int32_t> ids;
    MQSPParagraphDataMgr& data = text.GetSPParagraphDataMgr();
    const std::int32_t length = text.GetTextLength();
    for (std::int32_t p = text.ParagraphRangeAt(std::clamp(from, 0, length)).start; p < to && p < length;) {
        std::int32_t next = text.ParagraphRangeAt(p).end;
        if (MQSPParagraphRun* run = data.FindRun(MQTextPosition(p))) {
            const std::vector<std::int32_t> own = run->GetScriptNoteIds();
            ids.insert(ids.end(), own.begin(), own.end());
            run->SetScriptNoteIds({});
            next = std::max(next, run->GetRange().end);
        }
        if (next <= p)
            break;
        p = next;
    }
    return ids;
}

void AttachNoteAnchors(MQSPText& text, const std::vector<std::int32_t>& ids)
{
    if (ids.empty())
        return;
    MQSPParagraphDataMgr& data = text.GetSPParagraphDataMgr();
    const std::int32_t at = text.SelectionRange().start;
    MQSPParagraphRun* run = data.FindRun(MQTextPosition(at));
    if (!run) {
        run = data.AddRunAt(MQTextPosition(at));
        run->SetRange(text.ParagraphRangeAt(at));
    }
    for (const std::int32_t id : ids)
        run->AddScriptNoteId(id);
}
