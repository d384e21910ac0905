// The index card pane over scripts of 300 and 3000 scenes (heading,
// action, cue and speech each), four cards across, twelve in view:
//   ScriptChanged  "Script Changed" posted: every card's place rebuilt and
//                  the cards in view laid out and drawn on a graphics
//                  context that only counts (the pane's real path after an
//                  edit). Linear in the scenes: at most 10x from 300 to 3000.
//   NavigatorKey   a Down key through the pane's key handling, the card
//                  rectangle of the new scene asked as the views do: flat.
//   Scaling        both sizes timed in one run: change_ratio and key_ratio,
//                  3000 scenes over 300, must stay within 10 and 1.2.
// Counters: scenes; items_built, the card places made per change (must be
// the scene count); items_drawn, the cards drawn per change (must be 12).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/ScenePanes/MQIndexCardPane.h"
#include "Common/ScenePanes/MQSceneItemImp.h"

#include "Common/Editor/MQTelaTextEdit.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/Framework/tests/MQTestGraphicsImp.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

// Counts rectangle and text draws into a counter it holds by reference, so the tally belongs to
// the pane and carries on from one graphics context to the next. The pane must therefore outlive
// each context it hands out.
class CountingGraphicsImp : public MQTestGraphicsImp {
public:
    explicit CountingGraphicsImp(long& calls) : mCalls(calls) {}
    void DrawRect(const MQRect&, const MQPen&, const MQBrush&) override { ++mCalls; }
    void DrawTextInRect(const std::string&, const MQRect&, int32_t, const MQFontSpec&, bool) override { ++mCalls; }
    MQDimension MeasureText(const std::string& text, const MQFontSpec&) override
    {
        // A fixed 6 units per byte and a height of 10 keep the measure independent of fonts: "MAE"
        // is 18 by 10.
        return MQDimension(6 * static_cast<int>(text.size()), 10);
    }

private:
    long& mCalls;
};

// The platform half as the desktop's grid keeps it: one place per card,
// rebuilt on every change, and the cards in view drawn.
class BenchCardPane : public MQIndexCardPane {
public:
    // BM_ScriptChanged never calls RefreshItems itself; its cards are built by what the pane does
    // on the notification posted for this script.
    explicit BenchCardPane(MQScript* script) : MQIndexCardPane(script) { Subscribe(script); }
    std::int32_t GetColumnCount() const override { return 4; }
    void RefreshItems() override
    {
        // Clearing keeps the vector's capacity, so repeated changes at one size refill the same
        // storage and the timing is not dominated by allocation.
        places.clear();
        // Scenes fill the grid row by row: scene 5 falls in column 1 of row 1, at (200, 150).
        for (std::int32_t i = 0; i < GetSceneCount(); ++i)
            places.push_back(MQRect((i % 4) * 200, (i / 4) * 150, 200, 150));
        built = static_cast<long>(places.size());
        // Both counters start over with each change, so after a run they hold the last change's
        // figures and not a sum.
        drawn = 0;
        const MQRect view = GetVisibleRect();
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(places.size()); ++i) {
            const MQRect& place = places[static_cast<std::size_t>(i)];
            // Edges that only touch the view do not count as in view. With the top at 5550, row 36
            // ends at 5550 and row 40 starts at 6000, so both are left out and rows 37 to 39 give
            // 12 cards. The loop still looks at every place, which keeps this part linear in the
            // scenes.
            const bool above = place.origin.y + place.size.height <= view.origin.y;
            if (above || place.origin.y >= view.origin.y + view.size.height)
                continue;
            GetItem(i)->Draw();
            ++drawn;
        }
    }
    void SelectSceneRange(std::int32_t first, std::int32_t last) override
    {
        selected.clear();
        // The range includes its last scene; a last below first leaves nothing selected.
        for (std::int32_t i = first; i <= last; ++i)
            selected.push_back(i);
    }
    void ClearSelection() override { selected.clear(); }
    std::int32_t GetCurrentSceneIndex() const override { return GetLastSelectedScene(); }
    std::vector<std::int32_t> GetSelectedSceneList() const override { return selected; }
    // The view is four columns of 200 by three rows of 150. It shows 12 cards only when top is a
    // multiple of 150; a top of 75 would touch four rows and draw 16.
    MQRect GetVisibleRect() const override { return MQRect(0, top, 800, 450); }
    MQRect GetItemRect(std::int32_t index) const override
    {
        // Places exist only after RefreshItems, so before the first one any index gets the default
        // rectangle, as does an index out of range.
        return index >= 0 && index < static_cast<std::int32_t>(places.size()) ? places[static_cast<std::size_t>(index)]
                                                                              : MQRect();
    }
    void ScrollTo(std::int32_t y) override { top = y; }
    void ScrollBy(std::int32_t delta) override { top += delta; }
    MQTelaTextEdit* GetEdit() override { return &edit; }
    MQContextMenuItemList GetContextMenuItems() override { return MQIndexCardPane::GetContextMenuItems(); }
    void AddSceneToSelection(std::int32_t index) override { selected.push_back(index); }
    // Takes out every entry equal to the index; an index that is not selected changes nothing.
    void RemoveSceneFromSelection(std::int32_t index) override { std::erase(selected, index); }
    void SelectScene(std::int32_t index) override { selected = {index}; }
    void ExtendSelectionTo(std::int32_t index) override { selected.push_back(index); }
    std::int32_t GetDropIndex() const override { return -1; }
    void SetDropIndex(std::int32_t) override {}
    MQGraphics CreateGraphics() override { return MQGraphics(new CountingGraphicsImp(calls)); }
    void Relayout() override { RefreshItems(); }
    std::int32_t GetScrollMargin() const override { return 2; }
    MQDimension GetCardSize() const override { return MQDimension(200, 150); }
    void SetCardsAcrossInView(std::int32_t) override {}
    std::int32_t GetCardsAcross() const override { return 4; }

    std::vector<MQRect> places;
    std::vector<std::int32_t> selected;
    std::int32_t top = 0;
    long built = 0;
    long drawn = 0;
    long calls = 0;
    MQTelaTextEdit edit{1};
};

// Gives four paragraphs per scene, so 300 scenes make 1200. The count must be at least 1, because
// the trimming at the end needs a last byte and a last paragraph.
ScreenplayText Scenes(int count)
{
    ScreenplayText text;
    const auto add = [&](const std::string& line, ScreenplayElement element) {
        // The start is read before the line is appended, so it is the offset of the line's first
        // byte. The length includes the carriage return: "MAE" is recorded as 4.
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
    // The text ends without a carriage return, and the last paragraph's length drops by one with
    // it so that the lengths still add up to the text's size.
    text.bytes.pop_back();
    text.paragraphs.back().length -= 1;
    return text;
}

void BM_ScriptChanged(benchmark::State& state)
{
    const auto script = MakeScreenplayScript(Scenes(static_cast<int>(state.range(0))), nullptr);
    script->RebuildSceneList();
    BenchCardPane pane(script.get());
    // Selecting comes first because the view's top is worked out from selected[0]. For 300 scenes
    // that is scene 150 in row 37, so top becomes 5550, a whole row.
    pane.SelectScene(static_cast<std::int32_t>(state.range(0) / 2));
    // The view on the selected scene's rows.
    pane.top = (pane.selected[0] / 4) * 150;
    for (auto _ : state)
        MQNotificationCenter::GetInstance().PostNotification("Script Changed", script.get());
    state.counters["scenes"] = script->GetSceneCount();
    state.counters["items_built"] = static_cast<double>(pane.built);
    state.counters["items_drawn"] = static_cast<double>(pane.drawn);
    // Guards the timing: a change that never reached the pane, or a view off the row boundary,
    // would otherwise report a figure for the wrong work.
    if (pane.built != script->GetSceneCount() || pane.drawn != 12)
        state.SkipWithError("the pane did not rebuild every card or draw the cards in view");
}

void BM_NavigatorKey(benchmark::State& state)
{
    const auto script = MakeScreenplayScript(Scenes(static_cast<int>(state.range(0))), nullptr);
    script->RebuildSceneList();
    BenchCardPane pane(script.get());
    // No change is posted in this benchmark, so the places that GetItemRect reads must be built
    // here, outside the timed loop.
    pane.RefreshItems();
    const std::int32_t middle = static_cast<std::int32_t>(state.range(0) / 2);
    long keys = 0;
    for (auto _ : state) {
        // Going back to the middle before each key makes every round the same move, instead of
        // walking down to the end of the script.
        pane.SelectScene(middle);
        pane.HandleKeyDown(MQKeyEvent(MQKey(MQKey::kDownArrow)));
        benchmark::DoNotOptimize(pane.GetItemRect(pane.GetLastSelectedScene()));
        ++keys;
    }
    state.counters["scenes"] = script->GetSceneCount();
    state.counters["keys"] = static_cast<double>(keys);
    // One row down is four scenes on, so from scene 150 the key must land on 154.
    if (pane.GetLastSelectedScene() != middle + 4)
        state.SkipWithError("Down did not move a row");
}

// Seconds per change and per key over a script of that many scenes.
std::pair<double, double> TimePerChangeAndKey(int scenes, int rounds)
{
    // Building the script and the pane stays outside the timed spans. rounds must be above zero,
    // as both results are divided by it.
    const auto script = MakeScreenplayScript(Scenes(scenes), nullptr);
    script->RebuildSceneList();
    BenchCardPane pane(script.get());
    pane.SelectScene(scenes / 2);
    pane.top = (scenes / 2 / 4) * 150;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        MQNotificationCenter::GetInstance().PostNotification("Script Changed", script.get());
    const auto middle = std::chrono::steady_clock::now();
    // The key rounds rely on the change rounds before them, which filled the places looked up
    // here.
    for (int i = 0; i < rounds; ++i) {
        pane.SelectScene(scenes / 2);
        pane.HandleKeyDown(MQKeyEvent(MQKey(MQKey::kDownArrow)));
        benchmark::DoNotOptimize(pane.GetItemRect(pane.GetLastSelectedScene()));
    }
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(middle - start).count() / rounds,
            std::chrono::duration<double>(end - middle).count() / rounds};
}

void BM_Scaling(benchmark::State& state)
{
    double change = 0;
    double key = 0;
    // Each iteration overwrites the ratios, so the last one is reported and judged. The
    // benchmark's own time also includes building both scripts, so only the ratios speak for the
    // pane: 40 us against 360 us per change gives 9 and passes, 440 us gives 11 and fails.
    for (auto _ : state) {
        const auto [smallChange, smallKey] = TimePerChangeAndKey(300, 2000);
        const auto [largeChange, largeKey] = TimePerChangeAndKey(3000, 2000);
        change = largeChange / smallChange;
        key = largeKey / smallKey;
    }
    state.counters["change_ratio"] = change;
    state.counters["key_ratio"] = key;
    if (change > 10 || key > 1.2)
        state.SkipWithError("the pane's change or key cost grew faster than allowed");
}

BENCHMARK(BM_ScriptChanged)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NavigatorKey)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);
// The count is fixed because one iteration already averages 2000 changes and 2000 keys at each
// size.
BENCHMARK(BM_Scaling)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
