// Range specifications resolved against a plain text whose lines are its
// paragraphs: the rules of every kind, cloning and the static ones.
#include "TelaText/Common/MQRangeSpec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Selection and anchor are public so that a test can set them, and change them between two
// resolutions of the same specification.
class TextAccessor : public MQRangeSpecAccessor {
public:
    explicit TextAccessor(std::string text) : mText(std::move(text)) {}

    MQRange ParagraphRangeAt(int32_t offset) const override
    {
        // Goes left until the character before start is a return and right until the one at end
        // is, then takes that return in. In "One\rTwo" offset 1 gives (0,4); offset 5 gives (4,7),
        // as no return follows.
        int32_t start = offset;
        while (start > 0 && mText[static_cast<std::size_t>(start - 1)] != '\r')
            --start;
        int32_t end = offset;
        while (end < Size() && mText[static_cast<std::size_t>(end)] != '\r')
            ++end;
        return MQRange{start, end < Size() ? end + 1 : end};
    }
    MQRange WordRangeAt(int32_t offset) const override
    {
        // An offset just behind a word still finds it: in "One\rTwo three" 7 gives (4,7), because
        // the left walk looks at the character before the offset. The casts to unsigned char are
        // needed since std::isalnum is undefined for negative values other than EOF.
        int32_t start = offset;
        while (start > 0 && std::isalnum(static_cast<unsigned char>(mText[static_cast<std::size_t>(start - 1)])))
            --start;
        int32_t end = offset;
        while (end < Size() && std::isalnum(static_cast<unsigned char>(mText[static_cast<std::size_t>(end)])))
            ++end;
        return MQRange{start, end};
    }
    MQRange LineRangeAt(int32_t offset) const override { return ParagraphRangeAt(offset); }
    // Pages are a fixed 100 positions and take no notice of the text's length, so page 2 is
    // (200,300) even in a text of seven characters.
    MQRange PageRange(int32_t page) const override { return MQRange{page * 100, page * 100 + 100}; }
    MQRange SelectionRange() const override { return selection; }
    MQRange DocumentRange() const override { return MQRange{0, Size()}; }
    // Ten pixels across make one position and y is ignored: x 30 gives 3.
    int32_t OffsetAtPoint(const MQPoint& point) const override { return point.x / 10; }
    int32_t SelectionAnchor() const override { return anchor; }
    MQRange VisibleRange() const override { return MQRange{1, 2}; }
    signed char CharAt(int32_t offset) const override
    {
        // Gives 0 outside the text, so the character before the first or at the end can be asked
        // for without reading beyond the string.
        return offset >= 0 && offset < Size() ? static_cast<signed char>(mText[static_cast<std::size_t>(offset)]) : 0;
    }

    MQRange selection{0, 0};
    int32_t anchor = 0;

private:
    int32_t Size() const { return static_cast<int32_t>(mText.size()); }
    std::string mText;
};

MQRange At(int32_t s, int32_t e)
{
    return MQRange{s, e};
}

TEST(MQRangeSpec, PlainSpecificationsAreWhatTheyStore)
{
    const TextAccessor text("abc");
    EXPECT_EQ(text.ResolveRange(MQRangeSpec()), kUnsetRange);
    EXPECT_EQ(text.ResolveRange(MQRangeSpec(7)), At(7, 7)) << "not clamped";
    EXPECT_EQ(text.ResolveRange(MQRangeSpec(2, 1)), At(2, 1)) << "not sorted";
    // End 1 of the document range (0,3) is 3, and a position resolves to an empty range at that
    // offset.
    const MQTextPosition position(MQRangeSpecStartOrEnd(1, MQDocumentRangeSpec()));
    EXPECT_EQ(text.ResolveRange(MQRangeSpec(&position)), At(3, 3));
    // A page below zero resolves like page 0.
    EXPECT_EQ(text.ResolveRange(MQPageRangeSpec(-4)), At(0, 100));
    EXPECT_EQ(text.ResolveRange(VisibleSpec), At(1, 2));
    EXPECT_EQ(text.ResolveRange(MQRectangleRangeSpec(MQRect{30, 0, 0, 0})), At(3, 3));
    // The rectangle runs from x 10 to x 20, which the accessor turns into the offsets 1 and 2.
    EXPECT_EQ(text.ResolveRange(MQRectangleRangeSpec(MQRect{10, 0, 10, 5})), At(1, 2));
}

TEST(MQRangeSpec, Paragraphs)
{
    struct Case {
        const char* name;
        const char* text;
        MQRange inner;
        int32_t mode;
        MQRange expected;
    };
    // Mode 0 keeps the closing return and mode 1 leaves it out: (0,4) against (0,3). A last
    // paragraph without a return is (4,7) either way.
    const Case cases[] = {
        {"firstWithReturn", "One\rTwo", At(1, 1), 0, At(0, 4)},
        {"firstWithoutReturn", "One\rTwo", At(1, 1), 1, At(0, 3)},
        {"lastMode0", "One\rTwo", At(5, 5), 0, At(4, 7)},
        {"lastMode1", "One\rTwo", At(5, 5), 1, At(4, 7)},
        {"lastEndingInReturnMode1", "One\rTwo\r", At(5, 5), 1, At(4, 7)},
        {"lastEndingInReturnMode0", "One\rTwo\r", At(5, 5), 0, At(4, 8)},
        {"onlyTheInnerStartCounts", "One\rTwo", At(1, 6), 0, At(0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextAccessor text(c.text);
        EXPECT_EQ(text.ResolveRange(MQParagraphRangeSpec(c.mode, MQRangeSpec(c.inner))), c.expected);
    }
}

TEST(MQRangeSpec, WordsLinesAndCharacters)
{
    const TextAccessor text("One\rTwo three");
    // Offset 8 is the first letter of "three". The flag decides what a caret there gives: true
    // leaves it alone, false takes the word.
    EXPECT_EQ(text.ResolveRange(MQWordRangeSpec(MQRangeSpec(8), true)), At(8, 8)) << "caret at a word start";
    EXPECT_EQ(text.ResolveRange(MQWordRangeSpec(MQRangeSpec(8), false)), At(8, 13));
    EXPECT_EQ(text.ResolveRange(MQWordRangeSpec(MQRangeSpec(9), true)), At(8, 13)) << "strictly inside";
    // The text is 13 long, so this character range reaches one past its end: it is not cut to the
    // text.
    EXPECT_EQ(text.ResolveRange(MQCharacterRangeSpec(MQRangeSpec(13))), At(13, 14));
    EXPECT_EQ(text.ResolveRange(MQLineRangeSpec(MQRangeSpec(1))), At(0, 3)) << "the return is left out";
    EXPECT_EQ(text.ResolveRange(MQLineRangeSpec(MQRangeSpec(13))), At(4, 13)) << "the caret at the end";
}

TEST(MQRangeSpec, AnchoredEnds)
{
    TextAccessor text(std::string(30, 'x'));
    text.selection = At(10, 20);
    text.anchor = 20;
    // With the anchor at 20, 1 gives the end that moves, 10, and 0 the anchor itself. Once the
    // anchor is 10 the moving end is 20, so the result follows the anchor and not the order of the
    // two ends.
    EXPECT_EQ(text.ResolveRange(MQAnchoredRangeSpec(1)), At(10, 10));
    EXPECT_EQ(text.ResolveRange(MQAnchoredRangeSpec(0)), At(20, 20));
    text.anchor = 10;
    EXPECT_EQ(text.ResolveRange(MQAnchoredRangeSpec(1)), At(20, 20));
    EXPECT_EQ(text.ResolvePosition(SelectionAnchorPosition), 10);
    EXPECT_EQ(text.ResolvePosition(SelectionEndPosition), 20);
}

TEST(MQRangeSpec, Sentences)
{
    const TextAccessor text("Hi there. Next one! Last\rMore.");
    struct Case {
        int32_t caret;
        MQRange expected;
    };
    // A sentence takes the blank behind it, so the first is (0,10), but stops before a return, so
    // the third is (20,24). Caret 9 stands between the full stop and its blank and takes the
    // sentences on both sides.
    const Case cases[] = {{5, At(0, 10)}, {12, At(10, 20)}, {22, At(20, 24)}, {9, At(0, 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        EXPECT_EQ(text.ResolveRange(MQSentenceRangeSpec(MQRangeSpec(c.caret))), c.expected);
    }
}

TEST(MQRangeSpec, SmartExtend)
{
    struct Case {
        const char* name;
        const char* text;
        MQRange inner;
        bool mode;
        MQRange expected;
    };
    // A blank after the range is preferred: "cat" at (4,7) grows to (4,8). With a comma there
    // instead, the blank before is taken and gives (3,7). A whole paragraph takes its return only
    // when the mode is true.
    const Case cases[] = {
        {"blankAfter", "the cat sat", At(4, 7), false, At(4, 8)},
        {"blankBeforeAtTheEnd", "the cat sat", At(8, 11), false, At(7, 11)},
        {"punctuationFollows", "the cat, too", At(4, 7), false, At(3, 7)},
        {"wholeParagraphTakesItsReturn", "One\rTwo\rThree", At(4, 7), true, At(4, 8)},
        {"wholeParagraphWithoutMode", "One\rTwo\rThree", At(4, 7), false, At(4, 7)},
        {"wholeText", "the cat", At(0, 7), true, At(0, 7)},
        // At the end a range takes only a blank before it: the last
        // paragraph keeps its break, a word keeps its letters.
        {"lastParagraphKeepsItsBreak", "One\rTwo", At(4, 7), false, At(4, 7)},
        {"lastParagraphKeepsItsBreakInMode", "One\rTwo", At(4, 7), true, At(4, 7)},
        {"lastCharacterAlone", "One\rTwo.", At(7, 8), false, At(7, 8)},
        {"tabBeforeAtTheEnd", "the\tcat", At(4, 7), false, At(3, 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextAccessor text(c.text);
        EXPECT_EQ(text.ResolveRange(MQSmartExtendRangeSpec(MQRangeSpec(c.inner), c.mode)), c.expected);
    }
}

TEST(MQRangeSpec, ClonesAreDeepAndOutliveTheirSource)
{
    TextAccessor text("One\rTwo");
    text.selection = At(1, 2);
    // The inner specification is a temporary that dies at the end of this statement, so the
    // paragraph specification has to keep a copy of its own.
    auto source = std::make_unique<MQParagraphRangeSpec>(1, *MQRangeSpec::Clone(SelectionSpec));
    const std::unique_ptr<MQRangeSpec> clone = MQRangeSpec::Clone(*source);
    // Destroyed before the clone resolves: a clone that shared the source's inner specification
    // would use freed memory below.
    source.reset();
    EXPECT_EQ(text.ResolveRange(*clone), At(0, 3));
    const MQRangeSpecStartOrEnd end(1, MQWordRangeSpec(MQRangeSpec(5), false));
    const MQRangeSpecStartOrEnd copy(end);
    // The word around 5 is (4,7) and end 1 of it is 7; the copy must carry both the end and the
    // nested word specification.
    EXPECT_EQ(text.ResolveRange(copy), At(7, 7));
    EXPECT_EQ(text.ResolveRange(*MQRangeSpec::Clone(MQPageRangeSpec(2))), At(200, 300));
    // The static specifications resolve against the accessor's selection at the time of the call.
    // Selection (1,2) lies in paragraph (0,4), whose text ends at 3, before the return.
    EXPECT_EQ(text.ResolveRange(SelectionParagraphTextEndSpec), At(3, 3));
    EXPECT_EQ(text.ResolveRange(SelectionParagraphSpec), At(0, 4));
}

} // namespace
