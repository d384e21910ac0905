// The text's own data in its stream form and in the text's, the spelling
// data following edits, and the style-run walk.
#include "TelaText/Common/MQTelaData.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Common/MQTextEngine.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <vector>

namespace {

template <class T>
void RoundTrip(const T& written, T& read)
{
    MQMemObject memory(256, 256);
    MQOStream out(memory);
    out.WriteObject(written);
    MQIStream in(memory);
    in.Rewind();
    in.ReadObject(read);
    EXPECT_TRUE(in.AtEnd());
}

MQTelaData Changed()
{
    MQTelaData data;
    data.SetForegroundColor(MQColor(1, 2, 3));
    data.SetInvisiblesColor(MQColor(4, 5, 6));
    data.SetFitPageWidth(true);
    data.SetCenterPage(true);
    data.SetLineAdjustment(-2);
    data.SetExtraFlag(true);
    data.GetSpellCheckDocData().AddIgnoredRange({10, 15});
    data.GetSpellCheckDocData().AddIgnoredWord("Kowalski");
    return data;
}

void ExpectSame(const MQTelaData& a, const MQTelaData& b)
{
    EXPECT_EQ(a.GetForegroundColor(), b.GetForegroundColor());
    EXPECT_EQ(a.GetInvisiblesColor(), b.GetInvisiblesColor());
    EXPECT_EQ(a.IsFitPageWidth(), b.IsFitPageWidth());
    EXPECT_EQ(a.IsCenterPage(), b.IsCenterPage());
    EXPECT_EQ(a.GetLineAdjustment(), b.GetLineAdjustment());
    EXPECT_EQ(a.GetExtraFlag(), b.GetExtraFlag());
    EXPECT_TRUE(a.GetSpellCheckDocData() == b.GetSpellCheckDocData());
}

TEST(MQTelaDataTest, DefaultsAndChangedValuesRoundTrip)
{
    const MQTelaData defaults;
    EXPECT_EQ(defaults.GetForegroundColor(), MQColor(0, 0, 0));
    EXPECT_EQ(defaults.GetInvisiblesColor(), MQColor(0x8888, 0x8888, 0x8888));
    EXPECT_EQ(defaults.GetLineAdjustment(), 1);
    EXPECT_EQ(defaults.GetStreamID(), -1);

    MQTelaData read = Changed();
    RoundTrip(defaults, read);
    ExpectSame(read, defaults);

    const MQTelaData changed = Changed();
    MQTelaData back;
    RoundTrip(changed, back);
    ExpectSame(back, changed);
}

TEST(MQTelaDataTest, SpellingDataFollowsEdits)
{
    struct Case {
        const char* name;
        std::int32_t position;
        std::int32_t length;
        std::vector<MQGenericRange<int>> expected;
    };
    const Case cases[] = {
        {"insertion before moves it", 2, 3, {{13, 18}}},
        {"insertion at its start drops it", 10, 1, {}},
        {"insertion at its end drops it", 15, 1, {}},
        {"insertion after leaves it", 16, 4, {{10, 15}}},
        // A deletion is reported from its start, as the engine reports it.
        {"deletion before moves it back", 5, -3, {{7, 12}}},
        {"deletion ending at its start moves it back", 7, -3, {{7, 12}}},
        {"deletion of its first character drops it", 10, -1, {}},
        {"deletion across it drops it", 12, -4, {}},
        {"deletion just after it leaves it", 15, -2, {{10, 15}}},
        {"deletion after leaves it", 20, -4, {{10, 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQSpellCheckDocData data;
        data.AddIgnoredRange({10, 15});
        data.AdjustForEdit(c.position, c.length);
        const std::vector<MQGenericRange<int>>& ranges = data.GetIgnoredRanges();
        EXPECT_EQ(ranges, c.expected);
    }
}

class MQTelaTextDataTest : public MQTelaTextFixture {};

TEST_F(MQTelaTextDataTest, TextStreamCarriesItsData)
{
    Fill("Ext. Street\rRain.");
    text->GetData() = Changed();
    auto read = NewText();
    Fill(*read, "old");
    RoundTrip(*text, *read);
    EXPECT_EQ(Bytes(*read), "Ext. Street\rRain.");
    ExpectSame(read->GetData(), text->GetData());

    const MQTelaText copy(*text);
    ExpectSame(copy.GetData(), text->GetData());
}

TEST_F(MQTelaTextDataTest, EditsMoveTheIgnoredWords)
{
    Fill("the Kowalski case");
    text->GetSpellCheckDocData().AddIgnoredRange({4, 12});
    text->InsertText(MQString("see "), MQRangeSpec(0));
    EXPECT_EQ(text->GetSpellCheckDocData().GetIgnoredRanges()[0], (MQGenericRange<int>{8, 16}));
    // The engine reports deletions from their start: the space after the
    // word and the word before it go without touching it.
    text->DeleteRanges(MQRangeSpec(16, 17));
    text->DeleteRanges(MQRangeSpec(0, 4));
    EXPECT_EQ(Bytes(*text), "the Kowalskicase");
    ASSERT_EQ(text->GetSpellCheckDocData().GetIgnoredRanges().size(), 1u);
    EXPECT_EQ(text->GetSpellCheckDocData().GetIgnoredRanges()[0], (MQGenericRange<int>{4, 12}));
    text->DeleteRanges(MQRangeSpec(6, 7));
    EXPECT_TRUE(text->GetSpellCheckDocData().GetIgnoredRanges().empty());
}

class MQTelaRunIteratorTest : public MQTelaTextFixture {
protected:
    // Bold over the range.
    void Bold(std::int32_t start, std::int32_t end)
    {
        TeStyleRecord style{};
        TeStyleRecord mask{};
        TeFillStyle(style, 0);
        TeFillStyle(mask, 0);
        style.attributes[kTeAttrBold] = -1;
        mask.attributes[kTeAttrBold] = -1;
        const TeSelectPair pair{start, end};
        TeSetStyleRecord(text->GetEngineRef(), &pair, style, mask, 0);
    }
    std::vector<MQRange> Forward(const MQRangeSpec& range)
    {
        std::vector<MQRange> runs;
        MQTelaRunIterator it(*text, range);
        for (MQTelaRun run = it.Next(); run; run = it.Next())
            runs.push_back(run.GetRange());
        return runs;
    }
};

TEST_F(MQTelaRunIteratorTest, WalksTheRunsOfARange)
{
    Fill("plain bold plain");
    Bold(6, 10);
    EXPECT_EQ(Forward(MQDocumentRangeSpec()), (std::vector<MQRange>{{0, 6}, {6, 10}, {10, 16}}));
    EXPECT_EQ(Forward(MQRangeSpec(2, 8)), (std::vector<MQRange>{{2, 6}, {6, 8}})) << "ends at the walk limit";
    EXPECT_EQ(Forward(MQRangeSpec(16)), std::vector<MQRange>{}) << "an empty range at the end has no run";

    std::vector<std::pair<MQRange, bool>> backward;
    MQTelaRunIterator it(*text, MQRangeSpec(3, 12));
    for (MQTelaRun run = it.Previous(); run; run = it.Previous())
        backward.emplace_back(run.GetRange(), (run.GetStyleBits() & 1u) != 0);
    EXPECT_EQ(backward, (std::vector<std::pair<MQRange, bool>>{{{10, 12}, false}, {{6, 10}, true}, {{3, 6}, false}}));
}

TEST_F(MQTelaRunIteratorTest, RunViewsReadTheStyleAndParagraph)
{
    Fill("Hello");
    MQTelaRunIterator plain(*text, MQDocumentRangeSpec());
    const MQTelaRun run = plain.Next();
    ASSERT_TRUE(run.IsValid());
    EXPECT_GT(run.GetSize(), 0);
    EXPECT_FALSE(run.IsAllCaps());
    EXPECT_EQ(run.GetEmbedRef(), kTeNoBlock);
    EXPECT_EQ(run.GetLength(), 5);
    EXPECT_EQ(run.GetSpacingKind(), 1);

    struct Case {
        std::int32_t spacing;
        int kind;
    };
    for (const Case& c : {Case{0x10000, 1}, Case{0x18000, 2}, Case{0x20000, 3}, Case{0, 1}}) {
        SCOPED_TRACE(c.spacing);
        TeParInfo par{};
        TeParInfo mask{};
        TeClearParInfo(par, 0);
        TeClearParInfo(mask, 0);
        par.spacing = c.spacing;
        mask.spacing = -1;
        const TeSelectPair all{0, 5};
        TeSetParInfo(text->GetEngineRef(), &all, par, mask, 0);
        MQTelaRunIterator it(*text, MQDocumentRangeSpec());
        EXPECT_EQ(it.Next().GetSpacingKind(), c.kind);
    }
}

} // namespace
