// Hook procedures of text objects.
#include "TelaText/Common/MQTelaTextHooks.h"
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextProcessor.h"

#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Draw/TeMacDrawing.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeTextBlock.h"

#include <algorithm>

namespace {

// Supplies the four procedures the engine calls back for line adjustment, marks, the page
// background and text changes, and puts them into a hook set with Install. Line adjustment and the
// text-change report look up the text object from the record each time, so they keep no state of
// their own, and a record without a text gets only the engine's default or nothing. The marks go
// straight to the engine's own drawing.
void TextHookLineAdjust(TeMemRef record, TeLineState* state, TeLineRecord* first, std::int32_t count, TeRect* box,
                        const TeParInfo* par)
{
    TeDefaultLineAdjust(record, state, first, count, box, par);
    if (!MQTelaText::FromRecord(record) || !par)
        return;
    // Negative leading tightens the lines.
    const std::int32_t extra = par->leading <= 0 ? par->leading : 0;
    if (extra == 0)
        return;
    // With a leading of -2, each line record passed in loses 2 from its bottom, while the box
    // loses 2 once, whatever the count.
    for (std::int32_t i = 0; i < count; ++i)
        first[i].bounds.bottom += extra;
    if (box)
        box->bottom += extra;
}

void TextHookDrawMarks(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                       std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    TeMacDrawMarks(record, walker, text, offset, count, position, extra, drawMode);
}

// The background of the view outside the text area is the display's to
// paint; the core text draws nothing here.
void TextHookPageBackground(TeMemRef, const TeRect*, std::int32_t, std::int32_t, const TePoint*, std::int16_t,
                            std::int32_t)
{
}

void TextHookTextChanged(TeMemRef record, std::int32_t offset, std::int32_t amount)
{
    MQTelaText* text = MQTelaText::FromRecord(record);
    if (!text)
        return;
    // The paragraph data follows the edit before anyone else hears of it.
    text->GetParagraphDataMgr().AdjustRunsForEdit(amount, MQTextPosition(offset));
    // The text hears of the edit before its processors, so a processor that asks the text finds it
    // already told. Note that AdjustRunsForEdit takes the amount first, the reverse of these two
    // calls.
    text->TextChangedAt(offset, amount);
    MQTextProcessor::NotifyTextProcessorsOfEdit(text, offset, amount);
}

} // namespace

namespace MQTelaTextHooks {

void Install(TeHookSet& hooks)
{
    // Only these four entries are overwritten; the set's other slots keep what the caller put
    // there.
    hooks.procs[kTeHookLineAdjust] = TeProcTable::Register<TeLineAdjustHook>(TextHookLineAdjust);
    hooks.procs[kTeHookSpecialMarks] = TeProcTable::Register<TeSpecialMarksHook>(TextHookDrawMarks);
    hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(TextHookPageBackground);
    hooks.procs[kTeHookTextChanged] = TeProcTable::Register<TeTextChangedHook>(TextHookTextChanged);
}

} // namespace MQTelaTextHooks
