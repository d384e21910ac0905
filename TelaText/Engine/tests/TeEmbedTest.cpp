// Embedded objects: the two bytes they take, their sizes, sharing, clicks,
// finding them by reference value, point and position, ranges made into
// objects, their release and the records chained in a stored document.
#include "TeTestPlatform.h"
#include "TeViewFixture.h"

#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Edit/TeCaretMove.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Draw/TePicture.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Records/TeRecordPool.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Edit/TeTrack.h"
#include "TelaText/Engine/Records/TeWalker.h"
#include "TelaText/Engine/Draw/TeDraw.h"

#include <string>
#include <vector>

namespace {

// Filled by CountingCallback and emptied in SetUp, so a count covers the verbs of one test alone.
std::vector<std::int16_t> gVerbs;
// Logs the verb before anything else, then hands everything but clicks to TeEmbedCallback. Objects
// therefore measure, draw and release themselves in the default way while a test can still count
// what they were asked.
std::int32_t CountingCallback(TeMemRef record, TeMemRef embed, std::uint32_t kind, std::int16_t verb,
                              std::int32_t refcon, std::intptr_t a1, std::intptr_t a2)
{
    gVerbs.push_back(verb);
    // A click ends here with 1 and never reaches the default callback. That 1 is what TeEmbedClick
    // gives back in the click test, which tells a delivered click from a refused one.
    if (verb == kTeEmbedClick)
        return 1;
    return TeEmbedCallback(record, embed, kind, verb, refcon, a1, a2);
}

class TeEmbedTest : public TeEngineFixture {
protected:
    void SetUp() override
    {
        TeEngineFixture::SetUp();
        gVerbs.clear();
        // Tests pass this id when they insert an object. Code that passes 0 or calls
        // TeEmbedCallback directly leaves gVerbs untouched.
        mCallback = TeProcTable::Register<TeEmbedCallbackProc>(CountingCallback);
    }
    // Makes a frame 20 high and 30 wide, since TeRect runs top, left, bottom, right. The descent
    // is 16.16 fixed point, and a negative one stands for its negation, so the default gives 5.
    // The 7 is the id that TeFindEmbedById looks for.
    TeMemRef Box(std::uint32_t flags = 0, std::int32_t descent = -(5 << 16))
    {
        const TeRect size{0, 0, 20, 30};
        return TeNewEmbedRef(mMemory, kTeEmbedFrame | flags, &size, 0, 0, descent, 7, false);
    }
    std::int32_t Verbs(std::int16_t verb) const
    {
        return static_cast<std::int32_t>(std::count(gVerbs.begin(), gVerbs.end(), verb));
    }

    TeProcId mCallback = 0;
};

TEST_F(TeEmbedTest, AnObjectIsTwoBytesThatActAsOneCharacter)
{
    const TeMemRef record = NewTextRecord("abcdef");
    TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "abc[]def");
    // The object went in at 3 and takes two bytes, so the caret ends at 3 + 2 = 5, behind both of
    // them.
    EXPECT_EQ(TeCaretOffset(record), 5);
    // Offset 4 lies between the two bytes, where a caret would split the object.
    EXPECT_TRUE(TeCaretSkips(record, 4));
    const TeSelectPair all{0, TeGetTextSize(record)};
    EXPECT_EQ(TeCountEmbeds(record, &all), 1);
    std::int32_t at = -1;
    EXPECT_NE(TeGetNthEmbed(record, &all, 1, &at, nullptr), kTeNoBlock);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(TeFindEmbedById(record, 7), TeGetNthEmbed(record, &all, 1, nullptr, nullptr));
    // Measured as one character as wide as the box and its insets.
    TeRect rect{};
    TeCharRect(record, 3, false, false, rect);
    // The box is 30 wide and has an inset of 1 on either side, which makes 32. The offset 3 stands
    // for both bytes, so no second rectangle has to be added.
    EXPECT_EQ(rect.right - rect.left, 32);
    // One Backspace takes both bytes.
    const std::uint8_t backspace = 0x08;
    TeInsertText(record, &backspace, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "abcdef");
    // The dispose verbs are counted after the record has gone, because text, styles or other
    // holders may keep the object beyond the Backspace. The test asks for one release in total,
    // not for the moment it happens.
    TeDisposeRecord(record);
    // The last release frees the object once.
    EXPECT_EQ(Verbs(kTeEmbedDispose), 1);
}

TEST_F(TeEmbedTest, SizesAndDescents)
{
    struct Case {
        const char* name;
        std::int32_t descent;
        std::int32_t expected;
    };
    // Both cases use a height of 30. The first negates its fixed-point value to 5; the second
    // takes 25 percent of 30, which is 7.5, and rounds it up to 8.
    const Case cases[] = {
        {"negative: its negation", -(5 << 16), 5},
        {"a percentage of the height, rounded", 25 << 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rectangle does not start at zero, so width 30 - 10 = 20 and height 40 - 10 = 30 come
        // out right only if the edges are subtracted.
        const TeRect size{10, 10, 40, 30};
        const TeMemRef embed = TeNewEmbedRef(mMemory, kTeEmbedFrame, &size, 0, 0, c.descent, 0, false);
        const TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        EXPECT_EQ(e.width, 20);
        EXPECT_EQ(e.height, 30);
        EXPECT_EQ(e.descent, c.expected);
        EXPECT_EQ(e.insets[0], 1);
        // These objects never enter a text record, so no style holds them and the test has to
        // release them itself.
        TeDisposeEmbed(embed);
    }
    // The two lengths sit on either side of the inline limit. 42 characters and the terminating
    // zero make 43 bytes and stay inside the record; 43 characters need 44 bytes and move to a
    // block of their own.
    const std::string shortText(42, 's');
    const std::string longText(43, 'l');
    const TeMemRef inlineText = TeNewEmbedRef(mMemory, kTeEmbedText, shortText.c_str(), 0, 0, 0, 0, false);
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(inlineText)->data, kTeNoBlock);
    // Reading the bytes as a C string also checks that the terminator was stored, not just the 42
    // letters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TeBlockPtr<TeEmbedRecord>(inlineText)->inline_data)),
              shortText);
    const TeMemRef blockText = TeNewEmbedRef(mMemory, kTeEmbedText, longText.c_str(), 0, 0, 0, 0, false);
    // An assertion, because the next line looks into the block and has nothing to count without
    // one.
    ASSERT_NE(TeBlockPtr<TeEmbedRecord>(blockText)->data, kTeNoBlock);
    EXPECT_EQ(TeBlockCount(TeBlockPtr<TeEmbedRecord>(blockText)->data), 44);
    TeDisposeEmbed(inlineText);
    TeDisposeEmbed(blockText);
}

TEST_F(TeEmbedTest, EqualSharedObjectsUseOneRecord)
{
    const TeMemRef record = Record("ab");
    // The object at 1 goes in first and the one at 0 second, so the second insertion pushes the
    // first object from 1 to 3.
    TeInsertEmbedRef(record, Box(kTeEmbedShared), 1, 0, mCallback, 0, kTeDrawNone);
    // This call to Box makes a separate record with equal contents. Sharing has to come from the
    // comparison made on insertion, not from passing the same reference twice.
    TeInsertEmbedRef(record, Box(kTeEmbedShared), 0, 0, mCallback, 0, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "[]a[]b");
    const TeSelectPair all{0, TeGetTextSize(record)};
    ASSERT_EQ(TeCountEmbeds(record, &all), 2);
    const TeMemRef first = TeGetNthEmbed(record, &all, 1, nullptr, nullptr);
    EXPECT_EQ(first, TeGetNthEmbed(record, &all, 2, nullptr, nullptr));
    // At least two, not exactly two: the test fixes that both places are counted and leaves room
    // for other holders of the same style.
    EXPECT_GE(TeBlockPtr<TeEmbedRecord>(first)->use_count, 2);
    // The new record was disposed of at once; the shared one goes with the
    // last style that uses it.
    EXPECT_EQ(Verbs(kTeEmbedDispose), 0);
    // Taken off the list of records first, because the record is disposed of by hand on the next
    // line and must not be released a second time.
    mRecords.pop_back();
    TeDisposeRecord(record);
    // Two places in the text but a single dispose verb, since both stood for the same record.
    EXPECT_EQ(Verbs(kTeEmbedDispose), 1);
}

TEST_F(TeEmbedTest, AClickOutsideTheBoxIsNotPassedOn)
{
    const TeMemRef record = Record("abcdef");
    TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
    TeRect rect{};
    TeCharRect(record, 3, false, false, rect);
    TeSelectPoint entry = TeNewSelectPoint(3);
    TeWalk walk(record, 3, false);
    // A TePoint is vertical first, then horizontal. This one lies on the left edge of the
    // character's rectangle, in the inset and so still outside the box, which begins further in.
    const TePoint edge{rect.bottom - 2, rect.left};
    // Refused with 0, and the log below shows that the callback was not even asked.
    EXPECT_EQ(TeEmbedClick(record, kTeTrackClick, &entry, &edge, walk.get(), nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Verbs(kTeEmbedClick), 0);
    // Ten to the right is well past the inset and within the 30 wide box, at the same height as
    // before. The horizontal position alone decides between the two clicks.
    const TePoint inside{rect.bottom - 2, rect.left + 10};
    EXPECT_EQ(TeEmbedClick(record, kTeTrackClick, &entry, &inside, walk.get(), nullptr, nullptr, 0, nullptr), 1);
    EXPECT_EQ(Verbs(kTeEmbedClick), 1);
}

TEST_F(TeEmbedTest, InsideABatchTheObjectIsAppendedInItsStyle)
{
    const TeMemRef record = Record("abcd");
    TeBeginAppend(record, 2);
    // No offset is passed here: the object goes where TeBeginAppend opened the batch, at 2, and
    // TeEndAppend has to close the batch before the text is read.
    TeAppendEmbed(record, Box(), 0, mCallback, 0, kTeDrawNone);
    TeEndAppend(record, false, kTeDrawNone);
    EXPECT_EQ(TextOf(record), "ab[]cd");
    const TeSelectPair all{0, TeGetTextSize(record)};
    std::int32_t at = -1;
    EXPECT_NE(TeGetNthEmbed(record, &all, 1, &at, nullptr), kTeNoBlock);
    EXPECT_EQ(at, 2);
}

TEST_F(TeEmbedTest, ObjectsAreFoundInTextOrderByTheirReferenceValues)
{
    const TeMemRef record = Record("ab");
    // Inserting at 1 and then at 0 leaves the text as "[]a[]b": the object with 0x22 at 0, the one
    // with 0x11 at 3, and a size of 6. Insertion order is thus the reverse of text order.
    TeInsertEmbedRef(record, Box(), 1, 0, mCallback, 0x11, kTeDrawNone);
    TeInsertEmbedRef(record, Box(), 0, 0, mCallback, 0x22, kTeDrawNone);
    ASSERT_EQ(TextOf(record), "[]a[]b");
    struct Case {
        std::int32_t from;
        std::int32_t value;
        std::int32_t mask;
        std::int32_t at;
    };
    // An offset inside an object starts the search at that object.
    for (const Case c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{2, 0, 0, 3}, Case{-5, 0, 0, 0},
                         Case{0, 0x01, 0x0F, 3}, Case{0, 0x20, 0xF0, 0}, Case{0, 0x33, 0xFF, 6}, Case{4, 0, 0, 3},
                         Case{5, 0, 0, 6}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " value " << c.value << " mask " << c.mask);
        std::int32_t offset = c.from;
        // The offset goes in as the start and comes back as the place found. A reference value
        // matches when its masked bits equal the value: 0x22 with mask 0x0F gives 2 and is passed
        // over for value 1, while 0x11 gives 1, so the search ends at 3. A mask and value of 0
        // match any object.
        const TeMemRef found = TeNextEmbed(record, offset, c.value, c.mask);
        EXPECT_EQ(offset, c.at);
        // A failed search leaves the offset at the end of the text, here 6, as for value 0x33 or a
        // start at 5 behind the last object. A negative start counts as the beginning.
        EXPECT_EQ(found != kTeNoBlock, c.at < TeGetTextSize(record));
        if (found != kTeNoBlock) {
            EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(found)->refcon, c.at == 0 ? 0x22 : 0x11);
        }
    }
    const TeSelectPair all{0, TeGetTextSize(record)};
    TeStyleRecord second{};
    ASSERT_NE(TeGetNthEmbed(record, &all, 2, nullptr, &second), kTeNoBlock);
    // Objects are numbered from 1 in text order, which leaves 0 free to mean that the style
    // belongs to none of them.
    EXPECT_EQ(TeEmbedIndex(record, second), 2);
    TeStyleRecord plain{};
    TeFillStyle(plain, 0);
    // An identity that no object in this record carries, so the lookup has to run out of
    // candidates and answer 0.
    plain.user_words[kTeEmbedWordIdentity] = -99;
    EXPECT_EQ(TeEmbedIndex(record, plain), 0);
}

TEST_F(TeEmbedTest, ARangeMadeIntoAnObjectIsOneCharacter)
{
    const TeMemRef record = Record("hello world");
    const TeSelectPair empty{4, 4};
    // An empty range has no bytes that could carry the object's style, so the call refuses it and
    // the text holds no object yet.
    EXPECT_FALSE(TeMakeEmbedRange(record, &empty, Box(), 0, mCallback, 0, kTeDrawNone));
    const TeSelectPair word{6, 11};
    ASSERT_TRUE(TeMakeEmbedRange(record, &word, Box(), 0, mCallback, 0, kTeDrawNone));
    // The bytes stay as they were. Unlike an insertion, this adds no two-byte placeholder but lays
    // the object over the five letters from 6 to 10.
    EXPECT_EQ(TextOf(record), "hello world");
    const TeSelectPair all{0, TeGetTextSize(record)};
    ASSERT_EQ(TeCountEmbeds(record, &all), 1);
    std::int32_t at = -1;
    TeStyleRecord style{};
    ASSERT_NE(TeGetNthEmbed(record, &all, 1, &at, &style), kTeNoBlock);
    EXPECT_EQ(at, 6);
    // The range is 11 - 6 = 5 bytes long and char_size holds 4, one less than the length.
    EXPECT_EQ(style.char_size, 4);
    EXPECT_NE(style.class_bits & kTeClassEmbedRange, 0u);
    // Offset 8 is inside the covered word and closed to the caret; offset 5, before the space, is
    // still ordinary text.
    EXPECT_TRUE(TeCaretSkips(record, 8));
    EXPECT_FALSE(TeCaretSkips(record, 5));
}

TEST_F(TeEmbedTest, AnObjectsSizeChangesAndItsInfoFollows)
{
    const TeMemRef record = Record("abcdef");
    TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
    const TeSelectPair all{0, TeGetTextSize(record)};
    TeRect box{};
    std::int16_t descent = 0;
    TePoint origin{};
    // The result is the object's text offset, 3, and a number beyond the last object gives -1, as
    // the call for object 2 shows. The box comes back without insets, 30 by 20 rather than 32
    // wide.
    ASSERT_EQ(TeGetEmbedInfo(record, 1, &all, &box, &descent, &origin), 3);
    EXPECT_EQ(box.right - box.left, 30);
    EXPECT_EQ(box.bottom - box.top, 20);
    EXPECT_EQ(descent, 5);
    // The origin lies on the baseline, which is the descent above the bottom of the box.
    EXPECT_EQ(origin.v, box.bottom - 5);
    EXPECT_EQ(TeGetEmbedInfo(record, 2, &all, &box, nullptr, nullptr), -1);

    const TeRect bigger{0, 0, 40, 50};
    // A plain pixel count, unlike the 16.16 value given at creation: 8 in is 8 out.
    const std::int32_t deeper = 8;
    EXPECT_TRUE(TeSetEmbedSize(record, 1, &all, &bigger, &deeper, kTeDrawNone));
    // The same size and descent again change nothing, and false reports that.
    EXPECT_FALSE(TeSetEmbedSize(record, 1, &all, &bigger, &deeper, kTeDrawNone));
    TeStyleRecord style{};
    TeGetNthEmbed(record, &all, 1, nullptr, &style);
    // The style follows the new box: 40 high less a descent of 8 leaves an ascent of 32. The
    // character's width becomes 50 plus the two insets, 52.
    EXPECT_EQ(style.ascent, 32);
    EXPECT_EQ(style.descent, 8);
    TeRect rect{};
    TeCharRect(record, 3, false, false, rect);
    EXPECT_EQ(rect.right - rect.left, 52);
    ASSERT_EQ(TeGetEmbedInfo(record, 1, &all, &box, &descent, nullptr), 3);
    EXPECT_EQ(box.bottom - box.top, 40);
    EXPECT_EQ(descent, 8);
}

TEST_F(TeEmbedTest, APointFindsTheObjectOnlyInsideItsBox)
{
    const TeMemRef record = Record("abcdef");
    TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
    const TeSelectPair all{0, TeGetTextSize(record)};
    TeRect box{};
    ASSERT_EQ(TeGetEmbedInfo(record, 1, &all, &box, nullptr, nullptr), 3);
    const TePoint inside{(box.top + box.bottom) / 2, (box.left + box.right) / 2};
    std::int32_t at = -1;
    // With the last argument false the search is silent; with true the object found also receives
    // kTeEmbedPointed, as the two counts show.
    EXPECT_NE(TeEmbedAtPoint(record, inside, &at, nullptr, false), kTeNoBlock);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(Verbs(kTeEmbedPointed), 0);
    EXPECT_NE(TeEmbedAtPoint(record, inside, nullptr, nullptr, true), kTeNoBlock);
    EXPECT_EQ(Verbs(kTeEmbedPointed), 1);
    // Two short of the right edge, where the nearest caret position is the one behind the object.
    // The point must still give the object it lies in and not the letter that follows.
    const TePoint rightHalf{inside.v, box.right - 2};
    EXPECT_NE(TeEmbedAtPoint(record, rightHalf, nullptr, nullptr, false), kTeNoBlock);
    const TePoint above{box.top - 1, inside.h};
    EXPECT_EQ(TeEmbedAtPoint(record, above, nullptr, nullptr, true), kTeNoBlock);
    const TePoint onText{inside.v, box.left - 20};
    EXPECT_EQ(TeEmbedAtPoint(record, onText, nullptr, nullptr, true), kTeNoBlock);
    // Both misses above asked for the verb to be sent, yet the count stays at 1, so an object
    // hears of a point only when it is hit.
    EXPECT_EQ(Verbs(kTeEmbedPointed), 1);
}

TEST_F(TeEmbedTest, TheDefaultDrawingOutlinesTheKindAndItsBorder)
{
    const TeMemRef record = Record("ab");
    struct Case {
        const char* name;
        std::uint32_t kind;
        std::uint8_t border;
        std::uint8_t option;
        std::int16_t points;
    };
    // The shapes add up point by point. A frame takes 8, its border another 8 and the shadow 4, so
    // the fourth case expects 20, while a single line below needs just its two ends.
    for (const Case& c : {Case{"a frame", kTeEmbedFrame, 0, 0, 8},
                          Case{"client data: nothing", kTeEmbedClient, 0, 0, 0},
                          Case{"an unknown kind: a frame", 99, 0, 0, 8},
                          Case{"a framed box with a shadow", kTeEmbedFrame, 1, 4, 8 + 8 + 4},
                          Case{"text with a line below", kTeEmbedText, 3, 0, 2}}) {
        SCOPED_TRACE(c.name);
        const TeMemRef embed = Box();
        TeEmbedRecord& e = *TeBlockPtr<TeEmbedRecord>(embed);
        // The kind is written into the record and also passed to the callback, so both sources
        // agree whichever one the drawing reads.
        e.kind_flags = c.kind;
        e.border[0] = c.border;
        e.border[1] = c.option;
        const TeRect box{10, 20, 30, 60};
        TeDevice& device = TeRecordOf(record).device;
        // The device collects what is drawn as an outline until TeTakeOutline hands it over as a
        // block, so the drawing can be checked by counting points.
        TeStartOutline(mGlobals, box, device);
        EXPECT_EQ(TeEmbedCallback(record, embed, c.kind, kTeEmbedDraw, 0, reinterpret_cast<std::intptr_t>(&box), 0), 0);
        const TeMemRef outline = TeTakeOutline(TeRecordOf(record).device);
        // Client data draws nothing but still yields an outline, with a count of 0. The test has
        // to release that block too.
        ASSERT_NE(outline, kTeNoBlock);
        EXPECT_EQ(TeBlockPtr<TePictureHeader>(outline)->count, c.points);
        TeDisposeBlock(outline);
        // The record was created as a frame and holds a frame's data, so its kind is put back
        // before disposal. Otherwise it would be released as a kind it was never set up for.
        TeBlockPtr<TeEmbedRecord>(embed)->kind_flags = kTeEmbedFrame;
        TeDisposeEmbed(embed);
    }
}

TEST_F(TeEmbedTest, ATextObjectIsAsWideAsItsText)
{
    const TeMemRef plain = Record("hello");
    TeRect first{};
    TeRect last{};
    TeCharRect(plain, 0, false, false, first);
    TeCharRect(plain, 4, false, false, last);
    // From the left of the first letter to the right of the last. The text object must match this
    // exactly, without the two extra pixels a frame gets from its insets.
    const std::int32_t textWidth = last.right - first.left;
    ASSERT_GT(textWidth, 0);

    const TeMemRef record = Record("ab");
    const TeMemRef text = TeNewEmbedRef(mMemory, kTeEmbedText, "hello", 0, 0, 0, 3, false);
    TeInsertEmbedRef(record, text, 1, 0, mCallback, 0, kTeDrawNone);
    TeRect object{};
    TeCharRect(record, 1, false, false, object);
    EXPECT_EQ(object.right - object.left, textWidth);
    // Kind 13 uses as much of its string as its callback says.
    const TeMemRef counted = TeNewEmbedRef(mMemory, kTeEmbedCountedText, "hello", 2, 0, 0, 4, false);
    TeInsertEmbedRef(record, counted, 0, 0, mCallback, 0, kTeDrawNone);
    TeRect part{};
    TeCharRect(record, 0, false, false, part);
    TeRect two{};
    TeCharRect(plain, 1, false, false, two);
    // With 2 passed after the string, the object is only as wide as "he", measured in the plain
    // record from letter 0 to the end of letter 1.
    EXPECT_EQ(part.right - part.left, two.right - first.left);
}

TEST_F(TeEmbedTest, AChainedRecordReadFirstIsRefused)
{
    const TeMemRef record = Record("x");
    const TeMemRef chained = Box();
    // A chained record continues the one read before it, and here there is none. The refusal
    // leaves the record usable, since the same one is linked successfully below.
    EXPECT_FALSE(TeLinkReadEmbed(record, chained, kTeEmbedChained, kTeNoBlock));
    const TeMemRef first = Box();
    EXPECT_TRUE(TeLinkReadEmbed(record, chained, kTeEmbedChained, first));
    EXPECT_EQ(TeBlockPtr<TeEmbedRecord>(first)->next, chained);
    // From here on the chained record is reached through the first, so just the head of the chain
    // is passed on for disposal.
    TeDisposeEmbed(first);
}

} // namespace

// A letter typed right after an object is a letter of its own: it took the
// object's style and became a second object.
TEST_F(TeEmbedTest, ALetterTypedAfterAnObjectIsPlainText)
{
    struct Case {
        const char* name;
        std::int32_t away; // where the caret goes first (-1: it stays after the object)
    };
    const Case cases[] = {
        {"right after the object went in", -1},
        {"with the caret back after the object", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TeMemRef record = NewTextRecord("abcdef");
        TeInsertEmbedRef(record, Box(), 3, 0, mCallback, 0, kTeDrawNone);
        // Going to 0 and back to 5 makes the caret pick up its style anew from the text, where in
        // the first case it still has the state the insertion left. Both ways must give the letter
        // plain style.
        if (c.away >= 0) {
            TeSetSelectRange(record, c.away, c.away, 0, false);
            TeSetSelectRange(record, 5, 5, 0, false);
        }
        const std::uint8_t letter = 'x';
        TeInsertText(record, &letter, 1, kTeSelectionStart, kTeInsertTyped, 0, kTeDrawNone);
        EXPECT_EQ(TextOf(record), "abc[]xdef");
        const TeSelectPair all{0, TeGetTextSize(record)};
        EXPECT_EQ(TeCountEmbeds(record, &all), 1);
        // Byte 5 is the new letter, behind the object's bytes 3 and 4. A zero in this word means
        // that its style refers to no object record.
        EXPECT_EQ(TeGetStyleRecordAt(record, 5)->user_words[kTeEmbedWordRecord], 0);
        TeDisposeRecord(record);
    }
}

namespace {

class TeEmbedDrawing : public TeViewFixture {
protected:
    // Glyph positions of the drawn op with count glyphs (the last count of
    // them), from the first.
    std::vector<float> Advances(std::size_t count)
    {
        // Positions are taken relative to the first glyph, so runs drawn at different places can
        // be compared. If no op has exactly count glyphs the result is empty, and comparing it
        // with five plain positions fails.
        for (const Op& op : mCanvas.OpsOf(Op::kGlyphs)) {
            if (op.positions.size() < count)
                continue;
            std::vector<float> out;
            const std::size_t from = op.positions.size() - count;
            for (std::size_t i = from; i < op.positions.size(); ++i)
                out.push_back(op.positions[i].x - op.positions[from].x);
            if (op.positions.size() == count)
                return out;
        }
        return {};
    }
};

TEST_F(TeEmbedDrawing, ATextObjectDrawsItsStringAtItsOwnPositions)
{
    // The same letters as plain text, laid out afresh.
    Make("xhello", TeRect{0, 0, 400, 400}, TeRect{0, 0, 400, 400});
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawTextOnly, 0);
    std::vector<float> plain;
    for (const Op& op : mCanvas.OpsOf(Op::kGlyphs)) {
        // The plain text is drawn as one op of six glyphs. Skipping the x and measuring from glyph
        // 1 leaves the five positions of "hello", starting at 0 like those from Advances.
        if (op.positions.size() == 6) {
            for (std::size_t i = 1; i < 6; ++i)
                plain.push_back(op.positions[i].x - op.positions[1].x);
        }
    }
    ASSERT_EQ(plain.size(), 5U);

    Make("xwide text after", TeRect{0, 0, 400, 400}, TeRect{0, 0, 400, 400});
    TeInsertEmbedRef(mRecord, TeNewEmbedRef(mMemory, kTeEmbedText, "hello", 0, 0, 0, 3, false), 1, 0, 0, 0,
                     kTeDrawNone);
    // Drops the ops recorded so far, so that Advances sees just the drawing of the next call.
    Clear();
    TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawTextOnly, 0);
    EXPECT_EQ(Advances(5), plain);
}

TEST_F(TeEmbedDrawing, TheCoveredTextsTrailingBlanksWidenATextObjectWithItsFlag)
{
    // Two blanks after the word, as many as the range "ab  " covers further down. The widths are
    // kept as numbers because each later Make sets up mRecord again.
    Make("hello  ", TeRect{0, 0, 400, 400}, TeRect{0, 0, 400, 400});
    TeRect first{};
    TeRect word{};
    TeRect spaced{};
    TeCharRect(mRecord, 0, false, false, first);
    TeCharRect(mRecord, 4, false, false, word);
    TeCharRect(mRecord, 6, false, false, spaced);
    const std::int32_t wordWidth = word.right - first.left;
    const std::int32_t spacedWidth = spaced.right - first.left;
    // If the blanks had no width, both cases would expect the same number and the flag would go
    // untested.
    ASSERT_GT(spacedWidth, wordWidth);
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::int32_t width;
    };
    for (const Case& c : {Case{"without the flag: the string alone", 0, wordWidth},
                          Case{"with it: and the covered blanks", kTeEmbedAddTrailingBlanks, spacedWidth}}) {
        SCOPED_TRACE(c.name);
        Make("ab  cd", TeRect{0, 0, 400, 400}, TeRect{0, 0, 400, 400});
        // Covers "ab" and its two blanks. Without the flag the object is as wide as "hello"; with
        // it, as wide as "hello" and two blanks.
        const TeSelectPair range{0, 4};
        ASSERT_TRUE(TeMakeEmbedRange(mRecord, &range,
                                     TeNewEmbedRef(mMemory, kTeEmbedText | c.flags, "hello", 0, 0, 0, 5, false), 0,
                                     0, 0, kTeDrawNone));
        TeRect object{};
        TeCharRect(mRecord, 0, false, false, object);
        EXPECT_EQ(object.right - object.left, c.width);
    }
}

} // namespace

namespace {

TEST_F(TeEmbedTest, WhileTextDrawsIntoThePrintContextSoDoObjects)
{
    const TeMemRef record = Record("ab");
    const TeMemRef embed = Box();
    const TeRect box{10, 20, 30, 60};
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int16_t recordPoints;
        std::int16_t defaultPoints;
    };
    for (const Case& c : {Case{"on screen: the record's device", 0, 8, 0},
                          Case{"printing: the globals' default device", 1, 0, 8}}) {
        SCOPED_TRACE(c.name);
        mGlobals.page_drawing_mode = c.mode;
        // Outlines are opened on both devices, so drawing that goes to the wrong one shows up as 8
        // points there and 0 where they were expected.
        TeStartOutline(mGlobals, box, TeRecordOf(record).device);
        TeStartOutline(mGlobals, box, mGlobals.default_device);
        TeEmbedCallback(record, embed, kTeEmbedFrame, kTeEmbedDraw, 0, reinterpret_cast<std::intptr_t>(&box), 0);
        const TeMemRef own = TeTakeOutline(TeRecordOf(record).device);
        const TeMemRef other = TeTakeOutline(mGlobals.default_device);
        EXPECT_EQ(TeBlockPtr<TePictureHeader>(own)->count, c.recordPoints);
        EXPECT_EQ(TeBlockPtr<TePictureHeader>(other)->count, c.defaultPoints);
        TeDisposeBlock(own);
        TeDisposeBlock(other);
    }
    // Set back to the screen value so that the printing case does not affect what runs after it.
    mGlobals.page_drawing_mode = 0;
    TeDisposeEmbed(embed);
}

} // namespace
