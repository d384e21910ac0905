// A drag of the beat board's selection on Qt, offscreen, in a 1200 x 800
// scroll view: boards of 50 and 500 beats laid out 25 across, 20 of them
// selected, and the pointer moving to and fro over them with the button
// down. One iteration is one mouse move as the window system delivers it:
// the board hears the move, the view syncs with it, the selected boxes
// follow the pointer, and the window repaints what changed.
//   DragMove    per move, for 50 and 500 beats;
//   DragRatio   both sizes timed in turns, the best of nine runs of 40
//               moves: drag_ratio, 500 over 50, must stay within 10.
// Counters: beats, selected; moved, the boxes moved per move; painted, the
// boxes painted per move; target_ms, the budget of a move (a quarter of a
// 60 Hz frame) beside the time.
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
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kSelected = 20;
constexpr double kTargetMilliseconds = 1000.0 / 60.0 / 4.0;

struct DraggedBoard {
    explicit DraggedBoard(int beats)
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
        std::vector<MQUUID> made;
        for (int i = 0; i < beats; ++i) {
            const MQUUID id = board->AddItemAt(MQPoint(20 + (i % 25) * 260, 20 + (i / 25) * 120), MQListItem::kBeat);
            if (const auto item = board->GetListItem(id))
                item->GetAttribute(TitleKey())->SetString("Beat " + std::to_string(i));
            made.push_back(id);
        }
        board->UnSelectAll();
        // The first row and a half, in view.
        for (int i = 0; i < kSelected && i < beats; ++i)
            board->SelectItem(board->GetListItem(made[static_cast<std::size_t>(i)]));
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
        view = new MCBoardView;
        scroll = new MCBoardScrollView(view, window.get());
        scroll->setGeometry(0, 0, 1200, 800);
        view->initWithBoard(board);
        window->show();
        for (int i = 0; i < 200 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::processEvents();
        // The press on the first selected beat, then the step that makes
        // the drag a move.
        Send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        Move(press + QPoint(4, 4));
        QApplication::processEvents();
    }
    ~DraggedBoard()
    {
        Send(QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
        window.reset();
        board.reset();
        script.reset();
    }
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    void Move(const QPoint& at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    // To and fro, inside the middle of the view.
    void Step()
    {
        ++step;
        Move(press + QPoint(10 + (step % 20) * 8, 6 + (step % 10) * 5));
        QApplication::processEvents();
    }
    int Painted() const
    {
        int total = 0;
        for (QObject* child : view->children())
            if (auto* box = qobject_cast<MCItemBox*>(child))
                total += box->drawCounts().fromCache + box->drawCounts().direct;
        return total;
    }

    std::unique_ptr<MQScript> script;
    std::shared_ptr<MQBeatDisplayBoard> board;
    std::unique_ptr<QWidget> window;
    MCBoardView* view = nullptr;
    MCBoardScrollView* scroll = nullptr;
    QPoint press{120, 60};
    int step = 0;
};

void BM_DragMove(benchmark::State& state)
{
    DraggedBoard dragged(static_cast<int>(state.range(0)));
    if (dragged.board->GetMouseMode() != MQDisplayBoard::kMouseMove) {
        state.SkipWithError("the drag did not become a move");
        return;
    }
    const int moved = dragged.view->dragCounts().boxesMoved;
    const int painted = dragged.Painted();
    long steps = 0;
    for (auto _ : state) {
        dragged.Step();
        ++steps;
    }
    const double n = static_cast<double>(std::max(steps, 1L));
    state.counters["beats"] = static_cast<double>(dragged.board->GetItemCount());
    state.counters["selected"] = static_cast<double>(dragged.board->GetSelectedCount());
    state.counters["moved"] = (dragged.view->dragCounts().boxesMoved - moved) / n;
    state.counters["painted"] = (dragged.Painted() - painted) / n;
    state.counters["target_ms"] = kTargetMilliseconds;
}

void BM_DragRatio(benchmark::State& state)
{
    DraggedBoard small(50);
    DraggedBoard large(500);
    double ratio = 0;
    double largeMove = 0;
    for (auto _ : state) {
        double best[2] = {1e300, 1e300};
        for (int round = 0; round < 9; ++round) {
            best[0] = std::min(best[0], TimedMicroseconds([&] {
                                   for (int i = 0; i < 40; ++i)
                                       small.Step();
                               }));
            best[1] = std::min(best[1], TimedMicroseconds([&] {
                                   for (int i = 0; i < 40; ++i)
                                       large.Step();
                               }));
        }
        ratio = best[1] / std::max(best[0], 1e-3);
        largeMove = best[1] / 40.0 / 1000.0;
    }
    state.counters["drag_ratio"] = ratio;
    state.counters["ms_per_move_500"] = largeMove;
    state.counters["target_ms"] = kTargetMilliseconds;
    if (ratio > 10)
        state.SkipWithError("a move grows faster than the board");
}

} // namespace

BENCHMARK(BM_DragMove)->ArgName("beats")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunPaneBenchmarks(argc, argv); }
