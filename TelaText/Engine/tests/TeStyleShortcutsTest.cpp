// The style shortcuts: font by name, colours, point size and the attribute
// row with toggling, each over a range or the selection.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Format/TeFontQueries.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Edit/TeHighlight.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Format/TeStyleShortcuts.h"

#include <string>

namespace {

class TeStyleShortcuts : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        mRecord = Record("aaaa bbbb\rcccc dddd");
    }

    void Select(std::int32_t start, std::int32_t end) { TeSetSelectRange(mRecord, start, end, 0, false); }

    std::int16_t AttributeAt(std::int32_t offset, int attribute)
    {
        TeStyleRecord style;
        TeStyleRecord mask;
        const TeSelectPair one{offset, offset + 1};
        TeGetStyleRecord(mRecord, &one, 0, style, mask);
        return style.attributes[attribute];
    }

    static std::string Pascal(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

    TeMemRef mRecord = kTeNoBlock;
};

TEST_F(TeStyleShortcuts, BoldTogglesOnlyWhenTheWholeRangeHasIt)
{
    struct Case {
        const char* name;
        std::int32_t boldStart, boldEnd; // bold before the change
        std::int16_t expected;          // bold of 0..9 after it
    };
    const Case cases[] = {
        {"bold throughout turns off", 0, 9, 0},
        {"partly bold turns on everywhere", 2, 6, -1},
        {"plain turns on", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAttribute(mRecord, 0, 19, kTeAttrBold, 0);
        if (c.boldEnd > c.boldStart)
            SetAttribute(mRecord, c.boldStart, c.boldEnd, kTeAttrBold, -1);
        const TeSelectPair range{0, 9};
        TeSetStyleBits(mRecord, 1u << kTeAttrBold, 1u << kTeAttrBold, &range, 0);
        for (std::int32_t i = 0; i < 9; ++i)
            EXPECT_EQ(AttributeAt(i, kTeAttrBold), c.expected) << i;
        EXPECT_EQ(AttributeAt(10, kTeAttrBold), 0);
    }
}

TEST_F(TeStyleShortcuts, AllCapsAndLowerCaseExcludeEachOther)
{
    const TeSelectPair range{0, 4};
    SetAttribute(mRecord, 0, 4, kTeAttrLowercase, -1);
    TeSetStyleBits(mRecord, 1u << kTeAttrAllCaps, 1u << kTeAttrAllCaps, &range, 0);
    EXPECT_EQ(AttributeAt(0, kTeAttrLowercase), 0);
    EXPECT_NE(AttributeAt(0, kTeAttrAllCaps), 0);
    TeSetStyleBits(mRecord, 1u << kTeAttrLowercase, 1u << kTeAttrLowercase, &range, 0);
    EXPECT_EQ(AttributeAt(0, kTeAttrAllCaps), 0);
    EXPECT_NE(AttributeAt(0, kTeAttrLowercase), 0);
}

TEST_F(TeStyleShortcuts, AmountsOfSmallCapsAndShiftsAndTheirToggle)
{
    const TeSelectPair range{0, 4};
    const std::uint32_t bits = (1u << kTeAttrSmallCaps) | (1u << kTeAttrSuperscript);
    TeSetStyleBits(mRecord, bits, bits, &range, 0);
    EXPECT_EQ(AttributeAt(0, kTeAttrSmallCaps), 75);
    EXPECT_EQ(AttributeAt(3, kTeAttrSuperscript), 3);
    const TeSelectPair lower{5, 9};
    TeSetStyleBits(mRecord, 1u << kTeAttrSubscript, 1u << kTeAttrSubscript, &lower, 0);
    EXPECT_EQ(AttributeAt(5, kTeAttrSubscript), 3);
    // 75 counts as on: asked again over the same range, small caps go off.
    TeSetStyleBits(mRecord, 1u << kTeAttrSmallCaps, 1u << kTeAttrSmallCaps, &range, 0);
    EXPECT_EQ(AttributeAt(0, kTeAttrSmallCaps), 0);
    EXPECT_EQ(AttributeAt(0, kTeAttrSuperscript), 3);
}

TEST_F(TeStyleShortcuts, NoBitsUnderAFullMaskClearEverythingButTheTwelfths)
{
    for (int attribute : {kTeAttrBold, kTeAttrItalic, kTeAttrUnderline, kTeAttrTwelfths})
        SetAttribute(mRecord, 0, 19, attribute, -1);
    const TeSelectPair range{0, 19};
    TeSetStyleBits(mRecord, 0, 0xFFFFFFFFu, &range, 0);
    EXPECT_EQ(AttributeAt(4, kTeAttrBold), 0);
    EXPECT_EQ(AttributeAt(4, kTeAttrItalic), 0);
    EXPECT_EQ(AttributeAt(4, kTeAttrUnderline), 0);
    EXPECT_EQ(AttributeAt(4, kTeAttrTwelfths), -1);
}

TEST_F(TeStyleShortcuts, StyleBitsOfTheSelectionReportWhatAgrees)
{
    SetAttribute(mRecord, 0, 3, kTeAttrBold, -1);
    SetAttribute(mRecord, 0, 9, kTeAttrItalic, -1);
    Select(0, 9);
    std::uint32_t bits = 0;
    std::uint32_t uniform = 0;
    EXPECT_EQ(TeGetStyleBits(mRecord, bits, uniform), uniform);
    EXPECT_EQ(bits & 0x3u, 0x3u); // the first run's
    EXPECT_EQ(uniform & 0x3u, 0x2u);
}

TEST_F(TeStyleShortcuts, PointSizesRoundToTheNearestPoint)
{
    struct Case {
        std::int32_t fixed;
        std::int32_t points;
    };
    const Case cases[] = {{12 << 16, 12}, {(12 << 16) + 0x8000, 13}, {(12 << 16) + 0x6666, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixed);
        Style(mRecord, 0, 19, [&](TeStyleRecord& s, TeStyleRecord& m) {
            s.style_words[1] = c.fixed;
            m.style_words[1] = -1;
        });
        Select(2, 12);
        std::int32_t points = 0;
        EXPECT_TRUE(TeGetPointSize(mRecord, points));
        EXPECT_EQ(points, c.points);
    }
    const TeSelectPair range{0, 4};
    TeSetPointSize(mRecord, 18, &range, 0);
    Select(0, 9);
    std::int32_t points = 0;
    EXPECT_FALSE(TeGetPointSize(mRecord, points));
    EXPECT_EQ(points, 18);
}

TEST_F(TeStyleShortcuts, FontNamesAreCutToSixtyThreeCharacters)
{
    const std::string longName(70, 'F');
    const std::string pascal = Pascal(longName);
    const TeSelectPair range{0, 9};
    TeSetFontByName(mRecord, reinterpret_cast<const std::uint8_t*>(pascal.data()), &range, 0);
    Select(0, 9);
    std::uint8_t out[kTeFontNameBytes] = {};
    EXPECT_TRUE(TeGetFontName(mRecord, out));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), longName.substr(0, 63));
    Select(0, 12);
    EXPECT_FALSE(TeGetFontName(mRecord, out));
}

TEST_F(TeStyleShortcuts, ColoursRoundTripAndReportDisagreement)
{
    const TeCanvasColor red{1.0f, 0.0f, 0.0f, 1.0f};
    const TeSelectPair range{0, 4};
    TeSetTextColor(mRecord, red, &range, 0);
    TeSetBackColor(mRecord, TeCanvasColor{0.0f, 0.0f, 1.0f, 1.0f}, &range, 0);
    Select(0, 4);
    TeCanvasColor out{};
    EXPECT_TRUE(TeGetTextColor(mRecord, out));
    EXPECT_EQ(out, red);
    EXPECT_TRUE(TeGetBackColor(mRecord, out));
    EXPECT_FLOAT_EQ(out.blue, 1.0f);
    EXPECT_FLOAT_EQ(out.red, 0.0f);
    Select(0, 9);
    EXPECT_FALSE(TeGetTextColor(mRecord, out));
    EXPECT_EQ(AttributeAt(0, kTeAttrBold), 0); // nothing else changed
}

} // namespace
