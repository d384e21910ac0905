// A script's beat board on the user's paths, with 50 and 500 beats of which
// 20 are selected and two views' delegates attached:
//   MoveStep  one drag step of the selection (MouseDraggedTo): the delegates'
//             veto, the undo group, every selected item moved, the area grown
//             and each move told to both delegates; counters: items,
//             selected, delegate calls per step. Its cost follows the
//             selection, not the board.
//   HitTest   a click's hit test that finds the bottom item: one walk of the
//             z-order; counter: items.
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQDisplayBoardDelegate.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMouseEvent.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class CountingDelegate : public MQDisplayBoardDelegate {
public:
    void ItemRectChanged(MQDisplayBoard& board, const MQUUID& id) override
    {
        ++calls;
        MQDisplayBoardDelegate::ItemRectChanged(board, id);
    }
    bool DragSelected(MQDisplayBoard&, const MQPoint&, const MQPoint&) override
    {
        ++calls;
        return true;
    }
    void SetDisplayArea(MQDisplayBoard&, const MQRect&) override { ++calls; }
    long calls = 0;
};

constexpr int kSelected = 20;

// Beats in rows of ten, 250 apart; the first kSelected selected.
struct BeatBoard {
    explicit BeatBoard(int beats)
    {
        board = script.GetBoard(MQDisplayBoard::kBeatBoard, 0);
        board->SetDisplayArea(MQRect(0, 0, 2600, 110 * (beats / 10 + 1)));
        for (auto& d : delegates) {
            d = std::make_shared<CountingDelegate>();
            board->AddDelegate(d);
        }
        for (int i = 0; i < beats; ++i) {
            std::int32_t status = 0;
            auto item = script.GetListMgr().CreateListItem(MQListItem::kBeat, status);
            script.GetListMgr().AddListItem(board->GetSubscriberId(), item);
            board->GetDisplayItem(*item)->AssignRect(MQRect(250 * (i % 10), 110 * (i / 10), 240, 100));
            items.push_back(item);
        }
        for (int i = 0; i < kSelected; ++i)
            board->SelectItem(items[i]);
    }
    long DelegateCalls() const { return delegates[0]->calls + delegates[1]->calls; }

    MQScript script;
    std::shared_ptr<MQDisplayBoard> board;
    std::shared_ptr<CountingDelegate> delegates[2];
    std::vector<std::shared_ptr<MQListItem>> items;
};

void MoveStep(benchmark::State& state)
{
    BeatBoard beats(static_cast<int>(state.range(0)));
    MQDisplayBoard& board = *beats.board;
    const MQRect visible(0, 0, 1200, 900);
    const MQPoint down(10, 10);
    board.MouseDown(MQMouseEvent(false, false, false, 0, 1, down, false));
    int x = down.x;
    const long before = beats.DelegateCalls();
    long steps = 0;
    for (auto _ : state) {
        // Right and back, so the area stays put after the first steps.
        x += (steps++ % 2 == 0) ? 1 : -1;
        board.MouseDraggedTo(MQPoint(x, 10), visible);
    }
    board.MouseUp(MQMouseEvent(false, false, false, 0, 1, MQPoint(x, 10), false));
    state.counters["items"] = static_cast<double>(beats.items.size());
    state.counters["selected"] = static_cast<double>(board.GetSelectedCount());
    state.counters["delegate_calls_per_step"] =
        steps ? static_cast<double>(beats.DelegateCalls() - before) / static_cast<double>(steps) : 0.0;
}

void HitTest(benchmark::State& state)
{
    BeatBoard beats(static_cast<int>(state.range(0)));
    const MQRect last = beats.items.back()->GetItemForSubscriber(beats.board->GetSubscriberId())->GetRect();
    const MQPoint point(last.origin.x + 5, last.origin.y + 5);
    for (auto _ : state) {
        bool found = false;
        benchmark::DoNotOptimize(beats.board->FindItemAtPoint(point, &found));
        benchmark::DoNotOptimize(found);
    }
    state.counters["items"] = static_cast<double>(beats.items.size());
}

BENCHMARK(MoveStep)->Arg(50)->Arg(500);
BENCHMARK(HitTest)->Arg(50)->Arg(500);

} // namespace

int main(int argc, char** argv)
{
    MQInstallBoardItemKinds();
    MQManualPeriodicActionFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MQTextEngine::Stop();
    return 0;
}
