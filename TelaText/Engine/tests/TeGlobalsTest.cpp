// Engine globals and their default procedures.
#include "TeTestPlatform.h"

#include "TelaText/Engine/Records/TeDefaultProcs.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using TeGlobalsDefaults = TeEngineFixture;

// Checks the state that TeInitGlobals leaves behind, and then the default procedures and hooks by
// calling them directly. The conversion, copying and decoration procedures work on plain buffers
// and need no engine. The hook tests make records on the engine fixture and read what the test
// platform noted down as drawn. The last test lays out text blocks by hand to see which of them
// TeDiscardOffscreenText gives up when memory is wanted.
TEST_F(TeGlobalsDefaults, HoldTheirDefaults)
{
    EXPECT_EQ(mGlobals.memory, &mMemory);
    EXPECT_EQ(mGlobals.machine.block_size_limit, 48000);
    EXPECT_EQ(mGlobals.machine.split_size, 10240);
    EXPECT_EQ(mGlobals.machine.default_tab, 24);
    EXPECT_EQ(mGlobals.machine.chars[kTeCharParagraph], 13);
    EXPECT_EQ(mGlobals.machine.chars[kTeCharTab], 9);
    EXPECT_EQ(mGlobals.machine.strings[kTeStrEllipsis2].bytes[0], 0xC9);
    EXPECT_EQ(mGlobals.default_bullet.bytes[0], 0xA5);
    EXPECT_EQ(mGlobals.default_style.style_words[1], 12 << 16);
    EXPECT_EQ(mGlobals.default_style.background.red, 0xFFFF);
    EXPECT_EQ(mGlobals.default_par.default_tab, 24);
    EXPECT_EQ(mGlobals.default_colors[0].green, 0xFFFF);
    EXPECT_EQ(mGlobals.default_colors[0].extra, 0);
    EXPECT_EQ(mMemory.freeMemoryProc, TeDiscardOffscreenText);
    EXPECT_NE(mGlobals.spare_shape, kTeNoBlock);
    for (const TeMeasureCache& cache : mGlobals.caches) {
        EXPECT_EQ(cache.start, -1);
        EXPECT_EQ(TeGetBlockFlags(cache.positions) & 0xFF, 224);
        EXPECT_EQ(TeGetBlockFlags(cache.classes) & 0xFF, 224);
        EXPECT_EQ(TeGetBlockExtra(cache.positions), 16);
    }
    // No hook slot may be empty by default, unlike the paragraph procedure checked at the end,
    // whose default is 0.
    for (int slot = 0; slot < kTeHookCount; ++slot)
        EXPECT_NE(mGlobals.default_hooks.procs[slot], 0u) << "hook " << slot;
    EXPECT_TRUE(TeProcTable::Is<TePageHook>(mGlobals.default_hooks.procs[kTeHookPage], TeDefaultPageHook));
    EXPECT_TRUE(TeProcTable::Is<TeSegmentLimitHook>(mGlobals.default_hooks.procs[kTeHookSegmentLimit],
                                                    TeReturnSixth));
    EXPECT_TRUE(TeProcTable::Is<TeStyleConvertProc>(mGlobals.default_style.Proc(kTeStyleConvertIn), TeBytesToWide));
    EXPECT_EQ(mGlobals.default_par.Proc(kTeParSheetChange), 0u);
}

TEST(TeGlobalsInit, ReportsExhaustedMemory)
{
    TeTestPlatform platform;
    TeMemGlobals memory{};
    ASSERT_EQ(TeInitMemory(memory, 0, &platform), kTeOK);
    // The reserve is spent before the limit is set, so the two allocations allowed are counted
    // from the start of TeInitGlobals.
    TeSpendReserve(memory);
    platform.allocationsLeft = 2; // the spare shape and one cache block
    TeGlobals globals{};
    EXPECT_EQ(TeInitGlobals(globals, memory), kTeMemoryFull);
    // A failed start must take its own frame off the chain again, or topFrame would point at a
    // stack frame that is gone.
    EXPECT_EQ(memory.topFrame, nullptr);
    // -1 lifts the limit. The shutdown then has to cope with globals that were filled in only
    // partly.
    platform.allocationsLeft = -1;
    TeShutdownGlobals(globals);
    TeShutdownMemory(memory);
}

// The notify procedure is a plain function with no argument for test data, so the count is kept in
// a global and reset before use.
int gNotifications = 0;

void CountNotifications(TeGlobals*, TeMemRef, std::int16_t)
{
    ++gNotifications;
}

TEST_F(TeGlobalsDefaults, InstallingDefaultsNotifies)
{
    gNotifications = 0;
    mGlobals.record_notify = CountNotifications;
    TeInstallDefaultProcs(mGlobals);
    EXPECT_EQ(gNotifications, 1);
    // The hook is taken out again so that later work on these globals, teardown included, does not
    // call it.
    mGlobals.record_notify = nullptr;
}

TEST(TeDefaultProcs, WideAndByteText)
{
    const std::uint8_t bom[] = {0xFE, 0xFF, 0x00, 0x41};
    std::uint16_t units[4] = {};
    // An even length that starts with FE FF is taken as wide text: four bytes make two units,
    // copied byte for byte with the mark kept and nothing swapped.
    EXPECT_EQ(TeBytesToWide(bom, units, nullptr, 4), 2);
    EXPECT_EQ(std::memcmp(units, bom, 4), 0);
    // Odd length: byte text, even when it starts like a byte-order mark.
    const std::uint8_t odd[] = {0xFE, 0xFF, 0x41};
    // Here each byte becomes one unit, so the count equals the length.
    EXPECT_EQ(TeBytesToWide(odd, units, nullptr, 3), 3);
    EXPECT_EQ(units[0], 0xFE);
    EXPECT_EQ(units[2], 0x41);
    // Without an output buffer the result is 0 and not the length needed, so this call cannot be
    // used to measure.
    EXPECT_EQ(TeBytesToWide(odd, nullptr, nullptr, 3), 0);
    EXPECT_EQ(TeBytesToWide(odd, units, nullptr, 0), 0);

    const std::uint16_t marked[] = {0xFEFF, 0x4100, 0x4200};
    std::uint8_t bytes[4] = {};
    // A leading 0xFEFF is dropped and the letters come from the high bytes, 0x4100 giving A.
    // Without the mark they come from the low bytes, 0x0043 giving C.
    EXPECT_EQ(TeWideToBytes(marked, bytes, nullptr, 3), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 2), "AB");
    const std::uint16_t plain[] = {0x0043, 0x0044};
    EXPECT_EQ(TeWideToBytes(plain, bytes, nullptr, 2), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 2), "CD");

    std::uint16_t text[] = {0xFEFF, 'a', 'b'};
    // With false the mark is removed, the rest moves down one place with its bytes swapped, and
    // the freed last unit is cleared: 0x0061 becomes 0x6100. With true, as used below, the one
    // unit is swapped and the count stays.
    EXPECT_EQ(TeNormalizeWideText(text, 3, false), 2);
    EXPECT_EQ(text[0], 0x6100);
    EXPECT_EQ(text[1], 0x6200);
    EXPECT_EQ(text[2], 0);
    std::uint16_t swapOnly[] = {0x0102};
    EXPECT_EQ(TeNormalizeWideText(swapOnly, 1, true), 1);
    EXPECT_EQ(swapOnly[0], 0x0201);
    EXPECT_EQ(TeNormalizeWideText(swapOnly, 0, true), 0);
}

TEST(TeDefaultProcs, CopyCharacterStringsAndNames)
{
    struct Case {
        const char* name;
        const char* source;
        std::int32_t length, copied;
    };
    // The count is held between 1 and 3 whatever length is asked for: 0 still copies one byte and
    // 10 copies three. A zero byte after the first ends the copy early.
    const Case cases[] = {
        {"one", "xyz", 1, 1}, {"zeroLength", "xyz", 0, 1}, {"capsAtThree", "abcdef", 10, 3},
        {"stopsAtZero", "a\0c", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t out[4] = {};
        EXPECT_EQ(TeCopyCharacter(reinterpret_cast<const std::uint8_t*>(c.source), out, c.length), c.copied);
        // A null output gives the same count, so a caller can measure first and copy later.
        EXPECT_EQ(TeCopyCharacter(reinterpret_cast<const std::uint8_t*>(c.source), nullptr, c.length), c.copied);
    }
    EXPECT_EQ(TeStringLength("Courier"), 7);

    TeFontRecord font{};
    std::strcpy(reinterpret_cast<char*>(font.name), "Courier Marrowquill");
    font.font_flags = kTeFontNameCString | kTeFontAlternateCString | 0x0004;
    // The name is converted in place: its 19 letters move up by one to make room for the length
    // byte. The two C string flags are cleared so that the names are not converted twice, and the
    // unrelated bit 0x0004 stays.
    TeFontNamesToPascal(font);
    EXPECT_EQ(font.name[0], 19);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(font.name + 1), 19), "Courier Marrowquill");
    EXPECT_EQ(font.name[20], 0);
    EXPECT_EQ(font.alternate_name[0], 0);
    EXPECT_EQ(font.font_flags, 0x0004);
}

TEST(TeDefaultProcs, LineDecorations)
{
    struct Case {
        const char* name;
        std::vector<int> on;
        bool decorationsBit;
        std::uint32_t bits;
    };
    // The results are bits that add up, as in 0x01 and 0x10 making 0x11. The class bit turns a
    // word underline from 0x04 into 0x08, and a plain underline shows up only with that bit set.
    // Overline gives 0x10 either way.
    const Case cases[] = {
        {"none", {}, false, 0},
        {"double", {kTeAttrDoubleUnderline}, false, 0x01},
        {"decoration9", {kTeAttrDecoration}, false, 0x02},
        {"word", {kTeAttrWordUnderline}, false, 0x04},
        {"wordWithClassBit", {kTeAttrWordUnderline}, true, 0x08},
        {"plainWithClassBit", {kTeAttrUnderline}, true, 0x08},
        {"plainAlone", {kTeAttrUnderline}, false, 0},
        {"overline", {kTeAttrOverline}, true, 0x10},
        {"doubleAndOverline", {kTeAttrDoubleUnderline, kTeAttrOverline}, false, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeStyleRecord style{};
        for (int a : c.on)
            style.attributes[a] = 1;
        style.class_bits = c.decorationsBit ? kTeClassDecorations : 0;
        EXPECT_EQ(TeLineDecorations(style), c.bits);
    }
}

using TeDefaultHooks = TeEngineFixture;

TEST_F(TeDefaultHooks, ContinueProcUnhidesOnlyWithHiddenTextInForce)
{
    const TeMemRef record = NewRecord();
    TeStyleRecord style{};
    style.attributes[kTeAttrHidden] = 1;
    EXPECT_EQ(TeDefaultContinueProc(record, &style, 0), 0);
    EXPECT_EQ(style.attributes[kTeAttrHidden], 1);
    TeSetAttributes(record, kTeAttrHiddenText);
    // The result tells whether the style was changed. The second call finds the hidden attribute
    // already cleared and returns 0.
    EXPECT_EQ(TeDefaultContinueProc(record, &style, 0), 1);
    EXPECT_EQ(style.attributes[kTeAttrHidden], 0);
    EXPECT_EQ(TeDefaultContinueProc(record, &style, 0), 0);
    TeDisposeRecord(record);
}

TEST_F(TeDefaultHooks, PageHookDrawsOnePageThroughThePlatform)
{
    const TeRect view{0, 0, 100, 100};
    const TeMemRef viewShape = TeNewShape(mMemory, &view);
    const TeMemRef record = TeNewRecord(mGlobals, 0xFFFFFFFFu, viewShape, kTeNoBlock, kTeNoBlock, 0);
    TeRect page{50, 50, 300, 300};
    EXPECT_EQ(TeDefaultPageHook(record, 1, &page, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(mPlatform.pagesDrawn.empty());
    // Zero height: nothing is drawn, although the call is otherwise the same as the one that draws
    // below.
    TeRect empty{5, 5, 5, 40};
    TeDefaultPageHook(record, 1, &empty, nullptr, nullptr, 2, nullptr);
    EXPECT_TRUE(mPlatform.pagesDrawn.empty());
    TeDefaultPageHook(record, 1, &page, nullptr, nullptr, 2, nullptr);
    ASSERT_EQ(mPlatform.pagesDrawn.size(), 1u);
    EXPECT_EQ(mPlatform.pagesDrawn[0].top, 50);
    // While drawing in modes 5 to 10 only the part in the view is drawn.
    TeRecordOf(record).attributes |= kTeAttrDrawing;
    const TePoint offset{-10, -10};
    // The offset moves the page to {40,40,290,290}, and the view cuts it at 100, which gives the
    // top and bottom expected here.
    TeDefaultPageHook(record, 1, &page, nullptr, &offset, 2, nullptr);
    ASSERT_EQ(mPlatform.areasDrawn.size(), 1u);
    EXPECT_EQ(mPlatform.areasDrawn[0].top, 40);
    EXPECT_EQ(mPlatform.areasDrawn[0].bottom, 100);
    TeDisposeRecord(record);
    TeDisposeShape(viewShape);
}

TEST_F(TeDefaultHooks, DiscardingOffscreenText)
{
    // No record is listed as backed by a file yet, so there is nothing to free.
    EXPECT_EQ(TeDiscardOffscreenText(&mMemory, kTeNoBlock, 1000), 0);

    const TeRect view{0, 0, 100, 100};
    const TeMemRef viewShape = TeNewShape(mMemory, &view);
    const TeMemRef record = TeNewRecord(mGlobals, 0xFFFFFFFFu, viewShape, kTeNoBlock, kTeNoBlock, 0);
    TeDocRecord& r = TeRecordOf(record);
    // Four blocks: in view, far below, far below but changed in memory,
    // far below but locked.
    TeSetBlockCount(r.text_blocks, 4);
    auto* blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    const TeRect bounds[4] = {{10, 0, 40, 100}, {5000, 0, 5100, 100}, {6000, 0, 6100, 100}, {7000, 0, 7100, 100}};
    for (int i = 0; i < 4; ++i) {
        // The first block came with the record and may already own text, so it keeps its contents.
        // The added ones are cleared, since their text field is compared with kTeNoBlock below.
        if (i > 0)
            blocks[i] = TeTextBlock{};
        blocks[i].flags = kTeBlockLinesValid;
        blocks[i].bounds = bounds[i];
        if (blocks[i].text == kTeNoBlock)
            blocks[i].text = TeNewBlock(mMemory, 1, 200, 0, false);
    }
    blocks[2].text_flags = kTeTextChangedInMemory;
    TeLockBlock(blocks[3].text);
    r.backing_file = 9;
    // Records are looked up through this list, so the record is entered by hand besides being
    // given a file reference.
    mMemory.fileBackedRecords = TeNewBlock(mMemory, 4, 0, 4, false);
    *static_cast<TeMemRef*>(TeAppendToBlock(mMemory.fileBackedRecords, 1, false)) = record;
    TeUnlockBlock(mMemory.fileBackedRecords);

    const std::int32_t freed = TeDiscardOffscreenText(&mMemory, kTeNoBlock, 1);
    // The pointer is fetched again because the call may have changed the memory blocks.
    blocks = TeBlockPtr<TeTextBlock>(r.text_blocks);
    // One byte was asked for, but text is given up by whole blocks: 200 bytes of text and 32 more
    // for the block itself.
    EXPECT_EQ(freed, 200 + 32);
    EXPECT_NE(blocks[0].text, kTeNoBlock);
    EXPECT_EQ(blocks[1].text, kTeNoBlock);
    EXPECT_NE(blocks[2].text, kTeNoBlock);
    EXPECT_NE(blocks[3].text, kTeNoBlock);
    // The spared record is passed over.
    EXPECT_EQ(TeDiscardOffscreenText(&mMemory, record, 1), 0);
    TeDisposeRecord(record);
    TeDisposeShape(viewShape);
}

} // namespace
