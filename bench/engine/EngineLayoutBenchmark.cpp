// The text engine on screenplays of 30, 120 and 480 Letter pages, in the
// screenplay font and in a proportional one, measured and drawn through the
// Qt platform (offscreen) as the application does:
//   EngineFullLayout   lines built from a fresh record to the last page;
//                      counters: the engine memory of the laid-out record
//                      and of its lines, the pages laid out (the screenplay
//                      font's must be the script's 30, 120 or 480).
//   EngineCharacter,   one key as a view types it: TeInsertText draws the
//   EngineBackspace,   changed range into the view's backing image, then the
//   EngineReturn,      view asks for the text height and the page count.
//   EngineReturnAtPageEnd  Places are found from the laid-out record, from
//                      the middle of the middle page on: the character and
//                      Backspace go into a word of the first line of the
//                      first multi-line dialogue paragraph, where neither
//                      moves a line start (a mid-line key, the same kind of
//                      line at every length and in both fonts); the Return
//                      before the second word of the last line of such a
//                      paragraph (one more line, so every later line
//                      moves), the last one into the last line of that page
//                      (its boundary moves); the view shows the page of
//                      the key, so each key draws what changes on it;
//                      counters: glyphs drawn (copied_glyphs: of them,
//                      those copied from a kept drawing of the glyph),
//                      image bytes moved by scrolling, pages after the
//                      key, line starts the key
//                      added or took away near it (changed_starts: 0 for
//                      the character and Backspace, a check printed with
//                      the others).
//   EngineReturnBackspace  a Return and the Backspace that joins the two
//                      paragraphs again, each taken as above.
//   EnginePageRulesReturnBackspace  the same pair in the screenplay font
//                      with widow and orphan rules of two lines set.
//   EngineTab          a Tab where the character goes.
//   EngineRightToLeftCharacter, EngineRightToLeftReturn  the character and
//                      the Return typed as above into a dialogue paragraph
//                      of right-to-left text (every third one is, in
//                      Liberation Sans in a right-to-left script).
//   EngineFirstCharacter, EngineFirstReturn  the character and the Return
//                      as the first key after opening: the script loaded,
//                      laid out and its page drawn afresh each time
//                      (untimed).
//   EngineSelectAllChange  a selection of the whole text narrowed by one
//                      character and widened again, drawn (screenplay font).
//   EnginePaste1K      a kilobyte of the script pasted where the character
//                      goes (one block insertion); counter: pasted_bytes.
//   EngineDrawLine,    drawing alone over the laid-out view: the line of the
//   EngineDrawView     edit, and the whole view; counter: glyphs drawn.
//   TextCharacter      the character typed through MQTelaText::KeyDown (undo
//                      group, hooks, notifications, drawing into the
//                      backing image); counters as above and the undo steps
//                      filed per key (1).
// After the runs the checks are printed (CPU time, median run of each):
// the pages of each script, no line start moved by the character or the
// Backspace, full layout of 480 pages at most 4.5 times 120
// pages, a key on 480 pages at most 1.5 times on 30 pages, a key on 120
// pages under 1/100 of the full layout of that script (a pair of keys
// under 2/100, the paste under 1/100 too), the text object's character at most 2 times the engine's
// on 120 pages and at most 1.5 times on 480 pages what it is on 30. The
// usual --benchmark_filter and _repetitions apply (repetitions steady the
// ratios on a busy machine; the full layouts run a fixed few times); a
// check whose runs were filtered out is left out.
#include "bench/engine/ScreenplayRecord.h"
#include "bench/engine/ScreenplayText.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Framework/MQUndoMgr.h"
#include "TelaText/Common/MQTelaText.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Engine/Edit/TeAppendBatch.h"
#include "TelaText/Engine/Measure/TeCanvas.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Files/TeDocItems.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Format/TeFormatChanges.h"
#include "TelaText/Engine/Records/TeGlobals.h"
#include "TelaText/Engine/Edit/TeInsert.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Measure/TeMacMeasuring.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeMemGlobals.h"
#include "TelaText/Engine/Edit/TeSelectList.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeShape.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"
#include "TelaText/Engine/Records/TeTextBlock.h"
#include "TelaText/Engine/Setup/TeDefaultHooks.h"
#include "TelaText/Engine/Format/TeFontQueries.h"

#include <QGuiApplication>
#include <QSize>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Letter pages at 72 units an inch: the text area 1 inch from the top and
// 1.5 from the left, 6 inches wide and 9 high, repeating every 11 inches.
constexpr TeRect kTextArea{72, 108, 720, 540};
constexpr std::int32_t kPageHeight = 792;
constexpr std::int32_t kPageGap = kPageHeight - (kTextArea.bottom - kTextArea.top);
// The window shows one page at full size.
constexpr TeRect kWindow{0, 0, kPageHeight, 612};

constexpr const char* kProportionalFamily = "Liberation Serif";
// Every third dialogue paragraph of a right-to-left script's view is in
// this family, in a right-to-left script.
constexpr const char* kRightToLeftFamily = "Liberation Sans";
constexpr std::int16_t kRightToLeftScript = -2;
constexpr std::int32_t kPasteBytes = 1024;
constexpr std::int16_t kTypedKeys = 0; // offered to the key filter, which lets none wait
constexpr std::int16_t kBlockInsertion = 2;
constexpr std::uint8_t kBackspaceKey = 0x08;
constexpr std::uint8_t kReturnKey = 0x0D;
constexpr std::uint8_t kTabKey = 0x09;
const int kPageCounts[] = {30, 120, 480};

const ScreenplayText& Script(int pages)
{
    static std::map<int, ScreenplayText> scripts;
    auto found = scripts.find(pages);
    if (found == scripts.end())
        found = scripts.emplace(pages, MakeScreenplayText(pages)).first;
    return found->second;
}

// Memory and engine globals over the process's Qt platform, set up as the
// application does.
class EngineSession {
public:
    // shared: the program's one engine, which text objects need.
    explicit EngineSession(bool proportional, bool shared = false) : mProportional(proportional), mShared(shared)
    {
        if (shared) {
            if (!MQTextEngine::IsRunning()) {
                MQManualPeriodicActionFactory::Install();
                MQTextEngine::Start(&TeInstallQtPlatform());
            }
            mMemoryOf = &MQTextEngine::Memory();
            mGlobalsOf = &MQTextEngine::Globals();
            return;
        }
        if (TeInitMemory(mMemory, 0, &TeInstallQtPlatform()) != kTeOK)
            throw std::runtime_error("engine memory not set up");
        if (TeInitGlobals(mGlobals, mMemory) != kTeOK) {
            TeShutdownMemory(mMemory);
            throw std::runtime_error("engine globals not set up");
        }
    }
    ~EngineSession()
    {
        if (mShared)
            return;
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // A record on the port (0xFFFFFFFF: the default device) holding the
    // script, loaded as a document is: one append batch, each paragraph
    // with its element's format. No lines are built yet.
    TeMemRef NewScriptRecord(const ScreenplayText& script, std::uint32_t port)
    {
        const TeMemRef view = TeNewShape(*mMemoryOf, &kWindow);
        const TeMemRef page = TeNewShape(*mMemoryOf, &kTextArea);
        const TeMemRef record = TeNewRecord(*mGlobalsOf, port, view, page, kTeNoBlock, 0);
        TeDisposeShape(view);
        TeDisposeShape(page);
        if (record == kTeNoBlock)
            throw std::runtime_error("no engine record");
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags |= kTeInfoRepeatVertical | kTeInfoNoStretchLastPage;
        info.page_gap_v = kPageGap;
        TeSetDocInfo(record, info, false, kTeDrawNone);

        TeFontRecord font = ScreenplayFont(mProportional ? kProportionalFamily : kTeScreenplayFamily);
        TeStyleRecord style;
        TeGetDefaultStyle(record, style);
        style.style_words[1] = 12 << 16;
        const TeParInfo base = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
        std::vector<TeParInfo> formats;
        for (int e = 0; e < kScreenplayElementCount; ++e)
            formats.push_back(ScreenplayFormat(base, static_cast<ScreenplayElement>(e)));

        AppendScreenplay(record, script, font, style, formats);
        return record;
    }

    std::int32_t Allocated() const { return mMemoryOf->allocatedTotal; }
    TeMemGlobals& Memory() { return *mMemoryOf; }

private:
    bool mProportional;
    bool mShared;
    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
    TeMemGlobals* mMemoryOf = &mMemory;
    TeGlobals* mGlobalsOf = &mGlobals;
};

// The page holding an offset by its laid-out line, else the guess.
std::int32_t PageOfOffset(TeMemRef record, std::int32_t at, std::int32_t guess)
{
    const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(TeRecordOf(record).text_blocks,
                                                        TeFindTextBlock(record, at, true, true));
    const std::int32_t count = TeBlockCount(block.lines);
    const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
    std::int32_t page = -1;
    for (std::int32_t i = 0; i < count && lines[i].flags != kTeLineTerminator; ++i) {
        if (block.start + lines[i].offset <= at && (lines[i].flags & kTeLineValid) != 0)
            page = static_cast<std::int32_t>(lines[i].area_index);
    }
    return page >= 0 ? page : guess;
}

void FullLayout(benchmark::State& state, int pages, bool proportional)
{
    const ScreenplayText& script = Script(pages);
    EngineSession session(proportional);
    const std::int32_t empty = session.Allocated();
    std::int32_t loaded = empty;
    std::int32_t laidOut = empty;
    std::int32_t height = 0;
    TeMemRef record = kTeNoBlock;
    for (auto _ : state) {
        state.PauseTiming();
        if (record != kTeNoBlock)
            TeDisposeRecord(record);
        record = session.NewScriptRecord(script, 0xFFFFFFFFu);
        loaded = session.Allocated();
        state.ResumeTiming();
        height = TeGetTextHeight(record, true);
        benchmark::DoNotOptimize(height);
    }
    laidOut = session.Allocated();
    const std::int32_t pagesLaidOut = record != kTeNoBlock ? TeExtentPageCount(record) : 0;
    if (record != kTeNoBlock)
        TeDisposeRecord(record);
    state.counters["engine_bytes"] = laidOut - empty;
    state.counters["line_bytes"] = laidOut - loaded;
    state.counters["pages"] = pagesLaidOut;
    state.counters["text_bytes"] = static_cast<double>(script.bytes.size());
    state.counters["paragraphs"] = static_cast<double>(script.paragraphs.size());
}

// Saving the script as a stored document (into memory, as a text object's
// stream does), or opening it into a fresh record: the bytes a user's save
// and open move through the engine.
void SaveOrOpen(benchmark::State& state, int pages, bool opening)
{
    const ScreenplayText& script = Script(pages);
    EngineSession session(false);
    const TeMemRef record = session.NewScriptRecord(script, 0xFFFFFFFFu);
    TeMemRef file = TeNewBlock(TeGlobalsOf(record), 1, 0, 0x4000, false);
    std::int32_t position = 0;
    if (TeWriteWholeDocument(record, &position, &TeMemWriteProc, file) != kTeOK)
        throw std::runtime_error("the script could not be written");
    const std::int32_t documentBytes = TeBlockCount(file);
    TeMemRef read = kTeNoBlock;
    for (auto _ : state) {
        if (opening) {
            state.PauseTiming();
            if (read != kTeNoBlock)
                TeDisposeRecord(read);
            read = session.NewScriptRecord(Script(1), 0xFFFFFFFFu);
            state.ResumeTiming();
            std::int32_t at = 0;
            if (TeReadDocument(read, &at, nullptr, 0, &TeMemReadProc, file) != kTeOK)
                throw std::runtime_error("the script could not be read");
        } else {
            TeSetBlockCount(file, 0);
            std::int32_t at = 0;
            if (TeWriteWholeDocument(record, &at, &TeMemWriteProc, file) != kTeOK)
                throw std::runtime_error("the script could not be written");
        }
    }
    const TeMemRef checked = opening ? read : record;
    state.counters["document_bytes"] = documentBytes;
    state.counters["text_bytes"] = TeGetTextSize(checked);
    state.counters["paragraph_runs"] = TeBlockCount(TeRecordOf(checked).par_runs) - 1;
    state.counters["text_blocks"] = TeBlockCount(TeRecordOf(checked).text_blocks);
    if (read != kTeNoBlock)
        TeDisposeRecord(read);
    TeDisposeBlock(file);
    TeDisposeRecord(record);
}

// What a view asks after every key: the text height for its scroll extent
// and the page count for its status line.
struct ViewQuestions {
    std::int32_t height;
    std::int32_t pages;
};

[[gnu::noinline]] ViewQuestions AskAsAView(TeMemRef record)
{
    const std::int32_t height = TeGetTextHeight(record, true);
    return ViewQuestions{height, TeExtentPageCount(record)};
}

// One key as a view types it: in and drawn by the engine, then the view's
// questions. Kept out of line so that a profiler can collect it alone.
[[gnu::noinline]] ViewQuestions Keystroke(TeMemRef record, std::uint8_t key, std::int32_t at)
{
    TeInsertText(record, &key, 1, at, kTypedKeys, 0, kTeDrawPreferred);
    return AskAsAView(record);
}

// Puts the two original bytes around at back in place of whatever the key
// left there and lays the text out again: every key then meets the same
// text and layout.
bool Restore(TeMemRef record, const std::string& original, std::int32_t at)
{
    const auto size = static_cast<std::int32_t>(original.size());
    const TeSelectPair changed{at - 1, at + 1 + TeGetTextSize(record) - size};
    TeDeleteText(record, &changed, kTeDrawNone);
    TeInsertText(record, reinterpret_cast<const std::uint8_t*>(original.data()) + at - 1, 2, at - 1,
                 kBlockInsertion, 0, kTeDrawNone);
    TeGetTextHeight(record, true);
    return TeGetTextSize(record) == size;
}

// Line starts (text offsets) of the laid-out text from from to to, with
// their area indexes.
std::vector<std::pair<std::int32_t, std::int32_t>> LineStarts(TeMemRef record, std::int32_t from, std::int32_t to)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> starts;
    const TeDocRecord& r = TeRecordOf(record);
    for (std::int32_t b = TeFindTextBlock(record, from, false, false); b < TeBlockCount(r.text_blocks); ++b) {
        const TeTextBlock& block = *TeBlockPtr<TeTextBlock>(r.text_blocks, b);
        if (block.start > to)
            break;
        const auto* lines = TeBlockPtr<TeLineRecord>(block.lines);
        const std::int32_t count = TeBlockCount(block.lines);
        for (std::int32_t i = 0; i < count && lines[i].flags != kTeLineTerminator; ++i) {
            const std::int32_t at = block.start + lines[i].offset;
            if ((lines[i].flags & kTeLineFirst) != 0 && at >= from && at <= to)
                starts.emplace_back(at, static_cast<std::int32_t>(lines[i].area_index));
        }
    }
    return starts;
}

// Where the keys go, from the laid-out script. The character and
// Backspace: inside a word of the first line of the first multi-line
// dialogue paragraph from the middle of the page, where neither changes a
// line start (a mid-line key, alike at every length and in both fonts).
// The Returns: before the second word of the last line of that kind of
// paragraph (the first word stays, the rest is a new line: the line count
// changes), and into the last line of that page.
// Which paragraphs of the script a right-to-left view sets in the
// right-to-left family: every third dialogue paragraph.
std::vector<bool> RightToLeftParagraphs(const ScreenplayText& script)
{
    std::vector<bool> marked(script.paragraphs.size(), false);
    int dialogue = 0;
    for (std::size_t i = 0; i < script.paragraphs.size(); ++i) {
        if (script.paragraphs[i].element == ScreenplayElement::kDialogue)
            marked[i] = dialogue++ % 3 == 0;
    }
    return marked;
}

struct KeyPlaces {
    std::int32_t word = -1;
    std::int32_t dialogue = -1;
    std::int32_t pageEnd = -1;
};

// Line starts around a key at at, before it, moved by the bytes the key
// added (grown, negative when it took some out) as the text after it moves.
std::vector<std::int32_t> StartsAround(TeMemRef record, std::int32_t at, std::int32_t grown)
{
    constexpr std::int32_t kReach = 1500;
    std::vector<std::int32_t> starts;
    for (const auto& [start, area] : LineStarts(record, std::max(0, at - kReach), at + kReach + grown)) {
        (void)area;
        starts.push_back(start);
    }
    return starts;
}

// Line starts that one set has and the other lacks, the second's mapped
// back over the key's bytes.
std::int32_t ChangedStarts(const std::vector<std::int32_t>& before, std::vector<std::int32_t> after,
                           std::int32_t at, std::int32_t grown)
{
    for (std::int32_t& start : after) {
        if (grown > 0 ? start > at : start >= at + grown)
            start -= grown;
    }
    std::vector<std::int32_t> differ;
    std::set_symmetric_difference(before.begin(), before.end(), after.begin(), after.end(),
                                  std::back_inserter(differ));
    return static_cast<std::int32_t>(differ.size());
}

std::int32_t MiddleOfLine(const std::string& bytes, std::int32_t start, std::int32_t end)
{
    std::int32_t at = (start + end) / 2;
    while (at + 1 < end && !(std::isalpha(static_cast<unsigned char>(bytes[at - 1])) != 0
                             && std::isalpha(static_cast<unsigned char>(bytes[at])) != 0))
        ++at;
    return at;
}

// Whether a character typed at at, and a Backspace there, each leave every
// line start around it in place; the text is put back after each.
bool KeysKeepLineStarts(TeMemRef record, const std::string& original, std::int32_t at)
{
    const std::vector<std::int32_t> before = StartsAround(record, at, 0);
    for (const std::uint8_t key : {std::uint8_t{'e'}, kBackspaceKey}) {
        TeInsertText(record, &key, 1, at, kTypedKeys, 0, kTeDrawNone);
        TeGetTextHeight(record, true);
        const std::int32_t grown = key == kBackspaceKey ? -1 : 1;
        const bool kept = ChangedStarts(before, StartsAround(record, at, grown), at, grown) == 0;
        if (!Restore(record, original, at))
            throw std::runtime_error("the text could not be restored after a trial key");
        if (!kept)
            return false;
    }
    return true;
}

// A place between two letters of the line from start to end where the
// character and Backspace keep the line starts, from the line's middle
// on, then before it; -1 when there is none.
std::int32_t QuietPlaceInLine(TeMemRef record, const std::string& bytes, std::int32_t start, std::int32_t end)
{
    auto letter = [&bytes](std::int32_t at) { return std::isalpha(static_cast<unsigned char>(bytes[at])) != 0; };
    const std::int32_t middle = (start + end) / 2;
    for (std::int32_t step = 0; step < end - start; ++step) {
        for (const std::int32_t at : {middle + step, middle - step - 1}) {
            if (at > start && at < end && letter(at - 1) && letter(at) && KeysKeepLineStarts(record, bytes, at))
                return at;
        }
    }
    return -1;
}

// only: the paragraphs the keys may go into (all when empty).
KeyPlaces FindKeyPlaces(TeMemRef record, const ScreenplayText& script, std::int32_t near,
                        const std::vector<bool>& only)
{
    KeyPlaces places;
    auto p = std::upper_bound(script.paragraphs.begin(), script.paragraphs.end(), near,
                              [](std::int32_t at, const ScreenplayParagraph& q) { return at < q.start; });
    for (; p != script.paragraphs.end() && (places.dialogue < 0 || places.word < 0); ++p) {
        if (p->element != ScreenplayElement::kDialogue
            || (!only.empty() && !only[static_cast<std::size_t>(p - script.paragraphs.begin())]))
            continue;
        const auto starts = LineStarts(record, p->start, p->start + p->length - 1);
        if (starts.size() < 2)
            continue;
        if (places.word < 0)
            places.word = QuietPlaceInLine(record, script.bytes, starts[0].first, starts[1].first - 1);
        const std::size_t blank = script.bytes.find(' ', static_cast<std::size_t>(starts.back().first));
        if (places.dialogue < 0 && blank != std::string::npos
            && static_cast<std::int32_t>(blank) + 1 < p->start + p->length - 1)
            places.dialogue = static_cast<std::int32_t>(blank) + 1;
    }
    // The page's last line: the line before the first one on the next page.
    const auto starts = LineStarts(record, near, near + 6000);
    for (std::size_t i = 0; i + 1 < starts.size() && places.pageEnd < 0; ++i) {
        if (starts[i + 1].second != starts[i].second && starts[i + 1].first - starts[i].first > 4)
            places.pageEnd = MiddleOfLine(script.bytes, starts[i].first, starts[i + 1].first - 1);
    }
    return places;
}

// A laid-out script scrolled to the page of the edit and drawn once into
// the view's backing image, as the writer sees it before typing.
class TypingView {
public:
    // asText: the record belongs to a text object with its hooks, undo
    // manager and notifications, on the program's engine. rightToLeft:
    // every third dialogue paragraph is right-to-left text, and the keys
    // go into one of those.
    TypingView(int pages, bool proportional, bool asText = false, bool rightToLeft = false)
        : pages(pages), proportional(proportional), asText(asText), rightToLeft(rightToLeft),
          mSession(proportional, asText)
    {
        const ScreenplayText& script = Script(pages);
        const auto middle = static_cast<std::size_t>(pages / 2 - 1);
        at = script.MiddleOfPage(middle);
        record = mSession.NewScriptRecord(script, mPort.Port());
        std::vector<bool> marked;
        if (rightToLeft) {
            marked = RightToLeftParagraphs(script);
            TeFontRecord font = ScreenplayFont(kRightToLeftFamily);
            font.script_code = kRightToLeftScript;
            TeFontRecord mask;
            TeFillFont(mask, 0xFF);
            for (std::size_t i = 0; i < marked.size(); ++i) {
                if (!marked[i])
                    continue;
                const ScreenplayParagraph& p = script.paragraphs[i];
                const TeSelectPair run{p.start, p.start + p.length - 1};
                TeSetFontInfo(record, &run, font, mask, kTeDrawNone);
            }
        }
        if (asText) {
            text = std::make_unique<MQTelaText>(record, &undo, nullptr);
            // The text starts on a small page; the view gives it the script's.
            const TeMemRef view = TeNewShape(mSession.Memory(), &kWindow);
            const TeMemRef page = TeNewShape(mSession.Memory(), &kTextArea);
            TeSetAreas(record, view, page, kTeNoBlock);
            TeDisposeShape(view);
            TeDisposeShape(page);
        }
        TeGetTextHeight(record, true);
        places = FindKeyPlaces(record, script, at, marked);
        if (places.word > 0)
            at = places.word;
        ShowPageOf(at);
    }

    // Scrolls to the page holding the offset and draws the view there, as
    // the writer sees it before typing at the offset.
    void ShowPageOf(std::int32_t offset)
    {
        const std::int32_t page = PageOfOffset(record, offset, pages / 2 - 1);
        if (page * kPageHeight == TeRecordOf(record).scroll_position.v && mShown)
            return;
        TeRecordOf(record).scroll_position.v = page * kPageHeight;
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawOver, 0);
        mImage.TakeDirty();
        mShown = true;
    }
    ~TypingView()
    {
        undo.Clear();
        if (text)
            text.reset();
        else
            TeDisposeRecord(record);
    }
    TypingView(const TypingView&) = delete;
    TypingView& operator=(const TypingView&) = delete;

    // What the keys drew and moved since the last reset, without what
    // putting the text back did.
    std::int64_t Glyphs() const { return mImage.GlyphsDrawn() - mUncountedGlyphs; }
    // Of those, the glyphs copied from a kept drawing of each.
    std::int64_t CopiedGlyphs() const { return mImage.GlyphsStamped() - mUncountedCopies; }
    std::int64_t BytesMoved() const { return mImage.BytesMoved() - mUncountedBytes; }
    void ResetGlyphs()
    {
        mImage.ResetGlyphsDrawn();
        mImage.ResetBytesMoved();
        mUncountedGlyphs = mUncountedBytes = mUncountedCopies = 0;
    }
    // Restore, after the key that typed one byte at offset or took out the
    // one before it is undone by a key drawn as the view draws it: the view
    // then shows the text the next key meets, as the writer sees it.
    bool Restore(const std::string& original, std::int32_t offset)
    {
        const std::int64_t glyphs = mImage.GlyphsDrawn();
        const std::int64_t copies = mImage.GlyphsStamped();
        const std::int64_t bytes = mImage.BytesMoved();
        const std::int32_t grown = TeGetTextSize(record) - static_cast<std::int32_t>(original.size());
        if (grown == 1)
            TeInsertText(record, &kBackspaceKey, 1, offset + 1, kTypedKeys, 0, kTeDrawPreferred);
        else if (grown == -1)
            TeInsertText(record, reinterpret_cast<const std::uint8_t*>(original.data()) + offset - 1, 1, offset - 1,
                         kTypedKeys, 0, kTeDrawPreferred);
        const bool restored = ::Restore(record, original, offset);
        mUncountedGlyphs += mImage.GlyphsDrawn() - glyphs;
        mUncountedCopies += mImage.GlyphsStamped() - copies;
        mUncountedBytes += mImage.BytesMoved() - bytes;
        return restored;
    }

    const int pages;
    const bool proportional;
    const bool asText;
    const bool rightToLeft;
    std::int32_t at = 0;
    KeyPlaces places;
    TeMemRef record = kTeNoBlock;
    MQUndoMgr undo;
    std::unique_ptr<MQTelaText> text;

private:
    EngineSession mSession;
    TeBackingImage mImage{QSize(kWindow.right, kWindow.bottom)};
    TeCanvasPort mPort{mImage};
    bool mShown = false;
    std::int64_t mUncountedGlyphs = 0;
    std::int64_t mUncountedBytes = 0;
    std::int64_t mUncountedCopies = 0;
};

// The view of the last key benchmark: the library calls each benchmark
// several times while it settles the iteration count, and the keys of one
// script run one after the other.
std::unique_ptr<TypingView> gView;

TypingView& ViewFor(int pages, bool proportional, bool asText = false, bool rightToLeft = false)
{
    if (gView == nullptr || gView->pages != pages || gView->proportional != proportional || gView->asText != asText
        || gView->rightToLeft != rightToLeft) {
        gView.reset();
        gView = std::make_unique<TypingView>(pages, proportional, asText, rightToLeft);
    }
    return *gView;
}

enum class Place { kWord, kDialogue, kPageEnd };

// A key, or two: the second goes in just after the first one's byte.
struct Key {
    const char* name;
    std::uint8_t byte;
    std::uint8_t then = 0;
    Place place = Place::kWord;
    // Into a right-to-left dialogue paragraph of a right-to-left view.
    bool rightToLeft = false;

    int Count() const { return then != 0 ? 2 : 1; }
};

void OneKey(benchmark::State& state, int pages, bool proportional, Key key)
{
    const ScreenplayText& script = Script(pages);
    TypingView& view = ViewFor(pages, proportional, false, key.rightToLeft);
    const std::int32_t at = key.place == Place::kWord       ? view.at
                            : key.place == Place::kDialogue ? view.places.dialogue
                                                            : view.places.pageEnd;
    if (at <= 0) {
        state.SkipWithError("no place for the key in the script");
        return;
    }
    // The writer types where the view shows.
    view.ShowPageOf(at);
    view.ResetGlyphs();
    ViewQuestions asked{0, 0};
    bool restored = true;
    const std::vector<std::int32_t> before = StartsAround(view.record, at, 0);
    std::int32_t changed = -1;
    for (auto _ : state) {
        asked = Keystroke(view.record, key.byte, at);
        if (key.then != 0)
            asked = Keystroke(view.record, key.then, at + 1);
        benchmark::DoNotOptimize(asked);
        state.PauseTiming();
        if (changed < 0) {
            const std::int32_t grown = TeGetTextSize(view.record) - static_cast<std::int32_t>(script.bytes.size());
            changed = ChangedStarts(before, StartsAround(view.record, at, grown), at, grown);
        }
        restored = view.Restore(script.bytes, at);
        state.ResumeTiming();
        if (!restored) {
            state.SkipWithError("the text could not be restored after the key");
            break;
        }
    }
    state.counters["glyphs"] =
        benchmark::Counter(static_cast<double>(view.Glyphs()), benchmark::Counter::kAvgIterations);
    state.counters["copied_glyphs"] =
        benchmark::Counter(static_cast<double>(view.CopiedGlyphs()), benchmark::Counter::kAvgIterations);
    state.counters["moved_bytes"] =
        benchmark::Counter(static_cast<double>(view.BytesMoved()), benchmark::Counter::kAvgIterations);
    state.counters["pages"] = asked.pages;
    state.counters["changed_starts"] = changed;
    if (!restored)
        gView.reset();
}

// A key as OneKey takes it, with the engine's widow and orphan rules of two
// lines set (the application does not set them): the edited block's lines
// are then placed again from its start and the rules looked at over it.
void PageRulesKey(benchmark::State& state, int pages, Key key)
{
    TypingView& view = ViewFor(pages, false);
    TeDocInfo info;
    TeGetDocInfo(view.record, info);
    info.widow_minimum = 2;
    info.orphan_minimum = 2;
    TeSetDocInfo(view.record, info, true, kTeDrawNone);
    TeGetTextHeight(view.record, true);
    OneKey(state, pages, false, key);
    // The other runs use a view without the rules.
    gView.reset();
}

// The first key after opening: each iteration loads the script afresh,
// lays it out and draws the page of the key as opening does (untimed);
// then the key goes where EngineCharacter's or EngineReturn's does.
// Counter: pages after the key.
void FirstKey(benchmark::State& state, int pages, bool proportional, std::uint8_t key)
{
    const ScreenplayText& script = Script(pages);
    const KeyPlaces places = ViewFor(pages, proportional).places;
    gView.reset();
    const std::int32_t at = key == kReturnKey ? places.dialogue : places.word;
    if (at <= 0) {
        state.SkipWithError("no place for the key in the script");
        return;
    }
    EngineSession session(proportional);
    TeBackingImage image{QSize(kWindow.right, kWindow.bottom)};
    TeCanvasPort port{image};
    ViewQuestions asked{0, 0};
    for (auto _ : state) {
        state.PauseTiming();
        const TeMemRef record = session.NewScriptRecord(script, port.Port());
        TeGetTextHeight(record, true);
        TeRecordOf(record).scroll_position.v = PageOfOffset(record, at, pages / 2 - 1) * kPageHeight;
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawOver, 0);
        state.ResumeTiming();
        asked = Keystroke(record, key, at);
        benchmark::DoNotOptimize(asked);
        state.PauseTiming();
        TeDisposeRecord(record);
        state.ResumeTiming();
    }
    state.counters["pages"] = asked.pages;
}

// A paste as the text object pastes text, then the view's questions; out
// of line for a profiler, as Keystroke is.
[[gnu::noinline]] ViewQuestions PastePassage(TeMemRef record, const std::string& passage, std::int32_t at)
{
    TeInsertText(record, reinterpret_cast<const std::uint8_t*>(passage.data()),
                 static_cast<std::int32_t>(passage.size()), at, kBlockInsertion, 0, kTeDrawPreferred);
    return AskAsAView(record);
}

// A kilobyte of the script (a passage of several paragraphs, from its
// first quarter) pasted where EngineCharacter types, as the text object
// pastes text: one block insertion drawn into the view; then the view's
// questions. Counters: glyphs drawn, pages after the paste.
void Paste(benchmark::State& state, int pages, bool proportional)
{
    const ScreenplayText& script = Script(pages);
    TypingView& view = ViewFor(pages, proportional);
    const std::size_t quarter = script.paragraphs.size() / 4;
    const auto from = static_cast<std::size_t>(script.paragraphs[quarter].start);
    if (from + kPasteBytes > script.bytes.size()) {
        state.SkipWithError("the script is shorter than the passage");
        return;
    }
    const std::string passage = script.bytes.substr(from, kPasteBytes);
    view.ShowPageOf(view.at);
    view.ResetGlyphs();
    ViewQuestions asked{0, 0};
    bool restored = true;
    for (auto _ : state) {
        asked = PastePassage(view.record, passage, view.at);
        benchmark::DoNotOptimize(asked);
        state.PauseTiming();
        restored = view.Restore(script.bytes, view.at);
        state.ResumeTiming();
        if (!restored) {
            state.SkipWithError("the text could not be restored after the paste");
            break;
        }
    }
    state.counters["glyphs"] =
        benchmark::Counter(static_cast<double>(view.Glyphs()), benchmark::Counter::kAvgIterations);
    state.counters["pages"] = asked.pages;
    state.counters["pasted_bytes"] = kPasteBytes;
    if (!restored)
        gView.reset();
}

// One change of the selection, drawn; out of line for a profiler.
[[gnu::noinline]] void ChangeSelection(TeMemRef record, std::int32_t start, std::int32_t end)
{
    TeSetSelectRange(record, start, end, 0, true);
}

// A selection of the whole text changed and drawn, as a Shift key with an
// arrow changes it: its end moves back by one character and forward again,
// the view on the page of EngineCharacter's key. Counter: glyphs drawn.
void SelectAllChange(benchmark::State& state, int pages)
{
    TypingView& view = ViewFor(pages, false);
    view.ShowPageOf(view.at);
    const std::int32_t size = TeGetTextSize(view.record);
    TeSetSelectRange(view.record, 0, size, 0, true);
    view.ResetGlyphs();
    std::int32_t back = 0;
    for (auto _ : state) {
        back = 1 - back;
        ChangeSelection(view.record, 0, size - back);
    }
    state.counters["glyphs"] =
        benchmark::Counter(static_cast<double>(view.Glyphs()), benchmark::Counter::kAvgIterations);
    TeSetSelectRange(view.record, view.at, view.at, 0, true);
}

// A character typed through the text object where EngineCharacter types
// it: KeyDown opens the typing undo group, records the key, inserts and
// draws it, keeps the caret in view and posts "Text Changed"; then the
// view's questions. Counters as the engine's, and the undo steps filed.
void TextKey(benchmark::State& state, int pages, bool proportional)
{
    const ScreenplayText& script = Script(pages);
    TypingView& view = ViewFor(pages, proportional, true);
    view.ResetGlyphs();
    ViewQuestions asked{0, 0};
    bool restored = true;
    std::uint32_t steps = 0;
    TeSetSelectRange(view.record, view.at, view.at, 0, false);
    for (auto _ : state) {
        MQKeyEvent key(MQKey('e', 0));
        view.text->KeyDown(key);
        asked = AskAsAView(view.record);
        benchmark::DoNotOptimize(asked);
        state.PauseTiming();
        steps += view.undo.GetUndoCount();
        view.undo.Clear();
        restored = key.WasHandled() && view.Restore(script.bytes, view.at);
        TeSetSelectRange(view.record, view.at, view.at, 0, false);
        state.ResumeTiming();
        if (!restored) {
            state.SkipWithError("the key was not typed or the text could not be restored");
            break;
        }
    }
    state.counters["glyphs"] =
        benchmark::Counter(static_cast<double>(view.Glyphs()), benchmark::Counter::kAvgIterations);
    state.counters["pages"] = asked.pages;
    state.counters["undo_steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    if (!restored)
        gView.reset();
}

// Drawing alone over the laid-out view: the line of the edit, and the whole
// view. Neither should grow with the length of the text.
void DrawOnly(benchmark::State& state, int pages, bool proportional, bool wholeView)
{
    TypingView& view = ViewFor(pages, proportional);
    view.ShowPageOf(view.at);
    view.ResetGlyphs();
    const std::int32_t first = wholeView ? 0 : view.at;
    const std::int32_t last = wholeView ? -1 : view.at + 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TeLayoutRange(view.record, nullptr, first, last, kTeNoBlock, nullptr, kTeDrawEraseLines, 0));
    state.counters["glyphs"] =
        benchmark::Counter(static_cast<double>(view.Glyphs()), benchmark::Counter::kAvgIterations);
}

const char* FontName(bool proportional)
{
    return proportional ? "proportional" : "courier";
}

std::string Name(const char* what, bool proportional, int pages)
{
    return std::string(what) + "/" + FontName(proportional) + "/" + std::to_string(pages);
}

const Key kKeys[] = {{"EngineCharacter", 'e'},
                     {"EngineBackspace", kBackspaceKey},
                     {"EngineReturn", kReturnKey, 0, Place::kDialogue},
                     {"EngineReturnAtPageEnd", kReturnKey, 0, Place::kPageEnd},
                     {"EngineReturnBackspace", kReturnKey, kBackspaceKey, Place::kDialogue},
                     {"EngineTab", kTabKey},
                     {"EngineRightToLeftCharacter", 'e', 0, Place::kWord, true},
                     {"EngineRightToLeftReturn", kReturnKey, 0, Place::kDialogue, true}};

void RegisterAll()
{
    for (bool proportional : {false, true}) {
        for (int pages : kPageCounts) {
            // A fixed count: each iteration loads a fresh record untimed,
            // which the automatic count would not bound.
            benchmark::RegisterBenchmark(Name("EngineFullLayout", proportional, pages).c_str(), FullLayout, pages,
                                         proportional)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(std::max(3, 1200 / pages));
        }
        for (int pages : kPageCounts) {
            for (const Key& key : kKeys) {
                benchmark::RegisterBenchmark(Name(key.name, proportional, pages).c_str(), OneKey, pages,
                                             proportional, key)
                    ->Unit(benchmark::kMicrosecond);
            }
            for (const std::uint8_t key : {std::uint8_t{'e'}, kReturnKey}) {
                benchmark::RegisterBenchmark(
                    Name(key == kReturnKey ? "EngineFirstReturn" : "EngineFirstCharacter", proportional, pages)
                        .c_str(),
                    FirstKey, pages, proportional, key)
                    ->Unit(benchmark::kMicrosecond)
                    ->Iterations(std::max(5, 300 / pages));
            }
            benchmark::RegisterBenchmark(Name("EnginePaste1K", proportional, pages).c_str(), Paste, pages,
                                         proportional)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(Name("TextCharacter", proportional, pages).c_str(), TextKey, pages,
                                         proportional)
                ->Unit(benchmark::kMicrosecond);
            if (!proportional) {
                benchmark::RegisterBenchmark(Name("EngineSelectAllChange", proportional, pages).c_str(),
                                             SelectAllChange, pages)
                    ->Unit(benchmark::kMicrosecond);
                const Key pair{"EnginePageRulesReturnBackspace", kReturnKey, kBackspaceKey, Place::kDialogue};
                benchmark::RegisterBenchmark(Name(pair.name, proportional, pages).c_str(), PageRulesKey, pages, pair)
                    ->Unit(benchmark::kMicrosecond);
                for (bool opening : {false, true}) {
                    benchmark::RegisterBenchmark(
                        Name(opening ? "EngineOpenDocument" : "EngineSaveDocument", proportional, pages).c_str(),
                        SaveOrOpen, pages, opening)
                        ->Unit(benchmark::kMillisecond);
                }
            }
            for (bool wholeView : {false, true}) {
                benchmark::RegisterBenchmark(
                    Name(wholeView ? "EngineDrawView" : "EngineDrawLine", proportional, pages).c_str(), DrawOnly,
                    pages, proportional, wholeView)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

// The console output, with each run's CPU seconds per iteration kept by
// name (the median when repeated: one run slowed by the machine's other
// work then moves no ratio).
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal: a reporter of one's own does not get
    // the library's colour choice.
    KeepingReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With --benchmark_report_aggregates_only only the aggregates come.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = run.run_name.function_name;
            (median ? mMedians[name] : mSeconds[name]).push_back(seconds);
            const auto pages = run.counters.find("pages");
            if (pages != run.counters.end())
                mPages[name] = pages->second.value;
            const auto changed = run.counters.find("changed_starts");
            if (changed != run.counters.end())
                mChanged[name] = changed->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of the runs of that name; of an even count, the lower middle.
    const double* Seconds(const std::string& name)
    {
        const std::vector<double>* values = nullptr;
        if (auto m = mMedians.find(name); m != mMedians.end())
            values = &m->second;
        else if (auto r = mSeconds.find(name); r != mSeconds.end())
            values = &r->second;
        if (values == nullptr)
            return nullptr;
        std::vector<double> sorted = *values;
        std::sort(sorted.begin(), sorted.end());
        mMedian = sorted[(sorted.size() - 1) / 2];
        return &mMedian;
    }

    const double* Pages(const std::string& name) const
    {
        auto found = mPages.find(name);
        return found == mPages.end() ? nullptr : &found->second;
    }

    const double* ChangedStarts(const std::string& name) const
    {
        auto found = mChanged.find(name);
        return found == mChanged.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, std::vector<double>> mSeconds;
    std::map<std::string, std::vector<double>> mMedians;
    std::map<std::string, double> mPages;
    std::map<std::string, double> mChanged;
    double mMedian = 0;
};

// Prints one check: ratio of two runs against a limit.
void Check(KeepingReporter& runs, const std::string& label, const std::string& over, const std::string& under,
           double limit, int& failed)
{
    const double* found = runs.Seconds(over);
    if (found == nullptr)
        return;
    const double a = *found;
    const double* b = runs.Seconds(under);
    if (b == nullptr)
        return;
    if (*b <= 0) {
        std::printf("  %-52s      n/a (limit %g)\n", label.c_str(), limit);
        return;
    }
    const double ratio = a / *b;
    const bool ok = ratio <= limit;
    if (!ok)
        ++failed;
    std::printf("  %-52s %8.4f (limit %g) %s\n", label.c_str(), ratio, limit, ok ? "ok" : "FAILED");
}

void PrintChecks(KeepingReporter& runs)
{
    int failed = 0;
    std::printf("\nPages of the screenplay-font scripts:\n");
    for (int pages : kPageCounts) {
        const double* laidOut = runs.Pages(Name("EngineFullLayout", false, pages));
        if (laidOut == nullptr)
            continue;
        const bool ok = static_cast<int>(*laidOut) == pages;
        if (!ok)
            ++failed;
        std::printf("  %-52s %8d (want %d) %s\n", ("script of " + std::to_string(pages) + " pages").c_str(),
                    static_cast<int>(*laidOut), pages, ok ? "ok" : "FAILED");
    }
    std::printf("\nLine starts moved by a mid-line key (a like line at every length):\n");
    for (bool proportional : {false, true}) {
        for (const char* key : {"EngineCharacter", "EngineBackspace"}) {
            for (int pages : kPageCounts) {
                const double* changed = runs.ChangedStarts(Name(key, proportional, pages));
                if (changed == nullptr)
                    continue;
                const bool ok = *changed == 0;
                if (!ok)
                    ++failed;
                std::printf("  %-52s %8d (want 0) %s\n", Name(key, proportional, pages).c_str(),
                            static_cast<int>(*changed), ok ? "ok" : "FAILED");
            }
        }
    }
    std::printf("\nGrowth checks (CPU time per iteration):\n");
    for (bool proportional : {false, true}) {
        const std::string font = FontName(proportional);
        Check(runs, font + " full layout 480 / 120 pages", Name("EngineFullLayout", proportional, 480),
              Name("EngineFullLayout", proportional, 120), 4.5, failed);
        for (const Key& key : kKeys) {
            Check(runs, font + " " + key.name + " 480 / 30 pages", Name(key.name, proportional, 480),
                  Name(key.name, proportional, 30), 1.5, failed);
            // A pair of keys is two keystrokes of a hundredth each.
            Check(runs, font + " " + key.name + " / full layout, 120 pages", Name(key.name, proportional, 120),
                  Name("EngineFullLayout", proportional, 120), 0.01 * key.Count(), failed);
        }
    }
    Check(runs, "courier EngineSelectAllChange 480 / 30 pages", Name("EngineSelectAllChange", false, 480),
          Name("EngineSelectAllChange", false, 30), 1.5, failed);
    for (bool proportional : {false, true}) {
        const std::string font = FontName(proportional);
        for (const char* first : {"EngineFirstCharacter", "EngineFirstReturn"})
            Check(runs, font + " " + first + " 480 / 30 pages", Name(first, proportional, 480),
                  Name(first, proportional, 30), 1.5, failed);
        Check(runs, font + " EnginePaste1K 480 / 30 pages", Name("EnginePaste1K", proportional, 480),
              Name("EnginePaste1K", proportional, 30), 1.5, failed);
        Check(runs, font + " EnginePaste1K / full layout, 120 pages", Name("EnginePaste1K", proportional, 120),
              Name("EngineFullLayout", proportional, 120), 0.01, failed);
    }
    for (bool proportional : {false, true}) {
        const std::string font = FontName(proportional);
        Check(runs, font + " TextCharacter / EngineCharacter, 120 pages", Name("TextCharacter", proportional, 120),
              Name("EngineCharacter", proportional, 120), 2.0, failed);
        Check(runs, font + " TextCharacter 480 / 30 pages", Name("TextCharacter", proportional, 480),
              Name("TextCharacter", proportional, 30), 1.5, failed);
    }
    if (failed == 0)
        std::printf("All checks run are within their limits.\n");
    else
        std::printf("%d checks over their limits.\n", failed);
}

} // namespace

int main(int argc, char** argv)
{
    // Measuring and drawing go through Qt's fonts and images, off screen;
    // the screenplay font comes from the build tree's resources.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gView.reset();
    if (MQTextEngine::IsRunning())
        MQTextEngine::Stop();
    PrintChecks(reporter);
    benchmark::Shutdown();
    return 0;
}
