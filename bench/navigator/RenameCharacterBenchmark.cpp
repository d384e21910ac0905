// Renaming a character throughout generated screenplays of 120 and 480
// pages: the user's OK in the rename dialog, which runs the seven
// replacement passes (the name, its possessive and quoted forms) over the
// script text, its ScriptNotes, SmartType lists, header and footer, dual
// dialogue and omitted scenes, alternates and every scene's title,
// summary, arc beats and cast, then rebuilds the scene list. Each
// iteration renames a fresh copy of the script (made outside the timing).
// Counters: pages, scenes, notes (ScriptNotes naming the character, one in
// five scenes), replaced (occurrences replaced in the texts per rename).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Navigator/MQReplaceCharacterDlg.h"
#include "Common/Navigator/MQScriptCast.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptModel/MQScriptNote.h"
#include "Common/ScriptModel/MQScriptNoteMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// Preferences in a folder of the benchmark's own.
void UseOwnPreferences()
{
    static const bool done = [] {
        const std::filesystem::path home = std::filesystem::temp_directory_path() / "mq_rename_bench";
        std::filesystem::create_directories(home);
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        return true;
    }();
    (void)done;
}

// The character with the most cues.
std::string MostFrequentCue(const ScreenplayText& screenplay)
{
    std::map<std::string, int> counts;
    for (const ScreenplayParagraph& p : screenplay.paragraphs)
        if (p.element == ScreenplayElement::kCharacter)
            ++counts[screenplay.bytes.substr(static_cast<std::size_t>(p.start), static_cast<std::size_t>(p.length - 1))];
    std::string best;
    int most = 0;
    for (const auto& [name, count] : counts)
        if (count > most)
            best = name, most = count;
    return best;
}

std::unique_ptr<MQScript> MakeScript(const ScreenplayText& screenplay, const std::string& name, int& notes)
{
    std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, nullptr);
    script->RebuildSceneList();
    script->RefreshChangedScenes();
    MQSPText& text = script->GetText();
    MQScriptNoteMgr& manager = text.GetScriptNoteMgr();
    notes = 0;
    for (std::int32_t i = 0; i < script->GetSceneCount(); i += 5) {
        const MQSceneRef scene = script->GetSceneHeading(i);
        scene.SetSummary(name + " is in this scene.");
        text.SetSelection(MQRangeSpec(scene.position), 0);
        const std::shared_ptr<MQScriptNote> note = manager.GetNote(manager.AddNewNote(MQScriptNote(), true));
        note->SetName("About " + name);
        ++notes;
    }
    return script;
}

void BM_RenameCharacter(benchmark::State& state)
{
    UseOwnPreferences();
    const int pages = static_cast<int>(state.range(0));
    const ScreenplayText screenplay = MakeScreenplayText(pages);
    const std::string name = MostFrequentCue(screenplay);
    int notes = 0;
    long replaced = 0;
    std::int32_t scenes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<MQScript> script = MakeScript(screenplay, name, notes);
        scenes = script->GetSceneCount();
        MQReplaceCharacterDlg dialog(script.get(), nullptr);
        state.ResumeTiming();
        dialog.Confirm(name, "Zachary Quill");
        state.PauseTiming();
        replaced = dialog.GetReplacedCount();
        benchmark::DoNotOptimize(script->GetSceneCount());
        script.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["scenes"] = scenes;
    state.counters["notes"] = notes;
    state.counters["replaced"] = static_cast<double>(replaced);
}

} // namespace

BENCHMARK(BM_RenameCharacter)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The shipped string lists.
    MQDirectoryFactory::SetInstance(
        std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
