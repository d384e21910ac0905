// Undo blocks: typing, backspaces, range deletions, formats, areas and the
// document information undone and redone, the change counter, and a failed
// step that leaves the text as it was.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Edit/TeCopyPaste.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Base/TeFailFrame.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Format/TeFormatRuns.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Records/TeRun.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Edit/TeUndo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds the helpers the tests share. They keep one order: a TePrepareUndo call comes first and the
// edit follows, because the block has to record the text, formats or areas while they are still
// there. TePerformUndo then takes that block and hands back its inverse, and the test disposes of
// both.
class TeUndoTest : public TeEngineFixture {
protected:
    // Sends one byte through the typed-text path at the selection. The deleting keys go the same
    // way: 0x08 deletes backwards and 0x7F forwards, so a test can drive typing, Backspace and
    // forward Delete with this one call. It records no undo itself; a caller that wants a block
    // prepares it before the key.
    void Type(TeMemRef record, std::uint8_t key)
    {
        TeInsertText(record, &key, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
    }
    // The style pointer points into the record's style table, so the attribute is copied to a
    // local before the table is unlocked. Each lookup here is paired with one unlock; leaving it
    // out would let locks pile up over the loops that call this for every character.
    static bool BoldAt(TeMemRef record, std::int32_t offset)
    {
        const bool bold = TeGetStyleRecordAt(record, offset)->attributes[kTeAttrBold] != 0;
        TeUnlockBlock(TeRecordOf(record).style_records);
        return bold;
    }
    // The left indent of every paragraph, the empty one after a final
    // return included.
    std::vector<std::int32_t> Formats(TeMemRef record)
    {
        // The loop pushes before it searches, so even an empty text gives one entry. For "a\rb\r"
        // the starts are 0, 2 and 4: the search from 4, the text's end, finds nothing and the
        // function returns three indents, the last for the empty paragraph.
        const std::string text = TextOf(record);
        std::vector<std::int32_t> out;
        for (std::size_t start = 0;;) {
            out.push_back(TeGetParFormatAt(record, static_cast<std::int32_t>(start))->left_indent);
            TeUnlockBlock(TeRecordOf(record).par_records);
            start = text.find('\r', start);
            if (start == std::string::npos)
                return out;
            ++start;
        }
    }
    // Each paragraph of the text, in order, gets the next left indent.
    void Indent(TeMemRef record, const std::string& text, const std::vector<std::int32_t>& indents)
    {
        // The number of indents must not exceed the number of paragraphs, the empty last one
        // counted. When no further return is found, npos becomes -1 in 32 bits and start becomes
        // 0, which does no harm after the last indent but would send one more indent to the first
        // paragraph.
        std::int32_t start = 0;
        for (std::int32_t indent : indents) {
            // One character is enough to name a paragraph. For the empty paragraph at the text's
            // end the range reaches one past the text, as with {11, 12} in a text of 11
            // characters.
            const TeSelectPair paragraph{start, start + 1};
            Paragraphs(record, &paragraph, [&](TeParInfo& p, TeParInfo& m) {
                p.left_indent = indent;
                // The second argument works as a mask: -1 has all bits set, so the left indent is
                // taken from p and the other paragraph settings stay as they are.
                m.left_indent = -1;
            });
            start = static_cast<std::int32_t>(text.find('\r', static_cast<std::size_t>(start))) + 1;
        }
    }
    // [start, end) deleted, and the undo block of it.
    TeMemRef DeleteRange(TeMemRef record, std::int32_t start, std::int32_t end)
    {
        // The same range goes to the undo block and to the deletion. The block is prepared first,
        // while the characters and paragraph formats in the range can still be read.
        const TeSelectPair range{start, end};
        const TeMemRef block = TePrepareUndo(record, kTeUndoDeleteRange, &range);
        TeDeleteText(record, &range, kTeDrawNone);
        return block;
    }
    // text pasted over [start, end), and the undo block of it.
    TeMemRef PasteOver(TeMemRef record, std::int32_t start, std::int32_t end, const std::string& text)
    {
        // The pasted text comes from a record of its own, copied whole into a scrap, so the target
        // record is touched only by the paste itself.
        const TeMemRef source = Record(text);
        const TeSelectPair all{0, static_cast<std::int32_t>(text.size())};
        const TeMemRef scrap = TeCopySelection(source, &all);
        TeSetSelectRange(record, start, end, 0, false);
        // Both the selection to be replaced and the scrap to be pasted must be in place by now: no
        // range is given, and the block has to cover the text that goes as well as the text that
        // comes.
        const TeMemRef block = TePrepareUndo(record, kTeUndoPaste, nullptr, scrap);
        TePasteRecord(record, scrap, kTeSelectionStart, kTePasteWithFormats, kTeDrawNone);
        // The scrap goes before the block is ever performed, so the undo and redo in the callers
        // have to work from what the block and the record hold.
        TeDisposeRecord(scrap);
        return block;
    }
    static std::pair<std::int32_t, std::int32_t> Selection(TeMemRef record)
    {
        std::int32_t start = 0;
        std::int32_t end = 0;
        TeGetSelection(record, &start, &end);
        return {start, end};
    }
};

TEST_F(TeUndoTest, ThreeTypedCharactersMakeOneBlockWhoseInversePutsThemBack)
{
    const TeMemRef record = Record("ab");
    TeSetSelectRange(record, 2, 2, 0, false);
    TeMemRef block = kTeNoBlock;
    for (std::uint8_t key : {'x', 'y', 'z'}) {
        // The block of the keys so far is passed in and the returned one kept, so the run of keys
        // grows a single block. The first round passes kTeNoBlock, which starts a new one.
        block = TePrepareUndo(record, kTeUndoTyping, nullptr, block);
        Type(record, key);
    }
    ASSERT_NE(block, kTeNoBlock);
    // The block describes the text the typing put in, not the text before it: the caret stood at 2
    // and three keys followed, so the range is [2, 5).
    EXPECT_EQ(TeBlockPtr<TeUndoBlock>(block)->start, 2);
    EXPECT_EQ(TeBlockPtr<TeUndoBlock>(block)->end, 5);
    EXPECT_EQ(TextOf(record), "abxyz");

    // Both numbers are read after the typing, so the checks below measure only the undo and the
    // redo. One performed step moves the count by one, though the block stands for three keys, and
    // the redo returns it to exactly this value.
    const std::int32_t counter = TeGetChangeCount(record);
    const std::int64_t stamp = TeGetChangeStamp(record);
    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "ab");
    EXPECT_EQ(TeGetChangeCount(record), counter - 1);
    // The count steps back, the stamp does not: a kept copy keys on it.
    const std::int64_t undoneStamp = TeGetChangeStamp(record);
    EXPECT_GT(undoneStamp, stamp);
    ASSERT_NE(undone.inverse, kTeNoBlock);
    EXPECT_EQ(TeGetUndoVerb(undone.inverse), -1);
    // Typing that is undone comes back as a paste: the removed "xyz" is put in again as one piece,
    // not key by key. The negative sign marks the block as an inverse, a redo rather than an undo.
    EXPECT_EQ(TeBlockPtr<TeUndoBlock>(undone.inverse)->kind, -kTeUndoPaste);

    const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
    EXPECT_EQ(redone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "abxyz");
    EXPECT_EQ(TeGetChangeCount(record), counter);
    EXPECT_GT(TeGetChangeStamp(record), undoneStamp);
    // Performing a block does not use it up. The original, its inverse and the inverse of that are
    // three separate blocks, and the test has to dispose of each.
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
    TeDisposeUndo(redone.inverse);
}

// The text an undo or a redo selects extends and shrinks at its end, as a
// range made forwards does: Shift and an arrow after Redo moved its start
// instead, the extension anchor left at the caret the paste had moved on.
TEST_F(TeUndoTest, TheTextAStepSelectsExtendsFromItsEnd)
{
    using Range = std::pair<std::int32_t, std::int32_t>;
    struct Case {
        const char* name;
        bool typing; // else a range deleted
        bool redo;
        Range selected;
    };
    const Case cases[] = {
        {"typing redone", true, true, {1, 4}},
        {"a deleted range undone", false, false, {4, 8}},
        {"a deleted range undone after a redo", false, true, {4, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each direction starts from a fresh record, since moving the selection would spoil it for
        // the second. From {1, 4} a step of 1 must give {1, 5} and a step of -1 must give {1, 3};
        // an anchor at the wrong end would move the 1 instead.
        for (const std::int32_t delta : {1, -1}) {
            SCOPED_TRACE(delta);
            const TeMemRef record = Record(c.typing ? "ab" : "one two three");
            std::vector<TeMemRef> blocks;
            if (c.typing) {
                TeSetSelectRange(record, 1, 1, 0, false);
                TeMemRef block = kTeNoBlock;
                for (std::uint8_t key : {'x', 'y', 'z'}) {
                    block = TePrepareUndo(record, kTeUndoTyping, nullptr, block);
                    Type(record, key);
                }
                // The list starts with the block of the edit itself; the loop below adds the
                // inverses, and its last entry is the one to perform next.
                blocks.push_back(block);
            } else {
                const TeSelectPair range{4, 8};
                blocks.push_back(TePrepareUndo(record, kTeUndoDeleteRange, &range));
                TeDeleteText(record, &range, kTeDrawNone);
            }
            // Undo, then redo, then undo again for the deletion's second case.
            const int steps = c.typing ? 2 : (c.redo ? 3 : 1);
            // Each round performs the newest block and appends its inverse, so the rounds
            // alternate between undo and redo. Typing takes two rounds and ends on a redo; the
            // deletion takes one, or three to end on an undo that came after a redo.
            for (int i = 0; i < steps; ++i) {
                const TeUndoResult result = TePerformUndo(record, blocks.back(), true, kTeDrawNone);
                ASSERT_EQ(result.status, kTeOK);
                blocks.push_back(result.inverse);
            }
            ASSERT_EQ(Selection(record), c.selected);
            // The extension must go from the anchor the performed step left behind, so the two
            // flags are given together. A plain selection check would miss a wrong anchor, because
            // the selection looks the same until it is extended.
            TeMoveSelection(record, delta, kTeModExtend | kTeModFromAnchor, false);
            EXPECT_EQ(Selection(record), (Range{c.selected.first, c.selected.second + delta}));
            for (const TeMemRef block : blocks)
                TeDisposeUndo(block);
        }
    }
}

TEST_F(TeUndoTest, BackspacesComeBackInTextOrderWithTheirStyles)
{
    const TeMemRef record = Record("axyz");
    // Only the "y" is bold, the middle one of the three characters the Backspaces will take. If
    // the styles came back in the order of the keys, or as one style for the whole run, the bold
    // would be lost or spread over its neighbours.
    SetAttribute(record, 2, 3, kTeAttrBold, 1);
    TeSetSelectRange(record, 4, 4, 0, false);
    TeMemRef block = kTeNoBlock;
    for (int i = 0; i < 3; ++i) {
        block = TePrepareUndo(record, kTeUndoBackspace, nullptr, block);
        Type(record, 0x08);
    }
    EXPECT_EQ(TextOf(record), "a");
    ASSERT_NE(block, kTeNoBlock);
    const TeMemRef deleted = TeBlockPtr<TeUndoBlock>(block)->deleted;
    ASSERT_EQ(TeBlockCount(deleted), 3);
    // The deleted characters are stored in the order of the keys: "z" went first and has index 0,
    // "x" went last and has index 2. The undo therefore has to read the list backwards to give
    // "xyz" again.
    EXPECT_EQ(TeBlockPtr<TeDeletedChar>(deleted, 0)->byte, 'z');
    EXPECT_EQ(TeBlockPtr<TeDeletedChar>(deleted, 2)->byte, 'x');

    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "axyz");
    EXPECT_FALSE(BoldAt(record, 1));
    EXPECT_TRUE(BoldAt(record, 2));
    EXPECT_FALSE(BoldAt(record, 3));
    // Redoing takes them out again.
    const TeUndoResult redone = TePerformUndo(record, undone.inverse, false, kTeDrawNone);
    EXPECT_EQ(redone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "a");
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
}

// Undone, deleting keys leave the caret where it stood before them:
// Backspaces after the text put back, forward deletes before it, where
// they deleted (the caret stood after the text they put back).
TEST_F(TeUndoTest, DeletingKeysUndoneLeaveTheCaretWhereItStoodBefore)
{
    struct Case {
        const char* name;
        std::uint8_t key;
        std::int16_t verb;
        std::int32_t caret;
    };
    // Both cases delete "de" from "abcdefg", one from behind at 5 and one from the front at 3. The
    // text is the same after the keys and after the undo, so only the caret can tell the two kinds
    // of block apart.
    const Case cases[] = {
        {"two Backspaces", 0x08, kTeUndoBackspace, 5},
        {"two forward deletes", 0x7F, kTeUndoForwardDelete, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("abcdefg");
        TeSetSelectRange(record, c.caret, c.caret, 0, false);
        TeMemRef block = kTeNoBlock;
        for (int i = 0; i < 2; ++i) {
            block = TePrepareUndo(record, c.verb, nullptr, block);
            Type(record, c.key);
        }
        ASSERT_EQ(TextOf(record), "abcfg");
        const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
        ASSERT_EQ(undone.status, kTeOK);
        EXPECT_EQ(TextOf(record), "abcdefg");
        // An empty selection at the old caret is expected, not the restored text selected as after
        // a deleted range: 5 for the Backspaces, 3 for the forward deletes.
        EXPECT_EQ(Selection(record), (std::pair{c.caret, c.caret}));
        TeDisposeUndo(block);
        TeDisposeUndo(undone.inverse);
    }
}

TEST_F(TeUndoTest, ABackspaceAtTheStartRecordsNothing)
{
    const TeMemRef record = Record("abc");
    TeSetSelectRange(record, 0, 0, 0, false);
    // With the caret at 0 there is no character before it to keep, so no block is made. A caller
    // has to expect kTeNoBlock here and must not read or perform the result unchecked.
    EXPECT_EQ(TePrepareUndo(record, kTeUndoBackspace, nullptr, kTeNoBlock), kTeNoBlock);
}

TEST_F(TeUndoTest, ADeletedRangeComesBackSelected)
{
    const TeMemRef record = Record("one two three");
    // The range [4, 8) is "two " with its space, so the text left is "one three". The undo has to
    // put the piece back at 4 and select it.
    const TeSelectPair range{4, 8};
    const TeMemRef block = TePrepareUndo(record, kTeUndoDeleteRange, &range);
    ASSERT_NE(block, kTeNoBlock);
    TeDeleteText(record, &range, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "one three");
    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "one two three");
    EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{4, 8}));
    const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "one three");
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
    TeDisposeUndo(redone.inverse);
}

// Deletions that join paragraphs of different formats: undo gives every
// paragraph its format back, redo the joined formats again, and undoing the
// redo the first formats once more.
TEST_F(TeUndoTest, DeletionsThatJoinParagraphsComeBackWithEveryParagraphsFormat)
{
    // The ways differ in what goes to TePrepareUndo: an explicit range, the selection, a growing
    // run of keys, or a selection together with a scrap. Each has to save the paragraph formats
    // that the deletion will drop.
    enum How { kRange, kSelectedBackspace, kBackspaces, kForwardDeletes, kPasteOver };
    struct Case {
        const char* name;
        How how;
        std::int32_t start;
        std::int32_t end; // the range's end, or the number of keys
        const char* text;
        std::vector<std::int32_t> formats;
    };
    // A heading between two action paragraphs, a cue and its speech; the
    // empty paragraph after the last return keeps the default format.
    const std::string script = "He waits.\rINT. HOUSE\rRain falls.\rANN\rHi.\r";
    const std::vector<std::int32_t> indents = {10, 20, 10, 40, 50};
    const std::vector<std::int32_t> before = {10, 20, 10, 40, 50, 0};
    const std::string joined = "He waits.INT. HOUSE\rRain falls.\rANN\rHi.\r";
    const std::vector<std::int32_t> joinedFormats = {10, 10, 40, 50, 0};
    // The returns in the script stand at 9, 20, 32, 36 and 40, and its length is 41. The range [5,
    // 13) thus takes "its.", the return at 9 and "INT", while twelve forward Deletes from 9 take
    // both the return at 9 and the one at 20. Each return deleted removes one entry from the
    // formats.
    const Case cases[] = {
        {"the return before a differently formatted paragraph", kRange, 9, 10, joined.c_str(), joinedFormats},
        {"a range across a return", kRange, 5, 13, "He wa. HOUSE\rRain falls.\rANN\rHi.\r", joinedFormats},
        {"a range across two returns", kRange, 5, 25, "He wa falls.\rANN\rHi.\r", {10, 40, 50, 0}},
        {"the last return", kRange, 40, 41, "He waits.\rINT. HOUSE\rRain falls.\rANN\rHi.", indents},
        {"a selected return deleted by Backspace", kSelectedBackspace, 9, 10, joined.c_str(), joinedFormats},
        {"Backspace at a paragraph start", kBackspaces, 10, 1, joined.c_str(), joinedFormats},
        {"Backspace at the empty last paragraph", kBackspaces, 41, 1,
         "He waits.\rINT. HOUSE\rRain falls.\rANN\rHi.", indents},
        {"Backspaces from inside a paragraph over its start", kBackspaces, 12, 3,
         "He waits.T. HOUSE\rRain falls.\rANN\rHi.\r", joinedFormats},
        {"forward Delete at a paragraph end", kForwardDeletes, 9, 1, joined.c_str(), joinedFormats},
        {"a paste over a range across a return", kPasteOver, 5, 13, "He waXY. HOUSE\rRain falls.\rANN\rHi.\r",
         joinedFormats},
        {"forward Deletes over a paragraph end", kForwardDeletes, 7, 4, "He waitNT. HOUSE\rRain falls.\rANN\rHi.\r",
         joinedFormats},
        {"forward Deletes over two paragraph ends", kForwardDeletes, 9, 12, "He waits.Rain falls.\rANN\rHi.\r",
         {10, 40, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(script);
        Indent(record, script, indents);
        // The default indent of 0 at the end is checked before anything is deleted, so a later
        // mismatch comes from the deletion or its undo and not from the setup.
        ASSERT_EQ(Formats(record), before);

        TeMemRef block = kTeNoBlock;
        if (c.how == kRange) {
            block = DeleteRange(record, c.start, c.end);
        } else if (c.how == kPasteOver) {
            block = PasteOver(record, c.start, c.end, "XY");
        } else if (c.how == kSelectedBackspace) {
            TeSetSelectRange(record, c.start, c.end, 0, false);
            // One key takes the whole selection, so there is no earlier block to pass on. The verb
            // is still Backspace; the selection decides that a range is deleted rather than one
            // character.
            block = TePrepareUndo(record, kTeUndoBackspace, nullptr);
            Type(record, 0x08);
        } else {
            TeSetSelectRange(record, c.start, c.start, 0, false);
            const bool back = c.how == kBackspaces;
            // In the key cases the end field is a count. Three Backspaces from 12 delete the
            // characters at 11, 10 and 9, the last of them the return, and all three must end up
            // in one block.
            for (std::int32_t i = 0; i < c.end; ++i) {
                block = TePrepareUndo(record, back ? kTeUndoBackspace : kTeUndoForwardDelete, nullptr, block);
                Type(record, back ? 0x08 : 0x7F);
            }
        }
        ASSERT_NE(block, kTeNoBlock);
        // The text is asserted first because the formats are listed by paragraph: with a wrong
        // text the comparison after it would mean nothing.
        ASSERT_EQ(TextOf(record), c.text);
        // The joined paragraph takes the first one's format, the later ones
        // keep theirs.
        EXPECT_EQ(Formats(record), c.formats) << "deleted";

        const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
        EXPECT_EQ(undone.status, kTeOK);
        EXPECT_EQ(TextOf(record), script);
        EXPECT_EQ(Formats(record), before) << "undone";
        ASSERT_NE(undone.inverse, kTeNoBlock);
        const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
        EXPECT_EQ(redone.status, kTeOK);
        EXPECT_EQ(TextOf(record), c.text);
        EXPECT_EQ(Formats(record), c.formats) << "redone";
        ASSERT_NE(redone.inverse, kTeNoBlock);
        // The third step performs the inverse of an inverse. It shows that a redo saves the
        // formats it is about to drop again, just as the first deletion did, and does not merely
        // replay the text.
        const TeUndoResult again = TePerformUndo(record, redone.inverse, false, kTeDrawNone);
        EXPECT_EQ(again.status, kTeOK);
        EXPECT_EQ(TextOf(record), script);
        EXPECT_EQ(Formats(record), before) << "undone again";
        for (TeMemRef b : {block, undone.inverse, redone.inverse})
            TeDisposeUndo(b);
    }
}

// Text put in at the start of the empty paragraph after the last return,
// ending in a return of its own: its undo deletes a whole last paragraph,
// and the empty one after it must keep its format, not take the one before.
TEST_F(TeUndoTest, WholeParagraphsPutInAtTheEmptyLastParagraphUndoToItsFormat)
{
    enum How { kTyped, kInsertAt, kPaste };
    struct Case {
        const char* name;
        How how;
        const char* text;
    };
    const Case cases[] = {
        {"a typed return", kTyped, "\r"},
        {"a typed paragraph", kTyped, "Go.\r"},
        {"two paragraphs inserted", kInsertAt, "A\rB\r"},
        {"a paragraph pasted", kPaste, "Rain.\r"},
    };
    const std::string script = "INT. HOUSE\r";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(script);
        // The empty paragraph after the return gets 60, unlike the 20 of the heading. With equal
        // or default indents, an undo that took the format of the paragraph before would go
        // unnoticed.
        Indent(record, script, {20, 60});
        ASSERT_EQ(Formats(record), (std::vector<std::int32_t>{20, 60}));
        // The script has 11 characters, so the new text starts at 11, in the empty last paragraph.
        // For "Go.\r" the undo deletes [11, 15) and the paragraph left at 11 must again have the
        // indent 60.
        const auto at = static_cast<std::int32_t>(script.size());
        const std::string piece = c.text;
        const auto length = static_cast<std::int32_t>(piece.size());
        TeSetSelectRange(record, at, at, 0, false);
        TeMemRef block = kTeNoBlock;
        if (c.how == kTyped) {
            for (const char key : piece) {
                block = TePrepareUndo(record, kTeUndoTyping, nullptr, block);
                Type(record, static_cast<std::uint8_t>(key));
            }
        } else if (c.how == kInsertAt) {
            // This verb takes its place from the two values, offset and length, instead of the
            // selection. They must match the insertion below, since the undo deletes just that
            // range.
            const std::int32_t values[] = {at, length};
            block = TePrepareUndo(record, kTeUndoInsertAt, values);
            TeInsertText(record, reinterpret_cast<const std::uint8_t*>(piece.data()), length, at, kTeInsertBlock, 0,
                         kTeDrawNone);
        } else {
            block = PasteOver(record, at, at, piece);
        }
        ASSERT_NE(block, kTeNoBlock);
        ASSERT_EQ(TextOf(record), script + piece);
        // The formats after the edit are taken from the record rather than written out, as the
        // redo has only to reach them again. The one fixed demand is that the empty last paragraph
        // still has 60.
        const std::vector<std::int32_t> after = Formats(record);
        ASSERT_EQ(after.back(), 60);

        const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
        EXPECT_EQ(undone.status, kTeOK);
        EXPECT_EQ(TextOf(record), script);
        EXPECT_EQ(Formats(record), (std::vector<std::int32_t>{20, 60})) << "undone";
        ASSERT_NE(undone.inverse, kTeNoBlock);
        const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
        EXPECT_EQ(TextOf(record), script + piece);
        EXPECT_EQ(Formats(record), after) << "redone";
        ASSERT_NE(redone.inverse, kTeNoBlock);
        // The last undo passes false, and whatever it returns as the inverse goes straight to
        // TeDisposeUndo, which is also given kTeNoBlock elsewhere in these tests.
        TeDisposeUndo(TePerformUndo(record, redone.inverse, false, kTeDrawNone).inverse);
        EXPECT_EQ(TextOf(record), script);
        EXPECT_EQ(Formats(record), (std::vector<std::int32_t>{20, 60})) << "undone again";
        for (TeMemRef b : {block, undone.inverse, redone.inverse})
            TeDisposeUndo(b);
    }
}

// The hook below is a plain function whose arguments don't include the memory globals that TeRaise
// needs, so it finds them here. A test must set this before the hook can run; until then it is
// null.
TeMemGlobals* gFailMemory = nullptr;
// Fails a step on purpose. The notify hook is called with several verbs, and only 1 raises the
// memory error; any other verb passes, so the hook can be installed without disturbing other
// calls.
void FailWhenPerformed(TeMemRef, TeMemRef, const void*, std::int16_t verb)
{
    if (verb == 1)
        TeRaise(*gFailMemory, kTeMemoryFull, kTeNoBlock);
}

TEST_F(TeUndoTest, AFailedStepReportsItselfAndLeavesTheTextAsItWas)
{
    const TeMemRef record = Record("ab");
    TeSetSelectRange(record, 2, 2, 0, false);
    TeMemRef block = kTeNoBlock;
    for (std::uint8_t key : {'x', 'y'}) {
        block = TePrepareUndo(record, kTeUndoTyping, nullptr, block);
        Type(record, key);
    }
    // The count is read after the typing and before the failing step, so the check at the end
    // shows that a failed undo does not step it back.
    const std::int32_t counter = TeGetChangeCount(record);
    gFailMemory = &mMemory;
    // The hook goes in only after the blocks are made and the keys typed, so that the one call it
    // can break is the step performed next.
    TeRecordOf(record).hooks.procs[kTeHookUndoNotify] = TeProcTable::Register<TeUndoNotifyHook>(FailWhenPerformed);
    const TeUndoResult result = TePerformUndo(record, block, true, kTeDrawNone);
    // The raised error does not reach the test: it ends inside TePerformUndo and comes back as the
    // status. With no inverse returned, there is only the original block to dispose of.
    EXPECT_EQ(result.status, kTeMemoryFull);
    EXPECT_EQ(result.inverse, kTeNoBlock);
    EXPECT_EQ(TextOf(record), "abxy");
    EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{4, 4}));
    EXPECT_EQ(TeGetChangeCount(record), counter);
    TeDisposeUndo(block);
}

// A step that fails after it changed the text puts back what it changed,
// undone or redone: the text, every paragraph's format and the bold words,
// in the paragraphs around the step and far from it, the selection and the
// change counter.
TEST_F(TeUndoTest, AFailedStepPutsBackEveryParagraphAroundItAndFarFromIt)
{
    enum How { kTyping, kBackspaces, kForwardDeletes, kRange, kPasteOver, kFormats };
    struct Case {
        const char* name;
        How how;
        std::int32_t start;
        std::int32_t end; // the range's end, or the number of keys
    };
    // Seven paragraphs of different indents begin at 0, 8, 16, 26, 35, 44 and 52, and the text is
    // 62 long. Each paragraph has its own format, so one restored from a neighbour shows up in the
    // comparison.
    const std::string script = "Aa one.\rBb two.\rCc three.\rDd four.\rEe five.\rFf six.\rGg seven.\r";
    const std::vector<std::int32_t> indents = {10, 20, 30, 40, 50, 60, 70};
    const Case cases[] = {
        {"typing inside a paragraph", kTyping, 20, 2},
        {"typing at the text's end", kTyping, static_cast<std::int32_t>(script.size()), 2},
        {"Backspaces joining two paragraphs", kBackspaces, 28, 2},
        {"forward Deletes over a paragraph end", kForwardDeletes, 17, 3},
        {"a range across two returns", kRange, 12, 31},
        {"a range from the text's start", kRange, 0, 9},
        {"a paste over a range across a return", kPasteOver, 20, 30},
        {"bold over two paragraphs", kFormats, 20, 30},
    };
    // Reads the bold flag of every character instead of the runs, so the comparison is about how
    // the text looks and does not depend on how the runs are split or which record they use.
    const auto bold = [&](TeMemRef record) {
        std::vector<bool> out;
        for (std::int32_t o = 0; o < static_cast<std::int32_t>(TextOf(record).size()); ++o)
            out.push_back(BoldAt(record, o));
        return out;
    };
    gFailMemory = &mMemory;
    // Registered once for all cases, while each new record gets it in its hook table only for the
    // length of the failing step.
    const TeProcId fail = TeProcTable::Register<TeUndoNotifyHook>(FailWhenPerformed);
    for (const bool redo : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (redo ? ", redone" : ", undone"));
            const TeMemRef record = Record(script);
            Indent(record, script, indents);
            SetAttribute(record, 3, 6, kTeAttrBold, 1);
            // The first bold run is "one" at [3, 6), which the range from 0 to 9 deletes with its
            // text. The second, [49, 53), goes from the "x" of "six" over a return to the first
            // "G", well past every range in the list; its runs must return to the same offsets
            // after the text before them has grown or shrunk.
            SetAttribute(record, 49, 53, kTeAttrBold, 1);
            TeMemRef block = kTeNoBlock;
            if (c.how == kTyping || c.how == kBackspaces || c.how == kForwardDeletes) {
                TeSetSelectRange(record, c.start, c.start, 0, false);
                const std::int16_t verb = c.how == kTyping       ? kTeUndoTyping
                                          : c.how == kBackspaces ? kTeUndoBackspace
                                                                 : kTeUndoForwardDelete;
                const std::uint8_t key = c.how == kTyping ? 'x' : c.how == kBackspaces ? 0x08 : 0x7F;
                for (std::int32_t i = 0; i < c.end; ++i) {
                    block = TePrepareUndo(record, verb, nullptr, block);
                    Type(record, key);
                }
            } else if (c.how == kRange) {
                block = DeleteRange(record, c.start, c.end);
            } else if (c.how == kPasteOver) {
                // The pasted text has a return of its own, so the paste removes one paragraph end
                // and adds another. The number of paragraphs stays the same while their formats do
                // not, which a mere count would miss.
                block = PasteOver(record, c.start, c.end, "XY\rZ");
            } else {
                TeSetSelectRange(record, c.start, c.end, 0, false);
                block = TePrepareUndo(record, kTeUndoFormats, nullptr);
                SetAttribute(record, c.start, c.end, kTeAttrBold, 1);
            }
            ASSERT_NE(block, kTeNoBlock);
            // By default the failing step is the undo of the edit. For the second pass the undo is
            // performed for real first, without the hook, and the failing step becomes its
            // inverse.
            TeMemRef step = block;
            TeMemRef done = kTeNoBlock;
            if (redo) {
                const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
                ASSERT_EQ(undone.status, kTeOK);
                ASSERT_NE(undone.inverse, kTeNoBlock);
                // The inverse is kept under a second name so it can be disposed of at the end. In
                // the undo pass that name stays kTeNoBlock, and TeDisposeUndo is still called with
                // it.
                step = done = undone.inverse;
            }
            // The state is taken after the optional undo and just before the failing step. It is
            // this state, not the original script, that the step has to put back.
            const std::string text = TextOf(record);
            const std::vector<std::int32_t> formats = Formats(record);
            const std::vector<bool> bolds = bold(record);
            const auto selection = Selection(record);
            const std::int32_t counter = TeGetChangeCount(record);
            TeRecordOf(record).hooks.procs[kTeHookUndoNotify] = fail;
            const TeUndoResult result = TePerformUndo(record, step, true, kTeDrawNone);
            // The hook comes out before the checks and the disposals, so nothing after the failing
            // step can raise an error outside TePerformUndo.
            TeRecordOf(record).hooks.procs[kTeHookUndoNotify] = kTeNoOp;
            EXPECT_EQ(result.status, kTeMemoryFull);
            EXPECT_EQ(result.inverse, kTeNoBlock);
            EXPECT_EQ(TextOf(record), text);
            EXPECT_EQ(Formats(record), formats);
            EXPECT_EQ(bold(record), bolds);
            EXPECT_EQ(Selection(record), selection);
            EXPECT_EQ(TeGetChangeCount(record), counter);
            TeDisposeUndo(block);
            TeDisposeUndo(done);
        }
    }
}

// The three procs below write to this one list, in the order they are called, with the reason
// number in the text. It outlives a test, so a test clears it right before the step it wants to
// hear about.
std::vector<std::string> gFormatCalls;
void NoteRelease(TeMemRef, TeGlobals*, std::int16_t reason, TeMemRef, TeStyleRecord*)
{
    gFormatCalls.push_back("release " + std::to_string(reason));
}
void NoteDuplicate(TeMemRef, TeMemRef, std::int16_t reason, TeMemRef, TeStyleRecord*)
{
    gFormatCalls.push_back("duplicate " + std::to_string(reason));
}
void NoteParDuplicate(TeMemRef, TeMemRef, std::int16_t reason, TeMemRef, TeParInfo*)
{
    gFormatCalls.push_back("par duplicate " + std::to_string(reason));
}

// A format step given its range keeps only the runs around it. Random
// character and paragraph format changes, each recorded with its range
// (a few with every format),
// undone all and redone all: after every step the runs and both tables are
// exactly what they were, though records were purged and renumbered in
// between.
TEST_F(TeUndoTest, FormatStepsOfARangeUndoAndRedoToTheFormatsAsTheyWere)
{
    // Holds the runs as pairs of start and table index along with both tables. Since the indexes
    // are compared too, it isn't enough that the text looks the same: records must be back in the
    // places they had in the tables.
    struct Snapshot {
        std::vector<std::pair<std::int32_t, std::uint16_t>> styleRuns;
        std::vector<std::pair<std::int32_t, std::uint16_t>> parRuns;
        std::vector<std::string> styles;
        std::vector<std::string> pars;
        bool operator==(const Snapshot&) const = default;
    };
    const auto runsOf = [](TeMemRef runs) {
        std::vector<std::pair<std::int32_t, std::uint16_t>> out;
        for (std::int32_t i = 0; i < TeBlockCount(runs); ++i)
            out.emplace_back(TeBlockPtr<TeRunEntry>(runs, i)->start, TeBlockPtr<TeRunEntry>(runs, i)->index);
        return out;
    };
    const auto snapshot = [&](TeMemRef record) {
        const TeDocRecord& r = TeRecordOf(record);
        Snapshot shot{runsOf(r.style_runs), runsOf(r.par_runs), {}, {}};
        for (std::int32_t i = 0; i < TeBlockCount(r.style_records); ++i) {
            const auto* bytes = reinterpret_cast<const char*>(TeBlockPtr<TeStyleRecord>(r.style_records, i));
            // Copies the first kTeStyleKind bytes of the record, zero bytes included because the
            // length is given. The use count is added as text after them, so a record with the
            // right attributes but a wrong number of users also counts as a difference.
            shot.styles.emplace_back(bytes, kTeStyleKind);
            shot.styles.back() += std::to_string(TeBlockPtr<TeStyleRecord>(r.style_records, i)->use_count);
        }
        for (std::int32_t i = 0; i < TeBlockCount(r.par_records); ++i) {
            const auto* bytes = reinterpret_cast<const char*>(TeBlockPtr<TeParInfo>(r.par_records, i));
            shot.pars.emplace_back(bytes, kTeParKind);
            shot.pars.back() += std::to_string(TeBlockPtr<TeParInfo>(r.par_records, i)->use_count);
        }
        return shot;
    };
    std::string script;
    for (int i = 0; i < 24; ++i)
        script += "Paragraph " + std::to_string(i) + (i % 3 == 0 ? " runs on a little longer" : "") + "\r";
    const TeMemRef record = Record(script);
    const std::int32_t size = static_cast<std::int32_t>(script.size());
    // The seed is fixed, so the changes don't vary from one run of the test to the next, and the
    // step number in a failure message can be reached again.
    std::uint32_t seed = 12345;
    const auto next = [&](std::int32_t below) {
        // The unsigned multiplication wraps by rule and gives the next state. The low 8 bits are
        // shifted out because in such a generator they repeat after few steps. The result lies
        // between 0 and below - 1, so below must be greater than 0.
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    std::vector<Snapshot> before;
    std::vector<TeMemRef> steps;
    for (int step = 0; step < 80; ++step) {
        const std::int32_t start = next(size);
        // The start is below the size, so the range has at least one character. Its length is 1 to
        // 40 before clipping: a start at size - 1 always gives a range of one character, up to the
        // text's end.
        TeSelectPair range{start, std::min(size, start + 1 + next(40))};
        const int kind = next(4);
        // Paragraph formats cover whole paragraphs, so the range is widened before it is recorded.
        // A block for the bare characters would not cover all the text that the change below
        // affects.
        if (kind == 3)
            range = TeWholeParagraphs(record, range);
        // The selection is set to a random place that has nothing to do with the range, so a step
        // that recorded the formats around the selection instead of the range would fail.
        TeSetSelectRange(record, next(size), next(size), 0, false);
        // Entry i is the state before change i. It is taken after the selection is set and before
        // the block is prepared, so preparing the block falls between the two snapshots as well.
        before.push_back(snapshot(record));
        // Now and then a step of every format, as other changes record.
        steps.push_back(TePrepareUndo(record, kTeUndoFormats, next(8) == 0 ? nullptr : &range));
        ASSERT_NE(steps.back(), kTeNoBlock);
        // The value may be 0 or 1, so some changes clear bold where there is none. Such a step
        // still gets a block and must undo and redo like the others.
        if (kind == 0)
            SetAttribute(record, range.start, range.end, kTeAttrBold, static_cast<std::int16_t>(next(2)));
        else if (kind == 1)
            SetAttribute(record, range.start, range.end, kTeAttrItalic, static_cast<std::int16_t>(next(2)));
        else if (kind == 2)
            SetAttribute(record, range.start, range.end, kTeAttrUnderline, static_cast<std::int16_t>(next(2)));
        else
            Paragraphs(record, &range, [&](TeParInfo& p, TeParInfo& m) {
                p.left_indent = 12 * next(4);
                m.left_indent = -1;
            });
    }
    // The state after change 79 has no entry in the list, which holds only the states before
    // changes, so it is kept apart for the last redo.
    const Snapshot last = snapshot(record);
    std::vector<TeMemRef> redos(steps.size(), kTeNoBlock);
    // Counts down from 79 to 0 with an unsigned index: the test compares before it subtracts, so
    // the loop ends without wrapping inside the body. The order matters, because each block fits
    // only the tables that the steps after it have left.
    for (std::size_t i = steps.size(); i-- > 0;) {
        SCOPED_TRACE("undo " + std::to_string(i));
        const TeUndoResult undone = TePerformUndo(record, steps[i], true, kTeDrawNone);
        ASSERT_EQ(undone.status, kTeOK);
        redos[i] = undone.inverse;
        ASSERT_TRUE(snapshot(record) == before[i]);
    }
    for (std::size_t i = 0; i < redos.size(); ++i) {
        SCOPED_TRACE("redo " + std::to_string(i));
        ASSERT_NE(redos[i], kTeNoBlock);
        const TeUndoResult redone = TePerformUndo(record, redos[i], true, kTeDrawNone);
        ASSERT_EQ(redone.status, kTeOK);
        // Redoing change i must lead to the state before change i + 1. For the last one, i = 79,
        // there is no such entry and the state saved after all changes is used.
        ASSERT_TRUE(snapshot(record) == (i + 1 < before.size() ? before[i + 1] : last));
        TeDisposeUndo(redone.inverse);
    }
    EXPECT_EQ(TextOf(record), script);
    for (const TeMemRef block : steps)
        TeDisposeUndo(block);
    for (const TeMemRef block : redos)
        TeDisposeUndo(block);
}

TEST_F(TeUndoTest, AFormatChangeComesBackAndTheRecordsHearOfIt)
{
    const TeMemRef record = Record("abcd");
    const TeMemRef styles = TeRecordOf(record).style_records;
    // The procs are put on the records that exist before the change. The bold record is made later
    // from one of them, and its release is heard below because it carries the same procs.
    for (std::int32_t i = 0; i < TeBlockCount(styles); ++i) {
        TeBlockPtr<TeStyleRecord>(styles, i)->Proc(kTeStyleRelease) =
            TeProcTable::Register<TeStyleReleaseProc>(NoteRelease);
        TeBlockPtr<TeStyleRecord>(styles, i)->Proc(kTeStyleDuplicate) =
            TeProcTable::Register<TeStyleDuplicateProc>(NoteDuplicate);
    }
    TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records)->Proc(kTeParDuplicate) =
        TeProcTable::Register<TeParDuplicateProc>(NoteParDuplicate);
    TeSetSelectRange(record, 1, 3, 0, false);
    const TeMemRef block = TePrepareUndo(record, kTeUndoFormats, nullptr);
    ASSERT_NE(block, kTeNoBlock);
    SetAttribute(record, 1, 3, kTeAttrBold, 1);
    ASSERT_TRUE(BoldAt(record, 2));
    // Moves the selection away from the changed text. Only then does finding {1, 3} after the undo
    // show that the step restored the selection.
    TeSetSelectRange(record, 0, 0, 0, false);

    // Preparing the block and making the text bold may have added calls of their own; after this
    // the list holds only those of the undo.
    gFormatCalls.clear();
    const std::int32_t counter = TeGetChangeCount(record);
    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "abcd");
    EXPECT_FALSE(BoldAt(record, 1));
    EXPECT_FALSE(BoldAt(record, 2));
    EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{1, 3}));
    EXPECT_EQ(TeGetChangeCount(record), counter - 1);
    // The bold style goes with a release, the plain one comes back announced.
    EXPECT_NE(std::find(gFormatCalls.begin(), gFormatCalls.end(), "release 4"), gFormatCalls.end());
    EXPECT_NE(std::find(gFormatCalls.begin(), gFormatCalls.end(), "duplicate 1"), gFormatCalls.end());
    EXPECT_NE(std::find(gFormatCalls.begin(), gFormatCalls.end(), "par duplicate 1"), gFormatCalls.end());

    ASSERT_NE(undone.inverse, kTeNoBlock);
    EXPECT_EQ(TeGetUndoVerb(undone.inverse), -kTeUndoFormats);
    const TeUndoResult redone = TePerformUndo(record, undone.inverse, true, kTeDrawNone);
    EXPECT_EQ(redone.status, kTeOK);
    // The redo is checked at the characters on both sides as well, so a bold run that came back
    // too wide would be noticed.
    EXPECT_FALSE(BoldAt(record, 0));
    EXPECT_TRUE(BoldAt(record, 1));
    EXPECT_TRUE(BoldAt(record, 2));
    EXPECT_FALSE(BoldAt(record, 3));
    EXPECT_EQ(TeGetChangeCount(record), counter);
    // Typing after the undo goes on in the restored tables.
    TeSetSelectRange(record, 4, 4, 0, false);
    // The new "e" comes after the plain "d" and must be plain too. The style lookup for typed text
    // uses the runs and the table that the redo has just put back, so an index left pointing at
    // the wrong record would show here.
    Type(record, 'e');
    EXPECT_EQ(TextOf(record), "abcde");
    EXPECT_FALSE(BoldAt(record, 4));
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
    TeDisposeUndo(redone.inverse);
}

TEST_F(TeUndoTest, AreaChangesComeBack)
{
    struct Case {
        std::int16_t verb;
        // A pointer to a member lets the same body read the area that belongs to the verb, before
        // the change, after the undo and after the redo.
        TeMemRef TeDocRecord::*area;
    };
    for (const Case c : {Case{kTeUndoPageArea, &TeDocRecord::page_area}, Case{kTeUndoViewArea, &TeDocRecord::view_area},
                         Case{kTeUndoExclusionArea, &TeDocRecord::exclusion_area}}) {
        SCOPED_TRACE(c.verb);
        const TeMemRef record = Record("some text to lay out");
        const TeRect before = TeGetShapeBounds(TeRecordOf(record).*(c.area));
        const TeMemRef block = TePrepareUndo(record, c.verb, nullptr);
        ASSERT_NE(block, kTeNoBlock);
        EXPECT_EQ(TeGetUndoVerb(block), c.verb);
        const TeRect changed{5, 5, 200, 150};
        const TeMemRef shape = TeNewShape(mMemory, &changed);
        // TeSetAreas takes the view, page and exclusion areas in this order. Just the slot of the
        // tested verb gets the shape, the other two get kTeNoBlock.
        if (c.verb == kTeUndoViewArea)
            TeSetAreas(record, shape, kTeNoBlock, kTeNoBlock);
        else if (c.verb == kTeUndoPageArea)
            TeSetAreas(record, kTeNoBlock, shape, kTeNoBlock);
        else
            TeSetAreas(record, kTeNoBlock, kTeNoBlock, shape);
        // The shape remains the test's own and can go as soon as the call returns; the checks
        // below read the area from the record.
        TeDisposeBlock(shape);

        // Read after the area was changed, so the undo has to bring it down by one.
        const std::int32_t counter = TeGetChangeCount(record);
        const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
        EXPECT_EQ(undone.status, kTeOK);
        const TeRect back = TeGetShapeBounds(TeRecordOf(record).*(c.area));
        // Compared as lists, so that a failure prints all four sides at once.
        EXPECT_EQ(std::vector<std::int32_t>({back.top, back.left, back.bottom, back.right}),
                  std::vector<std::int32_t>({before.top, before.left, before.bottom, before.right}));
        EXPECT_EQ(TeGetChangeCount(record), counter - 1);
        ASSERT_NE(undone.inverse, kTeNoBlock);
        EXPECT_EQ(TeGetUndoVerb(undone.inverse), -c.verb);
        const TeUndoResult redone = TePerformUndo(record, undone.inverse, false, kTeDrawNone);
        EXPECT_EQ(redone.status, kTeOK);
        const TeRect again = TeGetShapeBounds(TeRecordOf(record).*(c.area));
        EXPECT_EQ(again.bottom, changed.bottom);
        EXPECT_EQ(again.right, changed.right);
        TeDisposeUndo(block);
        TeDisposeUndo(undone.inverse);
    }
}

TEST_F(TeUndoTest, ADocumentInformationChangeBringsBackThePageAreaAndItsList)
{
    const TeMemRef record = Record("some text to lay out");
    ASSERT_NE(TeRecordOf(record).entry_block_2, kTeNoBlock);
    ASSERT_EQ(TeBlockCount(TeRecordOf(record).entry_block_2), 0);
    const std::int32_t gap = TeRecordOf(record).doc_info.page_gap_v;
    const TeRect page = TeGetShapeBounds(TeRecordOf(record).page_area);
    // One block is prepared before three changes: the page gap, the page area and the entries of
    // the list. The single undo below has to bring back all three.
    const TeMemRef block = TePrepareUndo(record, kTeUndoDocInfo, nullptr);
    ASSERT_NE(block, kTeNoBlock);

    TeDocInfo info{};
    // The current information is read in full and one field changed, since the whole structure is
    // written back; a zeroed one would change every other setting too.
    TeGetDocInfo(record, info);
    info.page_gap_v = gap + 30;
    TeSetDocInfo(record, info, true, kTeDrawNone);
    const TeRect wider{0, 0, 1000, 500};
    const TeMemRef shape = TeNewShape(mMemory, &wider);
    TeSetAreas(record, kTeNoBlock, shape, kTeNoBlock);
    TeDisposeBlock(shape);
    // The count is raised before the entries are written, because the list is empty until then and
    // has no room for the two values.
    TeSetBlockCount(TeRecordOf(record).entry_block_2, 2);
    *TeBlockPtr<std::int32_t>(TeRecordOf(record).entry_block_2, 0) = 7;
    *TeBlockPtr<std::int32_t>(TeRecordOf(record).entry_block_2, 1) = 9;
    // Laying out the text here gives the record lines that fit the wider page, so that the undo
    // has something to invalidate.
    TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);

    const TeUndoResult undone = TePerformUndo(record, block, true, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TeRecordOf(record).doc_info.page_gap_v, gap);
    EXPECT_EQ(TeGetShapeBounds(TeRecordOf(record).page_area).right, page.right);
    ASSERT_NE(TeRecordOf(record).entry_block_2, kTeNoBlock);
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).entry_block_2), 0);
    // The lines were made for the changed page area and gap. After the undo they must no longer
    // count as valid, or the text would be drawn in the old places.
    EXPECT_EQ(Block(record).flags & kTeBlockLinesValid, 0u);

    // Redoing brings the list back.
    const TeUndoResult redone = TePerformUndo(record, undone.inverse, false, kTeDrawNone);
    EXPECT_EQ(redone.status, kTeOK);
    EXPECT_EQ(TeRecordOf(record).doc_info.page_gap_v, gap + 30);
    ASSERT_NE(TeRecordOf(record).entry_block_2, kTeNoBlock);
    EXPECT_EQ(TeBlockCount(TeRecordOf(record).entry_block_2), 2);
    EXPECT_EQ(*TeBlockPtr<std::int32_t>(TeRecordOf(record).entry_block_2, 1), 9);
    TeDisposeUndo(block);
    TeDisposeUndo(undone.inverse);
}

// Counts the calls to dispose of the object. It keeps its value between tests, so the test that
// uses it starts by setting it to 0.
std::int32_t gDisposed = 0;
// Stands in front of the normal callback: it counts the dispose verb and then passes every verb on
// with its arguments and result unchanged, so the object behaves as it would without the counter.
std::int32_t CountDisposal(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb, std::int32_t refcon,
                           std::intptr_t a1, std::intptr_t a2)
{
    if (verb == kTeEmbedDispose)
        ++gDisposed;
    return TeEmbedCallback(record, embed, kind, verb, refcon, a1, a2);
}

TEST_F(TeUndoTest, AnObjectDeletedByBackspaceLivesOnInItsUndoBlock)
{
    gDisposed = 0;
    const TeMemRef record = Record("ab");
    const TeRect size{0, 0, 10, 10};
    const TeMemRef embed = TeNewEmbedRef(mMemory, kTeEmbedFrame, &size, 0, 0, 0, 1, false);
    TeInsertEmbedRef(record, embed, 1, 0, TeProcTable::Register<TeEmbedCallbackProc>(CountDisposal), 0, kTeDrawNone);
    // The object takes two characters in the text, shown as "[]", so the caret after it is at 3. A
    // single Backspace has to take both; half an object must not stay behind.
    ASSERT_EQ(TextOf(record), "a[]b");
    TeSetSelectRange(record, 3, 3, 0, false);
    const TeMemRef block = TePrepareUndo(record, kTeUndoBackspace, nullptr);
    ASSERT_NE(block, kTeNoBlock);
    Type(record, 0x08);
    EXPECT_EQ(TextOf(record), "ab");
    // The object has left the text but is not disposed of, because the block still uses it.
    // Without that use the undo would have nothing to put back.
    EXPECT_EQ(gDisposed, 0);

    const TeUndoResult undone = TePerformUndo(record, block, false, kTeDrawNone);
    EXPECT_EQ(undone.status, kTeOK);
    EXPECT_EQ(TextOf(record), "a[]b");
    const TeSelectPair all{0, TeGetTextSize(record)};
    // The undo returns the very same object rather than a copy, so other references to it stay
    // good.
    EXPECT_EQ(TeGetNthEmbed(record, &all, 1, nullptr, nullptr), embed);
    TeDisposeUndo(block);
    // Disposing of the block gives up its use only. The object is in the text again and must
    // survive.
    EXPECT_EQ(gDisposed, 0);
    // The text holds the last use.
    TeDeleteText(record, &all, kTeDrawNone);
    // This deletion has no undo block, so no other use is left and the object is disposed of
    // exactly once.
    EXPECT_EQ(gDisposed, 1);
}

} // namespace

TEST_F(TeUndoTest, AGroupOfInsertsAndPastesIsRedoneWhereEachWent)
{
    struct Case {
        const char* name;
        const char* start;
        std::int32_t selStart;
        std::int32_t selEnd;
        const char* done;
        // The second piece pasted at the caret, the first one's redo
        // leaving its own text selected.
        bool pasted = false;
    };
    // The second case replaces a selection with the first insert.
    const Case cases[] = {{"at a caret", "ab", 2, 2, "ab( quietly"},
                          {"over a selection", "abcd", 1, 3, "a( quietlyd"},
                          {"a paste after an insert", "ab", 1, 1, "a( quietlyb", true},
                          {"a paste after an insert over a selection", "abcd", 1, 3, "a( quietlyd", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record(c.start);
        TeSetSelectRange(record, c.selStart, c.selEnd, 0, false);
        std::vector<TeMemRef> group;
        // Each piece gets a block of its own instead of growing the one before. With "abcd" and
        // [1, 3) selected, "(" replaces "bc" and gives "a(d"; then " quietly" goes in at the caret
        // and gives "a( quietlyd".
        for (const std::string piece : {"(", " quietly"}) {
            const auto length = static_cast<std::int32_t>(piece.size());
            if (c.pasted && piece != "(") {
                std::int32_t at = 0;
                // The place is read from the record after the first insert, not worked out: in
                // "a(b" the caret stands at 2. The paste then covers the empty range [2, 2).
                TeGetSelection(record, &at, nullptr);
                group.push_back(PasteOver(record, at, at, piece));
                continue;
            }
            // The length is passed along because the block is made before the text goes in, and
            // the undo has to know how much to delete.
            group.push_back(TePrepareUndo(record, kTeUndoInsert, &length, kTeNoBlock));
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
            TeInsertText(record, bytes, length, kTeSelectionStart, kTeInsertBlock, 0, kTeDrawNone);
        }
        ASSERT_EQ(TextOf(record), c.done);

        // Undone last first, redone first first, as an undo group does.
        std::vector<TeMemRef> inverses;
        // The inverses are collected in the order of the undoing, so the last piece's inverse
        // comes first. Walking that list backwards below redoes the first piece first, as the
        // second piece's place depends on it.
        for (auto it = group.rbegin(); it != group.rend(); ++it)
            inverses.push_back(TePerformUndo(record, *it, true, kTeDrawNone).inverse);
        EXPECT_EQ(TextOf(record), c.start);
        std::vector<TeMemRef> again;
        for (auto it = inverses.rbegin(); it != inverses.rend(); ++it)
            again.push_back(TePerformUndo(record, *it, true, kTeDrawNone).inverse);
        EXPECT_EQ(TextOf(record), c.done);
        // And once more back.
        for (auto it = again.rbegin(); it != again.rend(); ++it)
            TeDisposeUndo(TePerformUndo(record, *it, true, kTeDrawNone).inverse);
        // Reaching the start again shows that the blocks made by the redo are as complete as the
        // first ones, including the text the first insert replaced.
        EXPECT_EQ(TextOf(record), c.start);
        for (const auto* blocks : {&group, &inverses, &again}) {
            for (TeMemRef block : *blocks)
                TeDisposeUndo(block);
        }
    }
}

// A selection deleted by a deleting key, undone and redone over and over:
// the third generation of its blocks (the redo after the second undo)
// selected the text to delete and put nothing over it, so the second
// Redo left the text as it was and the steps after it went in elsewhere.
TEST_F(TeUndoTest, ASelectionDeletedByAKeyIsRedoneEveryTime)
{
    struct Case {
        const char* name;
        std::uint8_t key;
        std::int16_t verb;
    };
    const Case cases[] = {
        {"Backspace", 0x08, kTeUndoBackspace},
        {"forward delete", 0x7F, kTeUndoForwardDelete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = Record("one two three");
        TeSetSelectRange(record, 4, 8, 0, false);
        // The selection [4, 8) is there when the block is prepared, so one key stands for the
        // whole of "two ". Both keys then give the same text, and only the verb recorded differs.
        TeMemRef block = TePrepareUndo(record, c.verb, nullptr, kTeNoBlock);
        ASSERT_NE(block, kTeNoBlock);
        Type(record, c.key);
        ASSERT_EQ(TextOf(record), "one three");
        std::vector<TeMemRef> blocks{block};
        // No step uses an old block twice: each round undoes with the newest block, stores the
        // inverse, and redoes with that. After three rounds the list holds seven blocks, the first
        // one and two from each round.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const TeUndoResult undone = TePerformUndo(record, blocks.back(), true, kTeDrawNone);
            ASSERT_EQ(undone.status, kTeOK);
            ASSERT_NE(undone.inverse, kTeNoBlock);
            blocks.push_back(undone.inverse);
            EXPECT_EQ(TextOf(record), "one two three");
            EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{4, 8}));
            const TeUndoResult redone = TePerformUndo(record, blocks.back(), true, kTeDrawNone);
            ASSERT_EQ(redone.status, kTeOK);
            ASSERT_NE(redone.inverse, kTeNoBlock);
            blocks.push_back(redone.inverse);
            EXPECT_EQ(TextOf(record), "one three");
            // After a redo the selection is an empty one at 4, where the text was taken out, ready
            // for the next undo to put "two " back in the same place.
            EXPECT_EQ(Selection(record), (std::pair<std::int32_t, std::int32_t>{4, 4}));
        }
        for (const TeMemRef b : blocks)
            TeDisposeUndo(b);
    }
}
