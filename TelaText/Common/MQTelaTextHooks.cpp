// Hook procedures of text objects.
#include "TelaText/Common/MQTelaTextHooks.h"
#include "TelaText/Common/MQAbstractParagraphDataMgr.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextProcessor.h"

#include "TelaText/Engine/TeDocItems.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeLayoutProcs.h"
#include "TelaText/Engine/TeMacDrawing.h"
#include "TelaText/Engine/TeProcSignatures.h"
#include "TelaText/Engine/TeProcTable.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <algorithm>

namespace {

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
    text->TextChangedAt(offset, amount);
    MQTextProcessor::NotifyTextProcessorsOfEdit(text, offset, amount);
}

// Windows Latin-1 bytes 0x80-0xFF in Mac Roman; 0 has no equivalent and
// becomes the engine's replacement character.
constexpr std::uint8_t kLatin1ToMacRoman[128] = {
    0x00, 0x00, 0xe2, 0xc4, 0x00, 0xc9, 0xa0, 0xe0, 0xf6, 0xe4, 0x00, 0xdc, 0xce, 0x00, 0x00, 0x00, //
    0x00, 0xd4, 0xd5, 0xd2, 0xd3, 0xa5, 0xd1, 0xd0, 0xf7, 0xaa, 0x00, 0xdd, 0xcf, 0xd9, 0x00, 0x00, //
    0xca, 0xc1, 0xa2, 0xa3, 0xdb, 0xb4, 0x00, 0xa4, 0xac, 0xa9, 0xbb, 0xc7, 0xc2, 0x1f, 0xa8, 0xf8, //
    0xa1, 0xb1, 0x00, 0x00, 0xab, 0xb5, 0xa6, 0xe1, 0xfc, 0x00, 0xbc, 0xc8, 0x00, 0x00, 0x00, 0xc0, //
    0xcb, 0xe7, 0xe5, 0xcc, 0x80, 0x81, 0xae, 0x82, 0xe9, 0x83, 0xe6, 0xe8, 0xed, 0xea, 0xeb, 0xec, //
    0x00, 0x84, 0xf1, 0xee, 0xef, 0xcd, 0x85, 0x00, 0xaf, 0xf4, 0xf2, 0xf3, 0x86, 0x00, 0x00, 0xa7, //
    0x88, 0x87, 0x89, 0x8b, 0x8a, 0x8c, 0xbe, 0x8d, 0x8f, 0x8e, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95, //
    0x00, 0x96, 0x98, 0x97, 0x99, 0x9b, 0x9a, 0xd6, 0xbf, 0x9d, 0x9c, 0x9e, 0x9f, 0x00, 0x00, 0x00,
};

bool gTranslating = false;

// The text of the block that starts at start, when the record has one.
TeMemRef BlockTextAt(TeMemRef record, std::int32_t start)
{
    const TeDocRecord& r = TeRecordOf(record);
    for (std::int32_t i = 0; i < TeBlockCount(r.text_blocks); ++i) {
        const TeTextBlock* block = TeBlockPtr<TeTextBlock>(r.text_blocks, i);
        if (block->start == start)
            return block->text;
    }
    return kTeNoBlock;
}

} // namespace

namespace MQTelaTextHooks {

void RegisterTextItemHandlers(TeGlobals& globals)
{
    TeSetItemHandler(globals, kTeKeyText, &TextItemReadBlockText, nullptr, nullptr, nullptr);
}

bool IsTranslating()
{
    return gTranslating;
}

std::int32_t TextItemReadBlockText(TeMemRef record, std::int16_t key, TeMemRef data, std::int32_t* value,
                                   void* extra, std::int32_t* length)
{
    // Only what this item adds is translated: a block's earlier text has
    // been translated already.
    const std::int32_t start = *value;
    const TeMemRef before = BlockTextAt(record, start);
    const std::int32_t had = before != kTeNoBlock ? TeBlockCount(before) : 0;
    const std::int32_t done = TeReadRecordItem(record, key, data, value, extra, length);
    const TeDocRecord& r = TeRecordOf(record);
    if ((static_cast<std::uint32_t>(r.platform_code) & 0x0FFFFF00u) == 0)
        return done;
    const TeMemRef text = BlockTextAt(record, start);
    if (text == kTeNoBlock || TeBlockCount(text) <= had)
        return done;
    struct Translating {
        Translating() { gTranslating = true; }
        ~Translating() { gTranslating = false; }
    } translating;
    TeTranslateChars(TeGlobalsOfRecord(record), TeBlockPtr<std::uint8_t>(text) + had, TeBlockCount(text) - had,
                     kLatin1ToMacRoman);
    return done;
}

void Install(TeHookSet& hooks)
{
    hooks.procs[kTeHookLineAdjust] = TeProcTable::Register<TeLineAdjustHook>(TextHookLineAdjust);
    hooks.procs[kTeHookSpecialMarks] = TeProcTable::Register<TeSpecialMarksHook>(TextHookDrawMarks);
    hooks.procs[kTeHookPageDecoration] = TeProcTable::Register<TeDrawNotifyHook>(TextHookPageBackground);
    hooks.procs[kTeHookTextChanged] = TeProcTable::Register<TeTextChangedHook>(TextHookTextChanged);
}

} // namespace MQTelaTextHooks
