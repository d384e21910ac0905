// OK of two document settings dialogs on a generated 120-page script with
// 20 dual dialogues, each against a full layout of the same text in the
// same run:
//   PageLayoutNewLeading  the page layout sheet's options with another
//                         leading (dual dialogues expanded, the text laid
//                         out, collapsed again);
//   ElementsOneIndent     the Elements dialog's working copy with the
//                         Action element's left indent moved a point,
//                         given to the script (only the Action paragraphs
//                         take the new format);
//   ElementsNewTable      the same with a new element added: the whole
//                         table replaced, dual dialogues expanded and
//                         collapsed (no bound; for comparison).
// Counters: pages, paragraphs, dual dialogues before and after (the same),
// ok_over_layout, the OK's time over the full layout's (at most 2).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Dialogs/MQElementsDialog.h"
#include "Common/Dialogs/MQPageLayoutDialog.h"
#include "Common/ScriptDocuments/MQEmbeddedDualDialogue.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Generated for 75 pages of 432 x 648 points: about 120 of the script's own.
constexpr int kPages = 75;

struct Fixture {
    std::unique_ptr<MQSPDocument> document;
    MQSPText* text = nullptr;
};

// A block at the first pair of speeches after every third page start, 20 in all.
Fixture MakeDocument()
{
    // The text engine starts with the first script made.
    static const bool engine = MakeScreenplayScript(MakeScreenplayText(1), nullptr) != nullptr;
    (void)engine;
    const ScreenplayText screenplay = MakeScreenplayText(kPages);
    Fixture f;
    f.document = std::make_unique<MQSPDocument>();
    FillScreenplayScript(f.document->GetScript(), screenplay);
    f.text = &f.document->GetScript().GetText();
    const auto& ps = screenplay.paragraphs;
    std::vector<std::int32_t> pageStarts;
    constexpr std::size_t kBlocks = 20;
    for (std::size_t page = 3; page < screenplay.pageStarts.size() && pageStarts.size() < kBlocks; page += 3)
        pageStarts.push_back(screenplay.pageStarts[page]);
    for (auto page = pageStarts.rbegin(); page != pageStarts.rend(); ++page) {
        for (std::size_t i = 0; i + 2 < ps.size(); ++i) {
            if (ps[i].start < *page || ps[i].element != ScreenplayElement::kCharacter
                || ps[i + 1].element != ScreenplayElement::kDialogue
                || ps[i + 2].element != ScreenplayElement::kCharacter)
                continue;
            MQEmbeddedDualDialogue block(f.text);
            block.CreateFromParagraphs(MQRangeSpec(ps[i].start));
            break;
        }
    }
    f.text->CountPages(true);
    return f;
}

std::int32_t DualDialogues(const MQSPText& text)
{
    std::int32_t count = 0;
    for (std::int32_t at = 0; !text.FindEmbeddedRef(0, at, kMQEmbedDualDialogue).IsEmpty(); at += 2)
        ++count;
    return count;
}

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The full layout the OK is measured against.
double FullLayout(MQSPText& text)
{
    const auto start = std::chrono::steady_clock::now();
    text.RelayoutDocument();
    text.CountPages(true);
    return Seconds(start);
}

void Report(benchmark::State& state, MQSPText& text, std::int32_t before, double ok, double layout)
{
    state.counters["pages"] = text.CountPages(true);
    state.counters["paragraphs"] = text.CountParagraphs();
    state.counters["dual_before"] = before;
    state.counters["dual_after"] = DualDialogues(text);
    state.counters["ok_over_layout"] = layout > 0 ? ok / layout : 0;
}

void BM_PageLayoutNewLeading(benchmark::State& state)
{
    Fixture f = MakeDocument();
    MQSPText& text = *f.text;
    const std::int32_t before = DualDialogues(text);
    double ok = 0;
    double layout = 0;
    int round = 0;
    for (auto _ : state) {
        MQDocOptionsDataTransfer options;
        options.Load(text);
        // Loose and tight in turn: always another leading.
        options.leadingIndex = (round++ % 2 == 0) ? 3 : 1;
        auto start = std::chrono::steady_clock::now();
        options.Save();
        text.CountPages(true);
        const double took = Seconds(start);
        ok += took;
        layout += FullLayout(text);
        state.SetIterationTime(took);
    }
    Report(state, text, before, ok, layout);
}

void BM_ElementsOneIndent(benchmark::State& state)
{
    Fixture f = MakeDocument();
    MQSPText& text = *f.text;
    const std::int32_t before = DualDialogues(text);
    double ok = 0;
    double layout = 0;
    int round = 0;
    for (auto _ : state) {
        MQElementsDialog dialog(text.GetElementVector());
        MQElementList& copy = dialog.GetWorkingCopy();
        for (std::int32_t i = 0; i < copy.GetCount(); ++i) {
            MQElement* element = copy.ModifyElementAt(i);
            if (element->GetName() == "Action")
                element->GetParagraphSpec().SetLeftIndent(element->GetParagraphSpec().GetLeftIndent()
                                                          + ((round % 2 == 0) ? 1 : -1));
        }
        ++round;
        auto start = std::chrono::steady_clock::now();
        dialog.ApplyTo(*f.document);
        text.CountPages(true);
        const double took = Seconds(start);
        ok += took;
        layout += FullLayout(text);
        state.SetIterationTime(took);
    }
    Report(state, text, before, ok, layout);
}

void BM_ElementsNewTable(benchmark::State& state)
{
    Fixture f = MakeDocument();
    MQSPText& text = *f.text;
    const std::int32_t before = DualDialogues(text);
    double ok = 0;
    double layout = 0;
    for (auto _ : state) {
        MQElementsDialog dialog(text.GetElementVector());
        // A new element, then gone again on the next round: the table changes each time.
        if (dialog.GetElements().GetCount() > MQElementsDialog::kFixedCount + 2)
            dialog.GetWorkingCopy().Remove(dialog.GetElements().GetCount() - 1);
        else
            dialog.NewElement();
        auto start = std::chrono::steady_clock::now();
        dialog.ApplyTo(*f.document);
        text.CountPages(true);
        const double took = Seconds(start);
        ok += took;
        layout += FullLayout(text);
        state.SetIterationTime(took);
    }
    Report(state, text, before, ok, layout);
}

} // namespace

BENCHMARK(BM_PageLayoutNewLeading)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementsOneIndent)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementsNewTable)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
