// Paragraph formats and their stream form.
#include "TelaText/Common/MQParagraphSpec.h"

#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQString.h"

MQParagraphSpec::MQParagraphSpec(const MQStyleSheetID& styleSheetID, int32_t firstIndent, int32_t leftIndent,
                                 int32_t rightIndent, int32_t spaceBefore, int32_t spacing, int32_t leading,
                                 bool newPage, int32_t alignment)
    : mStyleSheetID(styleSheetID), mFirstIndent(firstIndent), mLeftIndent(leftIndent), mRightIndent(rightIndent),
      mSpaceBefore(spaceBefore), mSpacing(spacing), mLeading(leading), mNewPage(newPage), mAlignment(alignment)
{
}

// Fills the members directly, not through the virtual setters, so a derived class's setter does
// not run here. Keys and their order match Write, with Alignment ahead of Leading; a key changed
// in one method needs the same change in the other, or stored formats no longer read back.
void MQParagraphSpec::Read(MQIStream& stream)
{
    ReadNamedObject(stream, "StyleSheetID", mStyleSheetID);
    ReadNamedInt(stream, "FirstIndent", &mFirstIndent);
    ReadNamedInt(stream, "LeftIndent", &mLeftIndent);
    // The right edge has always been stored under this key.
    ReadNamedInt(stream, "SpaceAfter", &mRightIndent);
    ReadNamedInt(stream, "SpaceBefore", &mSpaceBefore);
    ReadNamedInt(stream, "Spacing", &mSpacing);
    ReadKeyedFlag(stream, "NewPage", &mNewPage);
    ReadNamedInt(stream, "Alignment", &mAlignment);
    ReadNamedInt(stream, "Leading", &mLeading);
}

void MQParagraphSpec::Write(MQOStream& stream) const
{
    WriteNamedObject(stream, "StyleSheetID", mStyleSheetID);
    WriteNamedInt(stream, "FirstIndent", &mFirstIndent);
    WriteNamedInt(stream, "LeftIndent", &mLeftIndent);
    // The right edge goes out under the key Read takes it from: a default format writes SpaceAfter
    // as 612, a position from the left edge and not a gap below the paragraph.
    WriteNamedInt(stream, "SpaceAfter", &mRightIndent);
    WriteNamedInt(stream, "SpaceBefore", &mSpaceBefore);
    WriteNamedInt(stream, "Spacing", &mSpacing);
    WriteKeyedFlag(stream, "NewPage", mNewPage);
    WriteNamedInt(stream, "Alignment", &mAlignment);
    WriteNamedInt(stream, "Leading", &mLeading);
}
