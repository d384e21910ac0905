// Style sheets and named styles: numbering, changes reaching the records
// made from a sheet, applying sheets over runs that changed themselves, and
// the named-style table.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeStyleSheet.h"

#include <string>

namespace {

class TeSheets : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        mRecord = NewTextRecord("0123456789abcdefghij\rklmnopqrst");
    }
    void TearDown() override
    {
        TeDisposeRecord(mRecord);
        TeEngineFixture::TearDown();
    }

    static TeStyleRecord Sized(std::int32_t points)
    {
        TeStyleRecord style;
        TeFillStyle(style, 0);
        style.style_words[1] = points << 16;
        return style;
    }

    const TeStyleRecord& StyleAt(std::int32_t offset)
    {
        const TeDocRecord& r = TeRecordOf(mRecord);
        return *TeBlockPtr<TeStyleRecord>(r.style_records,
                                          TeBlockPtr<TeRunEntry>(r.style_runs, TeFindStyleRun(mRecord, offset))->index);
    }

    std::int32_t PointsAt(std::int32_t offset) { return StyleAt(offset).style_words[1] >> 16; }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeSheets, SheetsAreNumberedFromTheLargestInUse)
{
    EXPECT_EQ(TeAddStyle(mRecord, Sized(10), nullptr), 1);
    EXPECT_EQ(TeAddStyle(mRecord, Sized(11), nullptr), 2);
    EXPECT_EQ(TeAddStyle(mRecord, Sized(12), nullptr), 3);
    EXPECT_EQ(TeCountStyleSheets(mRecord), 3);
    TeRemoveStyleSheet(mRecord, 3);
    EXPECT_EQ(TeMaxStyleSheet(mRecord), 2);
    EXPECT_EQ(TeAddStyle(mRecord, Sized(13), nullptr), 3);
    TeRemoveStyleSheet(mRecord, 2);
    EXPECT_EQ(TeAddStyle(mRecord, Sized(14), nullptr), 4);

    TeStyleRecord sheet;
    EXPECT_TRUE(TeGetStyleSheet(mRecord, 4, sheet));
    EXPECT_EQ(sheet.style_words[1], 14 << 16);
    EXPECT_FALSE(TeGetStyleSheet(mRecord, 2, sheet));
    EXPECT_EQ(TeGetSheetRecord(mRecord, 0), nullptr);
    EXPECT_EQ(TeGetNthStyleSheet(mRecord, 1, &sheet), 3);
    EXPECT_EQ(TeGetNthStyleSheet(mRecord, 5, nullptr), 0);
    TeStyleRecord sizeOnly;
    TeFillStyle(sizeOnly, 0);
    sizeOnly.style_words[1] = -1;
    sizeOnly.style_sheet_id = -1; // never compared
    EXPECT_EQ(TeFindStyleSheet(mRecord, Sized(13), &sizeOnly), 3);
    EXPECT_EQ(TeFindStyleSheet(mRecord, Sized(99), &sizeOnly), 0);
}

TEST_F(TeSheets, AChangedSheetReachesTheRunsThatStillInheritFromIt)
{
    const std::int32_t sheet = TeAddStyle(mRecord, Sized(14), nullptr);
    const TeSelectPair all{0, 20};
    TeApplyStyleSheet(mRecord, &all, sheet, 0);
    EXPECT_EQ(PointsAt(5), 14);
    EXPECT_EQ(StyleAt(5).style_sheet_id, -sheet);
    // The middle of the range takes a size of its own.
    TeStyleRecord mask;
    TeFillStyle(mask, 0);
    mask.style_words[1] = -1;
    const TeSelectPair middle{8, 12};
    TeSetStyleRecord(mRecord, &middle, Sized(18), mask, 0);
    EXPECT_EQ(StyleAt(9).style_sheet_id, -sheet);

    TeStyleRecord changed = Sized(20);
    changed.attributes[kTeAttrBold] = -1;
    TeChangeStyleSheet(mRecord, sheet, changed, nullptr, 0);
    EXPECT_EQ(PointsAt(0), 20);
    EXPECT_EQ(PointsAt(9), 18);
    EXPECT_EQ(PointsAt(15), 20);
    EXPECT_NE(StyleAt(9).attributes[kTeAttrBold], 0);
    EXPECT_EQ(PointsAt(25), 12);
    const TeSelectPair range = TeSheetRange(mRecord, false, sheet);
    EXPECT_EQ(range.start, 0);
    EXPECT_EQ(range.end, 20);
}

TEST_F(TeSheets, ReapplyingASheetKeepsWhatRunsChangedThemselves)
{
    const std::int32_t sheet = TeAddStyle(mRecord, Sized(14), nullptr);
    const TeSelectPair all{0, 20};
    TeApplyStyleSheet(mRecord, &all, sheet, 0);
    TeStyleRecord mask;
    TeFillStyle(mask, 0);
    mask.attributes[kTeAttrItalic] = -1;
    TeStyleRecord italic = Sized(14);
    italic.attributes[kTeAttrItalic] = -1;
    const TeSelectPair part{0, 5};
    TeSetStyleRecord(mRecord, &part, italic, mask, 0);
    const std::int32_t other = TeAddStyle(mRecord, Sized(16), nullptr);
    TeApplyStyleSheet(mRecord, &all, other, 0);
    EXPECT_EQ(PointsAt(2), 16);
    EXPECT_NE(StyleAt(2).attributes[kTeAttrItalic], 0);
    EXPECT_EQ(StyleAt(2).style_sheet_id, -other);
    EXPECT_EQ(StyleAt(7).attributes[kTeAttrItalic], 0);
}

TEST_F(TeSheets, AnEmbeddedObjectTakesOnlyTheFieldsASheetControls)
{
    TeStyleRecord object = Sized(12);
    object.user_words[7] = 99;
    TeStyleRecord mask;
    TeFillStyle(mask, 0);
    mask.user_words[7] = -1;
    const TeSelectPair objectRange{3, 5};
    TeSetStyleRecord(mRecord, &objectRange, object, mask, 0);

    TeStyleRecord fields = Sized(30);
    fields.attributes[kTeAttrBold] = -1;
    fields.foreground = TeColor{0xFFFF, 0, 0, 0};
    fields.style_words[4] = 6;
    fields.style_words[2] = 5;
    const std::int32_t sheet = TeAddStyle(mRecord, fields, nullptr);
    const TeSelectPair all{0, 10};
    TeApplyStyleSheet(mRecord, &all, sheet, 0);
    const TeStyleRecord& embedded = StyleAt(3);
    EXPECT_EQ(embedded.user_words[7], 99);
    EXPECT_EQ(embedded.style_words[1] >> 16, 12);
    EXPECT_EQ(embedded.style_words[2], 0);
    EXPECT_NE(embedded.attributes[kTeAttrBold], 0);
    EXPECT_EQ(embedded.foreground.red, 0xFFFF);
    EXPECT_EQ(embedded.style_words[4], 6);
    EXPECT_EQ(embedded.style_sheet_id, -sheet);
    EXPECT_EQ(PointsAt(0), 30);
}

TEST_F(TeSheets, TheSheetOfARange)
{
    const std::int32_t a = TeAddStyle(mRecord, Sized(14), nullptr);
    const std::int32_t b = TeAddStyle(mRecord, Sized(15), nullptr);
    const TeSelectPair first{0, 10};
    const TeSelectPair second{10, 20};
    TeApplyStyleSheet(mRecord, &first, a, 0);
    TeApplyStyleSheet(mRecord, &second, b, 0);
    std::int32_t number = 0;
    EXPECT_TRUE(TeGetRangeStyleSheet(mRecord, &first, number));
    EXPECT_EQ(number, a);
    const TeSelectPair both{5, 15};
    EXPECT_FALSE(TeGetRangeStyleSheet(mRecord, &both, number));
}

TEST_F(TeSheets, AParagraphSheetChangeReachesItsParagraphs)
{
    TeParInfo par;
    TeClearParInfo(par, 0);
    par.default_tab = 24;
    par.left_indent = 10;
    const std::int32_t sheet = TeAddParStyle(mRecord, par);
    EXPECT_EQ(sheet, 1);
    const TeSelectPair first{0, 3};
    TeApplyParStyleSheet(mRecord, &first, sheet, 0);
    TeParInfo got;
    TeParInfo mask;
    TeGetParInfo(mRecord, &first, 0, got, mask);
    EXPECT_EQ(got.left_indent, 10);
    EXPECT_EQ(got.par_style_sheet_id, -sheet);
    par.left_indent = 30;
    TeChangeParStyleSheet(mRecord, sheet, par, 0);
    TeGetParInfo(mRecord, &first, 0, got, mask);
    EXPECT_EQ(got.left_indent, 30);
    const TeSelectPair second{22, 23};
    TeGetParInfo(mRecord, &second, 0, got, mask);
    EXPECT_EQ(got.left_indent, 0);
    std::int32_t number = 0;
    EXPECT_TRUE(TeGetRangeParStyleSheet(mRecord, &first, number));
    EXPECT_EQ(number, sheet);
}

TEST_F(TeSheets, NamedStylesTieASheetPairToAName)
{
    TeParInfo par;
    TeClearParInfo(par, 0);
    par.alignment = 1;
    const TeStyleRecord style = Sized(16);
    const std::int32_t entry = TeAddNamedStyle(mRecord, "Heading", &style, nullptr, &par);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(TeCountNamedStyles(mRecord), 1);
    EXPECT_EQ(TeFindNamedStyle(mRecord, "Heading"), 1);
    EXPECT_EQ(TeFindNamedStyle(mRecord, "Body"), 0);
    TeNamedStyle named{};
    ASSERT_TRUE(TeGetNamedStyle(mRecord, 1, &named));
    EXPECT_EQ(named.style_sheet, 1);
    EXPECT_EQ(named.par_sheet, 1);
    TeStyleRecord sheet;
    ASSERT_TRUE(TeGetStyleSheet(mRecord, 1, sheet));
    EXPECT_EQ(sheet.named_style, 1);

    const TeSelectPair range{0, 20};
    TeApplyNamedStyleByName(mRecord, &range, "Heading", 0);
    EXPECT_EQ(PointsAt(4), 16);
    char name[kTeNamedStyleNameBytes] = {};
    EXPECT_TRUE(TeGetNamedStyleName(mRecord, &range, name));
    EXPECT_EQ(std::string(name), "Heading");
    const TeSelectPair other{22, 25};
    EXPECT_FALSE(TeGetNamedStyleName(mRecord, &other, name));

    TeRenameNamedStyle(mRecord, 1, "Title");
    EXPECT_EQ(TeFindNamedStyle(mRecord, "Title"), 1);
}

TEST_F(TeSheets, NamesAreCutAt63Characters)
{
    const std::string longName(70, 'n');
    const std::int32_t entry = TeSetNamedStyle(mRecord, longName.c_str(), 0, 0);
    TeNamedStyle named{};
    ASSERT_TRUE(TeGetNamedStyle(mRecord, entry, &named));
    EXPECT_EQ(std::string(named.name), longName.substr(0, 63));
    EXPECT_EQ(TeSetNamedStyle(mRecord, longName.c_str(), 0, 0), entry);
    EXPECT_EQ(TeCountNamedStyles(mRecord), 1);
}

TEST_F(TeSheets, TheCurrentNamedStyleIsZeroBased)
{
    for (const char* name : {"a", "b", "c"})
        TeSetNamedStyle(mRecord, name, 0, 0);
    struct Case {
        std::int32_t entry;
        std::int32_t current;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{-4, 0}, Case{3, 2}}) {
        SCOPED_TRACE(c.entry);
        TeSetCurrentNamedStyle(mRecord, c.entry);
        EXPECT_EQ(TeGetCurrentNamedStyle(mRecord), c.current);
    }
    TeDeleteNamedStyle(mRecord, 1);
    EXPECT_EQ(TeGetCurrentNamedStyle(mRecord), 1);
    EXPECT_EQ(TeCountNamedStyles(mRecord), 2);
    EXPECT_FALSE(TeGetNamedStyle(mRecord, 3, nullptr));
}

TEST_F(TeSheets, ASheetThatANamedStyleKeepsKeepsItsOwnUse)
{
    const std::int32_t sheet = TeAddStyle(mRecord, Sized(14), nullptr);
    TeSetNamedStyle(mRecord, "Kept", sheet, 0);
    const std::int32_t uses = TeGetSheetRecord(mRecord, sheet)->use_count;
    TeUnlockBlock(TeRecordOf(mRecord).style_records);
    TeSetNamedStyle(mRecord, "Kept", 0, 0);
    EXPECT_EQ(TeGetSheetRecord(mRecord, sheet)->use_count, uses);
    TeUnlockBlock(TeRecordOf(mRecord).style_records);
    const std::int32_t other = TeAddStyle(mRecord, Sized(15), nullptr);
    TeSetNamedStyle(mRecord, "Kept", other, 0);
    EXPECT_EQ(TeGetSheetRecord(mRecord, sheet)->use_count, uses - 1);
    TeUnlockBlock(TeRecordOf(mRecord).style_records);
}

TEST_F(TeSheets, TheEffectiveStyleMergesTheSheet)
{
    TeStyleRecord fields = Sized(20);
    fields.attributes[kTeAttrItalic] = -1;
    const std::int32_t sheet = TeAddStyle(mRecord, fields, nullptr);
    TeStyleRecord style = StyleAt(0);
    style.attributes[kTeAttrItalic] = -1;
    TeStyleRecord out;
    TeFontRecord font;
    TeEffectiveStyle(mRecord, style, out, &font, sheet);
    EXPECT_EQ(out.style_words[1], 20 << 16);
    EXPECT_EQ(out.attributes[kTeAttrItalic], 0);
    EXPECT_EQ(out.ascent, 15);
    EXPECT_EQ(out.named_style, 0);
}

} // namespace
