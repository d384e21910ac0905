// Dual dialogue in screenplays of 120 and 480 pages, one block every six
// pages (20 and 80 blocks): the two paths a user's actions take over them.
//   WalkScenes        every scene's paragraphs through the paragraph
//                     iterator, block columns included (what the views,
//                     reports and the CONT'D pass do), against the same
//                     text walked paragraph by paragraph by range.
//   ExpandCollapseAll every block expanded into paragraphs and collapsed
//                     again (what export, compare and save-as do).
// Counters: pages, scenes and blocks of the script; steps, the paragraphs
// one walk yields; walk_over_plain, the walk's time over the plain walk's
// (at most 2); text_same must be 1 (the collapse gives the text back).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSceneRef.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPParagraphIterator.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Fixture {
    std::unique_ptr<MQScript> script;
    std::int32_t blocks = 0;
};

// The script with a block at the first pair of speeches after every sixth
// page start.
Fixture MakeScript(int pages)
{
    const ScreenplayText screenplay = MakeScreenplayText(pages);
    Fixture f;
    f.script = MakeScreenplayScript(screenplay, nullptr);
    MQSPText& text = f.script->GetText();
    // Pages 3, 9, 15, ...; from the last up, so that earlier offsets stay valid.
    const auto& ps = screenplay.paragraphs;
    std::vector<std::int32_t> pageStarts;
    for (std::size_t page = 3; page < screenplay.pageStarts.size(); page += 6)
        pageStarts.push_back(screenplay.pageStarts[page]);
    for (auto page = pageStarts.rbegin(); page != pageStarts.rend(); ++page) {
        for (std::size_t i = 0; i + 2 < ps.size(); ++i) {
            if (ps[i].start < *page || ps[i].element != ScreenplayElement::kCharacter
                || ps[i + 1].element != ScreenplayElement::kDialogue
                || ps[i + 2].element != ScreenplayElement::kCharacter)
                continue;
            MQEmbeddedDualDialogue block(&text);
            if (block.CreateFromParagraphs(MQRangeSpec(ps[i].start)) >= 0)
                ++f.blocks;
            break;
        }
    }
    f.script->RebuildSceneList();
    return f;
}

std::string Content(const MQSPText& text)
{
    return text.GetText(MQRangeSpec(text.DocumentRange()), false, false).str();
}

void BM_WalkScenes(benchmark::State& state)
{
    Fixture f = MakeScript(static_cast<int>(state.range(0)));
    MQScript& script = *f.script;
    MQSPText& text = script.GetText();
    double walk = 0;
    double plain = 0;
    long steps = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        steps = 0;
        for (auto it = script.GetSceneListBegin(); it != script.GetSceneListEnd(); ++it) {
            for (MQSPParagraphIterator p = it->ParagraphsBegin(); p.NotEquals(MQSPParagraphIterator::MakeEnd());
                 p.Next()) {
                benchmark::DoNotOptimize(p->GetRange());
                ++steps;
            }
        }
        auto middle = std::chrono::steady_clock::now();
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s))
            benchmark::DoNotOptimize(text.ParagraphRangeAt(s));
        auto end = std::chrono::steady_clock::now();
        walk += std::chrono::duration<double>(middle - start).count();
        plain += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
    state.counters["scenes"] = script.GetSceneCount();
    state.counters["blocks"] = f.blocks;
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["walk_over_plain"] = plain > 0 ? walk / plain : 0;
}

void BM_ExpandCollapseAll(benchmark::State& state)
{
    Fixture f = MakeScript(static_cast<int>(state.range(0)));
    MQSPText& text = f.script->GetText();
    const std::string before = Content(text);
    for (auto _ : state) {
        text.ExpandDualDialogues();
        text.CollapseDualDialogues();
    }
    state.counters["pages"] = static_cast<double>(state.range(0));
    state.counters["blocks"] = f.blocks;
    state.counters["text_same"] = Content(text) == before ? 1 : 0;
}

BENCHMARK(BM_WalkScenes)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandCollapseAll)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
