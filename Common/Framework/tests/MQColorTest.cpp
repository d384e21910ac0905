/*
 * Checks colours as plain values, as stream records and as system settings, then checks the named
 * colours built on them. Values are written into a memory block, compared as hex to pin the byte
 * layout, and read back from the same block. The selection colour source is shared by the whole
 * process, so the test that sets it also clears it.
 */
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObjectVector.h"
#include "Common/Foundation/tests/StreamTestSupport.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQNamedColor.h"

#include <gtest/gtest.h>

namespace {

using streamtest::Bytes;
using streamtest::HexOf;

TEST(MQColor, ValidityAndPlatformComponents)
{
    EXPECT_EQ(MQColor(), MQColor(0, 0, 0));
    // Components scale to 65535 and drop the fraction: 0.5 gives 32767.5, stored as 32767.
    EXPECT_EQ(MQColor::FromUnitComponents(1.0f, 0.5f, 0.0f), MQColor(65535, 32767, 0));
    struct Case {
        const char* name;
        MQColor color;
        bool valid;
    };
    // Each component must lie in 0 to 65535; one outside that range, such as 65536 or -1, makes
    // the whole colour invalid.
    const Case cases[] = {
        {"no colour", MQColor(-1, -1, -1), false},
        {"red", MQColor(65535, 0, 0), true},
        {"past the top", MQColor(65536, 0, 0), false},
        {"one bad component", MQColor(0, 0, -1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.IsValid(), c.valid);
    }
}

TEST(MQColor, StreamsNamedComponentsAndKeepsWhatIsMissing)
{
    MQMemObject block;
    {
        MQOStream out(block);
        MQColor(1, 2, 3).Write(out);
    }
    // Red, green and blue follow each other as 32-bit values, high byte first: 12 bytes with no
    // header.
    EXPECT_EQ(HexOf(block), "00 00 00 01 00 00 00 02 00 00 00 03");

    MQColor color(9, 9, 9);
    MQIStream in(block);
    color.Read(in);
    EXPECT_EQ(color, MQColor(1, 2, 3));

    // A record that ends after "Red" leaves the other components.
    streamtest::Load(block, Bytes("00 00 00 04 00 00 00 01"));
    // The leading 4 is the record's length, so only red's four bytes are inside it; green and blue
    // keep their 9.
    MQColor partial(9, 9, 9);
    // Gives ReadObject an MQStreamObject to drive, passing the call on to the colour it points at.
    struct Holder : MQStreamObject {
        MQColor* color;
        explicit Holder(MQColor* c) : color(c) {}
        void Read(MQIStream& s) override { color->Read(s); }
        void Write(MQOStream& s) const override { color->Write(s); }
    } holder(&partial);
    MQIStream record(block);
    record.ReadObject(holder);
    EXPECT_EQ(partial, MQColor(1, 9, 9));
}

TEST(MQColor, SelectedTextBackgroundAsksEveryTime)
{
    MQColor system(1, 2, 3);
    // The lambda captures the local by reference, so the change to 4, 5, 6 shows up without
    // setting the source again.
    MQColor::SetSelectionColorSource([&system] { return system; });
    EXPECT_EQ(MQColor::SelectedTextBackground(), MQColor(1, 2, 3));
    system = MQColor(4, 5, 6);
    EXPECT_EQ(MQColor::SelectedTextBackground(), MQColor(4, 5, 6));
    MQColor::InitStandardColors();
    EXPECT_EQ(MQColor::Gray80(), MQColor(52428, 52428, 52428));
    EXPECT_EQ(MQColor::MediumBlue(), MQColor(16705, 26985, 43690));
    // Drops the lambda before the local it refers to goes out of scope. Without a source the
    // answer must still be a valid colour.
    MQColor::SetSelectionColorSource({});
    EXPECT_TRUE(MQColor::SelectedTextBackground().IsValid());
}

TEST(MQNamedColor, DefaultsEqualityAndStreamForm)
{
    MQNamedColor none;
    EXPECT_EQ(none.GetName(), "");
    EXPECT_EQ(none.GetColor(), MQColor(-1, -1, -1));
    EXPECT_EQ(none.GetStreamID(), -1);
    EXPECT_FALSE(MQNamedColor(MQColor::kRed, "Red") == MQNamedColor(MQColor::kRed, "Scarlet"));
    EXPECT_FALSE(MQNamedColor(MQColor::kRed, "Red") == MQNamedColor(MQColor::kPink, "Red"));
    EXPECT_TRUE(MQNamedColor(MQColor::kRed, "Red") == MQNamedColor(MQColor::kRed, "Red"));

    MQMemObject block;
    {
        MQOStream out(block);
        MQNamedColor(MQColor(1, 2, 3), "ab").Write(out);
    }
    // The name comes first, as a 32-bit length of 2 and the bytes 61 62, then the three
    // components.
    EXPECT_EQ(HexOf(block), "00 00 00 02 61 62 00 00 00 01 00 00 00 02 00 00 00 03");

    std::vector<MQNamedColor> list{MQNamedColor(MQColor::kRevisionBlue, "Blue"),
                                   MQNamedColor(MQColor::kRevisionPink, "Pink")};
    {
        MQODataStream out(block);
        MQStreamObjectVector<MQNamedColor> view(&list);
        out.WriteObject(view);
    }
    std::vector<MQNamedColor> back;
    MQIDataStream in(block);
    // The view works on the vector behind the pointer, so reading through it fills back directly.
    MQStreamObjectVector<MQNamedColor> view(&back);
    in.ReadObject(view);
    EXPECT_EQ(back, list);
}

} // namespace
