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
// caret moved once). The SmartType benchmarks further down time a
// character typed with SmartType completing a heading.
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Common/WritingTools/MQSmartTypeMgrImp.h"

#include "Common/Editor/MQKeyHandler.h"
#include "Common/Editor/MQKeyHandlerFactory.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"
#include "Common/Editor/MQTextDisplay.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSmartTypeOffer.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/tests/MQTestViewSurface.h"

#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

// ---- SmartType.

// A character typed with SmartType on, through a script pane's key dispatch
// in the middle of a 120-page screenplay: in a scene heading whose location
// is being completed from a list of 200 or 2,000 locations (the key before
// SmartType, its insertion, the update after it: the list filtered, the
// popup's rows refilled, the suggestion placed after the caret), and the
// same character typed into an action line, where SmartType has no list.
// The popup is the platform-free model and the suggestion's painter is
// none: what is timed is SmartType's and the text's own work.
// Before each key, untimed: the heading reads "INT. KI" with the
// completion of "KI" showing (or the action line is as it was); the key
// types "T". Counters: locations, the list's length; key_us, one key;
// rows, the popup's rows after the key (the locations starting "KIT");
// suggested, 1 when a suggestion was drawn after the key; completing, 1
// when the completion went on (mode 1); restored, 1 when the text came
// back to its length.

// Places and their parts, every pairing a location: 2,000 in all, the
// shorter list a spread of them.
std::vector<MQNameObject> Locations(int count)
{
    static const char* const places[] = {
        "KITCHEN", "HALLWAY", "OFFICE", "GARAGE", "BEDROOM", "DINER", "POLICE STATION", "HOSPITAL", "SCHOOL",
        "WAREHOUSE", "APARTMENT", "CHURCH", "PARK", "STREET", "ALLEY", "BAR", "HOTEL", "MOTEL", "AIRPORT",
        "TRAIN STATION", "BRIDGE", "BEACH", "FOREST", "CABIN", "FARMHOUSE", "BARN", "LIBRARY", "MUSEUM", "COURTROOM",
        "PRISON", "LAB", "SUBWAY", "ROOFTOP", "BASEMENT", "ATTIC", "GYM", "STUDIO", "THEATER", "MALL", "CAR"};
    static const char* const parts[] = {
        "MAIN ROOM", "BACK DOOR", "FRONT DOOR", "UPSTAIRS", "DOWNSTAIRS", "CORNER", "WINDOW", "ENTRANCE", "EXIT",
        "LOBBY", "RESTROOM", "STAIRWELL", "ELEVATOR", "PARKING LOT", "YARD", "PORCH", "HALL", "BOOTH", "COUNTER",
        "CLOSET", "OFFICE", "DESK", "TABLE", "BED", "SOFA", "FIREPLACE", "BALCONY", "ROOF", "CELLAR", "GARDEN",
        "SHED", "DOCK", "GATE", "FENCE", "TOWER", "WING", "SUITE", "CELL", "VAULT", "KITCHENETTE", "STAGE",
        "BACKSTAGE", "PIT", "TUNNEL", "PLATFORM", "TRACKS", "CAB", "TRUNK", "SEAT", "MIRROR"};
    std::vector<MQNameObject> all;
    for (const char* place : places)
        for (const char* part : parts)
            all.emplace_back(std::string(place) + " - " + part);
    std::vector<MQNameObject> chosen;
    const std::size_t step = all.size() / static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < all.size() && chosen.size() < static_cast<std::size_t>(count); i += step)
        chosen.push_back(all[i]);
    return chosen;
}

std::int32_t ParagraphOfType(MQSPText& text, std::int32_t from, std::int32_t type)
{
    std::int32_t start = text.ParagraphRangeAt(from).start;
    for (; start >= 0; start = text.NextParagraphStart(start))
        if (text.GetElementTypeAt(MQRangeSpec(start)) == type)
            return start;
    return -1;
}

void TypeWithSmartType(benchmark::State& state, bool heading, bool smartType = true)
{
    const ScreenplayText screenplay = MakeScreenplayText(120);
    MQUndoMgr undo;
    auto script = MakeScreenplayScript(screenplay, &undo);
    MQSPText& text = script->GetText();
    undo.ClearUndo();
    MQSmartTypeMgrImp& manager = MQSmartTypeMgrImp::Install();
    manager.Startup();
    manager.GetSettings().sceneHeadings = smartType;
    const int count = heading ? static_cast<int>(state.range(0)) : 0;
    text.GetTextData().GetSmartTypeLocations() = Locations(heading ? count : 200);
    text.GetTextData().GetSmartTypeSceneIntros() = {MQNameObject("INT"), MQNameObject("EXT")};
    auto display = std::make_unique<BenchDisplay>(text);

    const std::int32_t middle = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    std::int32_t at = 0;
    if (heading) {
        // The heading being typed.
        const std::int32_t start = ParagraphOfType(text, middle, MQElement::kSceneHeadingType);
        const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(start)));
        text.DeleteRange(MQRangeSpec(paragraph.start, paragraph.end));
        text.InsertTextAt(MQString("INT. KI"), MQRangeSpec(paragraph.start), true, 0);
        at = paragraph.start + 7;
    } else {
        const std::int32_t start = ParagraphOfType(text, middle, MQElement::kActionType);
        at = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(start))).end;
    }
    undo.ClearUndo();
    const std::int32_t length = text.GetTextLength();
    const auto place = [&] {
        text.SetSelection(MQRangeSpec(at), 0);
        display->CheckSelection();
        if (heading && smartType) {
            // "KI" being completed, as the key before left it.
            manager.SelectSession(&text, MQElement::kSceneHeadingType);
            manager.UpdateSuggestion(false);
        }
    };
    const auto restore = [&] {
        manager.HideAndReset();
        text.DeleteRange(MQRangeSpec(at, at + text.GetTextLength() - length));
        undo.ClearUndo();
    };
    double spent = 0;
    long rounds = 0;
    double rows = 0;
    long suggested = 0;
    long completing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        place();
        MQKeyEvent event(false, false, false, 0, MQKey(static_cast<unsigned char>('T'), 0));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        display->DispatchKeyEvent(event);
        spent += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        rows += static_cast<double>(manager.GetWindow()->GetItems().size());
        suggested += manager.GetSuggestion().shown ? 1 : 0;
        completing += manager.GetMode() == 1 ? 1 : 0;
        restore();
        ++rounds;
        state.ResumeTiming();
    }
    state.counters["restored"] = text.GetTextLength() == length ? 1 : 0;
    state.counters["locations"] = count;
    state.counters["key_us"] = rounds ? spent / static_cast<double>(rounds) : 0;
    state.counters["rows"] = rounds ? rows / static_cast<double>(rounds) : 0;
    state.counters["suggested"] = rounds ? static_cast<double>(suggested) / static_cast<double>(rounds) : 0;
    state.counters["completing"] = rounds ? static_cast<double>(completing) / static_cast<double>(rounds) : 0;
    display.reset();
    MQSmartTypeOffer::DeleteInstance();
    MQSmartTypeMgr::DeleteInstance();
    undo.ClearUndo();
}

void BM_SmartTypeHeading(benchmark::State& state) { TypeWithSmartType(state, true); }
void BM_SmartTypeAction(benchmark::State& state) { TypeWithSmartType(state, false); }
void BM_SmartTypeOffHeading(benchmark::State& state) { TypeWithSmartType(state, true, false); }

BENCHMARK(BM_SmartTypeHeading)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmartTypeAction)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmartTypeOffHeading)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
