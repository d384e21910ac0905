// The index card pane on Qt, offscreen, three cards across in a 1200 x 800
// view, over scripts of 300 and 3000 scenes:
//   WheelStep  one wheel step down the cards (top to bottom, then from the
//              top again), from the Qt event to the repainted grid: the
//              cells that leave are recycled into the ones that come.
//   Rebuild    "Script Changed" posted: the pane drops its cells and fills
//              the view again from the script.
//   Scaling    both sizes timed in turns in one run, the best of nine each:
//              step_ratio and rebuild_ratio, 3000 scenes over 300, must
//              stay within 1.2 (the cost follows the view, not the script).
// Counters: scenes; live_cells, the most cell widgets alive at once (at most
// the cells in view, the current one and none queued beyond them); made and
// reused, the cells made and taken from the queue per step or rebuild.
#include "bench/editor/PaneBenchmarkMain.h"
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Desktop/ScenePanes/GVCollectionView.h"
#include "Desktop/ScenePanes/MCIndexCardPane.h"

#include "Common/ScriptDocuments/MQScript.h"

#include "Common/Foundation/MQNotificationCenter.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

ScreenplayText Scenes(int count)
{
    ScreenplayText text;
    const auto add = [&](const std::string& line, ScreenplayElement element) {
        text.paragraphs.push_back({static_cast<std::int32_t>(text.bytes.size()),
                                   static_cast<std::int32_t>(line.size() + 1), element});
        text.bytes += line + "\r";
    };
    for (int i = 0; i < count; ++i) {
        add("INT. ROOM " + std::to_string(i) + " - DAY", ScreenplayElement::kSceneHeading);
        add("Rain hits the glass while the kettle starts to sing.", ScreenplayElement::kAction);
        add("MAE", ScreenplayElement::kCharacter);
        add("Not tonight. Go home.", ScreenplayElement::kDialogue);
    }
    text.bytes.pop_back();
    text.paragraphs.back().length -= 1;
    return text;
}

// A card pane in its window, shown and painted once.
struct CardView {
    explicit CardView(int scenes) : script(MakeScreenplayScript(Scenes(scenes), nullptr))
    {
        script->RebuildSceneList();
        view.reset(MCSceneViewController::MakeForScript(script.get(), 3, false));
        GVCollectionView& grid = *view->GetCollectionView();
        view->resize(1200 + grid.verticalScrollBar()->sizeHint().width(), 800);
        view->show();
        dynamic_cast<MCIndexCardPane*>(view->GetDisplayPane())->SetCardsAcrossInView(3);
        grid.SelectCellAtIndex(0, true);
        view->repaint();
    }
    GVCollectionView& Grid() const { return *view->GetCollectionView(); }
    // One wheel step down; from the top again at the bottom.
    void WheelStep()
    {
        GVCollectionView& grid = Grid();
        if (grid.verticalScrollBar()->value() >= grid.verticalScrollBar()->maximum())
            grid.ScrollToPosition(0);
        QWidget* port = grid.viewport();
        const QPointF middle(port->width() / 2.0, port->height() / 2.0);
        QWheelEvent wheel(middle, port->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &wheel);
        grid.repaint();
        live = std::max(live, grid.GetVisibleCells().size());
    }
    void Rebuild()
    {
        MQNotificationCenter::GetInstance().PostNotification("Script Changed", script.get());
        Grid().repaint();
        live = std::max(live, Grid().GetVisibleCells().size());
    }
    // The most a view can hold: its rows, one more cut by the scroll, and
    // the current card.
    std::size_t MostLive() const
    {
        const double rows = std::ceil(Grid().viewport()->height() / Grid().GetCellSize().height()) + 1;
        return static_cast<std::size_t>(rows) * Grid().GetNumberOfColumns() + 1;
    }

    std::unique_ptr<MQScript> script;
    std::unique_ptr<MCSceneViewController> view;
    std::size_t live = 0;
};

void Report(benchmark::State& state, CardView& cards, std::size_t made, std::size_t reused, long steps)
{
    const GVCollectionView::Counters& counters = cards.Grid().GetCounters();
    state.counters["scenes"] = cards.script->GetSceneCount();
    state.counters["live_cells"] = static_cast<double>(cards.live);
    state.counters["made"] = static_cast<double>(counters.made - made) / static_cast<double>(std::max(steps, 1L));
    state.counters["reused"] = static_cast<double>(counters.reused - reused) / static_cast<double>(std::max(steps, 1L));
    if (cards.live > cards.MostLive() || cards.Grid().GetQueuedCellCount() > cards.MostLive())
        state.SkipWithError("more cells lived than the view holds");
}

void BM_WheelStep(benchmark::State& state)
{
    CardView cards(static_cast<int>(state.range(0)));
    const std::size_t made = cards.Grid().GetCounters().made;
    const std::size_t reused = cards.Grid().GetCounters().reused;
    long steps = 0;
    for (auto _ : state) {
        cards.WheelStep();
        ++steps;
    }
    Report(state, cards, made, reused, steps);
}

void BM_Rebuild(benchmark::State& state)
{
    CardView cards(static_cast<int>(state.range(0)));
    const std::size_t made = cards.Grid().GetCounters().made;
    const std::size_t reused = cards.Grid().GetCounters().reused;
    long rebuilds = 0;
    for (auto _ : state) {
        cards.Rebuild();
        ++rebuilds;
    }
    Report(state, cards, made, reused, rebuilds);
}

// Microseconds per wheel step and per rebuild.
double StepMicroseconds(CardView& cards)
{
    return TimedMicroseconds([&] {
               for (int i = 0; i < 40; ++i)
                   cards.WheelStep();
           }) /
           40;
}

double RebuildMicroseconds(CardView& cards)
{
    return TimedMicroseconds([&] {
               for (int i = 0; i < 10; ++i)
                   cards.Rebuild();
           }) /
           10;
}

void BM_Scaling(benchmark::State& state)
{
    double step[2] = {1e300, 1e300};
    double rebuild[2] = {1e300, 1e300};
    for (auto _ : state) {
        CardView small(300);
        CardView large(3000);
        // The sizes take turns, so that the machine's load falls on both;
        // the best of nine rounds each.
        for (int round = 0; round < 9; ++round) {
            step[0] = std::min(step[0], StepMicroseconds(small));
            step[1] = std::min(step[1], StepMicroseconds(large));
            rebuild[0] = std::min(rebuild[0], RebuildMicroseconds(small));
            rebuild[1] = std::min(rebuild[1], RebuildMicroseconds(large));
        }
    }
    const double stepRatio = step[1] / step[0];
    const double rebuildRatio = rebuild[1] / rebuild[0];
    state.counters["step_300_us"] = step[0];
    state.counters["step_3000_us"] = step[1];
    state.counters["rebuild_300_us"] = rebuild[0];
    state.counters["rebuild_3000_us"] = rebuild[1];
    state.counters["step_ratio"] = stepRatio;
    state.counters["rebuild_ratio"] = rebuildRatio;
    if (stepRatio > 1.2 || rebuildRatio > 1.2)
        state.SkipWithError("a wheel step or a rebuild grew with the script");
}

BENCHMARK(BM_WheelStep)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scaling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunPaneBenchmarks(argc, argv);
}
