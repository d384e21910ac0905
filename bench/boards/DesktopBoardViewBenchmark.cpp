// The beat board's view on Qt, offscreen, in a 1200 x 800 scroll view, over
// a board of 500 beats laid out 25 across:
//   Repaint     the whole visible board repainted (background, grid, the
//               boxes in view), with the boxes drawn from their images
//               (cache:1) or directly (cache:0).
//   BoxesRepaint  each box wholly in view repainted by itself, with and
//               without the images.
//   ScrollStep  one 40-point step down (from the top again at the bottom),
//               then the repaint, with and without the images.
//   SyncData    a full syncData: one walk of the board's z-order, each box
//               brought in line and restacked, for 50 and 500 beats;
//   SyncRatio   both sizes timed in turns, the best of nine: sync_ratio,
//               500 over 50, must stay within 10 (linear in the boxes).
// Counters: boxes; cache_hits and cache_misses, the boxes drawn from their
// image and directly per iteration; painted, the boxes painted per
// iteration.
#include "bench/editor/PaneBenchmarkMain.h"

#include "Common/Boards/MQAttributeValue.h"
#include "Common/Boards/MQBeatDisplayBoard.h"
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQDisplayBoards.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "Desktop/Boards/MCBoardView.h"
#include "Desktop/Boards/MCItemBox.h"

#include <QApplication>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct BeatBoardView {
    explicit BeatBoardView(int beats)
    {
        static const bool installed = [] {
            MQInstallBoardItemKinds();
            MQInstallDisplayBoards();
            MQManualPeriodicActionFactory::Install();
            return true;
        }();
        (void)installed;
        script = std::make_unique<MQScript>();
        board = std::dynamic_pointer_cast<MQBeatDisplayBoard>(script->GetBoard(MQDisplayBoard::kBeatBoard, 0));
        for (int i = 0; i < beats; ++i) {
            const MQUUID id = board->AddItemAt(MQPoint(20 + (i % 25) * 260, 20 + (i / 25) * 120), MQListItem::kBeat);
            if (const auto item = board->GetListItem(id))
                item->GetAttribute(TitleKey())->SetString("Beat " + std::to_string(i));
        }
        board->UnSelectAll();
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        view = new MCBoardView;
        scroll = new MCBoardScrollView(view, window.get());
        scroll->setGeometry(0, 0, 1200, 800);
        view->initWithBoard(board);
        window->show();
        // Painted only once the platform exposed the window.
        for (int i = 0; i < 200 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        scroll->viewport()->repaint();
        // The images the first paint asked for.
        QApplication::processEvents();
        scroll->viewport()->repaint();
    }
    ~BeatBoardView()
    {
        window.reset();
        board.reset();
        script.reset();
    }
    MCItemBox::DrawCounts Counts() const
    {
        MCItemBox::DrawCounts total;
        for (QObject* child : view->children())
            if (auto* box = qobject_cast<MCItemBox*>(child)) {
                total.fromCache += box->drawCounts().fromCache;
                total.direct += box->drawCounts().direct;
            }
        return total;
    }
    void Repaint() { view->repaint(view->visibleRect()); }
    void ScrollStep()
    {
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 40);
        view->repaint(view->visibleRect());
        QApplication::processEvents();
    }

    std::unique_ptr<MQScript> script;
    std::shared_ptr<MQBeatDisplayBoard> board;
    std::unique_ptr<QWidget> window;
    MCBoardView* view = nullptr;
    MCBoardScrollView* scroll = nullptr;
};

void Report(benchmark::State& state, const BeatBoardView& board, const MCItemBox::DrawCounts& before, long steps)
{
    const MCItemBox::DrawCounts after = board.Counts();
    const double n = static_cast<double>(std::max(steps, 1L));
    state.counters["boxes"] = static_cast<double>(board.view->boxCount());
    state.counters["cache_hits"] = (after.fromCache - before.fromCache) / n;
    state.counters["cache_misses"] = (after.direct - before.direct) / n;
    state.counters["painted"] = (after.fromCache - before.fromCache + after.direct - before.direct) / n;
    state.counters["board_paints"] = board.view->paintCount() / n;
}

void BM_Repaint(benchmark::State& state)
{
    MCItemBox::SetImageCacheEnabled(state.range(0) != 0);
    BeatBoardView board(500);
    const MCItemBox::DrawCounts before = board.Counts();
    long steps = 0;
    for (auto _ : state) {
        board.Repaint();
        ++steps;
    }
    Report(state, board, before, steps);
    MCItemBox::SetImageCacheEnabled(false);
}

// The boxes in view alone, each repainted by itself (with the board under
// its rectangle).
void BM_BoxesRepaint(benchmark::State& state)
{
    MCItemBox::SetImageCacheEnabled(state.range(0) != 0);
    BeatBoardView board(500);
    std::vector<MCItemBox*> shown;
    const QRect visible = board.view->visibleRect();
    for (QObject* child : board.view->children())
        if (auto* box = qobject_cast<MCItemBox*>(child); box && visible.contains(box->geometry()))
            shown.push_back(box);
    const MCItemBox::DrawCounts before = board.Counts();
    long steps = 0;
    for (auto _ : state) {
        for (MCItemBox* box : shown)
            box->repaint();
        ++steps;
    }
    Report(state, board, before, steps);
    MCItemBox::SetImageCacheEnabled(false);
}

void BM_ScrollStep(benchmark::State& state)
{
    MCItemBox::SetImageCacheEnabled(state.range(0) != 0);
    BeatBoardView board(500);
    const MCItemBox::DrawCounts before = board.Counts();
    long steps = 0;
    for (auto _ : state) {
        board.ScrollStep();
        ++steps;
    }
    Report(state, board, before, steps);
    MCItemBox::SetImageCacheEnabled(false);
}

void BM_SyncData(benchmark::State& state)
{
    BeatBoardView board(static_cast<int>(state.range(0)));
    // The queued restore of the scroll origin and the repaint run after
    // each step, untimed.
    for (auto _ : state) {
        board.view->syncData(true);
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["boxes"] = static_cast<double>(board.view->boxCount());
}

void BM_SyncRatio(benchmark::State& state)
{
    BeatBoardView small(50);
    BeatBoardView large(500);
    double ratio = 0;
    for (auto _ : state) {
        double best[2] = {1e300, 1e300};
        for (int round = 0; round < 9; ++round) {
            best[0] = std::min(best[0], TimedMicroseconds([&] { small.view->syncData(true); }));
            QApplication::processEvents();
            best[1] = std::min(best[1], TimedMicroseconds([&] { large.view->syncData(true); }));
            QApplication::processEvents();
        }
        ratio = best[1] / std::max(best[0], 1e-3);
    }
    state.counters["sync_ratio"] = ratio;
    if (ratio > 10)
        state.SkipWithError("syncData grows faster than the boxes");
}

} // namespace

BENCHMARK(BM_Repaint)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxesRepaint)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollStep)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncData)->ArgName("beats")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunPaneBenchmarks(argc, argv); }
