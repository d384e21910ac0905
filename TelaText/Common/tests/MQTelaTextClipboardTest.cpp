// Copies, scraps and pastes of real texts: range copies, the smart
// copy/paste state and its stream order, the scrap's stream form, the
// paragraph and smart-space rules of a paste, pastes and inserts undone and
// redone inside an outer group, refused sources and scrap data, and the
// plain text of ranges and sentences.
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
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds source and target texts from bytes, moves content between them and compares the resulting
// bytes, ranges and paragraph indents. ScrapOf makes a scrap whose state flags describe the edges
// of the copied range, and ScrapPaste turns those flags into extra returns or spaces around the
// content. For undo, Snapshot reduces a text to its bytes plus the left indent of its paragraphs,
// so that states before and after a group compare as strings. Source texts are kept in the
// fixture, while targets with their own undo manager are local to a test and must have that
// manager cleared before they go.
class MQTelaTextClipboardTest : public MQTelaTextFixture {
protected:
    // Sets one attribute over a range and leaves the others as they were: both records start
    // zeroed, and the mask is set to -1 just for the chosen attribute. A test can therefore lay
    // bold over 4 to 8 and then an adornment over the whole text without losing the bold.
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
        // This order must match the one Write uses and the one the expected flag lists are written
        // in, since a flag is known here by its position alone.
        return {s.startsParagraph, s.endsParagraph,    s.blankBefore,   s.blankAfter,
                s.wholeSentences,  s.startsWithReturn, s.endsWithReturn};
    }
    // A scrap of the range of a text made from the bytes.
    std::unique_ptr<MQTelaScrapText> ScrapOf(const std::string& bytes, MQRange range)
    {
        // The source is held by the fixture, so it is still alive when the scrap is used. A second
        // call replaces it, and the source of the earlier scrap goes with that.
        source = NewText();
        Fill(*source, bytes);
        return source->CopyToScrap(MQRangeSpec(range));
    }
    // An embedded object takes two positions in the text and reads as "[]" there, so offsets after
    // it move up by 2.
    void InsertEmbed(MQTelaText& target, std::int32_t offset)
    {
        const TeMemRef embed = TeNewEmbedRef(MQTextEngine::Memory(), kTeEmbedText, "obj", 0, 0, 0, 5, false);
        TeInsertEmbedRef(target.GetEngineRef(), embed, offset, 0, 0, 0, 0);
    }

    // Where each paragraph of the target starts, the empty one after a last
    // return included.
    static std::vector<std::int32_t> ParagraphStarts(const MQTelaText& target)
    {
        // Starts are found from the returns in the plain bytes: "One\rTwo\rThree" gives 0, 4 and
        // 8, and "New\r" gives 0 and 4, the latter being the text's end.
        const std::string bytes = Bytes(target);
        std::vector<std::int32_t> starts{0};
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r')
                starts.push_back(static_cast<std::int32_t>(i) + 1);
        }
        return starts;
    }
    // Each paragraph of the target, in order, gets the next left indent.
    static void Indent(MQTelaText& target, const std::vector<std::int32_t>& indents)
    {
        // The starts are read once before the loop; formatting a paragraph moves no characters, so
        // they stay valid. Surplus indents, or paragraphs without an indent, are left alone.
        const std::vector<std::int32_t> starts = ParagraphStarts(target);
        for (std::size_t i = 0; i < indents.size() && i < starts.size(); ++i) {
            TeParInfo par{};
            TeParInfo mask{};
            TeClearParInfo(par, 0);
            TeClearParInfo(mask, 0);
            // The value goes in one record and the -1 in the mask names the field to take from it,
            // so the rest of the paragraph's format is kept.
            par.left_indent = indents[i];
            mask.left_indent = -1;
            // An empty pair at the paragraph's start is enough, as a paragraph format applies to
            // the whole paragraph the position lies in.
            const TeSelectPair pair{starts[i], starts[i]};
            TeSetParInfo(target.GetEngineRef(), &pair, par, mask, 0);
        }
    }
    // The text, then the left indent of every paragraph.
    static std::string Snapshot(const MQTelaText& target)
    {
        // "One\rTwo\rThree" indented by 10, 20 and 30 gives "One\rTwo\rThree 10 20 30". A
        // paragraph that ends up with its neighbour's format changes the string even when the
        // characters are right.
        std::string out = Bytes(target);
        const TeMemRef record = target.GetEngineRef();
        for (const std::int32_t at : ParagraphStarts(target)) {
            out += " " + std::to_string(TeGetParFormatAt(record, at)->left_indent);
            // Balances the lock that fetching the format leaves on the paragraph records. The
            // indent has been copied into the string by then, so the pointer is not used after the
            // unlock.
            TeUnlockBlock(TeRecordOf(record).par_records);
        }
        return out;
    }
    // A source text of the bytes, its paragraphs indented from the indent on.
    MQTelaText* Paragraphs(const std::string& bytes, std::int32_t indent)
    {
        // The vector owns the texts through pointers, so the address handed out stays good when
        // later calls make the vector grow, and until the fixture goes.
        sources.push_back(NewText());
        Fill(*sources.back(), bytes);
        std::vector<std::int32_t> indents;
        // The paragraphs get indents 5 apart, the empty one after a last return included:
        // "New\rOld\r" from 70 gets 70, 75 and 80, which tells pasted paragraphs from one another
        // and from those of the target.
        for (std::size_t i = 0; i < ParagraphStarts(*sources.back()).size(); ++i)
            indents.push_back(indent + 5 * static_cast<std::int32_t>(i));
        Indent(*sources.back(), indents);
        return sources.back().get();
    }

    std::unique_ptr<MQTelaText> source;
    std::vector<std::unique_ptr<MQTelaText>> sources;
};

TEST_F(MQTelaTextClipboardTest, CopyRangeMakesAStandaloneTextWithoutAdornment)
{
    Fill("One bold word");
    SetStyle(*text, 4, 8, kTeAttrBold, -1);
    SetStyle(*text, 0, 13, kTeAttrAdornment, 3);
    text->GetData().SetLineAdjustment(-1);

    // The copy starts at 2, so the bold that covered 4 to 8 in the source covers 2 to 6 in the
    // copy. The adornment lay over the whole source, and yet the copy's runs must show none.
    const std::unique_ptr<MQTelaText> copy = text->CopyRange(MQRangeSpec(2, 9));
    EXPECT_EQ(Bytes(*copy), "e bold ");
    // The copy takes over the line adjustment set in the text's data but has no undo manager, so
    // changes to it are not recorded anywhere.
    EXPECT_EQ(copy->GetUndoMgr(), nullptr);
    EXPECT_EQ(copy->GetData().GetLineAdjustment(), -1);
    std::vector<std::pair<MQRange, bool>> runs;
    MQTelaRunIterator it(*copy, MQDocumentRangeSpec());
    // The iterator signals the end with a run that tests false, which stops the loop before that
    // run is read.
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
    // A newly made text is the yardstick, so the test need not name the default font and holds if
    // that default changes.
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
        // The edges of the text count as blanks, which is why "Alpha" at 0 has a blank before it.
        // A return just after the range counts too: 0 to 10 of "Alpha one.\rBeta two." has a blank
        // after, while 0 to 11 takes the return in and is followed by B, so it has none.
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
    // Joins two bytes into a word, the high byte first, which is the order the stream writes in.
    // The flags set above are the first, fourth, fifth and seventh, hence the ones at those
    // places.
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
    // "Int. House" is ten characters and its return sits at 10, so the range 0 to 11 takes the
    // return in and the scrap reports that it ends with one.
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
    // The state travels with the content. Without it a scrap read back would paste without the
    // breaks and spaces the copied edges call for.
    EXPECT_EQ(read.GetState(), scrap->GetState());
    EXPECT_EQ(read.GetType(), MQTelaScrapBase::DefaultType());
    EXPECT_EQ(MQTelaScrapBase::DefaultType(), 0x31202020u);

    // A scrap with no content has nothing to stream, so Write must stop with an assertion.
    // Reaching the line after the call means that it did not.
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

// PasteInto adds breaks alone and answers the offset where the content should then go. At 5 in
// "One\rTwo", inside the second paragraph, a scrap without its return needs a break on both sides:
// the text becomes "One\rT\r\rwo" and the answer is 6, between the two. A scrap that brings its
// own return needs just the one before it.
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
        // The scrap is left without content, so whatever the text gains comes from the breaks, and
        // these follow from the state and the offset.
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
    // The range 4 to 8 takes in the return after "Two". The scrap has no return of its own, so the
    // replaced one has to survive, or "Seven" and "Three" would run together.
    text->ScrapPaste(*word, MQRangeSpec(4, 8));
    EXPECT_EQ(Bytes(*text), "One\rSeven\rThree");

    const std::unique_ptr<MQTelaScrapText> paragraph = ScrapOf("Seven\rEight", {0, 6});
    Fill("One\rTwo\rThree");
    // Here the scrap is "Seven\r", six characters. Its own return stands in for the replaced one,
    // so the pasted range is 4 to 10 and no second break appears.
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
        // The smart spaces depend on the copied word having had blanks on both sides, so the cases
        // would show nothing if the state did not say so.
        ASSERT_TRUE(scrap->GetState().blankBefore && scrap->GetState().blankAfter);
        Fill(c.target);
        // A space is added just on a side where a letter would touch the word: both sides at 2 in
        // "abcd", one side next to an existing space, and none towards the text's start or end.
        text->ScrapPaste(*scrap, MQRangeSpec(c.at));
        EXPECT_EQ(Bytes(*text), c.expected);
    }
}

TEST_F(MQTelaTextClipboardTest, PasteIsOneUndoStepAndRefusesOtherSources)
{
    // Declared before the target and so destroyed after it: the text holds a pointer to the
    // manager for as long as it lives.
    MQUndoMgr undo;
    auto target = NewText(&undo);
    Fill(*target, "ab");
    source = NewText();
    Fill(*source, "XYZ");
    {
        // The group ends with this scope, and it has to end before Undo is called for the paste to
        // be there as one finished step.
        MQUndoGroup group(target.get(), kMQUndoPaste, false);
        EXPECT_EQ(target->PasteText(*source, MQRangeSpec(1)), (MQRange{1, 4}));
    }
    EXPECT_EQ(Bytes(*target), "aXYZb");
    undo.Undo();
    EXPECT_EQ(Bytes(*target), "ab");

    MQOtherKindOfText other;
    // A text of another kind and the target itself are both refused with the unset range. Refusal
    // must leave the bytes alone and must not leave drawing suppressed.
    EXPECT_EQ(target->PasteText(other, MQRangeSpec(1)), kUnsetRange);
    EXPECT_EQ(target->PasteText(*target, MQRangeSpec(1)), kUnsetRange);
    EXPECT_EQ(Bytes(*target), "ab");
    EXPECT_FALSE(target->IsDrawingSuppressed());
    undo.Clear(); // its records refer to the text
}

// Pastes and inserts recorded inside an outer group, with other steps
// around them: undone, the text and every paragraph's format are as before
// the group; redone, as after it; twice over.
TEST_F(MQTelaTextClipboardTest, PastesAndInsertsInsideAnOuterGroupUndoAndRedoToTheirPlaces)
{
    using Edit = std::function<void(MQTelaText&)>;
    struct Case {
        const char* name;
        std::vector<Edit> edits;
    };
    // With end left at -1 the paste goes in at a position; otherwise it replaces the range. The
    // inner group is the one a paste would open by itself, here nested inside the outer one.
    const auto paste = [this](const std::string& bytes, std::int32_t at, std::int32_t end = -1) {
        // The edit runs after this lambda has returned, so bytes and offsets are captured by
        // value. The fixture is captured by pointer and outlives the edits.
        return Edit([this, bytes, at, end](MQTelaText& target) {
            MQUndoGroup inner(&target, kMQUndoPaste, false);
            target.PasteText(*Paragraphs(bytes, 70), MQRangeSpec(at, end < 0 ? at : end));
        });
    };
    // A copy of the whole first paragraph of the bytes, its return included.
    const auto scrapPaste = [this](const std::string& bytes, std::int32_t at) {
        return Edit([this, bytes, at](MQTelaText& target) {
            MQTelaText* from = Paragraphs(bytes, 70);
            // The range ends just past the first return: in "New\rMore" that is at 3, so 0 to 4 is
            // copied. The bytes given must contain a return for this to select a paragraph.
            const std::unique_ptr<MQTelaScrapText> scrap =
                from->CopyToScrap(MQRangeSpec(0, static_cast<std::int32_t>(bytes.find('\r')) + 1));
            MQUndoGroup inner(&target, kMQUndoPaste, false);
            target.ScrapPaste(*scrap, MQRangeSpec(at));
        });
    };
    const auto insert = [](const std::string& bytes, std::int32_t at) {
        return Edit([bytes, at](MQTelaText& target) { target.InsertText(MQString(bytes), MQRangeSpec(at)); });
    };
    const auto insertAt = [](const std::string& bytes, std::int32_t at) {
        return Edit([bytes, at](MQTelaText& target) { target.InsertTextAt(MQString(bytes), MQRangeSpec(at), false, 0); });
    };
    const auto type = [](const std::string& bytes, std::int32_t at) {
        return Edit([bytes, at](MQTelaText& target) {
            // Typed text goes in at the selection rather than at a range passed along, so the
            // caret has to be placed first.
            target.SetSelectionRange(MQRangeSpec(at), 0);
            target.TypeText(MQString(bytes));
        });
    };
    const auto erase = [](std::int32_t start, std::int32_t end) {
        return Edit([start, end](MQTelaText& target) { target.DeleteRange(MQRangeSpec(start, end)); });
    };
    // "One\rTwo\rThree": paragraphs at 0, 4 and 8, the text ends at 13.
    const Case cases[] = {
        {"a paragraph pasted at a paragraph start", {paste("New\r", 4)}},
        {"two paragraphs pasted at a paragraph start", {paste("New\rOld\r", 4)}},
        {"a paragraph pasted at the start", {paste("New\r", 0)}},
        {"a paragraph pasted inside a paragraph", {paste("New\r", 6)}},
        {"a paragraph pasted at the end", {paste("\rNew", 13)}},
        {"a paragraph pasted after an insert", {insertAt("ab", 1), paste("New\r", 6)}},
        {"a paragraph pasted after typing", {type("ab", 2), paste("New\r", 6)}},
        {"a paragraph pasted before a deletion", {paste("New\r", 4), erase(0, 2)}},
        {"two pastes", {paste("New\r", 4), paste("Old\rMore\r", 0)}},
        {"a paragraph pasted over a paragraph", {paste("New\r", 4, 8), insertAt("x", 0)}},
        {"two paragraphs pasted over a word", {insertAt("x", 13), paste("New\rOld\r", 5, 7)}},
        {"a paragraph pasted over the last paragraph", {paste("New\r", 8, 13), paste("Old\r", 0, 2)}},
        {"text inserted at the start", {insert("ab", 0), insertAt("x", 5)}},
        {"text inserted in the middle", {insertAt("x", 2), insert("a\rb", 6), insertAt("y", 0)}},
        {"text inserted at the end", {insertAt("x", 0), insert("\rEnd", 14)}},
        {"a return inserted between pastes", {paste("New\r", 4), insert("\r", 2), paste("Old\r", 0)}},
        {"a paragraph's copy pasted inside a paragraph", {insertAt("ab", 0), scrapPaste("New\rMore", 7)}},
        {"a paragraph's copy pasted at a paragraph start", {scrapPaste("New\rMore", 4), insertAt("x", 0)}},
        {"a paragraph's copy pasted at the end", {scrapPaste("New\rMore", 13), erase(0, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQUndoMgr undo;
        auto target = NewText(&undo);
        Fill(*target, "One\rTwo\rThree");
        // Three different indents, all below the 70 the pasted paragraphs start from, make it
        // visible which paragraph a format came from after undo and redo.
        Indent(*target, {10, 20, 30});
        const std::string before = Snapshot(*target);
        {
            MQUndoGroup outer(target.get(), kMQUntypedChange, false);
            // The edits run in order and their offsets count in the text as the earlier ones left
            // it: after "ab" goes in at 1, the paragraph "Two" starts at 6 and no longer at 4.
            for (const Edit& edit : c.edits)
                edit(*target);
        }
        const std::string after = Snapshot(*target);
        // If the edits had no effect, the comparisons after undo and redo would hold without
        // proving anything.
        ASSERT_NE(after, before);
        // The inner groups must fold into the outer one, and filling and indenting must add no
        // step, or Undo would take back just part of the changes.
        ASSERT_EQ(undo.GetUndoCount(), 1u);
        // The second round undoes what a redo restored, so the records must still fit the text
        // after having been used in both directions.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            undo.Undo();
            EXPECT_EQ(Snapshot(*target), before) << "undone";
            undo.Redo();
            EXPECT_EQ(Snapshot(*target), after) << "redone";
        }
        undo.Clear();
    }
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
        // The pasted range counts the space that was added: at 2 in "ab" the five characters "
        // word" go in, which gives 2 to 7.
        EXPECT_EQ(target->ScrapMemoryPaste(memory, MQRangeSpec(2)), (MQRange{2, 7}));
    }
    EXPECT_EQ(Bytes(*target), "ab word");

    MQMemObject junk(64, 64);
    junk.Write("not a scrap at all", 18);
    // Data that does not hold a scrap fails while being read. The text must be as it was, and
    // drawing must not stay suppressed after the exception.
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
    // The text is "see[] it", so 1 to 7 covers "ee[] i", and taking the brackets out leaves "ee
    // i". Offsets always count the object's two positions, whichever form of the text is asked
    // for.
    EXPECT_EQ(text->GetText(MQRangeSpec(1, 7), false, true).str(), "ee i");
    // Just the adjacent pairs are taken out; the lone bracket at the end is ordinary text and
    // stays.
    EXPECT_EQ(MQTelaText::RemoveBrackets(MQString("a[]b[][]c[")).str(), "abc[");
    EXPECT_FALSE(text->EndsWithEmbeddedObject(MQDocumentRangeSpec()));
    InsertEmbed(*text, text->GetTextLength());
    EXPECT_TRUE(text->EndsWithEmbeddedObject(MQDocumentRangeSpec()));
    EXPECT_FALSE(text->EndsWithEmbeddedObject(MQRangeSpec(9, 10))) << "one character";
    // The second object fills 8 to 10. A range that ends at 9 takes in half of it and does not
    // count as ending with an object.
    EXPECT_FALSE(text->EndsWithEmbeddedObject(MQRangeSpec(0, 9)));

    Fill("loud Quiet");
    SetStyle(*text, 0, 4, kTeAttrAllCaps, -1);
    SetStyle(*text, 5, 10, kTeAttrLowercase, -1);
    // The first flag asks for the letters as their case styles show them. The stored characters do
    // not change, as the same call without the flag gives "loud Quiet" again.
    EXPECT_EQ(text->GetText(MQDocumentRangeSpec(), true, false).str(), "LOUD quiet");
    EXPECT_EQ(text->GetText(MQRangeSpec(2, 7), true, false).str(), "UD qu");
    EXPECT_EQ(text->GetText(MQDocumentRangeSpec(), false, false).str(), "loud Quiet");
    EXPECT_EQ(text->GetCharAt(0), 'L');
    EXPECT_EQ(text->GetCharAt(5), 'q');
    EXPECT_EQ(text->GetCharAt(4), ' ');
    // A position before the text or at its end reads as a space, so callers can look at a
    // neighbour without checking the bounds first.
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
        // The blank or return after a sentence belongs to it: position 10 is the space after
        // "thing." and still gives the first sentence, while 11 starts "Two! ".
        const MQSentence s = text->GetSentenceAt(c.at);
        EXPECT_EQ(s.GetText().str(), c.sentence);
        EXPECT_EQ(s.GetOffset(), c.offset);
    }
}

} // namespace
