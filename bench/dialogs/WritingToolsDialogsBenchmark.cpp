// The writing tools' dialogs on generated lists, each size against the
// small one in the same run:
//   SmartTypeOpen/N     the SmartType settings opened on a script whose six
//                       lists hold N entries each: the copies taken, the
//                       Characters list shown as rows;
//   SmartTypeRename/N   one keystroke in the edit field: the selected row's
//                       entry renamed and the row's display form made;
//   TemplatesOpen/N     the new-from-template window's reading: the
//                       categories of the templates folder, then the list
//                       of the first one, holding N templates;
//   Ratios              each of the three at its large size over its small
//                       one (bounds: open 15 at 2,000 against 200, rename 2
//                       at 2,000 against 200, templates 15 at 500 against 50).
// Counters: entries_per_list, rows_shown, templates_read, and the ratios.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Dialogs/MQSmartTypeSettingsDialog.h"
#include "Common/Dialogs/MQTemplateCatalog.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQSPTextData.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Names as scripts hold them: first names with a family name, places with
// a room, no two alike.
std::string EntryName(const char* kind, int i)
{
    static const char* const first[] = {"MARY", "JOHN", "ALICE", "PETER", "ROSA", "IVAN", "NORA", "SAUL"};
    return std::string(first[i % 8]) + " " + kind + " " + std::to_string(i);
}

std::unique_ptr<MQSPDocument> MakeListsDocument(int entries)
{
    // The text engine starts with the first script made.
    static const bool engine = MakeScreenplayScript(MakeScreenplayText(1), nullptr) != nullptr;
    (void)engine;
    auto document = std::make_unique<MQSPDocument>();
    MQSPTextData& data = document->GetScript().GetText().GetTextData();
    for (int i = 0; i < entries; ++i) {
        data.GetSmartTypeCharacters().emplace_back(EntryName("CHARACTER", i));
        data.GetSmartTypeExtensions().emplace_back(EntryName("EXT", i));
        data.GetSmartTypeSceneIntros().emplace_back(EntryName("INTRO", i));
        data.GetSmartTypeLocations().emplace_back(EntryName("HALL", i));
        data.GetSmartTypeTimesOfDay().emplace_back(EntryName("TIME", i));
        data.GetSmartTypeTransitions().emplace_back(EntryName("CUT", i));
    }
    return document;
}

// Opening: the model as the sheet builds it, the first list shown.
double OpenOnce(MQSPText& text, std::size_t* rows)
{
    const auto start = std::chrono::steady_clock::now();
    MQSmartTypeSettingsDialog dialog(text);
    dialog.ChangeList(0);
    benchmark::DoNotOptimize(dialog.GetRows().data());
    const double took = Seconds(start);
    if (rows != nullptr)
        *rows = dialog.GetRows().size();
    return took;
}

// A run of keystrokes on the middle row; the time of one.
double RenameKeystroke(MQSmartTypeSettingsDialog& dialog, int strokes)
{
    const std::int32_t row = dialog.GetRowCount() / 2;
    const std::string base = dialog.GetRow(row);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < strokes; ++i)
        benchmark::DoNotOptimize(dialog.RenameRow(row, base.substr(0, static_cast<std::size_t>(i % 12) + 1)));
    return Seconds(start) / strokes;
}

struct TemplateFolder {
    std::filesystem::path root;
    explicit TemplateFolder(int templates)
    {
        root = std::filesystem::temp_directory_path() /
               ("mq-templates-bench-" + std::to_string(::getpid()) + "-" + std::to_string(templates));
        std::filesystem::remove_all(root);
        for (const char* category : {"Scripts", "TV Templates", "Graphic Novels", "Text Documents"})
            std::filesystem::create_directories(root / category);
        for (int i = 0; i < templates; ++i) {
            std::ofstream(root / "Scripts" / ("Template " + std::to_string(i) + ".mqxt")) << "template";
            // Files of other kinds sit beside them and are passed over.
            if (i % 10 == 0)
                std::ofstream(root / "Scripts" / ("Notes " + std::to_string(i) + ".txt")) << "notes";
        }
    }
    ~TemplateFolder() { std::filesystem::remove_all(root); }
};

// What the window reads when it opens: the categories, then the first
// category's templates.
double ReadTemplates(const TemplateFolder& folder, std::size_t* read)
{
    const auto start = std::chrono::steady_clock::now();
    const std::vector<MQTemplateCategory> categories = MQTemplateCatalog::ListCategories(folder.root);
    const std::vector<std::string> names = MQTemplateCatalog::ListTemplates(categories.front().folder);
    benchmark::DoNotOptimize(names.data());
    const double took = Seconds(start);
    if (read != nullptr)
        *read = names.size();
    return took;
}

// The fastest of a few runs: the bound compares the work, not the noise.
template <class Run>
double Best(int runs, Run run)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

void BM_SmartTypeOpen(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const auto document = MakeListsDocument(entries);
    MQSPText& text = document->GetScript().GetText();
    std::size_t rows = 0;
    for (auto _ : state)
        state.SetIterationTime(OpenOnce(text, &rows));
    state.counters["entries_per_list"] = entries;
    state.counters["rows_shown"] = static_cast<double>(rows);
}

void BM_SmartTypeRename(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const auto document = MakeListsDocument(entries);
    MQSmartTypeSettingsDialog dialog(document->GetScript().GetText());
    dialog.ChangeList(0);
    for (auto _ : state)
        state.SetIterationTime(RenameKeystroke(dialog, 1));
    state.counters["entries_per_list"] = entries;
    state.counters["rows_shown"] = dialog.GetRowCount();
    dialog.Cancel();
}

void BM_TemplatesOpen(benchmark::State& state)
{
    const TemplateFolder folder(static_cast<int>(state.range(0)));
    std::size_t read = 0;
    for (auto _ : state)
        state.SetIterationTime(ReadTemplates(folder, &read));
    state.counters["templates_read"] = static_cast<double>(read);
}

void BM_Ratios(benchmark::State& state)
{
    const auto small = MakeListsDocument(200);
    const auto large = MakeListsDocument(2000);
    MQSPText& smallText = small->GetScript().GetText();
    MQSPText& largeText = large->GetScript().GetText();
    MQSmartTypeSettingsDialog smallDialog(smallText);
    smallDialog.ChangeList(0);
    MQSmartTypeSettingsDialog largeDialog(largeText);
    largeDialog.ChangeList(0);
    const TemplateFolder fewTemplates(50);
    const TemplateFolder manyTemplates(500);
    double open = 0, rename = 0, templates = 0;
    std::size_t rows = 0, read = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        open = Best(9, [&] { return OpenOnce(largeText, &rows); }) / Best(9, [&] { return OpenOnce(smallText, nullptr); });
        rename = Best(9, [&] { return RenameKeystroke(largeDialog, 2000); }) /
                 Best(9, [&] { return RenameKeystroke(smallDialog, 2000); });
        templates = Best(9, [&] { return ReadTemplates(manyTemplates, &read); }) /
                    Best(9, [&] { return ReadTemplates(fewTemplates, nullptr); });
        state.SetIterationTime(Seconds(start));
    }
    state.counters["open_2000_over_200"] = open;
    state.counters["rename_2000_over_200"] = rename;
    state.counters["templates_500_over_50"] = templates;
    state.counters["rows_shown"] = static_cast<double>(rows);
    state.counters["templates_read"] = static_cast<double>(read);
    smallDialog.Cancel();
    largeDialog.Cancel();
}

} // namespace

BENCHMARK(BM_SmartTypeOpen)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmartTypeRename)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TemplatesOpen)->Arg(50)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ratios)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
