// Drawing after an edit that only moves the lines below it: the pixels the
// view shows after a Return, a Backspace or a paste, moved where they can
// be, must be those a full redraw of the view gives in a fresh image, with
// the page boundary in the view or not; and the lines that only moved are
// not drawn again.
#include "TeQtTestSupport.h"

#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Draw/TeClipRegions.h"
#include "TelaText/Engine/Records/TeDevice.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLayoutProcs.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacDevice.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Layout/TePositions.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Measure/TeRegion.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Draw/TeViewShift.h"
#include "TelaText/Engine/Records/TeWalker.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Letter pages one after the other, the view one page high.
constexpr TeRect kTextArea{72, 108, 720, 540};
constexpr std::int32_t kPageHeight = 792;
constexpr TeRect kWindow{0, 0, kPageHeight, 612};

constexpr std::uint8_t kReturn = 0x0D;
constexpr std::uint8_t kBackspace = 0x08;
constexpr std::int16_t kTyped = 0;
constexpr std::int16_t kPasted = 2;

enum class Element { kAction, kCharacter, kDialogue };

struct Paragraph {
    Element element;
    std::string text;
};

// Four pages and more of action, character cues and dialogue that runs
// over several lines. The words have no descenders: a descender reaches a
// pixel below its line, where only the next line's erasing reaches, so any
// redraw of some lines and not all (this one's, or a line's own) leaves it
// behind when the line below is not drawn again, or the line leaves the
// page's last place.
std::vector<Paragraph> Script()
{
    static const char* const kWords[] = {"rain", "on", "the", "window", "while", "Mara", "counts", "each", "second",
                                         "of", "the", "beam", "and", "the", "old", "man", "writes", "it", "down"};
    std::vector<Paragraph> script;
    int w = 0;
    auto words = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i, ++w) {
            if (i > 0)
                text += ' ';
            text += kWords[w % 19];
        }
        return text + "\r";
    };
    for (int i = 0; i < 60; ++i) {
        script.push_back({Element::kAction, words(14 + i % 5 * 6)});
        script.push_back({Element::kCharacter, std::string(i % 2 == 0 ? "MARA" : "KEEPER") + "\r"});
        script.push_back({Element::kDialogue, words(20 + i % 3 * 9)});
    }
    return script;
}

struct LineAt {
    std::int32_t start;
    std::int32_t area;
    std::int32_t top;
    std::int32_t bottom;
};

// A page rule of the kind a script has: no paragraph starts on a page's
// last line (a cue never ends a page); the page breaks before it, leaving
// room at the page's end.
void NoParagraphStartsOnALastLine(TeMemRef record, TeTextBlock* block, TeLayoutChange* change, std::int32_t first, std::int32_t end,
                  std::int16_t result)
{
    TeDefaultPageBreak(record, block, change, first, end, result);
    if (TeRecordOf(record).page_break_offset != 0)
        return;
    const auto index = static_cast<std::int32_t>(block - TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks));
    for (bool moved = true; moved;) {
        moved = false;
        const TeTextBlock& now = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks, index);
        const TeLineRecord* lines = TeBlockPtr<TeLineRecord>(now.lines);
        for (std::int32_t i = 0, n = TeBlockCount(now.lines); i + 1 < n && lines[i + 1].flags != kTeLineTerminator;
             ++i) {
            const std::int32_t at = now.start + lines[i].offset;
            if ((lines[i].flags & kTeLineParagraphStart) != 0 && lines[i + 1].area_index != lines[i].area_index) {
                TeForcePageBreak(record, index, at, change);
                moved = true;
                break;
            }
        }
    }
}

// A run drawing of the kind a script's speaker highlight is: the lines
// from gColouredFrom on are drawn on yellow while the character at
// gWatched, in a paragraph above them, is an X; their keys tell it.
TeProcId gPlainRunDraw = 0;
std::int32_t gWatched = -1;
std::int32_t gColouredFrom = -1;

bool WatchedIsAnX(TeMemRef record)
{
    std::uint8_t bytes[4]{};
    return gWatched >= 0 && TeCharAt(record, gWatched, bytes) > 0 && bytes[0] == 'X';
}

void ColouringRunDraw(TeMemRef record, TeWalker* walker, const std::uint8_t* text, std::int32_t offset,
                      std::int32_t count, const TeDrawPosition* position, std::int32_t extra, std::int16_t drawMode)
{
    TeStyleRecord* style = walker != nullptr ? walker->style : nullptr;
    if (style == nullptr || offset < gColouredFrom || !WatchedIsAnX(record)) {
        TeCallProc<TeStyleDrawProc>(gPlainRunDraw, record, walker, text, offset, count, position, extra, drawMode);
        return;
    }
    const TeStyleRecord saved = *style;
    style->background = TeColor{0xFFFF, 0xFFFF, 0, 0};
    TeCallProc<TeStyleDrawProc>(gPlainRunDraw, record, walker, text, offset, count, position, extra, drawMode);
    *style = saved;
}

void ColouringLineKeys(TeMemRef record, const std::vector<std::int32_t>& starts, std::vector<std::string>& keys)
{
    const bool highlighted = WatchedIsAnX(record);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (highlighted && starts[i] >= gColouredFrom)
            keys[i] = "yellow";
    }
}

class TeViewShiftDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TeInitMemory(mMemory, 0, &mPlatform), kTeOK);
        ASSERT_EQ(TeInitGlobals(mGlobals, mMemory), kTeOK);
    }
    void TearDown() override
    {
        if (mRecord != kTeNoBlock)
            TeDisposeRecord(mRecord);
        mPort.reset();
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }

    // The script laid out on its pages, the view scrolled to scroll and
    // drawn, as the writer sees it before the edit.
    void Open(std::int32_t scroll, TeProcId pageRule = 0, TeProcId runDraw = 0)
    {
        if (mRecord != kTeNoBlock)
            TeDisposeRecord(mRecord);
        mPort.reset();
        mImage = std::make_unique<TeBackingImage>(QSize(kWindow.right, kWindow.bottom));
        mPort = std::make_unique<TeCanvasPort>(*mImage);
        const TeMemRef view = TeNewShape(mMemory, &kWindow);
        const TeMemRef page = TeNewShape(mMemory, &kTextArea);
        mRecord = TeNewRecord(mGlobals, mPort->Port(), view, page, kTeNoBlock, 0);
        TeDisposeShape(view);
        TeDisposeShape(page);
        ASSERT_NE(mRecord, kTeNoBlock);
        TeDocInfo info;
        TeGetDocInfo(mRecord, info);
        info.flags |= kTeInfoRepeatVertical | kTeInfoNoStretchLastPage;
        info.page_gap_v = kPageHeight - (kTextArea.bottom - kTextArea.top);
        TeSetDocInfo(mRecord, info, false, kTeDrawNone);
        TeFontRecord font{};
        const std::string family = kTeScreenplayFamily;
        font.name[0] = static_cast<std::uint8_t>(family.size());
        std::memcpy(font.name + 1, family.data(), family.size());
        TeStyleRecord style;
        TeGetDefaultStyle(mRecord, style);
        style.style_words[1] = 12 << 16;
        if (runDraw != 0) {
            gPlainRunDraw = style.Proc(kTeStyleDraw);
            style.Proc(kTeStyleDraw) = runDraw;
        }
        const TeParInfo base = *TeBlockPtr<TeParInfo>(TeRecordOf(mRecord).par_records);
        if (pageRule != 0)
            TeRecordOf(mRecord).hooks.procs[kTeHookPageBreak] = pageRule;
        TeBeginAppend(mRecord, 0);
        mStarts.clear();
        std::int32_t at = 0;
        bool first = true;
        for (const Paragraph& p : mScript) {
            TeParInfo par = base;
            if (p.element == Element::kCharacter)
                par.left_indent = 144;
            if (p.element == Element::kDialogue) {
                par.left_indent = 72;
                par.right_indent = 108;
            }
            mStarts.push_back(at);
            at += static_cast<std::int32_t>(p.text.size());
            TeAppendText(mRecord, reinterpret_cast<const std::uint8_t*>(p.text.data()),
                         static_cast<std::int32_t>(p.text.size()), first ? &font : nullptr, first ? &style : nullptr,
                         &par, kTeDrawNone);
            first = false;
        }
        TeEndAppend(mRecord, true, kTeDrawNone);
        TeGetTextHeight(mRecord, true);
        // No caret: its blinking pixels are not the text's.
        TeRecordOf(mRecord).attributes |= kTeAttrInactive;
        TeRecordOf(mRecord).scroll_position.v = scroll;
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
    }

    std::vector<LineAt> Lines() const
    {
        std::vector<LineAt> out;
        const TeDocRecord& r = TeRecordOf(mRecord);
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
            TeRebuildBlockLines(mRecord, b, nullptr, true);
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(mRecord).text_blocks, b);
            const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
            for (std::int32_t i = 0; i + 1 < TeBlockCount(block.lines); ++i) {
                if ((lines[i].flags & kTeLineFirst) != 0)
                    out.push_back({block.start + lines[i].offset, static_cast<std::int32_t>(lines[i].area_index),
                                   lines[i].bounds.top, lines[i].bounds.bottom});
            }
        }
        return out;
    }

    // The first dialogue paragraph on the page of more than two lines.
    std::size_t DialogueOnPage(std::int32_t page) const
    {
        const std::vector<LineAt> lines = Lines();
        for (std::size_t p = 0; p + 1 < mScript.size(); ++p) {
            if (mScript[p].element != Element::kDialogue)
                continue;
            const auto n = std::count_if(lines.begin(), lines.end(), [&](const LineAt& l) {
                return l.start >= mStarts[p] && l.start < mStarts[p + 1] && l.area == page;
            });
            if (n > 2)
                return p;
        }
        ADD_FAILURE() << "no dialogue on page " << page;
        return 0;
    }

    // The start of the page's last line.
    std::int32_t LastLineOf(std::int32_t page) const
    {
        std::int32_t last = -1;
        for (const LineAt& l : Lines()) {
            if (l.area == page)
                last = l.start;
        }
        return last;
    }

    // The view redrawn in full into a fresh image; the record's own record
    // of what it drew is left as it was.
    QImage Redrawn()
    {
        TeBackingImage fresh(QSize(kWindow.right, kWindow.bottom));
        TeCanvasPort port(fresh);
        TeDocRecord& r = TeRecordOf(mRecord);
        std::int32_t lastDrawn[4];
        std::copy(std::begin(r.last_drawn), std::end(r.last_drawn), lastDrawn);
        TeDevice device = r.device;
        device.port = port.Port();
        TeLayoutRange(mRecord, &device, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        std::copy(std::begin(lastDrawn), std::end(lastDrawn), TeRecordOf(mRecord).last_drawn);
        mFullGlyphs = fresh.GlyphsDrawn();
        return fresh.Image().copy();
    }

    TeQtPlatform mPlatform;
    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
    std::unique_ptr<TeBackingImage> mImage;
    std::unique_ptr<TeCanvasPort> mPort;
    TeMemRef mRecord = kTeNoBlock;
    const std::vector<Paragraph> mScript = Script();
    std::vector<std::int32_t> mStarts;
    std::int64_t mFullGlyphs = 0;
};

// Where the first differing pixel lies, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "no pixel differs";
}

enum class Edit { kReturnInDialogue, kReturnOnPageEnd, kBackspaceJoining, kBackspaceInWord, kPasteParagraphs,
                  kPasteOfAPage, kReturnAtAWrap, kReturnAtAParagraphEnd };

// The page clip a view shift keeps for its drawings is built again when
// the view's place on the pages changes while it lives: each drawing then
// clips as one drawn without the scope, and the page boundary's gap stays
// outside the clip.
TEST_F(TeViewShiftDrawing, ThePageClipKeptForAViewShiftFollowsTheViewAndThePagesWhileItLives)
{
    const auto clip = [&] {
        TeBeginDrawing(mRecord, nullptr, kTeNoBlock, 0);
        const TeRegion region = TeMacDeviceContext(&TeRecordOf(mRecord).device)->Clip();
        TeEndDrawing(mRecord);
        return region.rects;
    };
    struct Change {
        const char* name;
        std::function<void(TeMemRef)> apply;
    };
    const Change changes[] = {
        {"a scroll", [](TeMemRef record) { TeRecordOf(record).scroll_position.v += 200; }},
        {"a taller text area",
         [](TeMemRef record) {
             const TeRect taller{kTextArea.top - 36, kTextArea.left, kTextArea.bottom + 36, kTextArea.right};
             TeSetAreaRects(record, &taller, nullptr);
         }},
        {"a wider gap between the pages",
         [](TeMemRef record) {
             TeDocInfo info;
             TeGetDocInfo(record, info);
             info.page_gap_v += 100;
             TeSetDocInfo(record, info, false, kTeDrawNone);
         }},
        {"a moved device origin", [](TeMemRef record) { TeRecordOf(record).device.origin.v += 50; }},
        {"a zoom", [](TeMemRef record) { TeSetScale(record, TeScale{0, 0, TeMakeScaleWord(2, 1)}, kTeDrawNone); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // The page boundary in the middle of the view, the drawing clipped
        // to the pages as a page view's is.
        Open(kPageHeight + 400);
        TeDocInfo info;
        TeGetDocInfo(mRecord, info);
        info.flags &= ~kTeInfoLayoutBelowArea;
        TeSetDocInfo(mRecord, info, false, kTeDrawNone);
        const std::vector<TeRect> before = clip();
        ASSERT_EQ(before.size(), 2u) << "the end of one page and the start of the next";
        std::vector<TeRect> kept;
        {
            const TePageClipScope scope(mRecord);
            EXPECT_EQ(clip(), before);
            change.apply(mRecord);
            kept = clip();
        }
        EXPECT_EQ(kept, clip()) << "as a drawing without the scope clips";
        EXPECT_NE(kept, before) << "the change moves the pages in view";
    }

    // The pages' margins (a header's height) are asked for again by the
    // next scope: a header edited between two keys narrows the next key's
    // clip.
    static std::int32_t topMargin = 0;
    topMargin = 0;
    const TeProcId margins = TeProcTable::Register<TeNewPageHook>(
        [](TeMemRef, std::int32_t, std::int32_t* m) { m[0] = topMargin; });
    Open(kPageHeight + 400);
    TeDocInfo info;
    TeGetDocInfo(mRecord, info);
    info.flags &= ~kTeInfoLayoutBelowArea;
    TeSetDocInfo(mRecord, info, false, kTeDrawNone);
    TeRecordOf(mRecord).hooks.procs[kTeHookNewPage] = margins;
    std::vector<TeRect> first;
    {
        const TePageClipScope scope(mRecord);
        first = clip();
    }
    topMargin = 36;
    std::vector<TeRect> second;
    {
        const TePageClipScope scope(mRecord);
        second = clip();
    }
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].top, first[1].top + 36) << "the next page's text starts below its taller header";
    EXPECT_EQ(second, clip());
    TeRecordOf(mRecord).hooks.procs[kTeHookNewPage] = 0;
}

TEST_F(TeViewShiftDrawing, TheViewAfterAnEditIsWhatAFullRedrawGives)
{
    struct Case {
        const char* name;
        Edit edit;
        bool moves; // lines below the edit only move: few glyphs are drawn
        // The rows a move uncovered, erased, are not erased again under
        // the lines drawn there.
        bool erasedOnce = false;
    };
    const Case cases[] = {
        {"a Return inside a dialogue paragraph", Edit::kReturnInDialogue, true},
        {"a Return on the page's last line", Edit::kReturnOnPageEnd, false},
        {"a Backspace that joins two paragraphs", Edit::kBackspaceJoining, true, true},
        {"a Backspace inside a word", Edit::kBackspaceInWord, false},
        {"a paste of two paragraphs", Edit::kPasteParagraphs, true, true},
        {"a paste longer than the page", Edit::kPasteOfAPage, false},
        // The paragraph splits where its line wrapped: every line stays.
        {"a Return where a line wraps", Edit::kReturnAtAWrap, true},
        {"a Return at a paragraph's end", Edit::kReturnAtAParagraphEnd, true, true},
    };
    // The view on the page's top, and with the page boundary in its middle.
    const std::int32_t scrolls[] = {kPageHeight, kPageHeight + 400};
    for (const std::int32_t scroll : scrolls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", scrolled to " + std::to_string(scroll));
            Open(scroll);
            const std::int32_t page = 1;
            const std::size_t dialogue = DialogueOnPage(scroll == kPageHeight ? page : page + 1);
            const std::int32_t inDialogue = mStarts[dialogue] + 12;
            const std::int32_t dialogueEnd = mStarts[dialogue + 1] - 1;
            mImage->ResetGlyphsDrawn();
            const std::int64_t leftOut = mImage->FillsLeftOut();
            switch (c.edit) {
            case Edit::kReturnInDialogue:
                TeInsertText(mRecord, &kReturn, 1, inDialogue, kTyped, 0, kTeDrawPreferred);
                break;
            case Edit::kReturnOnPageEnd:
                TeInsertText(mRecord, &kReturn, 1, LastLineOf(page) + 3, kTyped, 0, kTeDrawPreferred);
                break;
            case Edit::kBackspaceJoining:
                TeInsertText(mRecord, &kBackspace, 1, mStarts[dialogue], kTyped, 0, kTeDrawPreferred);
                break;
            case Edit::kReturnAtAWrap: {
                std::int32_t wrap = -1;
                for (const LineAt& l : Lines()) {
                    if (wrap < 0 && l.start > mStarts[dialogue] && l.start < mStarts[dialogue + 1])
                        wrap = l.start;
                }
                ASSERT_GT(wrap, 0);
                TeInsertText(mRecord, &kReturn, 1, wrap, kTyped, 0, kTeDrawPreferred);
                break;
            }
            case Edit::kBackspaceInWord:
                TeInsertText(mRecord, &kBackspace, 1, inDialogue, kTyped, 0, kTeDrawPreferred);
                break;
            case Edit::kReturnAtAParagraphEnd:
                TeInsertText(mRecord, &kReturn, 1, dialogueEnd, kTyped, 0, kTeDrawPreferred);
                break;
            case Edit::kPasteParagraphs:
            case Edit::kPasteOfAPage: {
                std::string pasted = "MARA\rWhat did he write down\r";
                if (c.edit == Edit::kPasteOfAPage) {
                    for (int i = 0; i < 40; ++i)
                        pasted += "The beam turns and the old man writes the second down\r";
                }
                TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(pasted.data()),
                             static_cast<std::int32_t>(pasted.size()), mStarts[dialogue], kPasted, 0,
                             kTeDrawPreferred);
                break;
            }
            }
            const std::int64_t glyphs = mImage->GlyphsDrawn();
            const QImage shown = mImage->Image().copy();
            const QImage full = Redrawn();
            ASSERT_EQ(shown.sizeInBytes(), full.sizeInBytes());
            EXPECT_EQ(std::memcmp(shown.constBits(), full.constBits(), static_cast<std::size_t>(shown.sizeInBytes())),
                      0)
                << FirstDifference(shown, full);
            if (c.moves) {
                EXPECT_LT(glyphs * 4, mFullGlyphs) << glyphs << " glyphs drawn after the edit";
            }
            if (c.erasedOnce) {
                EXPECT_GT(mImage->FillsLeftOut(), leftOut);
            }
        }
    }
}

// A letter typed at a dialogue paragraph's end that highlights the lines a
// few paragraphs below it, though their text and shape stay: the view is
// what a full redraw gives, those lines drawn again.
TEST_F(TeViewShiftDrawing, ALetterThatHighlightsLinesFarBelowDrawsThemAgain)
{
    const TeProcId runDraw = TeProcTable::Register<TeStyleDrawProc>(ColouringRunDraw);
    TeViewShift::DeclareLineKeys(runDraw, ColouringLineKeys);
    Open(kPageHeight, 0, runDraw);
    const std::size_t dialogue = DialogueOnPage(1);
    ASSERT_LT(dialogue + 4, mStarts.size());
    gWatched = mStarts[dialogue + 1] - 1;
    gColouredFrom = mStarts[dialogue + 4];
    const std::uint8_t letter = 'X';
    TeInsertText(mRecord, &letter, 1, gWatched, kTyped, 0, kTeDrawPreferred);
    ASSERT_TRUE(WatchedIsAnX(mRecord));
    const QImage shown = mImage->Image().copy();
    const QImage full = Redrawn();
    const std::int32_t colouredFrom = gColouredFrom;
    gColouredFrom = mStarts.back() + 1;
    const QImage plain = Redrawn();
    gWatched = -1;
    gColouredFrom = -1;
    ASSERT_NE(std::memcmp(plain.constBits(), full.constBits(), static_cast<std::size_t>(full.sizeInBytes())), 0)
        << "no highlighted line lies in view from " << colouredFrom;
    ASSERT_EQ(shown.sizeInBytes(), full.sizeInBytes());
    EXPECT_EQ(std::memcmp(shown.constBits(), full.constBits(), static_cast<std::size_t>(shown.sizeInBytes())), 0)
        << FirstDifference(shown, full);
}

// A Return on one page with the next page in view: the lines below it on
// its page move, and those of the next page move too (a line went over) or
// stay (the page had room at its end); either way they are not drawn again
// and the view is what a full redraw gives.
TEST_F(TeViewShiftDrawing, TheNextPageInViewMovesOrStaysWithoutBeingDrawnAgain)
{
    struct Case {
        const char* name;
        bool ruled; // no paragraph starts on a page's last line
        bool nextPageStays;
    };
    const Case cases[] = {
        {"a line goes over to the next page", false, false},
        {"the page has room for the new line", true, true},
    };
    const TeProcId rule = TeProcTable::Register<TePageBreakHook>(NoParagraphStartsOnALastLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first page from the second on whose end has room for a line
        // (or any, when no rule leaves room).
        std::int32_t page = -1;
        std::vector<LineAt> before;
        for (std::int32_t p = 1; p < 5 && page < 0; ++p) {
            Open(p * kPageHeight + 400, c.ruled ? rule : 0);
            before = Lines();
            std::int32_t bottom = 0;
            for (const LineAt& l : before) {
                if (l.area == p)
                    bottom = std::max(bottom, l.bottom - p * kPageHeight);
            }
            if (!c.nextPageStays || kTextArea.bottom - bottom >= 12)
                page = p;
        }
        ASSERT_GE(page, 0) << "no page with room at its end";
        // A Return at the end of the page's last paragraph that ends on it
        // in the view's rows.
        std::int32_t at = -1;
        for (std::size_t k = 0; k + 1 < mStarts.size(); ++k) {
            const std::int32_t end = mStarts[k + 1] - 1;
            // Where the rule holds, not the page's last paragraph: the new
            // one would start on the page's last line and go over.
            const bool followed = !c.ruled || std::any_of(before.begin(), before.end(), [&](const LineAt& l) {
                return l.area == page && l.start == mStarts[k + 1];
            });
            for (const LineAt& l : before) {
                const std::int32_t top = l.top - page * kPageHeight;
                if (followed && l.area == page && l.start <= end && l.start >= mStarts[k] && top > 460 && top < 660)
                    at = end;
            }
        }
        ASSERT_GE(at, 0);
        mImage->ResetGlyphsDrawn();
        TeInsertText(mRecord, &kReturn, 1, at, kTyped, 0, kTeDrawPreferred);
        const std::int64_t glyphs = mImage->GlyphsDrawn();
        // The case is what it says: the next page's lines stayed or moved.
        const std::vector<LineAt> after = Lines();
        const auto firstOf = [&](const std::vector<LineAt>& lines, std::int32_t shift) {
            for (const LineAt& l : lines) {
                if (l.area == page + 1)
                    return LineAt{l.start + shift, l.area, l.top, l.bottom};
            }
            return LineAt{-1, -1, 0, 0};
        };
        const LineAt was = firstOf(before, 1);
        const LineAt is = firstOf(after, 0);
        EXPECT_EQ(was.start == is.start && was.top == is.top, c.nextPageStays);
        const QImage shown = mImage->Image().copy();
        const QImage full = Redrawn();
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full);
        EXPECT_LT(glyphs * 4, mFullGlyphs) << glyphs << " of " << mFullGlyphs << " glyphs drawn";
    }
}

// A mark in the left margin beside each line, as a script marks its
// revised lines: its colour from the line itself (a paragraph's first line
// or not), and it covers what was beside the line before.
// A mark beside the line, reaching the given units above and below its rows.
void MarkBeside(TeMemRef record, const TeTextBlock* block, const TeLineRecord* first, const TePoint* origin,
                std::int16_t pass, std::int32_t reach)
{
    TeCanvas* canvas = TeMacDeviceContext(&TeRecordOf(record).device);
    if (pass == 0 || canvas == nullptr || block == nullptr || first == nullptr || origin == nullptr)
        return;
    const bool opens = (first->flags & kTeLineParagraphStart) != 0;
    const TeRect mark{origin->v + first->bounds.top - reach, origin->h + 20, origin->v + first->bounds.bottom + reach,
                      origin->h + 40};
    canvas->FillRect(mark, opens ? TeCanvasColor{0.8f, 0.1f, 0.1f, 1} : TeCanvasColor{0.1f, 0.1f, 0.8f, 1},
                     TeBlendMode::kNormal);
}
void MarkTheMargin(TeMemRef record, TeWalker*, std::int32_t, std::int32_t, const TeTextBlock* block,
                   const TeLineRecord* first, const TeLineRecord*, const TeLineRecord*, const TeTextBlock*,
                   const TePoint* origin, const TeRect*, std::int16_t pass)
{
    MarkBeside(record, block, first, origin, pass, 0);
}
void DeclaredMarks(TeMemRef record, TeWalker* walker, std::int32_t line, std::int32_t paragraph,
                   const TeTextBlock* block, const TeLineRecord* first, const TeLineRecord* last,
                   const TeLineRecord* previousFirst, const TeTextBlock* previousBlock, const TePoint* origin,
                   const TeRect* clip, std::int16_t pass)
{
    MarkTheMargin(record, walker, line, paragraph, block, first, last, previousFirst, previousBlock, origin, clip,
                  pass);
}
// A line-bound decoration whose marks reach past its line's rows: on screen
// it is held to them, so the part a move carries is all there is.
void DeclaredTallMarks(TeMemRef record, TeWalker*, std::int32_t, std::int32_t, const TeTextBlock* block,
                       const TeLineRecord* first, const TeLineRecord*, const TeLineRecord*, const TeTextBlock*,
                       const TePoint* origin, const TeRect*, std::int16_t pass)
{
    MarkBeside(record, block, first, origin, pass, 5);
}

// Lines whose decoration said it draws only what the line decides move with
// their margins, and the view is still what a full redraw gives; lines
// whose decoration did not say so are drawn again.
TEST_F(TeViewShiftDrawing, LinesWithAMarginDecorationMoveOnlyWhenItIsLineBound)
{
    const TeProcId declared = TeProcTable::Register<TeLineDecorationProc>(DeclaredMarks);
    TeViewShift::DeclareLineBound(declared);
    const TeProcId undeclared = TeProcTable::Register<TeLineDecorationProc>(MarkTheMargin);
    const TeProcId tall = TeProcTable::Register<TeLineDecorationProc>(DeclaredTallMarks);
    TeViewShift::DeclareLineBound(tall);
    struct Case {
        const char* name;
        TeProcId decoration;
        std::uint8_t key;
        bool moves;
    };
    const Case cases[] = {
        {"a Return beside line-bound marks", declared, kReturn, true},
        {"a joining Backspace beside line-bound marks", declared, kBackspace, true},
        {"a joining Backspace beside other marks", undeclared, kBackspace, false},
        {"a Return beside line-bound marks reaching past their rows", tall, kReturn, true},
        {"a joining Backspace beside them", tall, kBackspace, true},
    };
    const std::int32_t scrolls[] = {kPageHeight, kPageHeight + 400};
    for (const std::int32_t scroll : scrolls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", scrolled to " + std::to_string(scroll));
            Open(scroll);
            const TeMemRef formats = TeRecordOf(mRecord).par_records;
            for (std::int32_t i = 0; i < TeBlockCount(formats); ++i)
                TeBlockPtr<TeParInfo>(formats)[i].Proc(kTeParLineDecoration) = c.decoration;
            TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
            const std::size_t dialogue = DialogueOnPage(scroll == kPageHeight ? 1 : 2);
            // A Return at the paragraph's end, a Backspace joining it to the cue.
            const std::int32_t at = c.key == kReturn ? mStarts[dialogue + 1] - 1 : mStarts[dialogue];
            mImage->ResetGlyphsDrawn();
            TeInsertText(mRecord, &c.key, 1, at, kTyped, 0, kTeDrawPreferred);
            const std::int64_t glyphs = mImage->GlyphsDrawn();
            const QImage shown = mImage->Image().copy();
            const QImage full = Redrawn();
            EXPECT_TRUE(shown == full) << FirstDifference(shown, full);
            EXPECT_EQ(glyphs * 4 < mFullGlyphs, c.moves) << glyphs << " of " << mFullGlyphs << " glyphs drawn";
        }
    }
}

// A page decoration of the kind a mark telling of the text is: on page
// gMarkPage, a bar across the text's column over the rows gMarkTop to
// gMarkBottom (from the page's text top), blue while the character at
// gWatched is an X, else grey. Its keys say the pages' drawing is placed
// where the clip meets no bar.
std::int32_t gMarkPage = -1;
std::int32_t gMarkTop = 0;
std::int32_t gMarkBottom = 0;
int gMarkKeysTold = 0;
int gMarkPlacedTold = 0;
int gPageDrawings = 0;

TeRect MarkBar(const TeRect* areas, const TePoint* offset)
{
    TeRect page = areas[0];
    if (offset != nullptr)
        TeOffsetRect(page, offset->h, offset->v);
    return TeRect{page.top + gMarkTop, page.left, page.top + gMarkBottom, page.right};
}

void DrawMarkBar(TeMemRef record, const TeRect* areas, std::int32_t count, std::int32_t page, const TePoint* offset,
                 std::int16_t, std::int32_t)
{
    ++gPageDrawings;
    TeCanvas* canvas = TeMacDeviceContext(&TeRecordOf(record).device);
    if (page != gMarkPage || areas == nullptr || count <= 0 || canvas == nullptr)
        return;
    const TeCanvasColor colour = WatchedIsAnX(record) ? TeCanvasColor{0, 0, 1, 1} : TeCanvasColor{0.5f, 0.5f, 0.5f, 1};
    canvas->FillRect(MarkBar(areas, offset), colour, TeBlendMode::kNormal);
}

bool MarkBarKeys(TeMemRef record, const TeRect* areas, std::int32_t, std::int32_t page, const TePoint* offset,
                 std::int32_t, const TeRect* clip, std::string* key, TeRect& inked, bool& placed)
{
    const TeRect bar = MarkBar(areas, offset);
    TeRect common{};
    const bool meets = page == gMarkPage && (clip == nullptr || TeSectRect(&bar, clip, &common));
    placed = !meets;
    ++(key != nullptr ? gMarkKeysTold : gMarkPlacedTold);
    if (key != nullptr && meets) {
        *key = WatchedIsAnX(record) ? "blue" : "grey";
        inked = bar;
        key->append(reinterpret_cast<const char*>(&inked), sizeof inked);
    }
    return true;
}

// A letter typed at a cue's end over a page's mark that tells of the
// letter: the mark changes with it, and the view is what a full redraw
// gives, the mark drawn again left of the letter too. Away from the mark
// the pages' drawing over the line is placed: no page's key is told.
TEST_F(TeViewShiftDrawing, ALetterOverAPageMarkThatTellsOfItDrawsTheMarkAgain)
{
    const TeProcId decoration = TeProcTable::Register<TeDrawNotifyHook>(DrawMarkBar);
    TeViewShift::DeclarePageKeys(decoration, MarkBarKeys);
    struct Case {
        const char* name;
        bool beside; // the mark lies over the typed line and tells of it
    };
    const Case cases[] = {
        {"a mark over the line", true},
        {"a mark away from the line", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kPageHeight);
        const std::int32_t page = 1;
        const std::size_t dialogue = DialogueOnPage(page);
        ASSERT_GT(dialogue, 0u);
        const std::size_t cue = dialogue - 1;
        ASSERT_EQ(mScript[cue].element, Element::kCharacter);
        const TeRect area = TeAreaRectOf(mRecord, page);
        LineAt line{};
        for (const LineAt& l : Lines()) {
            if (l.start == mStarts[cue])
                line = l;
        }
        ASSERT_EQ(line.area, page);
        // Away from it: the rows of the paragraph's last line.
        const LineAt away = *std::find_if(Lines().begin(), Lines().end(),
                                          [&](const LineAt& l) { return l.start == LastLineOf(page); });
        const LineAt& marked = c.beside ? line : away;
        gMarkPage = page;
        gMarkTop = marked.top - area.top;
        gMarkBottom = marked.bottom - area.top;
        // The cue's end, where the letter goes.
        const std::int32_t at = mStarts[dialogue] - 1;
        gWatched = c.beside ? at : -1;
        TeRecordOf(mRecord).hooks.procs[kTeHookPageDecoration] = decoration;
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        const QImage before = Redrawn();
        gMarkKeysTold = 0;
        gMarkPlacedTold = 0;
        const std::uint8_t letter = 'X';
        TeInsertText(mRecord, &letter, 1, at, kTyped, 0, kTeDrawPreferred);
        const int keysTold = gMarkKeysTold;
        const int placedTold = gMarkPlacedTold;
        const bool blue = WatchedIsAnX(mRecord);
        const QImage shown = mImage->Image().copy();
        const QImage full = Redrawn();
        TeRecordOf(mRecord).hooks.procs[kTeHookPageDecoration] = kTeNoOp;
        gMarkPage = -1;
        gWatched = -1;
        EXPECT_EQ(blue, c.beside);
        // Left of the cue, where no letter lies, the mark turns blue over it.
        EXPECT_EQ(before.copy(0, 0, area.left + 100, before.height())
                      != full.copy(0, 0, area.left + 100, full.height()),
                  c.beside);
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full);
        EXPECT_GT(placedTold, 0) << "the letter's line was not drawn from the letter on";
        EXPECT_EQ(keysTold > 0, c.beside) << keysTold << " keys told";
    }
}

// The same bar, drawn whatever the text says (placed everywhere), its
// drawing told blank for a clip it misses.
bool PlacedBarKeys(TeMemRef, const TeRect* areas, std::int32_t, std::int32_t page, const TePoint* offset,
                   std::int32_t, const TeRect* clip, std::string* key, TeRect& inked, bool& placed)
{
    const TeRect bar = MarkBar(areas, offset);
    TeRect common{};
    const bool meets = page == gMarkPage && (clip == nullptr || TeSectRect(&bar, clip, &common));
    placed = true;
    ++(key != nullptr ? gMarkKeysTold : gMarkPlacedTold);
    if (key != nullptr && meets) {
        *key = "grey";
        key->append(reinterpret_cast<const char*>(&bar), sizeof bar);
    }
    if (!meets)
        inked = TeRect{};
    else if (key != nullptr)
        inked = bar;
    return true;
}

// A letter typed at a cue's end whose line's rows the pages' drawing
// leaves blank: the line is drawn from the letter on and the pages are not
// drawn at all. A bar the pages draw within the text area over the line,
// though placed, is drawn again over the line's erase. Either way the view
// is what a full redraw gives.
TEST_F(TeViewShiftDrawing, ALetterWhereThePagesDrawNothingLeavesThemUndrawn)
{
    const TeProcId decoration = TeProcTable::Register<TeDrawNotifyHook>(DrawMarkBar);
    TeViewShift::DeclarePageKeys(decoration, PlacedBarKeys);
    struct Case {
        const char* name;
        bool over; // the bar lies over the typed line
    };
    const Case cases[] = {
        {"a bar over the line", true},
        {"a bar away from the line", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(kPageHeight);
        const std::int32_t page = 1;
        const std::size_t dialogue = DialogueOnPage(page);
        ASSERT_GT(dialogue, 0u);
        const std::size_t cue = dialogue - 1;
        const TeRect area = TeAreaRectOf(mRecord, page);
        LineAt line{};
        for (const LineAt& l : Lines()) {
            if (l.start == mStarts[cue])
                line = l;
        }
        ASSERT_EQ(line.area, page);
        const LineAt away = *std::find_if(Lines().begin(), Lines().end(),
                                          [&](const LineAt& l) { return l.start == LastLineOf(page); });
        const LineAt& barred = c.over ? line : away;
        gMarkPage = page;
        gMarkTop = barred.top - area.top;
        gMarkBottom = barred.bottom - area.top;
        const std::int32_t at = mStarts[dialogue] - 1;
        TeRecordOf(mRecord).hooks.procs[kTeHookPageDecoration] = decoration;
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
        gMarkPlacedTold = 0;
        gPageDrawings = 0;
        const std::uint8_t letter = 'X';
        TeInsertText(mRecord, &letter, 1, at, kTyped, 0, kTeDrawPreferred);
        const int placedTold = gMarkPlacedTold;
        const int drawings = gPageDrawings;
        const QImage shown = mImage->Image().copy();
        const QImage full = Redrawn();
        TeRecordOf(mRecord).hooks.procs[kTeHookPageDecoration] = kTeNoOp;
        gMarkPage = -1;
        EXPECT_TRUE(shown == full) << FirstDifference(shown, full);
        EXPECT_GT(placedTold, 0) << "the letter's line was not drawn from the letter on";
        EXPECT_EQ(drawings > 0, c.over) << drawings << " pages drawn";
    }
}

} // namespace
