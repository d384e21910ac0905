// Keys typed in the middle of screenplays of 30, 120 and 480 pages through a
// script pane's key dispatch (the script pane's key handler factory, the
// handler, "Check to see if max scroll changed", the selection check with
// its notifications), each against MQSPText::KeyDown of the same key alone.
//   Character  an "x" typed into a word of the middle page;
//   Return     a Return typed there, splitting an action or dialogue line;
//   Tab        a Tab at the end of the middle page's first Character cue
//              (the dispatch makes a Parenthetical paragraph; the text
//              alone types the key).
// What every key put in is taken out, untimed, before the next one; restored
// is 1 when the text came back to its length. Counters: pages,
// paragraphs and bytes of the script; keydown_us and dispatch_us, the time
// of one key each way; ratio, dispatch_us / keydown_us; selection_reports,
// the "Selection Changed" posts of the pane per dispatched key (1: the
// caret moved once).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// A script pane without a window: a view one page high over the text.
class BenchDisplay : public MQTextDisplay {
public:
    explicit BenchDisplay(MQSPText& text)
        : mText(text), mSurface(new MQTestViewSurface(MQRect(0, 0, 432, 648), MQPoint(0, 0)))
    {
        BindPaintSurface();
        auto navigation = std::make_unique<MQNavigationKeyHandlerFactory>();
        SetKeyHandlerFactory(std::make_unique<MQScriptPaneKeyHandlerFactory>(text, std::move(navigation)));
    }
    MQPaintSurface GetPaintSurface() override { return mSurface; }
    void Redraw() override {}
    void NotifyScrolled() override {}
    bool IsFirstResponder() const override { return true; }
    MQTelaText* GetTelaText() const override { return &mText; }

private:

    MQSPText& mText;
    MQPaintSurface mSurface;
};

class SelectionReports : public MQObserver {
public:
    explicit SelectionReports(MQSubject* pane)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kSelectionChanged), pane);
    }
    void Notify(const MQNotification&) override { ++count; }
    long count = 0;
};

enum class Key { kCharacter, kReturn, kTab };

void TypeKey(benchmark::State& state, Key which)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    MQUndoMgr undo;
    auto script = MakeScreenplayScript(screenplay, &undo);
    MQSPText& text = script->GetText();
    undo.ClearUndo();
    auto display = std::make_unique<BenchDisplay>(text);
    SelectionReports reports(static_cast<MQDisplayPane*>(display.get()));

    std::int32_t at = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    MQKey key(static_cast<unsigned char>('x'), 0);
    if (which == Key::kReturn) {
        key = MQKey(MQKey::kEnter);
    } else if (which == Key::kTab) {
        key = MQKey(MQKey::kTab);
        at = screenplay.CueEndAfter(at);
    }
    const auto place = [&] {
        text.SetSelection(MQRangeSpec(at), 0);
        display->CheckSelection();
    };
    const auto timed = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    double keyDown = 0;
    double dispatch = 0;
    long rounds = 0;
    long dispatched = 0;
    long reported = 0;
    // Takes out what the key put in at the caret; untimed. Undoing would
    // serve too, but costs a copy of the block's formats per key.
    const std::int32_t length = text.GetTextLength();
    const auto restore = [&] {
        text.DeleteRange(MQRangeSpec(at, at + text.GetTextLength() - length));
        undo.ClearUndo();
    };
    for (auto _ : state) {
        state.PauseTiming();
        place();
        MQKeyEvent plain(false, false, false, 0, key);
        state.ResumeTiming();
        keyDown += timed([&] { text.KeyDown(plain); });
        state.PauseTiming();
        restore();
        place();
        MQKeyEvent event(false, false, false, 0, key);
        const long before = reports.count;
        state.ResumeTiming();
        dispatch += timed([&] { display->DispatchKeyEvent(event); });
        state.PauseTiming();
        reported += reports.count - before;
        ++dispatched;
        restore();
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["restored"] = text.GetTextLength() == length ? 1 : 0;
    display.reset();
    undo.ClearUndo();
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["bytes"] = static_cast<double>(screenplay.bytes.size());
    state.counters["keydown_us"] = rounds ? keyDown / static_cast<double>(rounds) : 0;
    state.counters["dispatch_us"] = rounds ? dispatch / static_cast<double>(rounds) : 0;
    state.counters["ratio"] = keyDown > 0 ? dispatch / keyDown : 0;
    state.counters["selection_reports"] =
        dispatched ? static_cast<double>(reported) / static_cast<double>(dispatched) : 0;
}

void BM_Character(benchmark::State& state) { TypeKey(state, Key::kCharacter); }
void BM_Return(benchmark::State& state) { TypeKey(state, Key::kReturn); }
void BM_Tab(benchmark::State& state) { TypeKey(state, Key::kTab); }

BENCHMARK(BM_Character)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Return)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Tab)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
