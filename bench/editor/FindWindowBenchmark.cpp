// The find window's flows over screenplays of 120 and 480 pages, through
// the find page's Replace All and the go-to page's Refresh, each against a
// full layout of the same script in the same run.
//   ReplaceAllCastName/N  every whole-word "OKONKWO" (a cast name) replaced
//                         by "OKONKWO-ADEYEMI" with the find page's Replace
//                         All. Goals: one undo step, drawn once, at most
//                         1 + k/100 full layouts for k replacements, and
//                         480 pages at most 4.5 times 120.
//   PageKindRefresh/N     the go-to page's Refresh with the Page kind, as
//                         after each character typed into the page label.
//                         Goal: under 1/100 of a full layout.
// Counters: pages; replaced (k), undo_steps, draws (redraws of the pane per
// Replace All), label ("k replaced"); replace_ms, layout_ms, layouts
// (replace_ms / layout_ms) and bound (1 + k/100); refresh_us, ratio
// (refresh / layout).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Editor/MQDisplayMgr.h"
#include "Common/Editor/MQFindReplaceDialog.h"
#include "Common/Editor/MQGotoDialog.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQDocFindReplace.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace {

// A script pane without a window, one page high, counting the times the
// text asked for it to be drawn whole.
class BenchDisplay : public MQTextDisplay {
public:
    explicit BenchDisplay(MQSPText& text)
        : mText(text), mSurface(new MQTestViewSurface(MQRect(0, 0, 432, 648), MQPoint(0, 0)))
    {
        BindPaintSurface();
    }
    MQPaintSurface GetPaintSurface() override { return mSurface; }
    void Redraw() override {}
    // The text asks for the whole view once it is drawn again.
    void WholeViewDue() override
    {
        MQTextDisplay::WholeViewDue();
        ++redraws;
    }
    void NotifyScrolled() override {}
    bool IsFirstResponder() const override { return true; }
    MQTelaText* GetTelaText() const override { return &mText; }

    long redraws = 0;

private:
    MQSPText& mText;
    MQPaintSurface mSurface;
};

class BenchDisplays : public MQDisplayMgr {
public:
    explicit BenchDisplays(MQTextDisplay* display) : mDisplay(display) {}
    MQDisplayPane* GetActiveDisplayPane() const override { return mDisplay; }
    MQTextDisplay* GetActiveTextDisplay() const override { return mDisplay; }
    MQTelaDocument* GetFrontDocument() const override { return nullptr; }
    std::shared_ptr<MQTelaDocument> GetFrontDocumentShared() const override { return nullptr; }
    bool IsScriptWindowActive() const override { return true; }
    MQTextDisplay* GetTextDisplayForDocument(const MQTelaDocument*) const override { return mDisplay; }
    void Subscribe(MQNotificationCenter&) override {}

private:
    MQTextDisplay* mDisplay;
};

// The find page's controls as values.
class BenchFindPage : public MQFindReplaceDialog {
public:
    BenchFindPage()
        : mEngine(
              [] {
                  MQTextDisplay* display = MQDisplayMgr::GetInstance()->GetActiveTextDisplay();
                  return display ? display->GetTextInterface() : nullptr;
              },
              nullptr)
    {
    }
    void RefreshElements() override { rows = GetScopeRows(); }
    void EnableButtons(bool) override {}
    void PrepareSearch() override { SetScopeRows(rows); }
    void UpdateFindHistory() override {}
    void UpdateReplaceHistory() override {}
    std::string GetFindText() override { return find; }
    std::string GetReplaceText() override { return replace; }
    bool MatchCase() override { return false; }
    bool WholeWords() override { return true; }
    bool FindBackwards() override { return false; }
    MQDocFindReplace& GetFindReplace() override { return mEngine; }
    void SetResultsLabel(const std::string& text) override { label = text; }

    std::string find, replace, label;
    std::vector<ScopeRow> rows;

private:
    MQDocFindReplace mEngine;
};

class BenchGotoPage : public MQGotoDialog {
public:
    void SetPageLabels(const std::vector<std::string>& labels) override { count = labels.size(); }
    void UpdateScenes() override {}
    void SetRevisions(const std::vector<MQRevisionObject>&) override {}
    void SetElements(const std::vector<MQElement>&) override {}
    void UpdateBookmarks() override {}
    void UpdateLabels() override {}
    void SetNoteTypes(const std::vector<MQNoteMarker>&) override {}
    std::int32_t GetGoToType() override { return kPage; }
    void SetKinds(const std::vector<std::string>&) override {}
    void UpdateDefaultButton() override {}
    void SetGoEnabled(bool, bool) override {}
    std::size_t count = 0;
};

// Every block's lines built again, to the last page.
void FullLayout(MQSPText& text)
{
    text.RelayoutDocument();
    text.RelayoutAll(std::numeric_limits<std::int32_t>::max());
}

template <class Work>
double Milliseconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReplaceAllCastName(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    MQUndoMgr undo;
    std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, &undo);
    MQSPText& text = script->GetText();
    FullLayout(text);
    undo.ClearUndo();
    auto display = std::make_unique<BenchDisplay>(text);
    display->RebindText();
    MQDisplayMgr::SetInstance(std::make_unique<BenchDisplays>(display.get()));
    BenchFindPage page;
    page.RefreshElements();
    BenchFindPage back;
    back.rows = page.rows;
    back.find = "OKONKWO-ADEYEMI";
    back.replace = "OKONKWO";
    page.find = "OKONKWO";
    page.replace = "OKONKWO-ADEYEMI";
    double replaceMs = 0;
    double layoutMs = 0;
    long rounds = 0;
    long undoSteps = 0;
    long draws = 0;
    std::string label;
    for (auto _ : state) {
        state.PauseTiming();
        text.SetSelection(MQRangeSpec(0), 0);
        undo.ClearUndo();
        const long before = display->redraws;
        state.ResumeTiming();
        replaceMs += Milliseconds([&] { page.ReplaceAll(); });
        state.PauseTiming();
        label = page.label;
        undoSteps += static_cast<long>(undo.GetUndoCount());
        draws += display->redraws - before;
        // A full layout of the replaced script, for scale.
        layoutMs += Milliseconds([&] { FullLayout(text); });
        back.ReplaceAll();
        undo.ClearUndo();
        ++rounds;
        state.ResumeTiming();
    }
    const double k = std::atof(label.c_str());
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["replaced"] = k;
    state.counters["undo_steps"] = static_cast<double>(undoSteps) / static_cast<double>(rounds);
    state.counters["draws"] = static_cast<double>(draws) / static_cast<double>(rounds);
    state.counters["replace_ms"] = replaceMs / static_cast<double>(rounds);
    state.counters["layout_ms"] = layoutMs / static_cast<double>(rounds);
    state.counters["layouts"] = replaceMs / layoutMs;
    state.counters["bound"] = 1.0 + k / 100.0;
    MQDisplayMgr::DeleteInstance();
}

void BM_PageKindRefresh(benchmark::State& state)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, nullptr);
    MQSPText& text = script->GetText();
    FullLayout(text);
    auto display = std::make_unique<BenchDisplay>(text);
    MQDisplayMgr::SetInstance(std::make_unique<BenchDisplays>(display.get()));
    BenchGotoPage page;
    double refreshMs = 0;
    long rounds = 0;
    for (auto _ : state) {
        refreshMs += Milliseconds([&] { page.Refresh(); });
        ++rounds;
    }
    double layoutMs = 0;
    constexpr int kLayouts = 3;
    for (int i = 0; i < kLayouts; ++i)
        layoutMs += Milliseconds([&] { FullLayout(text); });
    layoutMs /= kLayouts;
    const double refresh = refreshMs / static_cast<double>(rounds);
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["labels"] = static_cast<double>(page.count);
    state.counters["refresh_us"] = refresh * 1000.0;
    state.counters["layout_ms"] = layoutMs;
    state.counters["ratio"] = refresh / layoutMs;
    MQDisplayMgr::DeleteInstance();
}

BENCHMARK(BM_ReplaceAllCastName)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PageKindRefresh)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
