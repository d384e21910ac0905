// The production state on the paths a writer's actions take in a long
// locked, revised and annotated script (480 pages of 3,000 characters,
// every page locked, a tenth of them with A-pages):
//   TypeInLockedRevisedScript  one typed character and its Backspace: the
//                 text's length-change hook moving the page runs and the
//                 deleted-text runs, and the Delete key check; counters:
//                 page runs, deletion runs.
//   PageLabels    the label of every page, as a full redraw of the page
//                 headers asks for them; counter: pages.
//   RenumberNotes the periodic renumbering of every ScriptNote with its
//                 page and scene labels; counters: notes, paragraph runs.
//   RenumberScenes renumbering every scene heading from 1; counter: scenes.
#include "Common/ScriptModel/MQDeletionMgr.h"
#include "Common/ScriptModel/MQLockedPageMgr.h"
#include "Common/ScriptModel/MQLockedPageText.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQRevisionRunFinder.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/ScriptModel/MQSceneNumberText.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"
#include "Common/ScriptModel/MQScriptNoteText.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQSubject.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// 480 pages of 3,000 characters make a script of 1,440,000 characters.
constexpr std::int32_t kPages = 480;
constexpr std::int32_t kPageLength = 3000;
// Paragraphs of 60 characters: 50 a page, a scene every 10 paragraphs,
// a ScriptNote on every 40th.
constexpr std::int32_t kParagraphLength = 60;

class PagedScript : public MQLockedPageText, public MQRevisionRunFinder {
public:
    PagedScript()
    {
        // The 480 plain starts go in first, then 48 half-page starts at 1500, 31500 and so on,
        // which makes 528 pages.
        for (std::int32_t i = 0; i < kPages; ++i)
            starts.push_back(i * kPageLength);
        // Every tenth page overflowed onto an A-page.
        for (std::int32_t i = 0; i < kPages; i += 10)
            starts.push_back(i * kPageLength + kPageLength / 2);
        // The A-page starts were appended at the end. Both page lookups need ascending order: 0,
        // 1500, 3000, 6000.
        std::sort(starts.begin(), starts.end());
        length = kPages * kPageLength;
    }
    std::int32_t GetTextLength() const override { return length; }
    void Paginate() override {}
    std::int32_t GetPageCount() const override { return static_cast<std::int32_t>(starts.size()); }
    MQRange GetPageRange(std::int32_t page) const override
    {
        const auto i = static_cast<std::size_t>(page);
        // A page ends where the next one starts, and the last page ends at length. Page 0 is 0 to
        // 1500, page 1 is 1500 to 3000 and page 2 is 3000 to 6000.
        return MQRange(starts[i], i + 1 < starts.size() ? starts[i + 1] : length);
    }
    std::int32_t GetPageOfOffset(std::int32_t offset) const override
    {
        // Counts the starts at or before offset, less one. Offset 1499 gives page 0, and 1500
        // gives page 1 because a start belongs to the page it opens.
        return static_cast<std::int32_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    }
    std::int32_t GetFirstPageNumber() const override { return 1; }
    MQRange GetSelection() const override { return selection; }
    std::int32_t GetParagraphStart(std::int32_t offset) const override { return offset; }
    void InvalidateLayout(const MQRange&) override {}
    const MQRevisionMgr* GetRevisionMgr() const override { return &revisions; }
    const MQDeletionMgr* GetDeletionMgr() const override { return &deletions; }
    // The script is its own run finder, and NextRevisionRun answers each query with a default run.
    const MQRevisionRunFinder& GetRevisionRuns() const override { return *this; }
    void RunCannotUnlockFirstPageAlert() override {}
    void Beep() override {}
    PageChoice RunAdjustPageDialog(const std::vector<std::string>&) override { return {}; }
    MQRevisionRun NextRevisionRun(std::int32_t) const override { return {}; }

    // Must stay ascending and begin with 0, or an offset before the first start would give page
    // -1.
    std::vector<std::int32_t> starts;
    std::int32_t length = 0;
    MQRange selection;
    MQRevisionMgr revisions;
    MQDeletionMgr deletions;
};

// A script locked once on its 480 pages and again after the A-pages came.
struct LockedScript {
    // The full list is set aside so that the first lock sees 480 pages and the second 528. SetText
    // has to come before the first LockPages, which has no other way to reach the pages.
    LockedScript()
    {
        std::vector<std::int32_t> all = text.starts;
        text.starts.clear();
        for (std::int32_t i = 0; i < kPages; ++i)
            text.starts.push_back(i * kPageLength);
        pages.SetText(&text);
        pages.LockPages();
        text.starts = all;
        pages.LockPages();
        // The first argument cycles through 1, 2, 3 and the second steps by 720, from 0 to
        // 1,439,280, so the deletions are spread evenly over the whole script.
        for (std::int32_t i = 0; i < 2000; ++i)
            text.deletions.AddDeletion(1 + i % 3, i * (kPages * kPageLength / 2000));
    }
    PagedScript text;
    // Holds a pointer to text, so it is declared after it and destroyed before it.
    MQLockedPageMgr pages;
};

void BM_TypeInLockedRevisedScript(benchmark::State& state)
{
    LockedScript script;
    // 240 * 3000 + 700 = 720,700, in the middle of the script, with about half of the runs behind
    // it to be moved.
    const std::int32_t at = kPages / 2 * kPageLength + 700;
    // The caret after the typed character. It is set once, because the key check is made only
    // while that character is in.
    script.text.selection = MQRange(at + 1, at + 1);
    for (auto _ : state) {
        // The length changes before the managers are told. The page starts stay as they are, since
        // only the managers' own runs are being timed.
        script.text.length += 1;
        script.pages.AdjustPositions(1, at);
        script.text.deletions.AdjustOffsets(1, at);
        benchmark::DoNotOptimize(script.pages.BlocksDeletionKey(MQKey::kDelete));
        // Takes the character out again with the opposite delta at the same offset, so the length
        // is back where it began for the next pass.
        script.text.length -= 1;
        script.pages.AdjustPositions(-1, at);
        script.text.deletions.AdjustOffsets(-1, at);
    }
    state.counters["page_runs"] = script.pages.GetRunCount();
    state.counters["deletion_runs"] = static_cast<double>(script.text.deletions.GetDeletionRuns().size());
}
BENCHMARK(BM_TypeInLockedRevisedScript);

void BM_PageLabels(benchmark::State& state)
{
    LockedScript script;
    for (auto _ : state) {
        // One iteration asks for all 528 labels, so the reported time is for the whole set and not
        // for one label.
        for (std::int32_t p = 0; p < script.text.GetPageCount(); ++p)
            benchmark::DoNotOptimize(script.pages.GetPageNumberText(script.text.starts[static_cast<std::size_t>(p)], true));
    }
    state.counters["pages"] = script.text.GetPageCount();
}
BENCHMARK(BM_PageLabels);

// The script's paragraphs with their runs: every paragraph has one.
class NotedScript : public MQScriptNoteText, public MQSceneNumberText, public MQSubject {
public:
    // numbers gets this while runs is still empty, so GetRunCount is 0 until the body below has
    // sized it.
    NotedScript() : numbers(0, this)
    {
        // 1,440,000 / 60 = 24,000 paragraphs.
        const std::int32_t paragraphs = kPages * kPageLength / kParagraphLength;
        runs.resize(static_cast<std::size_t>(paragraphs));
    }
    struct Run {
        std::vector<std::int32_t> ids;
        std::array<std::string, 4> texts;
    };
    // Paragraphs 0, 10, 20 and so on are of type 3, the type the benchmarks pass to
    // NumberParagraphs.
    static std::int32_t Type(std::int32_t paragraph) { return paragraph % 10 == 0 ? 3 : 2; }

    // MQScriptNoteText
    bool HasParagraphData() const override { return true; }
    std::int32_t GetRunCount() const override { return static_cast<std::int32_t>(runs.size()); }
    MQRange GetRunRange(std::int32_t i) const override
    {
        // Runs lie on a fixed grid, which is why offsets map to runs by division alone: run 7 is
        // 420 to 480.
        return MQRange(i * kParagraphLength, (i + 1) * kParagraphLength);
    }
    void SetRunRange(std::int32_t, const MQRange&) override {}
    std::vector<std::int32_t> GetRunNoteIds(std::int32_t i) const override { return runs[static_cast<std::size_t>(i)].ids; }
    void SetRunNoteIds(std::int32_t i, const std::vector<std::int32_t>& ids) override
    {
        runs[static_cast<std::size_t>(i)].ids = ids;
    }
    std::int32_t FindRunAt(std::int32_t offset) const override { return offset / kParagraphLength; }
    // Nothing is created, since each paragraph has its run from the start.
    std::int32_t CreateRunAt(std::int32_t offset) override { return offset / kParagraphLength; }
    MQRange GetParagraphRange(std::int32_t offset) const override { return GetRunRange(offset / kParagraphLength); }
    MQRange GetSelection() const override { return selection; }
    void SetSelection(const MQRange& range) override { selection = range; }
    void SuppressDrawing() override {}
    void ResumeDrawing() override {}
    std::string GetPageLabel(std::int32_t offset) override { return std::to_string(offset / kPageLength + 1); }
    // Asks the real scene number manager, so its lookup is part of the time measured for
    // renumbering notes.
    std::string GetSceneLabel(std::int32_t offset) override { return numbers.GetSceneNumberOfParagraph(offset); }
    MQSubject* GetScriptSubject() override { return this; }
    bool CanInsertNote(bool, std::int32_t) override { return true; }
    void NoteInserted(std::int32_t) override {}
    void NotesRemoved() override {}

    // MQSceneNumberText
    std::int32_t GetTextLength() const override { return GetRunCount() * kParagraphLength; }
    std::int32_t GetSelectionStart() const override { return selection.start; }
    std::int32_t GetElementTypeAt(std::int32_t offset) const override { return Type(offset / kParagraphLength); }
    std::int32_t FindNextParagraphWithElement(std::int32_t offset, std::int32_t type) const override
    {
        // The search begins after the paragraph holding offset: from 0, type 3 is found at
        // paragraph 10, offset 600. With none left the answer is -1.
        for (std::int32_t p = offset / kParagraphLength + 1; p < GetRunCount(); ++p) {
            if (Type(p) == type)
                return p * kParagraphLength;
        }
        return -1;
    }
    std::string GetRunText(std::int32_t i, std::uint32_t kind) const override
    {
        // kind indexes the four texts directly and must be 0 to 3.
        return runs[static_cast<std::size_t>(i)].texts[kind];
    }
    void SetRunText(std::int32_t i, std::uint32_t kind, const std::string& text) override
    {
        runs[static_cast<std::size_t>(i)].texts[kind] = text;
    }
    MQSubject* GetSubject() override { return this; }

    std::vector<Run> runs;
    MQRange selection{-1, -1};
    // Declared last, so runs and selection exist before it is built and outlive it.
    MQSceneNumberMgr numbers;
};

void BM_RenumberNotes(benchmark::State& state)
{
    NotedScript script;
    // The scenes are numbered first, so that GetSceneLabel has numbers to give the notes.
    script.numbers.NumberParagraphs(3, false, "1", 0);
    MQScriptNoteMgr notes(&script);
    for (std::int32_t p = 0; p < script.GetRunCount(); p += 40) {
        // AddNewNote is given no position, so the caret is put at the paragraph's start first.
        // Steps of 40 through 24,000 paragraphs give 600 notes, each on a type 3 paragraph.
        script.selection = MQRange(p * kParagraphLength, p * kParagraphLength);
        notes.AddNewNote(MQScriptNote(), true);
    }
    for (auto _ : state)
        notes.RenumberNotes();
    state.counters["notes"] = notes.GetNoteCount();
    state.counters["paragraph_runs"] = script.GetRunCount();
}
BENCHMARK(BM_RenumberNotes)->Unit(benchmark::kMillisecond);

void BM_RenumberScenes(benchmark::State& state)
{
    NotedScript script;
    // Only the first pass starts from empty run texts; later ones number a script that already has
    // its numbers.
    for (auto _ : state)
        script.numbers.NumberParagraphs(3, false, "1", 0);
    state.counters["scenes"] = script.GetRunCount() / 10;
}
BENCHMARK(BM_RenumberScenes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The factory and the engine are set up before any benchmark builds its managers. Those are
    // locals of the benchmark functions, so they are gone when the engine stops.
    MQManualPeriodicActionFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MQTextEngine::Stop();
    return 0;
}
