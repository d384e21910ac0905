// The board item model on the paths a script's boards take, for scripts of
// 100 and 1000 beats and as many scenes, shown on the beat board and the
// story map:
//   ItemLifecycle  create every item, add it to both boards with its display
//                  item there, find it, give every beat a page goal and take
//                  every item off again; counters: items, boards, notifications
//                  posted (two a page goal: the goal and its label).
//   OneTitleSet    one title set among all the items; counter: notifications
//                  posted, which must stay 1 whatever the count.
// After the runs the program times the lifecycle per item at both sizes and
// fails when 1000 items cost more than 1.5 times as much per item as 100:
// the lists are ordered maps, so no call walks a list.
#include "Common/Boards/MQBoardItemKinds.h"
#include "Common/Boards/MQItem.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQSubject.h"
#include "Common/Foundation/MQValueBaseDelegate.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptModel/MQListMgr.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Measure/TeNullPlatform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class PostCount : public MQObserver {
public:
    PostCount()
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQAttributeValueChangeNotification));
    }
    void Notify(const MQNotification&) override { ++posted; }
    long posted = 0;
};

// A script's list manager with its two boards.
struct Boards {
    MQSubject script;
    MQListMgr lists{&script};
    MQDisplayBoard beatBoard{MQDisplayBoard::kBeatBoard};
    MQDisplayBoard storyMap{MQDisplayBoard::kStoryMap};
    Boards()
    {
        beatBoard.SetSubscriberId(lists.CreateSubscriber(beatBoard.GetSubscriberType()));
        storyMap.SetSubscriberId(lists.CreateSubscriber(storyMap.GetSubscriberType()));
    }
};

// Every step of the items' lives; answers the items handled.
long Lifecycle(Boards& boards, int beats)
{
    std::vector<std::shared_ptr<MQListItem>> items;
    items.reserve(std::size_t(beats) * 2);
    for (int i = 0; i < beats; ++i) {
        for (const MQListItemType type : {MQListItem::kBeat, MQListItem::kScene}) {
            std::int32_t status = 0;
            items.push_back(boards.lists.CreateListItem(type, status));
        }
    }
    for (const auto& item : items) {
        for (MQDisplayBoard* board : {&boards.beatBoard, &boards.storyMap}) {
            boards.lists.AddListItem(board->GetSubscriberId(), item);
            item->GetOrAddItemForSubscriber(
                board->GetSubscriberId(),
                MQListMgr::RegistryIndexFor(board->GetSubscriberType(), item->GetItemType()), board);
        }
    }
    long found = 0;
    for (const auto& item : items)
        found += boards.lists.FindListItem(item->GetUUID()) != nullptr;
    for (std::size_t i = 0; i < items.size(); i += 2)
        items[i]->SetPageGoal(double(i % 120) / 2.0);
    for (const auto& item : items)
        boards.lists.RemoveListItem(item->GetUUID());
    return found;
}

void ItemLifecycle(benchmark::State& state)
{
    const int beats = int(state.range(0));
    PostCount posts;
    long items = 0;
    for (auto _ : state) {
        Boards boards;
        items = Lifecycle(boards, beats);
        benchmark::DoNotOptimize(items);
    }
    if (items != 2L * beats)
        state.SkipWithError("not every item was found");
    const long perRun = posts.posted / long(state.iterations());
    if (perRun != 2L * beats)
        state.SkipWithError("a page goal did not post twice");
    state.counters["items"] = double(items);
    state.counters["boards"] = 2;
    state.counters["notifications"] = double(perRun);
    state.SetItemsProcessed(state.iterations() * items);
}

void OneTitleSet(benchmark::State& state)
{
    const int beats = int(state.range(0));
    Boards boards;
    std::vector<std::shared_ptr<MQListItem>> items;
    for (int i = 0; i < beats; ++i) {
        std::int32_t status = 0;
        items.push_back(boards.lists.CreateListItem(MQListItem::kBeat, status));
        boards.lists.AddListItem(boards.beatBoard.GetSubscriberId(), items.back());
    }
    const auto title = items[std::size_t(beats / 2)]->GetAttribute(TitleKey());
    PostCount posts;
    for (auto _ : state)
        title->SetString("Midpoint");
    if (posts.posted != long(state.iterations()))
        state.SkipWithError("a set posted other than once");
    state.counters["items"] = double(beats);
    state.counters["notifications"] = double(posts.posted) / double(state.iterations());
}

BENCHMARK(ItemLifecycle)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(OneTitleSet)->Arg(100)->Arg(1000);

// The best of several runs, per item.
double NanosecondsPerItem(int beats)
{
    double best = 1e300;
    for (int run = 0; run < 7; ++run) {
        Boards boards;
        const auto start = std::chrono::steady_clock::now();
        const long items = Lifecycle(boards, beats);
        const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / double(items));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    MQInstallBoardItemKinds();
    MQManualPeriodicActionFactory::Install();
    MQTextEngine::Start(&TeNullPlatform::Instance());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double small = NanosecondsPerItem(100);
    const double large = NanosecondsPerItem(1000);
    std::printf("per item: 100 beats %.0f ns, 1000 beats %.0f ns, ratio %.2f (limit 1.5)\n", small, large,
                large / small);
    MQTextEngine::Stop();
    return large / small <= 1.5 ? 0 : 1;
}
