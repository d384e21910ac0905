// Font specs and descriptions: makers, validity, comparison, stream forms.
#include "Common/Framework/MQFontDesc.h"
#include "Common/Framework/MQFontSpec.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Colour parts run from 0 to 65535. In the stream each one takes a 32-bit word, so full intensity
// appears as 00 00 FF FF.
const MQColor kBlackColor(0, 0, 0);
const MQColor kWhiteColor(65535, 65535, 65535);
const MQColor kRedColor(65535, 0, 0);

// Which parts are valid, as text: the order of the stream form.
std::string Valid(const MQFontDesc& d)
{
    // Names are joined with single spaces and parts that are not valid are left out, so a
    // description with nothing valid gives an empty string.
    std::string text;
    auto add = [&text](const char* name, bool on) {
        if (on)
            text += text.empty() ? name : std::string(" ") + name;
    };
    add("font", d.IsFontValid());
    add("size", d.IsSizeValid());
    // The style mask is printed in hex inside its label, so a test sees which bits are valid and
    // not just that some are.
    char styles[32];
    std::snprintf(styles, sizeof styles, "styles=%X", d.GetValidStyles());
    add(styles, d.GetValidStyles() != 0);
    add("text", d.IsTextColorValid());
    add("background", d.IsBackgroundColorValid());
    add("custom", d.IsCustomStyleValid());
    add("adornment", d.IsAdornmentStyleValid());
    return text;
}

// The target is passed in by the caller so that a test can choose what the reader has to
// overwrite. The writer's scope ends before the block is read, so the output stream is finished by
// then.
template <class T>
T RoundTrip(const T& object, T into)
{
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(object);
    }
    MQIStream in(block);
    in.ReadObject(into);
    return into;
}

MQFontSpec Courier()
{
    return MQFontSpec("Courier Marrowquill", 12, MQFontSpec::kBold, kBlackColor, kWhiteColor, 0, 0);
}

} // namespace

TEST(MQFontSpec, DescriptionNamesFamilySizeAndStylesInTheirOrder)
{
    struct Case {
        const char* name;
        std::string family;
        int32_t size;
        uint32_t style;
        const char* description;
    };
    // 0x3BB87 sets twelve bits, one for each of the twelve names expected after the size. The last
    // case also sets 0x8, 0x40 and 0x400, which add nothing to the text.
    const Case cases[] = {
        {"plain", "Courier", 12, 0, "Courier 12"},
        {"bold italic", "Courier", 12, MQFontSpec::kBold | MQFontSpec::kItalic, "Courier 12, Bold, Italic"},
        {"order is the table's, not the bits'", "Courier Marrowquill", 10,
         MQFontSpec::kSmallCaps | MQFontSpec::kStrikeout | MQFontSpec::kAllCaps | MQFontSpec::kUnderline,
         "Courier Marrowquill 10, Underline, All Caps, Strikeout, Small Caps"},
        {"every named style", "Times", 9, 0x3BB87,
         "Times 9, Bold, Italic, Underline, All Caps, Strikeout, Double Underline, Word Underline, "
         "Dotted Underline, Superscript, Subscript, All Lower Case, Small Caps"},
        {"engine styles have no name", "Times", 14, 0x8 | 0x40 | 0x400 | MQFontSpec::kSubscript, "Times 14, Subscript"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQFontSpec spec(c.family, c.size, c.style, kBlackColor, kWhiteColor, 0, 0);
        EXPECT_EQ(FontSpecDescription(spec), MQString(c.description));
    }
}

TEST(MQFontSpec, StyleBitsAndEquality)
{
    MQFontSpec spec("Courier", 12, MQFontSpec::kBold | MQFontSpec::kAllCaps, kBlackColor, kWhiteColor, 3, -1);
    EXPECT_TRUE(spec.HasStyle(MQFontSpec::kBold));
    EXPECT_TRUE(spec.HasStyle(MQFontSpec::kBold | MQFontSpec::kAllCaps));
    // HasStyle asks for all the bits given: bold is set here but italic is not, so the pair fails.
    EXPECT_FALSE(spec.HasStyle(MQFontSpec::kBold | MQFontSpec::kItalic));
    EXPECT_EQ(MQFontSpec::kUnderline, 0x4u);
    EXPECT_EQ(MQFontSpec::kAllLower, 0x10000u);

    // Each change alters one field to a value the starting spec does not have, for example
    // adornment from -1 to 0, so a field left out of operator== fails under its own name.
    struct Case {
        const char* name;
        void (*change)(MQFontSpec&);
    } cases[] = {
        {"name", [](MQFontSpec& s) { s.SetName("Courier New"); }},
        {"size", [](MQFontSpec& s) { s.SetSize(13); }},
        {"style", [](MQFontSpec& s) { s.SetStyle(MQFontSpec::kItalic); }},
        {"text colour", [](MQFontSpec& s) { s.SetTextColor(kRedColor); }},
        {"background", [](MQFontSpec& s) { s.SetBackgroundColor(kRedColor); }},
        {"custom style", [](MQFontSpec& s) { s.SetCustomStyle(4); }},
        {"adornment", [](MQFontSpec& s) { s.SetAdornmentStyle(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps the changes from adding up. It is compared before the
        // change too, so the later inequality can come from that one field.
        MQFontSpec changed = spec;
        EXPECT_TRUE(changed == spec);
        c.change(changed);
        EXPECT_FALSE(changed == spec);
    }

    const MQFontSpec& gui = MQFontSpec::DefaultGuiFont();
    EXPECT_EQ(gui.GetName(), "DefaultGuiFont");
    EXPECT_EQ(gui.GetSize(), -1);
    EXPECT_EQ(gui.GetTextColor(), kBlackColor);
    EXPECT_EQ(gui.GetBackgroundColor(), kWhiteColor);
}

TEST(MQFontSpec, StreamForm)
{
    MQMemObject block;
    {
        MQOStream out(block);
        Courier().Write(out);
    }
    // Name, size, style, text and background colours, custom and adornment styles.
    const std::string name = streamtest::Hex("Courier Marrowquill");
    // Write puts out the bare values with no object length in front. The first word, 0x13, is the
    // 19 characters of the name; then come size 12, style 1, three words for each colour and two
    // zero words.
    EXPECT_EQ(streamtest::HexOf(block), "00 00 00 13 " + name +
                                             " 00 00 00 0C 00 00 00 01"
                                             " 00 00 00 00 00 00 00 00 00 00 00 00"
                                             " 00 00 FF FF 00 00 FF FF 00 00 FF FF"
                                             " 00 00 00 00 00 00 00 00");

    // The target differs from Courier() in all seven values, so a value the reader skips shows up
    // as a mismatch.
    const MQFontSpec other("Other", 9, 0, kRedColor, kRedColor, 7, 7);
    EXPECT_TRUE(RoundTrip(Courier(), other) == Courier());

    // A record that ends early keeps the values it does not hold.
    MQMemObject shortRecord;
    // The object length 0x0C covers 12 bytes: a 4-byte string length, the four letters of "Mono"
    // and the size 0x0A. The record stops before the style, so bold and the colours must remain
    // from the target.
    streamtest::Load(shortRecord, streamtest::Bytes("00 00 00 0C 00 00 00 04") + "Mono" +
                                      streamtest::Bytes("00 00 00 0A"));
    MQIStream in(shortRecord);
    MQFontSpec partial = Courier();
    in.ReadObject(partial);
    EXPECT_EQ(partial.GetName(), "Mono");
    EXPECT_EQ(partial.GetSize(), 10);
    EXPECT_EQ(partial.GetStyle(), MQFontSpec::kBold);
    EXPECT_EQ(partial.GetBackgroundColor(), kWhiteColor);
}

TEST(MQFontDesc, MakersDescribeTheirPartOnly)
{
    // "Bold on" and "bold off" have the same valid bit and differ in the style value. A
    // description can thus say "not bold", which is different from saying nothing about bold, as
    // the default one does.
    struct Case {
        const char* name;
        MQFontDesc desc;
        const char* valid;
        uint32_t style;
    } cases[] = {
        {"default", MQFontDesc(), "", 0},
        {"from a spec", MQFontDesc(Courier()), "font size styles=FFFFFFF text background custom adornment",
         MQFontSpec::kBold},
        {"name", MQFontDesc::FromName("Courier"), "font", 0},
        {"size", MQFontDesc::FromSize(14), "size", 0},
        {"style", MQFontDesc::FromStyle(MQFontSpec::kItalic), "styles=FFFFFFF", MQFontSpec::kItalic},
        {"bold on", MQFontDesc::FromStyleMask(MQFontSpec::kBold), "styles=1", MQFontSpec::kBold},
        {"bold off", MQFontDesc::ClearStyleMask(MQFontSpec::kBold), "styles=1", 0},
        {"text colour", MQFontDesc::FromTextColor(kRedColor), "text", 0},
        {"background", MQFontDesc::FromBackgroundColor(kRedColor), "background", 0},
        {"custom style", MQFontDesc::FromCustomStyle(2), "custom", 0},
        {"adornment", MQFontDesc::FromAdornmentStyle(-1), "adornment", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Valid(c.desc), c.valid);
        EXPECT_EQ(c.desc.GetStyle(), c.style);
        EXPECT_EQ(c.desc.IsAnyValid(), std::string(c.valid) != "");
    }
    // The default size reads as 12 although it is not marked valid, so callers must check
    // IsSizeValid before they take the value as a request.
    EXPECT_EQ(MQFontDesc().GetSize(), 12);
    EXPECT_EQ(MQFontDesc::FromSize(14).GetSize(), 14);

    MQFontDesc desc;
    desc.SetStyle(MQFontSpec::kBold | MQFontSpec::kUnderline);
    // SetStyle marks just the bits it is given, here 1 | 4 = 5, whereas FromStyle above marks the
    // whole mask FFFFFFF.
    EXPECT_EQ(Valid(desc), "styles=5");
    desc.SetAllValid(true);
    EXPECT_EQ(desc.GetValidStyles(), MQFontDesc::kAllStyles);
    desc.SetAllValid(false);
    EXPECT_EQ(Valid(desc), "");
}

TEST(MQFontDesc, Equality)
{
    // Sets mask and style apart from each other. The style goes through the base class setter
    // because the description's own SetStyle would add to the valid bits.
    auto styled = [](uint32_t valid, uint32_t style) {
        MQFontDesc d;
        d.SetValidStyles(valid);
        d.MQFontSpec::SetStyle(style);
        return d;
    };
    // A part counts when it is valid. Styles are the exception to comparing bit by bit: with mask
    // 1, styles 1 and 3 are unequal although the differing bit 2 is outside the mask. With mask 0
    // on both sides the styles are ignored.
    struct Case {
        const char* name;
        MQFontDesc a;
        MQFontDesc b;
        bool equal;
    } cases[] = {
        {"size valid in one only", MQFontDesc::FromSize(9), [] {
             MQFontDesc d = MQFontDesc::FromSize(10);
             d.SetSizeValid(false);
             return d;
         }(), false},
        {"same valid size", MQFontDesc::FromSize(9), MQFontDesc::FromSize(9), true},
        {"different valid size", MQFontDesc::FromSize(9), MQFontDesc::FromSize(10), false},
        {"invalid names differ", MQFontDesc::FromSize(9), [] {
             MQFontDesc d = MQFontDesc::FromSize(9);
             // The base class setter changes the name without marking the font valid, so the two
             // descriptions must still compare equal.
             d.MQFontSpec::SetName("Other");
             return d;
         }(), true},
        {"styles compared whole", styled(1, 1), styled(1, 3), false},
        {"no valid styles", styled(0, 1), styled(0, 3), true},
        {"different valid bits", styled(1, 1), styled(3, 1), false},
        {"colours", MQFontDesc::FromTextColor(kRedColor), MQFontDesc::FromTextColor(kBlackColor), false},
        {"whole specs", MQFontDesc(Courier()), MQFontDesc(Courier()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(MQFontDesc, StreamRoundTrip)
{
    const MQFontDesc whole(Courier());
    EXPECT_EQ(RoundTrip(whole, MQFontDesc()), whole);

    MQFontDesc partial = MQFontDesc::FromStyleMask(MQFontSpec::kItalic);
    partial.SetTextColor(kRedColor);
    // The target starts with all parts valid. Reading has to clear the flags the stored
    // description lacks, or the result would claim a font and size that nobody wrote.
    const MQFontDesc read = RoundTrip(partial, MQFontDesc(Courier()));
    EXPECT_EQ(read, partial);
    EXPECT_EQ(Valid(read), "styles=2 text");

    // The font spec's seven values, then seven flags of which ValidStyles is a 32-bit word.
    MQMemObject block;
    {
        MQOStream out(block);
        partial.Write(out);
    }
    MQMemObject specOnly;
    {
        // The base class Write is called by its qualified name to measure the spec part alone.
        MQOStream out(specOnly);
        partial.MQFontSpec::Write(out);
    }
    // Six of the flags take 2 bytes and ValidStyles takes 4, so a description is 16 bytes longer
    // than its spec.
    EXPECT_EQ(block.GetLength(), specOnly.GetLength() + 6 * 2 + 4);
}
