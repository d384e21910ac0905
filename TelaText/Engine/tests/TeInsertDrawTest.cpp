// What insertion and deletion draw, over which offsets and with which mode,
// on the recording canvas. Lines are laid by hand whenever a rebuild is
// asked for (one line every few characters of the text as it is then);
// where the line builder lays them again, the test counts what it built.
#include "TeHandLines.h"
#include "TeRecordingCanvas.h"

#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeHookSet.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeProcSignatures.h"
#include "TelaText/Engine/Base/TeProcTable.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Layout/TeParGeometry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// One segment handed to the style's drawing procedure.
struct Drawn {
    std::int32_t offset;
    std::int32_t count;
    std::int16_t mode;
    bool marked; // the drawing mark of the erase-first modes was set
};
std::vector<Drawn> gDrawn;

void RecordSegment(TeMemRef record, TeWalker*, const std::uint8_t*, std::int32_t offset, std::int32_t count,
                   const TeDrawPosition*, std::int32_t, std::int16_t drawMode)
{
    gDrawn.push_back(Drawn{offset, count, drawMode, (TeRecordOf(record).attributes & kTeAttrDrawing) != 0});
}

using Range = std::pair<std::int32_t, std::int32_t>;

class TeInsertionDrawing;
TeInsertionDrawing* gFixture = nullptr;
void LayOnRebuild(TeMemRef record, TeLineState* state, std::int16_t verb);

class TeInsertionDrawing : public TeHandLinesFixture {
public:
    void LayLines()
    {
        std::vector<std::int32_t> starts;
        for (std::int32_t o = 0; o < TeGetTextSize(mRecord); o += mLineLength)
            starts.push_back(o);
        Lay(mRecord, starts);
    }
    bool LaysOnRebuild() const { return mLayOnRebuild; }

protected:
    void SetUp() override
    {
        TeHandLinesFixture::SetUp();
        gFixture = this;
        gDrawn.clear();
        const TeRect area{0, 0, 4000, 1000};
        const TeMemRef shape = TeNewShape(mMemory, &area);
        mRecord = TeNewRecord(mGlobals, mPort.Port(), shape, shape, kTeNoBlock, 0);
        TeDisposeShape(shape);
        ASSERT_NE(mRecord, kTeNoBlock);
        mRecords.push_back(mRecord);
        TeBlockPtr<TeStyleRecord>(TeRecordOf(mRecord).style_records)->Proc(kTeStyleDraw) =
            TeProcTable::Register<TeStyleDrawProc>(RecordSegment);
        TeHookSet hooks;
        TeGetHooks(mRecord, hooks);
        hooks.procs[kTeHookLineNotify] = TeProcTable::Register<TeLineNotifyHook>(LayOnRebuild);
        TeSetHooks(mRecord, hooks, false);
    }

    void TearDown() override
    {
        TeHandLinesFixture::TearDown();
        gFixture = nullptr;
    }

    void Make(const std::string& text, std::int32_t lineLength)
    {
        mLineLength = lineLength;
        Insert(mRecord, text, 0);
        LayLines();
        gDrawn.clear();
    }

    std::int16_t Type(const std::string& keys, std::int16_t drawMode)
    {
        return TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(keys.data()),
                            static_cast<std::int32_t>(keys.size()), kTeSelectionStart, kTeInsertTypedFiltered, 0,
                            drawMode);
    }

    // The drawn offsets, adjoining segments joined.
    static std::vector<Range> DrawnRanges()
    {
        std::vector<Range> out;
        for (const Drawn& d : gDrawn) {
            if (!out.empty() && out.back().second == d.offset)
                out.back().second += d.count;
            else
                out.emplace_back(d.offset, d.offset + d.count);
        }
        return out;
    }

    // True when every segment was drawn as draw mode 5 draws it: as text
    // only, over lines erased first, with the drawing mark set.
    static bool AllDrawnWithModeFive()
    {
        for (const Drawn& d : gDrawn) {
            if (d.mode != kTeDrawTextOnly || !d.marked)
                return false;
        }
        return !gDrawn.empty();
    }

    std::size_t LineFills() const { return mCanvas.OpsOf(TeRecordingCanvas::Op::kFill).size(); }

    // The line segments of every block as the last rebuild left them.
    std::vector<TeRect> BuiltLines() const
    {
        const TeDocRecord& r = TeRecordOf(mRecord);
        std::vector<TeRect> out;
        for (std::int32_t b = 0; b < TeBlockCount(r.text_blocks); ++b) {
            const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
            const auto* line = TeBlockPtr<TeLineRecord>(block.lines);
            for (std::int32_t l = 0; l < TeBlockCount(block.lines) && line[l].flags != kTeLineTerminator; ++l)
                out.push_back(line[l].bounds);
        }
        return out;
    }

    TeRecordingCanvas mCanvas{1000, 4000};
    TeCanvasPort mPort{mCanvas};
    TeMemRef mRecord = kTeNoBlock;
    std::int32_t mLineLength = 100;
    // Hand lines are laid over every block whenever one block's rebuild
    // starts, so over several blocks they would overwrite the blocks the
    // same drawing has already built and drawn.
    bool mLayOnRebuild = true;
};

void LayOnRebuild(TeMemRef record, TeLineState* state, std::int16_t verb)
{
    (void)record;
    (void)state;
    if (verb == 0 && gFixture != nullptr && gFixture->LaysOnRebuild())
        gFixture->LayLines();
}

TEST_F(TeInsertionDrawing, TwentyFiveThousandInsertedBytesAreDrawnWhole)
{
    Make("", 100);
    // The text goes into several blocks: the line builder lays them all.
    mLayOnRebuild = false;
    const std::string text(25000, 'x');
    EXPECT_EQ(TeInsertText(mRecord, reinterpret_cast<const std::uint8_t*>(text.data()), 25000, 0, kTeInsertBlock, 0,
                           kTeDrawPreferred),
              1);
    EXPECT_GT(TeBlockCount(TeRecordOf(mRecord).text_blocks), 1);
    EXPECT_EQ(DrawnRanges(), (std::vector<Range>{{0, 25000}}));
    EXPECT_TRUE(AllDrawnWithModeFive());
    // Every line the text was laid out in is erased to the record colour
    // first (adjoining lines may share one fill).
    const std::vector<TeRect> lines = BuiltLines();
    EXPECT_GT(lines.size(), 1u);
    const auto fills = mCanvas.OpsOf(TeRecordingCanvas::Op::kFill);
    for (const TeRect& line : lines) {
        const bool erased = std::any_of(fills.begin(), fills.end(), [&](const auto& op) {
            return op.rect.top <= line.top && op.rect.left <= line.left && op.rect.bottom >= line.bottom &&
                   op.rect.right >= line.right;
        });
        EXPECT_TRUE(erased) << "line at " << line.top;
    }
}

TEST_F(TeInsertionDrawing, ATypedRunIsDrawnFromTheEditedLineOn)
{
    // Lines 0..5, 5..10, 10..15 and 15..19; the key goes into the third.
    Make("aaaa bbbb cccc dddd", 5);
    TeSetSelectRange(mRecord, 12, 12, 0, false);
    EXPECT_EQ(Type("X", kTeDrawPreferred), 1);
    EXPECT_EQ(TextOf(mRecord), "aaaa bbbb ccXcc dddd");
    const std::vector<Range> drawn = DrawnRanges();
    ASSERT_FALSE(drawn.empty());
    // The lines before the edit stay as they are but for the one before it
    // in its paragraph, which the builder's wide line takes the edited word
    // up into; the change reaches the end.
    EXPECT_EQ(drawn.front().first, 5);
    EXPECT_EQ(drawn.back().second, 20);
    EXPECT_TRUE(AllDrawnWithModeFive());
}

TEST_F(TeInsertionDrawing, TheEditingKeysDrawWithModeFive)
{
    // Lines 0..5, 5..10, 10..15 and 15..19 before the key; the builder's
    // wide line takes the edited line up into the one before it.
    struct Case {
        const char* name;
        Range selection;
        std::string key;
        std::int16_t drawMode;
        Range lastDrawn; // what the key drew after taking the highlight off
    };
    const Case cases[] = {
        {"backspace: from the edited line on", {12, 12}, "\x08", kTeDrawPreferred, {5, 18}},
        {"backspace with an explicit mode", {12, 12}, "\x08", kTeDrawOver, {5, 18}},
        {"forward delete", {12, 12}, "\x7F", kTeDrawOver, {5, 18}},
        {"backspace over a range: the whole text", {6, 12}, "\x08", kTeDrawPreferred, {0, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeSetSelectRange(mRecord, 0, TeGetTextSize(mRecord), 0, false);
        TeDeleteText(mRecord, nullptr, kTeDrawNone);
        Make("aaaa bbbb cccc dddd", 5);
        TeSetSelectRange(mRecord, c.selection.first, c.selection.second, 0, false);
        Type(c.key, c.drawMode);
        const std::vector<Range> drawn = DrawnRanges();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back(), c.lastDrawn);
        // At a caret nothing else is drawn: no line before the edit.
        if (c.selection.first == c.selection.second) {
            EXPECT_EQ(drawn.size(), 1u);
        }
        EXPECT_TRUE(AllDrawnWithModeFive());
    }
}

TEST_F(TeInsertionDrawing, AFullLayoutDeviceDrawsTypedTextThroughTheWholePath)
{
    // A new paragraph pushes every line below it down: in place, their
    // pixels move; through the full path, they are drawn again.
    mLayOnRebuild = false;
    struct Case {
        const char* name;
        std::int32_t fullLayout;
        bool scrolled;
    };
    for (const Case& c : {Case{"in place", 0, true}, Case{"full layout", 1, false}}) {
        SCOPED_TRACE(c.name);
        TeSetSelectRange(mRecord, 0, TeGetTextSize(mRecord), 0, false);
        TeDeleteText(mRecord, nullptr, kTeDrawNone);
        Insert(mRecord, "aaaa\rbbbb\rcccc\rdddd", 0);
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
        TeSetFullLayoutWord(mRecord, c.fullLayout);
        TeLayoutRange(mRecord, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawNone, 0);
        TeSetSelectRange(mRecord, 2, 2, 0, false);
        gDrawn.clear();
        mCanvas.calls.clear();
        EXPECT_EQ(Type("\r", kTeDrawPreferred), 1);
        const bool scrolled = std::any_of(mCanvas.calls.begin(), mCanvas.calls.end(),
                                          [](const std::string& call) { return call.rfind("scroll", 0) == 0; });
        EXPECT_EQ(scrolled, c.scrolled);
        if (!c.scrolled) {
            const std::vector<Range> drawn = DrawnRanges();
            ASSERT_FALSE(drawn.empty());
            EXPECT_EQ(drawn.back().second, TeGetTextSize(mRecord));
        }
    }
    TeSetFullLayoutWord(mRecord, 0);
}

} // namespace
