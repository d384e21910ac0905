// The text scrap, its stream form and the paragraph paste.
#include "TelaText/Common/MQTelaScrapText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"

// Owns a copied text and its edge state, streams both after the base's type code, and prepares a
// target text for a paragraph paste.
MQTelaScrapText::MQTelaScrapText() = default;

MQTelaScrapText::~MQTelaScrapText() = default;

void MQTelaScrapText::SetContent(std::unique_ptr<MQTelaText> content)
{
    mContent = std::move(content);
}

std::unique_ptr<MQTelaText> MQTelaScrapText::TakeContent()
{
    return std::move(mContent);
}

void MQTelaScrapText::Read(MQIStream& stream)
{
    mContent = std::make_unique<MQTelaText>(nullptr, nullptr);
    MQTelaScrapBase::Read(stream);
    stream.ReadObject(*mContent);
    stream.ReadObject(mState);
}

void MQTelaScrapText::Write(MQOStream& stream) const
{
    // Checked before the first write, so no type code goes out without content behind it.
    if (!mContent)
        throw MQAssert(240, "TelaText/Common/MQTelaScrapText");
    MQTelaScrapBase::Write(stream);
    stream.WriteObject(*mContent);
    stream.WriteObject(mState);
}

std::int32_t MQTelaScrapText::PasteInto(MQTelaText& text, std::int32_t offset)
{
    const std::int32_t ps = text.ParagraphRangeAt(offset).start;
    const std::int32_t pe = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset))).end;
    const MQString cr("\r");
    if (!mState.endsWithReturn)
        text.InsertTextAt(cr, MQRangeSpec(offset), false, 0);
    // At 7 in a paragraph from 3 to 12, with a scrap that lacks a final return, this is the second
    // return put in at 7. The content then goes between the two, at 8.
    if (offset != pe && offset != ps)
        text.InsertTextAt(cr, MQRangeSpec(offset), false, 0);
    return offset != ps ? offset + 1 : offset;
}
