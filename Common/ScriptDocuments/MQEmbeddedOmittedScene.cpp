/*
 * Keeps one scene's text in an embedded object and shows it as a small marker of fixed size.
 * Reading parses the text and frame into locals and hands them to the setters only after the
 * checks have passed. Writing puts the parts out in the same order, and both start with the part
 * that MQEmbeddedRef handles.
 */
#include "Common/ScriptDocuments/MQEmbeddedOmittedScene.h"

#include "Common/ScriptDocuments/MQEmbeddedRecordReading.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <memory>

namespace {

constexpr std::int32_t kMarkerSize = 12;

} // namespace

MQEmbeddedOmittedScene::MQEmbeddedOmittedScene(TeMemRef embed) : MQEmbeddedTextRef(embed)
{
    // The base could only read its own part.
    if (embed != kTeNoBlock)
        LoadFromRecord(*TeBlockPtr<TeEmbedRecord>(embed));
}

// Virtual calls made while the base is being constructed do not reach this class, so the record is
// loaded again here.
MQEmbeddedOmittedScene::MQEmbeddedOmittedScene(const TeEmbedRecord& embed) : MQEmbeddedTextRef(embed)
{
    LoadFromRecord(embed);
}

MQEmbeddedOmittedScene::MQEmbeddedOmittedScene() : MQEmbeddedTextRef(kMQEmbedOmittedScene, 0, 0)
{
    const MQFontSpec times("Times", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    GetText()->SetFontDesc(MQFontDesc(times), MQSelectionRangeSpec(), false);
}

void MQEmbeddedOmittedScene::Read(MQIStream& stream)
{
    RequireRecordBytes(stream, 8);
    MQEmbeddedRef::Read(stream);
    if (GetKind() != kMQEmbedOmittedScene)
        MQIStream::ThrowCorruptedFile();
    MQTelaText scene(nullptr, nullptr);
    ReadRequiredText(stream, scene);
    std::int32_t at = 0;
    // An omitted scene found inside this one is refused, so omitted scenes never nest.
    if (!scene.FindEmbeddedRef(0, at, kMQEmbedOmittedScene).IsEmpty())
        MQIStream::ThrowCorruptedFile();
    MQRect frame = GetFrame();
    // A record that ends after the text keeps the frame the object already has.
    if (stream.GetRecordRemaining() >= 16)
        stream.ReadRect(frame);
    SetText(scene);
    SetFrame(frame);
}

void MQEmbeddedOmittedScene::Write(MQOStream& stream) const
{
    MQEmbeddedRef::Write(stream);
    stream.WriteObject(*GetText());
    stream.WriteRect(GetFrame());
    WriteReserved(stream);
}

MQDimension MQEmbeddedOmittedScene::GetSize(MQGraphics&) const
{
    return MQDimension{kMarkerSize, kMarkerSize};
}

void MQEmbeddedOmittedScene::Draw(MQGraphics& graphics, const MQRect& rect) const
{
    graphics.DrawRect(rect, MQPen(1, 1, mBoxColor, 0), MQBrush(mBoxColor, 0));
    const MQPen pen(1, 1, mMarkColor, 0);
    // With the rect at 0,0 the columns run from x 3 (y 0 to 10) to x 8, where both ends meet at y
    // 5.
    const std::int32_t x = rect.origin.x;
    const std::int32_t y = rect.origin.y;
    // A triangle pointing right, 11 high at its left edge.
    for (std::int32_t i = 0; i <= 5; ++i)
        graphics.DrawLine(MQPoint(x + 3 + i, y + i), MQPoint(x + 3 + i, y + 10 - i), pen);
}
