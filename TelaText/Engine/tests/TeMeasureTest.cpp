// Measuring on the canvas platform: the fixed-pitch rule of the screenplay
// font, positions through the font service, hidden text, optional hyphens,
// case conversion and small caps, character classes, the font caches, and
// font queries over ranges.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Measure/TeCanvasPlatform.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Records/TeWalker.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks measuring against a font service whose advances the tests set themselves, so that whole
// arrays of positions can be worked out by hand. Text is measured either directly, by selecting a
// font and then measuring, or through the first block of the record, which brings in styles
// applied to ranges. A character with no advance of its own is half the size wide, 6 at 12 points,
// and many expected values rest on this. The later tests use a second fixture with three words of
// text and ask which font a range has, reading the answer together with a mask of the fields that
// agree.
TeFontRecord Font(const std::string& name)
{
    TeFontRecord font{};
    font.name[0] = static_cast<std::uint8_t>(name.size());
    std::memcpy(font.name + 1, name.data(), name.size());
    return font;
}

// Holds one empty record for the length of a test. The record is made after the engine is set up
// and disposed of before the engine is torn down, and that order has to stay.
class TeMeasure : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        mRecord = NewTextRecord("");
    }
    void TearDown() override
    {
        TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    // Starts from a copy of the record's first style and adds the family to the record's font
    // table. The style itself is not stored, and its font index has a meaning in this record only.
    TeStyleRecord StyleWith(const std::string& family, std::int32_t points, std::int32_t fontId = 0)
    {
        TeStyleRecord style = *TeBlockPtr<TeStyleRecord>(TeRecordOf(mRecord).style_records);
        TeFontRecord font = Font(family);
        style.font_index = TeAddFont(mRecord, font);
        // The size is kept with 16 fractional bits, so 12 points are stored as 12 x 65536 =
        // 786432.
        style.style_words[1] = points << 16;
        style.style_words[8] = fontId;
        return style;
    }

    // The measuring call takes no style, so the font must be selected first.
    std::vector<std::int32_t> Measure(const TeStyleRecord& style, const std::string& text, bool scaled = false)
    {
        TeFontRecord font = *TeBlockPtr<TeFontRecord>(TeRecordOf(mRecord).font_records, style.font_index);
        TeMacSelectFont(mRecord, style, font);
        // One position more than there are characters: the first is the start at 0 and the last is
        // the full width.
        std::vector<std::int32_t> positions(text.size() + 1);
        TeMacMeasureText(mRecord, reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<std::int32_t>(text.size()), 0, positions.data(), scaled);
        return positions;
    }

    // The positions of the record's first block after the text is set.
    std::vector<std::int32_t> BlockPositions(std::vector<std::uint16_t>* classes = nullptr)
    {
        // A copy of the block entry, so its bounds do not depend on a pointer into the record
        // while positions are computed.
        const TeTextBlock block = *TeBlockPtr<TeTextBlock>(TeRecordOf(mRecord).text_blocks);
        TeMemRef positions = kTeNoBlock;
        TeMemRef classBlock = kTeNoBlock;
        const std::int32_t* p = TeGetBlockPositions(mRecord, block, positions, &classBlock);
        // Copied out before the positions are released, since the pointer is not to be used after
        // that.
        std::vector<std::int32_t> out(p, p + (block.end - block.start) + 1);
        // Classes belong to characters and not to the gaps between them, so there is one fewer
        // than there are positions.
        if (classes != nullptr)
            classes->assign(TeBlockPtr<std::uint16_t>(classBlock),
                            TeBlockPtr<std::uint16_t>(classBlock) + (block.end - block.start));
        TeReleasePositions(mRecord, positions);
        return out;
    }

    void ApplyStyle(const TeStyleRecord& style, std::int32_t start, std::int32_t end)
    {
        TeStyleRecord mask;
        // A mask with all bits set makes the style replace the old one in full. A later call on
        // the same range therefore leaves nothing of the earlier style.
        TeFillStyle(mask, 0xFF);
        const TeSelectPair range{start, end};
        TeApplyStyleRecord(mRecord, &range, style, mask, 0);
    }

    TeFixedFontService& Fonts() { return mPlatform.FixedFonts(); }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeMeasure, TheScreenplayFontAdvancesByTheFixedPitchRule)
{
    struct Case {
        const char* family;
        std::int32_t points;
        std::vector<std::int32_t> positions;
    };
    // Each position is the size x 0.6 x its count, rounded: 7.2 a character
    // at 12 points, 7.8 at 13.
    const Case cases[] = {{"Courier Marrowquill", 12, {0, 7, 14, 22, 29}},
                          {"Courier Marrowquill", 13, {0, 8, 16, 23, 31}},
                          {"courier marrowquill", 10, {0, 6, 12, 18, 24}},
                          {"Courier Marrowquill", 1000, {0, 600, 1200, 1800, 2400}},
                          {"Liberation Serif", 12, {0, 6, 12, 18, 24}}};
    // Rounding applies to the running total. At 13 points the totals 7.8, 15.6, 23.4 and 31.2 give
    // 8, 16, 23 and 31, where adding rounded advances would end at 32. The lower-case family shows
    // that case does not matter, and the serif family is the control at half the size.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.points));
        EXPECT_EQ(Measure(StyleWith(c.family, c.points), "abcd"), c.positions);
    }
    // Scaled, the measured width of the first character decides.
    TeSetScale(mRecord, TeScale{0, 0, TeMakeScaleWord(2, 1)}, 0);
    // At twice the size 12 points become 24 and the service gives 12 a character. The fixed-pitch
    // rule would have given 14, 29 and 43.
    EXPECT_EQ(Measure(StyleWith("Courier Marrowquill", 12), "abc", true), (std::vector<std::int32_t>{0, 12, 24, 36}));
}

TEST_F(TeMeasure, FontIdsOfTheOldRangeMeasureByTheFixedPitchRule)
{
    struct Case {
        std::int32_t id;
        std::int32_t advance;
    };
    // The ids lie on both sides of each limit: 1000 and 1499999 follow the rule, 999 and 1500000
    // do not. Two characters by the rule are 14.4, rounded to 14, which is why twice 7 fits.
    for (const Case& c : {Case{999, 6}, Case{1000, 7}, Case{1499999, 7}, Case{1500000, 6}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Measure(StyleWith("Liberation Serif", 12, c.id), "ab")[2], 2 * c.advance);
    }
}

TEST_F(TeMeasure, ProportionalAdvancesRoundOneByOne)
{
    // Advances are given as a fraction of the size, so 0.25 at 12 points is 3.
    Fonts().SetAdvance('i', 0.25);
    Fonts().SetAdvance('m', 0.875);
    // 12 points: i 3, m 10.5 rounds to 11, others 6.
    EXPECT_EQ(Measure(StyleWith("Serif", 12), "imx"), (std::vector<std::int32_t>{0, 3, 14, 20}));
    // Widths of long text come from a buffer as long as the text.
    const std::string longText(5000, 'x');
    StyleWith("Serif", 12);
    // No style is passed, so the width is that of the font in use, 12-point Serif: 5000 x 6 =
    // 30000.
    EXPECT_EQ(TeMacTextWidth(mRecord, reinterpret_cast<const std::uint8_t*>(longText.data()), 5000, false), 30000);
}

TEST_F(TeMeasure, HiddenTextMeasuresFlat)
{
    Insert(mRecord, "ab cd", 0);
    TeStyleRecord hidden = StyleWith("Serif", 12);
    // These class bits hide the text by themselves, without the record attribute that the second
    // half of the test needs.
    hidden.class_bits |= 0x120;
    ApplyStyle(hidden, 1, 3);
    std::vector<std::uint16_t> classes;
    // The second letter and the blank are hidden and repeat position 6; the letters after them go
    // on from there. The hidden blank also loses its class, which is checked next.
    EXPECT_EQ(BlockPositions(&classes), (std::vector<std::int32_t>{0, 6, 6, 6, 12, 18}));
    EXPECT_EQ(classes[2], 0);

    TeStyleRecord struck = StyleWith("Serif", 12);
    // The hidden attribute alone does not hide anything: the text keeps its full width until the
    // record's own attribute is switched on below.
    struck.attributes[kTeAttrHidden] = -1;
    ApplyStyle(struck, 1, 3);
    EXPECT_EQ(BlockPositions(), (std::vector<std::int32_t>{0, 6, 12, 18, 24, 30}));
    // The new bit is added to the attributes already there, so the others are kept.
    TeSetAttributes(mRecord, TeGetAttributes(mRecord) | kTeAttrHiddenText);
    EXPECT_EQ(BlockPositions(), (std::vector<std::int32_t>{0, 6, 6, 6, 12, 18}));
}

TEST_F(TeMeasure, AnOptionalHyphenTakesNoRoom)
{
    Insert(mRecord, std::string("co\x1Fop"), 0);
    std::vector<std::uint16_t> classes;
    // Positions 12 and 12 show the hyphen with no width, though it still has a position and a
    // class of its own.
    EXPECT_EQ(BlockPositions(&classes), (std::vector<std::int32_t>{0, 6, 12, 12, 18, 24}));
    EXPECT_EQ(classes, (std::vector<std::uint16_t>{0, 0, 0x48, 0, 0}));
}

TEST_F(TeMeasure, MeasuredClassesOfSpecialCharacters)
{
    Insert(mRecord, std::string("a \t\r\n\x0C\x0E\x01"), 0);
    std::vector<std::uint16_t> classes;
    // Only the classes are wanted here, so the returned positions are dropped.
    BlockPositions(&classes);
    // The blank has just bit 0x0001. The control characters share 0x0040, and those with a special
    // role add one more bit, such as 0x0400 for the tab; the last character has no such role.
    EXPECT_EQ(classes, (std::vector<std::uint16_t>{0, 0x0001, 0x0440, 0x0140, 0x0240, 0x8040, 0x4040, 0x0040}));
}

TEST_F(TeMeasure, CaseConversionAndSmallCapsMeasureTheConvertedText)
{
    // Only the capitals get a full-size advance. The small letters keep the default half, so a
    // width of 12 proves that the converted character was measured.
    Fonts().SetAdvance('A', 1.0);
    Fonts().SetAdvance(0x80, 1.0); // Mac Roman A with diaeresis
    Insert(mRecord, std::string("a\x8A"), 0);
    TeStyleRecord caps = StyleWith("Serif", 12);
    caps.attributes[kTeAttrAllCaps] = -1;
    ApplyStyle(caps, 0, 2);
    EXPECT_EQ(BlockPositions(), (std::vector<std::int32_t>{0, 12, 24}));

    const TeSelectPair all{0, 2};
    // Empties the record so that the second half can measure a new text in the same first block.
    TeDeleteText(mRecord, &all, 0);
    Insert(mRecord, "aB", 0);
    TeStyleRecord small = StyleWith("Serif", 12);
    // The value is a percentage: 75 percent of 12 points gives the 9-point companion font. The
    // capital B is not reduced and has no advance of its own, so it adds 6 and ends at 15.
    small.attributes[kTeAttrSmallCaps] = 75;
    ApplyStyle(small, 0, 2);
    // The lower-case piece is the companion at 9 points, converted: A is 9.
    EXPECT_EQ(BlockPositions(), (std::vector<std::int32_t>{0, 9, 15}));
}

TEST_F(TeMeasure, CharacterInfoClasses)
{
    const std::string text = "a \t\r-.:\x1F\xD2'A\x7F";
    // The walker stands on an empty record and supplies the style and font; the characters come
    // from the string passed along with it.
    TeWalk walk(mRecord, 0, false);
    struct Case {
        const char* name;
        std::int32_t index;
        std::uint32_t mask;
        std::uint32_t expected;
    };
    // The mask says which questions are asked and does more than filter the answer. The hyphen
    // gives 0x32 for mask 0x36, but for 0x34 it gives 0x14 and not 0x30, because without bit 0x02
    // it counts as punctuation. In the same way the full stop reports 0x80000 only when that bit
    // is asked for.
    const Case cases[] = {
        {"spaceBlank", 1, 0x41, 1},
        {"tabControl", 2, 0x41, 0x40},
        {"tabWithItsKind", 2, 0x441, 0x441},
        {"letterNothing", 0, 0x41, 0},
        {"maskOneSpace", 1, 1, 1},
        {"maskOneLetter", 0, 1, 0},
        {"paragraph", 3, 0x141, 0x141},
        {"paragraphBreakAfter", 3, 0x3301B, 0x2},
        {"hyphenBreakAfter", 4, 0x36, 0x32},
        {"hyphenPunctuationWithoutItsBit", 4, 0x34, 0x14},
        {"decimalAsked", 5, 0x80036, 0x80014},
        {"colonRange", 6, 0x36, 0x14},
        {"optionalHyphen", 7, 0x3301B, 0x19},
        {"leftDoubleQuote", 8, 0x3C000036, 0x10000014},
        {"apostrophe", 9, 0x3C000000, 0x0C000000},
        {"upperCase", 10, 0x100000, 0x100000},
        {"lowerCase", 0, 0x100000, 0},
        {"letterWord", 0, 0x36, 0x30},
        {"delete", 11, 0xC0, 0x80},
        {"onlyMultiByteBits", 0, 0x1800, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeMacStyleCharInfo(mRecord, walk.get(), reinterpret_cast<const std::uint8_t*>(text.data()), -1, 0,
                                     static_cast<std::int32_t>(text.size()), c.index, c.mask),
                  c.expected);
    }
    // Upper case is marked by 0x4000 in this call. A digit has no case and gives the same value as
    // a small letter.
    EXPECT_EQ(TeMacCharCaseClass(0x80), 0x4001u);
    EXPECT_EQ(TeMacCharCaseClass(0x8A), 1u);
    EXPECT_EQ(TeMacCharCaseClass('1'), 1u);
}

// In a right-to-left script's font a blank is still a blank, and a word
// break, as it is in a Roman font; letters keep the script's own classes.
TEST_F(TeMeasure, CharacterInfoOfAScriptFontKeepsBlanksAsBreaks)
{
    const std::string text = "a b";
    TeWalk walk(mRecord, 0, false);
    TeFontRecord script = Font("Serif");
    // The negative script code makes this a right-to-left script font; the style test further down
    // sees both class bits set for the same code.
    script.script_code = -2;
    // The walker only points to this font, so the local record has to stay in place while the
    // cases run.
    walk->font = &script;
    struct Case {
        const char* name;
        std::int32_t index;
        std::uint32_t mask;
        std::uint32_t expected;
    };
    // The blank answers 0x3, the blank bit together with the break bit, while a letter under the
    // same mask gives 0x10.
    const Case cases[] = {
        {"spaceBlank", 1, 0x41, 1},
        {"spaceBreaks", 1, 0x3301B, 0x3},
        {"maskOneSpace", 1, 1, 1},
        {"letterOfTheScript", 0, 0x3301B, 0x10},
        {"letterWord", 0, 0x36, 0x30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TeMacStyleCharInfo(mRecord, walk.get(), reinterpret_cast<const std::uint8_t*>(text.data()), -1, 0,
                                     static_cast<std::int32_t>(text.size()), c.index, c.mask),
                  c.expected);
    }
}

TEST_F(TeMeasure, TheNameCacheKeepsLargeSizesApart)
{
    TeFontRecord font = Font("Serif");
    // Sizes of three and four digits must not be cut to the same key, or a 1000-point request
    // would be handed the 100-point font.
    EXPECT_NE(TeMacFontCacheKey(font, 1000, 0), TeMacFontCacheKey(font, 100, 0));
    // The key is the length-prefixed name, then the size and the last argument, each after a
    // blank.
    EXPECT_EQ(TeMacFontCacheKey(font, 12, 3), std::string("\x05Serif 12 3"));
    // A kept buffer holds the last key alone, a longer one before it too.
    std::string kept = "\x0ALongerName 1000 12";
    // The buffer starts with a longer key, so a leftover tail would show in the comparison.
    TeMacFontCacheKey(font, 12, 3, kept);
    EXPECT_EQ(kept, std::string("\x05Serif 12 3"));
    bool created = false;
    const TeStyleRecord big = StyleWith("Serif", 1000);
    const std::shared_ptr<TeFont> made = TeMacFontFromCache(mRecord, font, big, created);
    EXPECT_TRUE(created);
    EXPECT_EQ(made->PixelSize(), 1000);
    // The second request has the same name and size and must return the very same object, with the
    // flag set back to false.
    const std::shared_ptr<TeFont> again = TeMacFontFromCache(mRecord, font, big, created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again, made);
    const std::shared_ptr<TeFont> small = TeMacFontFromCache(mRecord, font, StyleWith("Serif", 100), created);
    EXPECT_TRUE(created);
    EXPECT_EQ(small->PixelSize(), 100);
}

TEST_F(TeMeasure, AFontThatCannotBeMadeFallsBack)
{
    // From here on the service cannot open this family, and the engine has to find another font
    // without failing.
    Fonts().SetMissing("Missing");
    const TeStyleRecord style = StyleWith("Missing", 12);
    // The fallback font has the default advance, so the text still measures 6 a character.
    EXPECT_EQ(Measure(style, "ab"), (std::vector<std::int32_t>{0, 6, 12}));
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), "Fallback");
}

// A family missing here that reading gave a substitute (in the alternate
// name) opens the substitute, under a cache key of its own.
TEST_F(TeMeasure, ASubstitutedFontOpensItsSubstitute)
{
    Fonts().SetMissing("Missing");
    TeFontRecord substituted = Font("Missing");
    // The alternate name is length-prefixed like the main one: 5, then the five letters.
    substituted.alternate_name[0] = 5;
    std::memcpy(substituted.alternate_name + 1, "Serif", 5);
    substituted.font_flags = kTeFontSubstituted;
    substituted.platform_id = kTePlatformCode;
    EXPECT_TRUE(TeMacIsSubstitutedFont(substituted));
    const TeFontRecord plain = Font("Missing");
    // Both records have the same main name and size. With a shared key, whichever was opened first
    // would be returned for the other.
    EXPECT_NE(TeMacFontCacheKey(substituted, 12, 0), TeMacFontCacheKey(plain, 12, 0));

    TeStyleRecord style = StyleWith("Missing", 12);
    // The plain font is measured first, so its fallback has already been opened when the
    // substituted one is asked for below.
    Measure(style, "ab");
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), "Fallback");
    // Adding a font may change the record passed in, so a copy is used; its flags are checked
    // afterwards and the original serves the stale variants.
    TeFontRecord pooled = substituted;
    style.font_index = TeAddFont(mRecord, pooled);
    EXPECT_NE((pooled.font_flags & kTeFontSubstituted), 0) << "the font hook keeps a substitution";
    Measure(style, "ab");
    EXPECT_EQ(TeCanvasPlatformOf(mRecord).CurrentFont().font->FamilyName(), "Serif");

    // Without the alternate name or with another platform id the flag is a
    // stale one: the hook clears it and the missing family falls back.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        TeFontRecord stale = substituted;
        // The first variant takes away the alternate name and the second the platform id. Each
        // leaves the other condition fulfilled, so both are shown to be needed.
        if (variant == 0)
            std::memset(stale.alternate_name, 0, sizeof stale.alternate_name);
        else
            stale.platform_id = 3;
        EXPECT_FALSE(TeMacIsSubstitutedFont(stale));
        TeMacNormalizeFontRecord(mRecord, &stale);
        EXPECT_EQ(stale.font_flags & kTeFontSubstituted, 0);
    }
}

TEST_F(TeMeasure, StyleInitTakesTheFontMetrics)
{
    TeStyleRecord style = StyleWith("Serif", 20);
    // The superscript amount is added to the ascent of 15, which gives 19; the descent of 5 stays
    // as it is.
    style.attributes[kTeAttrSuperscript] = 4;
    style.attributes[kTeAttrDoubleUnderline] = -1;
    TeFontRecord font = Font("Serif");
    EXPECT_EQ(TeMacStyleInit(mRecord, &style, &font), 2);
    EXPECT_EQ(style.ascent, 15 + 4);
    EXPECT_EQ(style.descent, 5);
    EXPECT_EQ(style.leading, 2);
    EXPECT_EQ(style.attribute_mask & 0x78u, 0u);
    font.script_code = -2;
    // The style has been through the call once already, so only the class bits are compared after
    // this second pass.
    TeMacStyleInit(mRecord, &style, &font);
    EXPECT_EQ(style.class_bits & (kTeClassScriptFont | kTeClassRightToLeft), kTeClassScriptFont | kTeClassRightToLeft);
}

TEST_F(TeMeasure, TheFontHookNormalisesNames)
{
    TeFontRecord font{};
    // The name is written as a C string from byte 0, where the length byte belongs. The flag set
    // next tells the hook to convert it.
    std::strcpy(reinterpret_cast<char*>(font.name), "Helvetica");
    font.font_flags = kTeFontNameCString | 0x20 | 0x0E;
    TeMacNormalizeFontRecord(mRecord, &font);
    // After conversion byte 0 holds the length 9, bytes 1 to 9 the letters and byte 10 a zero.
    EXPECT_EQ(font.name[0], 9);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(font.name + 1), 9), "Helvetica");
    EXPECT_EQ(font.name[10], 0);
    // Of the flags set above only 0x04 is left, so the C string mark is gone and a second pass
    // would not convert the name again.
    EXPECT_EQ(font.font_flags, 0x04);
    EXPECT_EQ(font.platform_id, 3);
    TeFontRecord empty{};
    TeMacNormalizeFontRecord(mRecord, &empty);
    // A record without a name gets no flags from the hook.
    EXPECT_EQ(empty.font_flags, 0);
}

// Adds text in which the words lie at 0-3, 4-7 and 8-13; the ranges in the tests below refer to
// these offsets.
class TeFontQueries : public TeMeasure {
protected:
    void SetUp() override
    {
        TeMeasure::SetUp();
        Insert(mRecord, "one two three", 0);
    }

    void SetFont(const std::string& name, std::int32_t start, std::int32_t end)
    {
        TeFontRecord mask;
        // The full mask replaces the whole font record in the range, not just the name.
        TeFillFont(mask, 0xFF);
        const TeSelectPair range{start, end};
        TeSetFontInfo(mRecord, &range, Font(name), mask, 0);
    }

    // A caret selection at the offset with its insertion style.
    void CaretAt(std::int32_t offset)
    {
        // A selection is a pair of points, and two equal offsets make a caret.
        TeSelectPoint* points = TeBlockPtr<TeSelectPoint>(TeRecordOf(mRecord).selection_list);
        points[0].offset = points[1].offset = offset;
        // The offsets were written straight into the list, so the insertion style must be brought
        // up to date by hand.
        TeUpdateInsertionStyle(mRecord);
    }

    // True only when the whole name part is set. False may also mean partly set, so tests that
    // expect a cleared name look for zero bytes themselves.
    static bool NamePartSet(const TeFontRecord& mask)
    {
        for (std::uint8_t byte : mask.name) {
            if (byte != 0xFF)
                return false;
        }
        return true;
    }
};

TEST_F(TeFontQueries, SettingAFontReachesTheRuns)
{
    SetFont("Times", 4, 7);
    TeFontRecord font;
    TeFontRecord mask;
    const TeSelectPair middle{4, 7};
    // The result is the start of the range that was asked about.
    EXPECT_EQ(TeGetFontInfo(mRecord, &middle, 0, font, mask), 4);
    EXPECT_TRUE(TeSameFontName(font, Font("Times"), 0));
    EXPECT_TRUE(NamePartSet(mask));
    EXPECT_TRUE(TeAllZero(&mask, 0) || mask.font_flags == 0xFFFF);

    const TeSelectPair both{0, 7};
    // The range takes in the first word, which kept its old font, so the names differ and the name
    // bytes of the mask must be 0.
    TeGetFontInfo(mRecord, &both, 0, font, mask);
    for (std::uint8_t byte : mask.name)
        ASSERT_EQ(byte, 0);

    // Which fields occur: the given name occurs in some run.
    TeFontRecord probe = Font("Times");
    // In this mode the font record is input. The mask then shows which of its fields occur
    // somewhere in the range, so one matching run is enough.
    TeGetFontInfo(mRecord, &both, 1, probe, mask);
    EXPECT_TRUE(NamePartSet(mask));
    TeFontRecord other = Font("Nowhere");
    TeGetFontInfo(mRecord, &both, 1, other, mask);
    EXPECT_FALSE(NamePartSet(mask));
}

TEST_F(TeFontQueries, OneFontGivesTheWholeMaskAndTwoNamesClearOnlyTheNamePart)
{
    // The two fonts meet at 7. The first two ranges stay on one side of it, and 4-10 crosses it.
    SetFont("Times", 0, 7);
    SetFont("Palatino", 7, 13);
    struct Case {
        const char* name;
        TeSelectPair range;
        bool namePart;
    };
    const Case cases[] = {
        {"oneFont", {0, 7}, true},
        {"oneFontPartly", {2, 5}, true},
        {"twoNames", {4, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeFontRecord font;
        TeFontRecord mask;
        EXPECT_EQ(TeGetFontInfo(mRecord, &c.range, 0, font, mask), c.range.start);
        EXPECT_EQ(NamePartSet(mask), c.namePart);
        if (!c.namePart) {
            for (std::uint8_t byte : mask.name)
                ASSERT_EQ(byte, 0);
        }
        // Every field after the names is the same in both fonts.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&mask);
        // Starting at the size of the name takes the name to be the first member of the font
        // record.
        for (std::size_t i = sizeof mask.name; i < sizeof mask; ++i)
            ASSERT_EQ(bytes[i], 0xFF) << "byte " << i;
    }
}

TEST_F(TeFontQueries, TheStyleMaskOfThePublicCallLeavesTheFontAlone)
{
    SetFont("Times", 0, 13);
    TeStyleRecord style;
    TeStyleRecord mask;
    TeFillStyle(style, 0);
    // The mask covers the font index as well, and the style holds 0 there. The call must still
    // leave the text in the font set before.
    TeFillStyle(mask, 0xFF);
    style.style_words[1] = 12 << 16;
    const TeSelectPair all{0, 13};
    TeSetStyleRecord(mRecord, &all, style, mask, 0);
    TeFontRecord font;
    TeFontRecord fontMask;
    TeGetFontInfo(mRecord, &all, 0, font, fontMask);
    EXPECT_TRUE(TeSameFontName(font, Font("Times"), 0));
}

TEST_F(TeFontQueries, ACaretReportsTheInsertionStylesFont)
{
    SetFont("Times", 0, 13);
    CaretAt(5);
    TeFontRecord font;
    TeFontRecord mask;
    // A null range means the selection, so the result is the caret's offset 5.
    EXPECT_EQ(TeGetFontInfo(mRecord, nullptr, 0, font, mask), 5);
    EXPECT_TRUE(TeSameFontName(font, Font("Times"), 0));
}

TEST_F(TeFontQueries, ACaretGivenAsARangeReportsTheFontThere)
{
    SetFont("Times", 0, 4);
    SetFont("Helvetica", 4, 13);
    // The caret is put into the second font while the empty range lies at 2 in the first. An
    // answer taken from the wrong place would therefore show the wrong name.
    CaretAt(10);
    TeFontRecord font;
    TeFontRecord mask;
    const TeSelectPair caret{2, 2};
    EXPECT_EQ(TeGetFontInfo(mRecord, &caret, 0, font, mask), 2);
    EXPECT_TRUE(TeSameFontName(font, Font("Times"), 0));
    TeGetFontInfo(mRecord, nullptr, 0, font, mask);
    EXPECT_TRUE(TeSameFontName(font, Font("Helvetica"), 0));
}

TEST_F(TeFontQueries, ANamelessFontFallsBackToTheDefault)
{
    TeFontRecord mask;
    TeFillFont(mask, 0);
    // Only the flags are let through by the mask, so the name in the record passed is not taken
    // over and the font ends up with none.
    mask.font_flags = 0xFFFF;
    const TeSelectPair range{0, 3};
    TeSetFontInfo(mRecord, &range, Font("Ignored"), mask, 0);
    const TeDocRecord& r = TeRecordOf(mRecord);
    // The first run leads to its style, and the style's font index of -1 stands for the default
    // font.
    EXPECT_EQ(TeBlockPtr<TeStyleRecord>(r.style_records, TeBlockPtr<TeRunEntry>(r.style_runs, 0)->index)->font_index,
              -1);
}

TEST_F(TeFontQueries, FontTablesOfTwoRecords)
{
    SetFont("Times", 0, 3);
    const TeMemRef other = NewTextRecord("");
    const std::int16_t times = TeBlockPtr<TeStyleRecord>(
        TeRecordOf(mRecord).style_records, TeBlockPtr<TeRunEntry>(TeRecordOf(mRecord).style_runs, 0)->index)->font_index;
    EXPECT_EQ(TeMatchFont(mRecord, other, times), -1);
    // The result is an index into the other record's table and need not equal the one passed in. A
    // match afterwards must find this same entry.
    const std::int16_t imported = TeImportFont(mRecord, other, times);
    EXPECT_EQ(TeMatchFont(mRecord, other, times), imported);
    TeFontRecord copy;
    TeGetFontRecord(other, imported, copy);
    EXPECT_TRUE(TeSameFontName(copy, Font("Times"), 0));
    EXPECT_EQ(TeGetFontTable(other), TeRecordOf(other).font_records);
    // An empty table is a valid input for the search, which must answer -1 and not look at an
    // entry.
    TeSetBlockCount(TeRecordOf(other).font_records, 0);
    EXPECT_EQ(TeMatchFont(mRecord, other, times), -1);
    // The table gets an entry again before the record is disposed of.
    TeSetBlockCount(TeRecordOf(other).font_records, 1);
    // The fixture disposes of its own record only, so the second one has to go here.
    TeDisposeRecord(other);
}

} // namespace

