// The text engine on screenplays of 30, 120 and 480 Letter pages, in the
// fixed-pitch screenplay font and in a proportional one:
//   EngineFullLayout   lines built from a fresh record to the last page;
//                      counters: the engine memory of the laid-out record
//                      and of its lines, the pages laid out.
//   EngineCharacter,   one key in the middle of the middle page (page 60 of
//   EngineBackspace,   120) as typing handles it: the key goes in, the lines
//   EngineReturn       of its block are rebuilt from the edited line and the
//                      changed range is drawn into the view's canvas;
//                      counters: lines rebuilt by the change report (-1: to
//                      the end), glyphs drawn.
//   EngineReturnBackspace  a Return and the Backspace that joins the two
//                      paragraphs again, each taken as above.
//   EngineDrawLine,    drawing alone over the laid-out view: the line of the
//   EngineDrawView     edit, and the whole view; counter: glyphs drawn.
// After the runs the growth checks are printed (CPU time, fastest run of
// each): full layout of 480 pages at most 4.5 times 120 pages, a key on 480
// pages at most 1.5 times on 30 pages, a key under 1/100 of the full layout
// of the same script. The usual --benchmark_filter and _repetitions apply
// (repetitions steady the full layouts, which run a fixed few times); a
// check whose runs were filtered out is left out.
#include "bench/engine/ScreenplayText.h"

#include "TelaText/Engine/TeAppendBatch.h"
#include "TelaText/Engine/TeCanvas.h"
#include "TelaText/Engine/TeDraw.h"
#include "TelaText/Engine/TeDocItems.h"
#include "TelaText/Engine/TeDocRecord.h"
#include "TelaText/Engine/TeGlobals.h"
#include "TelaText/Engine/TeInsert.h"
#include "TelaText/Engine/TeLineBuild.h"
#include "TelaText/Engine/TeMacMeasuring.h"
#include "TelaText/Engine/TeMemBlock.h"
#include "TelaText/Engine/TeMemGlobals.h"
#include "TelaText/Engine/TeNullPlatform.h"
#include "TelaText/Engine/TeSelectPoint.h"
#include "TelaText/Engine/TeShape.h"
#include "TelaText/Engine/TeStyleRecord.h"
#include "TelaText/Engine/TeTextBlock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
constexpr std::int16_t kTypedKeys = 1;
constexpr std::int16_t kBlockInsertion = 2;
constexpr std::uint8_t kBackspaceKey = 0x08;
constexpr std::uint8_t kReturnKey = 0x0D;
const int kPageCounts[] = {30, 120, 480};

const ScreenplayText& Script(int pages)
{
    static std::map<int, ScreenplayText> scripts;
    auto found = scripts.find(pages);
    if (found == scripts.end())
        found = scripts.emplace(pages, MakeScreenplayText(pages)).first;
    return found->second;
}

// Serif-like advances (fractions of the size) for the fixed-advance font
// service; the screenplay family keeps its fixed pitch whatever the service
// says.
void SetProportionalAdvances(TeFixedFontService& fonts)
{
    const std::pair<const char*, double> groups[] = {
        {" .,;:'!", 0.25},   {"ijlI()\xD5", 0.30},  {"frt-J", 0.34}, {"sz?", 0.40},
        {"ceaxy", 0.45},     {"bdghknopquv", 0.50}, {"w", 0.72},     {"m", 0.78},
        {"ABCDEFGHKLNOPQRSTUVXYZ", 0.68},          {"MW", 0.90},   {"\xC9\xD1", 1.0},
    };
    for (const auto& [bytes, factor] : groups) {
        for (const char* b = bytes; *b != 0; ++b)
            fonts.SetAdvance(static_cast<std::uint8_t>(*b), factor);
    }
}

TeFontRecord FontNamed(const std::string& family)
{
    TeFontRecord font{};
    font.name[0] = static_cast<std::uint8_t>(family.size());
    std::memcpy(font.name + 1, family.data(), family.size());
    return font;
}

// The paragraph format of each element, from the record's default: indents
// from the text area's edges as a screenplay sets them.
TeParInfo FormatOf(const TeParInfo& base, ScreenplayElement element)
{
    TeParInfo par = base;
    switch (element) {
    case ScreenplayElement::kCharacter:
        par.left_indent = 144;
        break;
    case ScreenplayElement::kParenthetical:
        par.left_indent = 108;
        par.right_indent = 144;
        break;
    case ScreenplayElement::kDialogue:
        par.left_indent = 72;
        par.right_indent = 108;
        break;
    case ScreenplayElement::kTransition:
        par.alignment = 2;
        break;
    case ScreenplayElement::kSceneHeading:
    case ScreenplayElement::kAction:
        break;
    }
    return par;
}

// Memory and engine globals over a platform of their own, set up as the
// engine tests do, with the fixed-advance fonts.
class EngineSession {
public:
    explicit EngineSession(bool proportional) : mProportional(proportional)
    {
        if (proportional)
            SetProportionalAdvances(mPlatform.FixedFonts());
        if (TeInitMemory(mMemory, 0, &mPlatform) != kTeOK)
            throw std::runtime_error("engine memory not set up");
        if (TeInitGlobals(mGlobals, mMemory) != kTeOK) {
            TeShutdownMemory(mMemory);
            throw std::runtime_error("engine globals not set up");
        }
    }
    ~EngineSession()
    {
        TeShutdownGlobals(mGlobals);
        TeShutdownMemory(mMemory);
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // A record on the port (0xFFFFFFFF: the default device) holding the
    // script, loaded as a document is: one append batch, a paragraph format
    // per paragraph. No lines are built yet.
    TeMemRef NewScriptRecord(const ScreenplayText& script, std::uint32_t port)
    {
        const TeMemRef view = TeNewShape(mMemory, &kWindow);
        const TeMemRef page = TeNewShape(mMemory, &kTextArea);
        const TeMemRef record = TeNewRecord(mGlobals, port, view, page, kTeNoBlock, 0);
        TeDisposeShape(view);
        TeDisposeShape(page);
        if (record == kTeNoBlock)
            throw std::runtime_error("no engine record");
        TeDocInfo info;
        TeGetDocInfo(record, info);
        info.flags |= kTeInfoRepeatVertical | kTeInfoNoStretchLastPage;
        info.page_gap_v = kPageGap;
        TeSetDocInfo(record, info, false, kTeDrawNone);

        TeFontRecord font = FontNamed(mProportional ? kProportionalFamily : kTeScreenplayFamily);
        TeStyleRecord style;
        TeGetDefaultStyle(record, style);
        style.style_words[1] = 12 << 16;
        const TeParInfo base = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
        std::vector<TeParInfo> formats;
        for (int e = 0; e < kScreenplayElementCount; ++e)
            formats.push_back(FormatOf(base, static_cast<ScreenplayElement>(e)));

        const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.bytes.data());
        TeBeginAppend(record, 0);
        bool first = true;
        for (const ScreenplayParagraph& p : script.paragraphs) {
            TeAppendText(record, bytes + p.start, p.length, first ? &font : nullptr, first ? &style : nullptr,
                         &formats[static_cast<std::size_t>(p.element)], kTeDrawNone);
            first = false;
        }
        TeEndAppend(record, true, kTeDrawNone);
        return record;
    }

    std::int32_t Allocated() const { return mMemory.allocatedTotal; }

private:
    bool mProportional;
    TeNullPlatform mPlatform;
    TeMemGlobals mMemory{};
    TeGlobals mGlobals{};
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

std::int32_t PagesLaidOut(std::int32_t textHeight)
{
    return textHeight <= 0 ? 0 : (textHeight - 1) / kPageHeight + 1;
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
    if (record != kTeNoBlock)
        TeDisposeRecord(record);
    state.counters["engine_bytes"] = laidOut - empty;
    state.counters["line_bytes"] = laidOut - loaded;
    state.counters["pages"] = PagesLaidOut(height);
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

// A view canvas that draws nothing but counts the glyphs it was given.
class CountingCanvas : public TeNullCanvas {
public:
    using TeNullCanvas::TeNullCanvas;
    void DrawGlyphs(const TeFont& font, const std::uint32_t* glyphs, const TeCanvasPoint* positions,
                    std::int32_t count, const TeCanvasColor& color) override
    {
        glyphs_drawn += count;
        TeNullCanvas::DrawGlyphs(font, glyphs, positions, count, color);
    }
    long glyphs_drawn = 0;
};

// One key as typing takes it: in without drawing, the lines of its block
// rebuilt from the edited line, the changed range drawn. Answers the lines
// the change report gives.
std::int16_t Keystroke(TeMemRef record, std::uint8_t key, std::int32_t at)
{
    TeInsertText(record, &key, 1, at, kTypedKeys, 0, kTeDrawNone);
    TeLayoutChange change{};
    TeRebuildBlockLines(record, TeFindTextBlock(record, at, false, false), &change, true);
    TeLayoutRange(record, nullptr, change.first, change.last, kTeNoBlock, nullptr, kTeDrawEraseLines, 0);
    return change.lines;
}

// Puts the two original bytes around at back in place of whatever the key
// left there, and rebuilds those lines: every key then meets the same text.
bool Restore(TeMemRef record, const std::string& original, std::int32_t at)
{
    const auto size = static_cast<std::int32_t>(original.size());
    const TeSelectPair changed{at - 1, at + 1 + TeGetTextSize(record) - size};
    TeDeleteText(record, &changed, kTeDrawNone);
    TeInsertText(record, reinterpret_cast<const std::uint8_t*>(original.data()) + at - 1, 2, at - 1,
                 kBlockInsertion, 0, kTeDrawNone);
    TeLayoutChange change{};
    TeRebuildBlockLines(record, TeFindTextBlock(record, at, false, false), &change, false);
    return TeGetTextSize(record) == size;
}

// A laid-out script scrolled to the page of the edit and drawn once, as the
// writer sees it before typing.
class TypingView {
public:
    TypingView(int pages, bool proportional)
        : pages(pages), proportional(proportional), mSession(proportional), mCanvas(kWindow.right, kWindow.bottom),
          mPort(mCanvas)
    {
        const ScreenplayText& script = Script(pages);
        const auto middle = static_cast<std::size_t>(pages / 2 - 1);
        at = script.MiddleOfPage(middle);
        record = mSession.NewScriptRecord(script, mPort.Port());
        TeGetTextHeight(record, true);
        TeRecordOf(record).scroll_position.v =
            PageOfOffset(record, at, static_cast<std::int32_t>(middle)) * kPageHeight;
        TeLayoutRange(record, nullptr, 0, -1, kTeNoBlock, nullptr, kTeDrawOver, 0);
    }
    ~TypingView() { TeDisposeRecord(record); }
    TypingView(const TypingView&) = delete;
    TypingView& operator=(const TypingView&) = delete;

    long& Glyphs() { return mCanvas.glyphs_drawn; }

    const int pages;
    const bool proportional;
    std::int32_t at = 0;
    TeMemRef record = kTeNoBlock;

private:
    EngineSession mSession;
    CountingCanvas mCanvas;
    TeCanvasPort mPort;
};

// The view of the last key benchmark: the library calls each benchmark
// several times while it settles the iteration count, and the keys of one
// script run one after the other.
std::unique_ptr<TypingView> gView;

TypingView& ViewFor(int pages, bool proportional)
{
    if (gView == nullptr || gView->pages != pages || gView->proportional != proportional) {
        gView.reset();
        gView = std::make_unique<TypingView>(pages, proportional);
    }
    return *gView;
}

// A key, or two: the second goes in just after the first one's byte.
struct Key {
    const char* name;
    std::uint8_t byte;
    std::uint8_t then = 0;
};

void OneKey(benchmark::State& state, int pages, bool proportional, Key key)
{
    const ScreenplayText& script = Script(pages);
    TypingView& view = ViewFor(pages, proportional);
    view.Glyphs() = 0;
    long lines = 0;
    bool restored = true;
    for (auto _ : state) {
        lines += Keystroke(view.record, key.byte, view.at);
        if (key.then != 0)
            lines += Keystroke(view.record, key.then, view.at + 1);
        state.PauseTiming();
        restored = Restore(view.record, script.bytes, view.at);
        state.ResumeTiming();
        if (!restored) {
            state.SkipWithError("the text could not be restored after the key");
            break;
        }
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.counters["glyphs"] =
        benchmark::Counter(static_cast<double>(view.Glyphs()), benchmark::Counter::kAvgIterations);
    if (!restored)
        gView.reset();
}

// Drawing alone over the laid-out view: the line of the edit, and the whole
// view. Neither should grow with the length of the text.
void DrawOnly(benchmark::State& state, int pages, bool proportional, bool wholeView)
{
    TypingView& view = ViewFor(pages, proportional);
    view.Glyphs() = 0;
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
                     {"EngineReturn", kReturnKey},
                     {"EngineReturnBackspace", kReturnKey, kBackspaceKey}};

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
            if (!proportional) {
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
// name (the fastest when repeated).
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // In colour only on a terminal: a reporter of one's own does not get
    // the library's colour choice.
    KeepingReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.run_name.function_name;
            auto found = mSeconds.find(name);
            if (found == mSeconds.end() || seconds < found->second)
                mSeconds[name] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const double* Seconds(const std::string& name) const
    {
        auto found = mSeconds.find(name);
        return found == mSeconds.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, double> mSeconds;
};

// Prints one check: ratio of two runs against a limit.
void Check(const KeepingReporter& runs, const std::string& label, const std::string& over,
           const std::string& under, double limit, int& failed)
{
    const double* a = runs.Seconds(over);
    const double* b = runs.Seconds(under);
    if (a == nullptr || b == nullptr)
        return;
    if (*b <= 0) {
        std::printf("  %-52s      n/a (limit %g)\n", label.c_str(), limit);
        return;
    }
    const double ratio = *a / *b;
    const bool ok = ratio <= limit;
    if (!ok)
        ++failed;
    std::printf("  %-52s %8.4f (limit %g) %s\n", label.c_str(), ratio, limit, ok ? "ok" : "FAILED");
}

void PrintChecks(const KeepingReporter& runs)
{
    std::printf("\nGrowth checks (CPU time per iteration):\n");
    int failed = 0;
    for (bool proportional : {false, true}) {
        const std::string font = FontName(proportional);
        Check(runs, font + " full layout 480 / 120 pages", Name("EngineFullLayout", proportional, 480),
              Name("EngineFullLayout", proportional, 120), 4.5, failed);
        for (const Key& key : kKeys) {
            Check(runs, font + " " + key.name + " 480 / 30 pages", Name(key.name, proportional, 480),
                  Name(key.name, proportional, 30), 1.5, failed);
            for (int pages : kPageCounts) {
                Check(runs, font + " " + key.name + " / full layout, " + std::to_string(pages) + " pages",
                      Name(key.name, proportional, pages), Name("EngineFullLayout", proportional, pages), 0.01,
                      failed);
            }
        }
    }
    if (failed == 0)
        std::printf("All checks run are within their limits.\n");
    else
        std::printf("%d checks over their limits.\n", failed);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gView.reset();
    PrintChecks(reporter);
    benchmark::Shutdown();
    return 0;
}
