// Copies, scraps and pastes of real texts: range copies, the smart
// copy/paste state and its stream order, the scrap's stream form, the
// paragraph and smart-space rules of a paste, refused sources and scrap
// data, and the plain text of ranges and sentences.
#include "TelaText/Common/MQSentence.h"
#include "TelaText/Common/MQSmartCopyPasteState.h"
#include "TelaText/Common/MQTelaRunIterator.h"
#include "TelaText/Common/MQTelaScrapText.h"

#include "TelaText/Common/tests/MQTelaTestSupport.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQUndoGroup.h"
#include "TelaText/Engine/TeEmbed.h"
#include "TelaText/Engine/TeFormatRuns.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeStyleRecord.h"

#include <vector>

namespace {

class MQTelaTextClipboardTest : public MQTelaTextFixture {
protected:
    void SetStyle(MQTelaText& target, std::int32_t start, std::int32_t end, int attribute, std::int16_t value)
    {
        TeStyleRecord style{};
        TeStyleRecord mask{};
        TeFillStyle(style, 0);
        TeFillStyle(mask, 0);
        style.attributes[attribute] = value;
        mask.attributes[attribute] = -1;
        const TeSelectPair pair{start, end};
        TeSetStyleRecord(target.GetEngineRef(), &pair, style, mask, 0);
    }
    static MQTelaRun FirstRun(MQTelaRunIterator& runs) { return runs.Next(); }
    // The flags in stream order.
    static std::vector<bool> Flags(const MQSmartCopyPasteState& s)
    {
        return {s.startsParagraph, s.endsParagraph,    s.blankBefore,   s.blankAfter,
                s.wholeSentences,  s.startsWithReturn, s.endsWithReturn};
    }
    // A scrap of the range of a text made from the bytes.
    std::unique_ptr<MQTelaScrapText> ScrapOf(const std::string& bytes, MQRange range)
    {
        source = NewText();
        Fill(*source, bytes);
        return source->CopyToScrap(MQRangeSpec(range));
    }
    void InsertEmbed(MQTelaText& target, std::int32_t offset)
    {
        const TeMemRef embed = TeNewEmbedRef(MQTextEngine::Memory(), kTeEmbedText, "obj", 0, 0, 0, 5, false);
        TeInsertEmbedRef(target.GetEngineRef(), embed, offset, 0, 0, 0, 0);
    }

    std::unique_ptr<MQTelaText> source;
};

TEST_F(MQTelaTextClipboardTest, CopyRangeMakesAStandaloneTextWithoutAdornment)
{
    Fill("One bold word");
    SetStyle(*text, 4, 8, kTeAttrBold, -1);
    SetStyle(*text, 0, 13, kTeAttrAdornment, 3);
    text->GetData().SetLineAdjustment(-1);

    const std::unique_ptr<MQTelaText> copy = text->CopyRange(MQRangeSpec(2, 9));
    EXPECT_EQ(Bytes(*copy), "e bold ");
    EXPECT_EQ(copy->GetUndoMgr(), nullptr);
    EXPECT_EQ(copy->GetData().GetLineAdjustment(), -1);
    std::vector<std::pair<MQRange, bool>> runs;
    MQTelaRunIterator it(*copy, MQDocumentRangeSpec());
    for (MQTelaRun run = it.Next(); run; run = it.Next()) {
        runs.emplace_back(run.GetRange(), (run.GetStyleBits() & 1u) != 0);
        EXPECT_EQ(run.GetAdornmentStyle(), 0);
    }
    EXPECT_EQ(runs, (std::vector<std::pair<MQRange, bool>>{{{0, 2}, false}, {{2, 6}, true}, {{6, 7}, false}}));
}

TEST_F(MQTelaTextClipboardTest, EmptyCopyHasTheDefaultFont)
{
    Fill("Some text");
    SetStyle(*text, 0, 9, kTeAttrAdornment, 2);
    const std::unique_ptr<MQTelaText> copy = text->CopyRange(MQRangeSpec(3));
    EXPECT_EQ(copy->GetTextLength(), 0);
    const MQTelaText fresh(nullptr, nullptr);
    TeStyleRecord copyStyle{};
    TeStyleRecord freshStyle{};
    TeStyleRecord mask{};
    TeGetStyleRecord(copy->GetEngineRef(), nullptr, 0, copyStyle, mask);
    TeGetStyleRecord(fresh.GetEngineRef(), nullptr, 0, freshStyle, mask);
    EXPECT_EQ(copyStyle.font_index, freshStyle.font_index);
    EXPECT_EQ(copyStyle.style_words[1], freshStyle.style_words[1]);
    EXPECT_EQ(copyStyle.attributes[kTeAttrAdornment], 0);
}

TEST_F(MQTelaTextClipboardTest, StateDescribesTheEdgesOfTheCopy)
{
    struct Case {
        const char* name;
        const char* text;
        MQRange range;
        // startsParagraph, endsParagraph, blankBefore, blankAfter,
        // wholeSentences, startsWithReturn, endsWithReturn
        std::vector<bool> flags;
    };
    const Case cases[] = {
        {"whole paragraph with its return", "Alpha one.\rBeta two.", {0, 11}, {1, 1, 1, 0, 1, 0, 1}},
        {"whole paragraph without its return", "Alpha one.\rBeta two.", {0, 10}, {1, 1, 1, 1, 1, 0, 0}},
        {"first word", "Alpha one.\rBeta", {0, 5}, {1, 0, 1, 1, 0, 0, 0}},
        {"word between letters", "abcdef", {2, 4}, {0, 0, 0, 0, 0, 0, 0}},
        {"last word to the end", "Alpha one", {6, 9}, {0, 1, 1, 1, 0, 0, 0}},
        {"a return first", "ab\rcd", {2, 4}, {0, 0, 0, 0, 0, 1, 0}},
        {"two whole sentences", "One. Two. Three.", {0, 9}, {1, 0, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.text);
        const MQSmartCopyPasteState state(*text, MQRangeSpec(c.range));
        EXPECT_EQ(Flags(state), c.flags);
    }
}

TEST_F(MQTelaTextClipboardTest, StateStreamsItsFlagsInOrder)
{
    MQSmartCopyPasteState state;
    EXPECT_EQ(Flags(state), std::vector<bool>(7, false));
    state.startsParagraph = true;
    state.blankAfter = true;
    state.wholeSentences = true;
    state.endsWithReturn = true;
    MQMemObject memory(64, 64);
    MQOStream out(memory);
    state.Write(out);
    ASSERT_EQ(memory.GetLength(), 14) << "seven 16-bit booleans";
    std::vector<int> words;
    for (int i = 0; i < 14; i += 2)
        words.push_back((memory.GetData()[i] << 8) | memory.GetData()[i + 1]);
    EXPECT_EQ(words, (std::vector<int>{1, 0, 0, 1, 1, 0, 1}));
    MQSmartCopyPasteState read;
    MQIStream in(memory);
    in.Rewind();
    read.Read(in);
    EXPECT_EQ(read, state);
}

TEST_F(MQTelaTextClipboardTest, ScrapRoundTripsAndNeedsContentToBeWritten)
{
    const std::unique_ptr<MQTelaScrapText> scrap = ScrapOf("Int. House\rDay", {0, 11});
    ASSERT_NE(scrap->GetContent(), nullptr);
    EXPECT_TRUE(scrap->StartsAtParagraphStart());
    EXPECT_TRUE(scrap->EndsWithReturn());
    MQMemObject memory(256, 256);
    MQOStream out(memory);
    out.WriteObject(*scrap);
    MQTelaScrapText read;
    MQIStream in(memory);
    in.Rewind();
    in.ReadObject(read);
    ASSERT_NE(read.GetContent(), nullptr);
    EXPECT_EQ(Bytes(*read.GetContent()), "Int. House\r");
    EXPECT_EQ(read.GetState(), scrap->GetState());
    EXPECT_EQ(read.GetType(), MQTelaScrapBase::DefaultType());
    EXPECT_EQ(MQTelaScrapBase::DefaultType(), 0x31202020u);

    MQTelaScrapText empty;
    MQMemObject other(64, 64);
    MQOStream into(other);
    try {
        empty.Write(into);
        ADD_FAILURE() << "a scrap without content was written";
    } catch (const MQAssert& failure) {
        EXPECT_EQ(failure.GetLine(), 240);
        EXPECT_STREQ(failure.GetFile(), "TelaText/Common/MQTelaScrapText");
    }
}

TEST_F(MQTelaTextClipboardTest, PasteIntoInsertsTheBreaksAParagraphPasteNeeds)
{
    struct Case {
        const char* name;
        bool endsWithReturn;
        std::int32_t offset;
        const char* expected;
        std::int32_t answer;
    };
    const Case cases[] = {
        {"paragraph start, scrap with its return", true, 4, "One\rTwo", 4},
        {"paragraph start, scrap without", false, 4, "One\r\rTwo", 4},
        {"middle, scrap without a return", false, 5, "One\rT\r\rwo", 6},
        {"middle, scrap with its return", true, 5, "One\rT\rwo", 6},
        {"paragraph end, scrap with its return", true, 7, "One\rTwo", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill("One\rTwo");
        MQTelaScrapText scrap;
        MQSmartCopyPasteState state;
        state.endsWithReturn = c.endsWithReturn;
        scrap.SetState(state);
        EXPECT_EQ(scrap.PasteInto(*text, c.offset), c.answer);
        EXPECT_EQ(Bytes(*text), c.expected);
    }
}

TEST_F(MQTelaTextClipboardTest, ScrapPasteOverAParagraphKeepsItsBreakUnlessTheScrapHasOne)
{
    const std::unique_ptr<MQTelaScrapText> word = ScrapOf("Seven", {0, 5});
    Fill("One\rTwo\rThree");
    text->ScrapPaste(*word, MQRangeSpec(4, 8));
    EXPECT_EQ(Bytes(*text), "One\rSeven\rThree");

    const std::unique_ptr<MQTelaScrapText> paragraph = ScrapOf("Seven\rEight", {0, 6});
    Fill("One\rTwo\rThree");
    const MQRange pasted = text->ScrapPaste(*paragraph, MQRangeSpec(4, 8));
    EXPECT_EQ(Bytes(*text), "One\rSeven\rThree");
    EXPECT_EQ(pasted, (MQRange{4, 10}));
}

TEST_F(MQTelaTextClipboardTest, SmartPasteAddsTheSpacesAWordNeeds)
{
    struct Case {
        const char* name;
        const char* target;
        std::int32_t at;
        const char* expected;
    };
    const Case cases[] = {
        {"between two letters", "abcd", 2, "ab word cd"},
        {"after a space", "ab cd", 3, "ab word cd"},
        {"before a space", "ab cd", 2, "ab word cd"},
        {"at the text's start", "cd", 0, "word cd"},
        {"at the text's end", "ab", 2, "ab word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<MQTelaScrapText> scrap = ScrapOf("a word here", {2, 6});
        ASSERT_TRUE(scrap->GetState().blankBefore && scrap->GetState().blankAfter);
        Fill(c.target);
        text->ScrapPaste(*scrap, MQRangeSpec(c.at));
        EXPECT_EQ(Bytes(*text), c.expected);
    }
}

TEST_F(MQTelaTextClipboardTest, PasteIsOneUndoStepAndRefusesOtherSources)
{
    MQUndoMgr undo;
    auto target = NewText(&undo);
    Fill(*target, "ab");
    source = NewText();
    Fill(*source, "XYZ");
    {
        MQUndoGroup group(target.get(), kMQUndoPaste, false);
        EXPECT_EQ(target->PasteText(*source, MQRangeSpec(1)), (MQRange{1, 4}));
    }
    EXPECT_EQ(Bytes(*target), "aXYZb");
    undo.Undo();
    EXPECT_EQ(Bytes(*target), "ab");

    MQOtherKindOfText other;
    EXPECT_EQ(target->PasteText(other, MQRangeSpec(1)), kUnsetRange);
    EXPECT_EQ(target->PasteText(*target, MQRangeSpec(1)), kUnsetRange);
    EXPECT_EQ(Bytes(*target), "ab");
    EXPECT_FALSE(target->IsDrawingSuppressed());
    undo.Clear(); // its records refer to the text
}

TEST_F(MQTelaTextClipboardTest, ScrapMemoryPasteTakesTheClipboardFormAndRefusesOtherData)
{
    const std::unique_ptr<MQTelaScrapText> scrap = ScrapOf("a word here", {2, 6});
    MQMemObject memory(256, 256);
    {
        MQODataStream out(memory);
        out.WriteObject(*scrap);
    }
    MQUndoMgr undo;
    auto target = NewText(&undo);
    Fill(*target, "ab");
    {
        MQUndoGroup group(target.get(), kMQUndoPaste, false);
        EXPECT_EQ(target->ScrapMemoryPaste(memory, MQRangeSpec(2)), (MQRange{2, 7}));
    }
    EXPECT_EQ(Bytes(*target), "ab word");

    MQMemObject junk(64, 64);
    junk.Write("not a scrap at all", 18);
    EXPECT_THROW(target->ScrapMemoryPaste(junk, MQRangeSpec(0)), MQFileException);
    EXPECT_EQ(Bytes(*target), "ab word");
    EXPECT_FALSE(target->IsDrawingSuppressed());

    // The scrap read from the memory is gone; its paste still undoes.
    undo.Undo();
    EXPECT_EQ(Bytes(*target), "ab");
    undo.Clear();
}

TEST_F(MQTelaTextClipboardTest, PlainTextOfRanges)
{
    Fill("see it");
    InsertEmbed(*text, 3);
    EXPECT_EQ(text->GetText(MQDocumentRangeSpec(), false, false).str(), "see[] it");
    EXPECT_EQ(text->GetText(MQDocumentRangeSpec(), false, true).str(), "see it");
    EXPECT_EQ(text->GetText(MQRangeSpec(1, 7), false, true).str(), "ee i");
    EXPECT_EQ(MQTelaText::RemoveBrackets(MQString("a[]b[][]c[")).str(), "abc[");
    EXPECT_FALSE(text->EndsWithEmbeddedObject(MQDocumentRangeSpec()));
    InsertEmbed(*text, text->GetTextLength());
    EXPECT_TRUE(text->EndsWithEmbeddedObject(MQDocumentRangeSpec()));
    EXPECT_FALSE(text->EndsWithEmbeddedObject(MQRangeSpec(9, 10))) << "one character";
    EXPECT_FALSE(text->EndsWithEmbeddedObject(MQRangeSpec(0, 9)));

    Fill("loud Quiet");
    SetStyle(*text, 0, 4, kTeAttrAllCaps, -1);
    SetStyle(*text, 5, 10, kTeAttrLowercase, -1);
    EXPECT_EQ(text->GetText(MQDocumentRangeSpec(), true, false).str(), "LOUD quiet");
    EXPECT_EQ(text->GetText(MQRangeSpec(2, 7), true, false).str(), "UD qu");
    EXPECT_EQ(text->GetText(MQDocumentRangeSpec(), false, false).str(), "loud Quiet");
    EXPECT_EQ(text->GetCharAt(0), 'L');
    EXPECT_EQ(text->GetCharAt(5), 'q');
    EXPECT_EQ(text->GetCharAt(4), ' ');
    EXPECT_EQ(text->GetCharAt(text->GetTextLength()), ' ');
    EXPECT_EQ(text->GetCharAt(-1), ' ');
}

TEST_F(MQTelaTextClipboardTest, SentenceAtAPosition)
{
    Fill("One thing. Two! Three?\rFour");
    struct Case {
        std::int32_t at;
        const char* sentence;
        std::int32_t offset;
    };
    const Case cases[] = {
        {12, "Two! ", 11}, {0, "One thing. ", 0}, {10, "One thing. ", 0},
        {18, "Three?\r", 16}, {25, "Four", 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const MQSentence s = text->GetSentenceAt(c.at);
        EXPECT_EQ(s.GetText().str(), c.sentence);
        EXPECT_EQ(s.GetOffset(), c.offset);
    }
}

} // namespace
