// Paragraph formats, descriptions and style sheet ids: comparisons and
// their stream form.
#include "TelaText/Common/MQParagraphDesc.h"
#include "TelaText/Common/MQParagraphSpec.h"
#include "TelaText/Common/MQStyleSheetID.h"
#include "TelaText/Common/MQTabStop.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks value comparisons and stream form for style sheet ids, paragraph specs, paragraph
// descriptions and tab stops. The stream tests write an object to a memory block and take its
// bytes as a string, which is either compared with a hand-built big-endian layout or fed back to
// fill a fresh object. The comparison tests pin down which differences count, since a description
// carries a valid flag beside its values.
template <class T>
std::string Streamed(const T& object)
{
    MQMemObject block(0, 256);
    MQOStream out(block);
    object.Write(out);
    return std::string(block.GetDataConst(), static_cast<std::size_t>(block.GetLength()));
}

// T must be default constructible, as Read fills an existing object. Both streams share one block,
// so the reader is rewound to start at the first byte written.
template <class T>
T ReadBack(const std::string& bytes)
{
    MQMemObject block(0, 256);
    MQOStream out(block);
    out.WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    MQIStream in(block);
    in.Rewind();
    T object;
    object.Read(in);
    return object;
}

std::string Big32(int32_t v)
{
    // Shifting the unsigned form avoids sign extension: -4 becomes the bytes FF FF FF FC.
    const auto u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                       static_cast<char>(u)};
}

TEST(MQStyleSheetID, MatchesByAbsoluteParagraphStyle)
{
    // A paragraph style of 7 matches -7 even though the other two arguments differ as well.
    EXPECT_TRUE(MQStyleSheetID(5, 7, true).Matches(MQStyleSheetID(9, -7, false)));
    EXPECT_TRUE(MQStyleSheetID(5, 7).DiffersFrom(MQStyleSheetID(5, 8)));
    EXPECT_TRUE(MQStyleSheetID().IsEmpty());
    EXPECT_FALSE(MQStyleSheetID(0, -1).IsEmpty());
}

TEST(MQParagraphSpec, DefaultStreamsItsValuesInOrder)
{
    // A nested style sheet id (0, 0, true), then the indents, the right
    // edge, space, spacing, page break, alignment and leading.
    const std::string id = Big32(0) + Big32(0) + std::string("\0\1", 2);
    // The nested id is preceded by its byte count, here 4 + 4 + 2 = 10. Flags take one byte each,
    // and their literals need an explicit length because they contain zero bytes.
    const std::string expected = Big32(static_cast<int32_t>(id.size())) + id + Big32(0) + Big32(0) + Big32(612)
                                 + Big32(0) + Big32(0) + std::string("\0\0", 2) + Big32(0) + Big32(0);
    EXPECT_EQ(Streamed(MQParagraphSpec()), expected);
    // The values are distinct, so swapped fields show up; 0x18000 would not survive a 16-bit
    // field, and the negatives check the sign.
    const MQParagraphSpec spec(MQStyleSheetID(3, -4), 18, 36, 450, 12, 0x18000, -1, true, 2);
    const MQParagraphSpec back = ReadBack<MQParagraphSpec>(Streamed(spec));
    EXPECT_EQ(back.GetRightIndent(), 450);
    EXPECT_EQ(back.GetSpacing(), 0x18000);
    EXPECT_EQ(back.GetLeading(), -1);
    EXPECT_TRUE(back.GetNewPage());
    EXPECT_EQ(back.GetAlignment(), 2);
    EXPECT_EQ(back.GetStyleSheetID().GetParagraphStyleID(), -4);
}

TEST(MQParagraphDesc, EqualityComparesOnlyValidValues)
{
    MQParagraphDesc a = MQParagraphDesc::MakeLeftIndent(36);
    MQParagraphDesc b = MQParagraphDesc::MakeLeftIndent(36);
    // The qualified call runs the base setter, which stores 400 without marking the right indent
    // valid.
    a.MQParagraphSpec::SetRightIndent(400);
    EXPECT_TRUE(a.Equals(b)) << "right indents differ but are not valid";
    b.SetRightIndentValid(true);
    b.MQParagraphSpec::SetRightIndent(400);
    // Both right indents are now 400, so only the flag separates them.
    EXPECT_TRUE(a.NotEquals(b)) << "one more valid flag";
    EXPECT_FALSE(MQParagraphDesc().SameLeftIndent(MQParagraphDesc())) << "neither is valid";
    const MQParagraphDesc indents = MQParagraphDesc::MakeIndents(0, 90, 450);
    EXPECT_TRUE(indents.IsFirstIndentValid() && indents.IsLeftIndentValid() && indents.IsRightIndentValid());
    EXPECT_FALSE(indents.IsSpaceBeforeValid() || indents.IsStyleSheetIDValid() || indents.IsAlignmentValid());
    EXPECT_TRUE(MQParagraphDesc::MakeStyleSheetID(MQStyleSheetID(1, 7))
                    .Equals(MQParagraphDesc::MakeStyleSheetID(MQStyleSheetID(2, -7))));
    // Braces keep this from being parsed as a function declaration. Building from a whole spec
    // marks its values valid.
    const MQParagraphDesc full(MQParagraphSpec{});
    EXPECT_TRUE(full.IsPageBreakValid() && full.IsLeadingValid());
}

TEST(MQParagraphDesc, StreamsFlagsAfterTheValues)
{
    MQParagraphDesc desc = MQParagraphDesc::MakeAlignment(3);
    // Unlike the base setter, this one also sets the valid flag, as checked after the round trip.
    desc.SetLeading(1);
    const MQParagraphDesc back = ReadBack<MQParagraphDesc>(Streamed(desc));
    EXPECT_TRUE(back.Equals(desc));
    EXPECT_EQ(back.GetAlignment(), 3);
    EXPECT_TRUE(back.IsLeadingValid());
    EXPECT_FALSE(back.IsLeftIndentValid());
}

TEST(MQTabStop, HoldsItsValues)
{
    MQTabStop tab(144, 3, true);
    tab.SetKind(4);
    tab.SetConsistent(false);
    EXPECT_EQ(tab, MQTabStop(144, 4, false));
}

} // namespace
