// Embedded object handlers and the text objects' embed callback.
#include "TelaText/Common/MQEmbeddedMsgHandler.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaGraphics.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQMeasurement.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQGraphicsFactory.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <memory>

namespace {

// The reference points into the engine's block, so fetch it anew after calls that could move or
// free that block rather than keep it.
TeEmbedRecord& EmbedRecord(TeMemRef embed)
{
    return *TeBlockPtr<TeEmbedRecord>(embed);
}

} // namespace

std::unique_ptr<MQGraphics> EmbedGraphicsFor(TeMemRef record)
{
    if (MQTelaFactory* factory = MQTelaFactory::GetInstance()) {
        // The factory may answer null for this record; the measuring graphics below are then the
        // fallback.
        if (std::unique_ptr<MQTelaGraphics> graphics = factory->MakeGraphics(record))
            return graphics;
    }
    // Checked first so that a missing factory gives null. Callers must expect that: drawing is
    // then skipped, and a header field measures as having no text width.
    if (MQGraphicsFactory::GetInstance() == nullptr)
        return nullptr;
    return MQGraphics::CreateMeasuringGraphics();
}

std::int32_t MQEmbeddedRefMsgHandler::GetDescent(MQTelaText&, TeMemRef embed, std::int32_t)
{
    return EmbedRecord(embed).descent;
}

// ---- Header field placeholders

bool MQEmbeddedHeaderMsgHandler::Handles(std::int32_t kind) const
{
    return kind == kMQEmbedHeaderField;
}

void MQEmbeddedHeaderMsgHandler::Draw(std::int32_t, const std::int32_t*, MQTelaText&, TeMemRef embed,
                                      MQGraphics& graphics, const MQRect& rect)
{
    MQEmbeddedHeaderObject object(embed);
    object.Draw(graphics, MQRect(rect));
}

std::int64_t MQEmbeddedHeaderMsgHandler::Click(std::int32_t, MQTelaText& text, TeMemRef, std::int32_t offset, bool)
{
    // A placeholder takes two characters, so a click at offset 7 selects 7 to 9.
    text.SetSelection(MQRangeSpec(offset, offset + 2), 1);
    return 0;
}

MQDimension MQEmbeddedHeaderMsgHandler::Measure(std::int32_t, MQTelaText& text, TeMemRef embed, std::int32_t)
{
    MQEmbeddedHeaderObject object(embed);
    const std::unique_ptr<MQGraphics> graphics = EmbedGraphicsFor(text.GetEngineRef());
    const std::int32_t width = graphics ? object.GetSize(*graphics).width : 0;
    // The padding is 9 points at 72 to the inch, so a field 40 wide measures 49. It is added even
    // when there were no graphics and the text width is 0.
    return MQDimension{width + InchesToPoints(0.125), EmbedRecord(embed).height};
}

void MQEmbeddedHeaderMsgHandler::Dispose(std::int32_t, MQTelaText&, TeMemRef embed)
{
    TeEmbedRecord& e = EmbedRecord(embed);
    TeDisposeBlockIfAny(e.data);
    // Cleared so that nothing reaching this record later finds the freed block or frees it again.
    e.data = kTeNoBlock;
}

// ---- The dispatcher

namespace {

// An object whose data is no stored reference (one of an older file's, or
// damaged) is left to the engine: no exception goes back through it.
std::int32_t DispatchedObjectKind(TeMemRef embed)
{
    try {
        return MQEmbeddedRef(EmbedRecord(embed)).GetKind();
    } catch (const MQException&) {
        return kMQEmbedNone;
    }
}

} // namespace

std::int32_t DispatchEmbedMessage(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                                  std::int32_t refcon, std::intptr_t argument1, std::intptr_t argument2)
{
    MQTelaText* text = nullptr;
    MQEmbeddedRefMsgHandler* handler = nullptr;
    std::int32_t objectKind = kMQEmbedNone;
    // The handler stays null unless every condition holds, so each failure ends in the engine's
    // callback below. The object's data is read only once there is a handler to ask about its
    // kind.
    if (kind == kTeEmbedClient && record != kTeNoBlock && embed != kTeNoBlock) {
        text = MQTelaText::FromRecord(record);
        handler = text != nullptr ? text->GetEmbeddedMsgHandler() : nullptr;
        if (handler != nullptr)
            objectKind = DispatchedObjectKind(embed);
    }
    if (handler == nullptr || !handler->Handles(objectKind))
        return TeEmbedCallback(record, embed, kind, verb, refcon, argument1, argument2);

    // The arguments change meaning with the verb: for drawing, argument1 is a pointer to the
    // engine's rectangle and argument2 an optional pointer to draw info; for measuring and
    // clicking, argument1 is a plain number.
    switch (verb) {
    case kTeEmbedDraw: {
        if (argument1 == 0)
            return 0;
        const std::unique_ptr<MQGraphics> graphics = EmbedGraphicsFor(record);
        if (!graphics)
            return 0;
        MQRect rect = FromEngineRect(*reinterpret_cast<const TeRect*>(argument1));
        const auto* info = reinterpret_cast<const TeEmbedDrawInfo*>(argument2);
        const std::int32_t offset = info != nullptr ? info->offset : -1;
        // Only the top moves; the bottom stays. With top 100, height 30, baseline 120 and ascent
        // 12, the top becomes 108 and the height 22. Without draw info or a valid offset, the
        // engine's rectangle is used as it came.
        if (objectKind == 8 && info != nullptr && offset >= 0) {
            // Sits on the baseline by the ascent of the style at the object.
            const std::int32_t ascent = TeGetStyleRecordAt(record, offset)->ascent;
            // The ascent was copied out above because the style pointer must not be used once its
            // block is unlocked.
            TeUnlockBlock(TeRecordOf(record).style_records);
            const std::int32_t bottom = rect.origin.y + rect.size.height;
            rect.origin.y = info->baseline - ascent;
            rect.size.height = bottom - rect.origin.y;
        }
        const MQRect scaled =
            ScaleRectDown(rect.origin.x * 1000, rect.origin.y * 1000, rect.size.width * 1000,
                          rect.size.height * 1000, graphics->GetZoomPermille());
        handler->Draw(objectKind, &offset, *text, embed, *graphics, scaled);
        return 1;
    }
    case kTeEmbedMeasure: {
        const auto argument = static_cast<std::int32_t>(argument1);
        const MQDimension size = handler->Measure(objectKind, *text, embed, argument);
        const std::int32_t descent = handler->GetDescent(*text, embed, argument);
        // Fetched after both handler calls, so no reference into the block is held while they run.
        // A handler that does not override GetDescent gets the stored descent back, and it is
        // written unchanged.
        TeEmbedRecord& e = EmbedRecord(embed);
        e.width = size.width;
        e.height = size.height;
        e.descent = descent;
        return 1;
    }
    case kTeEmbedClick:
    case kTeEmbedDoubleClick:
        handler->Click(objectKind, *text, embed, static_cast<std::int32_t>(argument1), verb == kTeEmbedDoubleClick);
        // The engine is given the object's style here, whatever Click returned. It is read after
        // the click, so the handler must leave the embed record in place.
        return EmbedRecord(embed).style;
    case kTeEmbedDispose:
        handler->Dispose(objectKind, *text, embed);
        return 0;
    // Other verbs end here with 0 for an object the handler serves; they do not go on to the
    // engine's callback.
    default:
        return 0;
    }
}

// DispatchEmbedMessage must keep the signature of TeEmbedCallbackProc, as the engine reaches it
// through the id answered here.
TeProcId EmbedDispatcherProc()
{
    return TeProcTable::Register<TeEmbedCallbackProc>(DispatchEmbedMessage);
}
