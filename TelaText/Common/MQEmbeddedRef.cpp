// Embedded object references and the header field placeholder.
#include "TelaText/Common/MQEmbeddedRef.h"

#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Common/Foundation/MQTextHelpers.h"
#include "Common/Framework/MQBrush.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQPen.h"
#include "Common/Framework/MQRectUtils.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeMemBlock.h"

#include <array>

// Embedded objects are kept as stream data in an engine record, and the header placeholder is
// measured and drawn here. Construction from a record goes through LoadFromRecord to Read, while
// ReplaceRecordData goes through Write and gives the record a new block. The header placeholder
// calls the base part first in both Read and Write, so the two must keep one field order. Its
// GetSize and Draw share one font, which is built on first use.
const MQFontSpec& HeaderFieldFont()
{
    static const MQFontSpec font("Courier Marrowquill", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
    return font;
}

// ---- MQEmbeddedRef

MQEmbeddedRef::MQEmbeddedRef(TeMemRef embed) : mEmbed(embed)
{
    // While this constructor runs, virtual calls reach only the base Read. A class that stores
    // more fields uses the Deferred constructor and loads from its own body.
    if (embed != kTeNoBlock)
        LoadFromRecord(*TeBlockPtr<TeEmbedRecord>(embed));
}

MQEmbeddedRef::MQEmbeddedRef(const TeEmbedRecord& embed)
{
    // mEmbed stays kTeNoBlock here, so ReplaceRecordData does nothing for an object loaded this
    // way.
    LoadFromRecord(embed);
}

MQEmbeddedRef::MQEmbeddedRef(std::int32_t kind, std::int32_t value, std::int32_t value2)
    : mKind(kind), mValue(value), mValue2(value2)
{
}

void MQEmbeddedRef::LoadFromRecord(const TeEmbedRecord& embed)
{
    // A record without data leaves the members at their defaults, kind none and values 0.
    if (embed.data != kTeNoBlock)
        ReadStreamObjectFromBlock(*this, embed.data);
}

void MQEmbeddedRef::Read(MQIStream& stream)
{
    // The kind comes first because it decides what follows: kind 2 has one value, kind 7 has two.
    // Below 7, mValue2 keeps what it held.
    stream >> mKind >> mValue;
    if (mKind >= kMQEmbedSceneSummary)
        stream >> mValue2;
}

void MQEmbeddedRef::Write(MQOStream& stream) const
{
    // The test on the kind must match the one in Read, or whatever a derived class stores next is
    // read from the wrong place.
    stream << mKind << mValue;
    if (mKind >= kMQEmbedSceneSummary)
        stream << mValue2;
}

MQDimension MQEmbeddedRef::GetSize(MQGraphics&) const
{
    return MQDimension{0, 0};
}

void MQEmbeddedRef::Draw(MQGraphics&, const MQRect&) const {}

std::int32_t MQEmbeddedRef::GetDescent(MQGraphics& graphics) const
{
    // GetSize is virtual, so a derived size counts here: a height of 14 gives 2, and the base size
    // gives 0.
    return GetSize(graphics).height / 5;
}

void MQEmbeddedRef::ReplaceRecordData() const
{
    if (mEmbed == kTeNoBlock)
        return;
    // The new block is complete before the old one is disposed of, and the record's pointer is
    // taken only after that allocation. The record then owns the new block.
    const TeMemRef data = WriteStreamObjectToBlock(*this);
    TeEmbedRecord& record = *TeBlockPtr<TeEmbedRecord>(mEmbed);
    TeDisposeBlockIfAny(record.data);
    record.data = data;
}

void MQEmbeddedRef::WriteReserved(MQOStream& stream)
{
    static constexpr std::array<std::uint8_t, 44> kZeros{};
    stream.WriteBytes(kZeros.data(), static_cast<std::int32_t>(kZeros.size()));
}

// ---- MQEmbeddedTextRef

MQEmbeddedTextRef::MQEmbeddedTextRef(TeMemRef embed)
    : MQEmbeddedRef(embed), mText(std::make_shared<MQTelaText>(nullptr, nullptr))
{
}

MQEmbeddedTextRef::MQEmbeddedTextRef(const TeEmbedRecord& embed)
    : MQEmbeddedRef(embed), mText(std::make_shared<MQTelaText>(nullptr, nullptr))
{
}

MQEmbeddedTextRef::MQEmbeddedTextRef(std::int32_t kind, std::int32_t value, std::int32_t value2)
    : MQEmbeddedRef(kind, value, value2), mText(std::make_shared<MQTelaText>(nullptr, nullptr))
{
}

MQEmbeddedTextRef::~MQEmbeddedTextRef() = default;

void MQEmbeddedTextRef::SetText(const MQTelaText& source)
{
    // Assigning into the existing object keeps pointers already handed out by GetText on the
    // current text.
    mText->Assign(source);
    // The display scale is looked at only here, and exactly 125 does not count as above. SetScale
    // takes tenths of a percent.
    if (GetDisplayScalePercent() > 125.0f)
        mText->SetScale(1800);
}

// ---- MQEmbeddedHeaderObject

MQEmbeddedHeaderObject::MQEmbeddedHeaderObject(const std::string& fieldText, std::int32_t fieldType)
    : MQEmbeddedRef(kMQEmbedHeaderField, fieldType, 0), mFieldText(fieldText)
{
}

// Deferred makes the base store only the reference. By the time the body runs, mFieldText exists
// and the load reaches this class's Read.
MQEmbeddedHeaderObject::MQEmbeddedHeaderObject(TeMemRef embed) : MQEmbeddedRef(embed, Deferred{})
{
    if (embed != kTeNoBlock)
        LoadFromRecord(*TeBlockPtr<TeEmbedRecord>(embed));
}

MQEmbeddedHeaderObject::MQEmbeddedHeaderObject(const TeEmbedRecord& embed) : MQEmbeddedRef(kTeNoBlock, Deferred{})
{
    LoadFromRecord(embed);
}

void MQEmbeddedHeaderObject::Read(MQIStream& stream)
{
    MQEmbeddedRef::Read(stream);
    stream.ReadString(mFieldText);
}

void MQEmbeddedHeaderObject::Write(MQOStream& stream) const
{
    MQEmbeddedRef::Write(stream);
    stream.WriteString(mFieldText);
    WriteReserved(stream);
}

MQDimension MQEmbeddedHeaderObject::GetSize(MQGraphics& graphics) const
{
    if (mFieldText.empty())
        return MQDimension{0, 0};
    return graphics.MeasureText(mFieldText, HeaderFieldFont());
}

void MQEmbeddedHeaderObject::Draw(MQGraphics& graphics, const MQRect& rect) const
{
    graphics.DrawRect(rect, MQPen(MQColor::kWhite, 0), MQBrush(MQColor::kWhite, 0));
    // One unit comes off each side: a 60 by 14 box at (10, 20) gives a 58 by 12 frame at (11, 21).
    const MQRect inset{rect.origin.x + 1, rect.origin.y + 1, rect.size.width - 2, rect.size.height - 2};
    graphics.DrawRoundRect(inset, MQDimension{8, 6}, MQPen(MQColor::kBlack, 0), MQBrush::NoFill());
    MQFontSpec font = HeaderFieldFont();
    font.SetTextColor(MQColor::kBlack);
    font.SetBackgroundColor(MQColor::kWhite);
    graphics.DrawTextInRect(mFieldText, inset, 0, font, true);
}

// ---- Scaling

MQRect ScaleRectDown(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t scale)
{
    // A scale of 0 counts as 1, which avoids a division by zero.
    const double s = scale == 0 ? 1.0 : static_cast<double>(scale);
    const int left = RoundToInt(x / s);
    const int top = RoundToInt(y / s);
    // Edges are rounded, not the width, so neighbouring rectangles still meet. With x 14, width 12
    // and scale 10 the edges are 1 and 3, a width of 2, where 1.2 alone would round to 1. Adding
    // as double keeps the sum from overflowing.
    const int right = RoundToInt((static_cast<double>(x) + width) / s);
    const int bottom = RoundToInt((static_cast<double>(y) + height) / s);
    return NormalizeRect(MQRect{left, top, right - left, bottom - top});
}
