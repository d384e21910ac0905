// Keys typed in the middle of screenplays of 30, 120 and 480 pages through
// the platform text pane of a text view on screen (offscreen Qt), against
// MQSPText::KeyDown of the same key alone. The pane's road is the one a key
// press takes: MCTelaTextPP::HandleKey (the script pane's handler, "Check to
// see if max scroll changed", the selection check and its notifications),
// then the display update (a whole redraw of the pane's image when one was
// asked). Both ways the text draws into the pane's backing image through
// the Qt engine platform and the build tree's screenplay font.
//   Character  an "x" typed into a word of the middle page;
//   Return     a Return typed there;
//   Tab        a Tab at the end of the middle page's first Character cue:
//              the pane makes a new paragraph of the cue's successor, and
//              the text alone makes the same edit through the script (a
//              Return's paragraph taking the element, in one undo group,
//              the caret hidden meanwhile);
//   TabCharacter  the pane's Tab against the text typing a tab character
//              there, the figure before the Tab was made like for like;
//   PageDown   the caret a view further down. The text's KeyDown leaves
//              the page keys to its pane, so the text alone then does what
//              the pane's navigator asks of it: the engine scrolls a view's
//              height, drawing what comes into view, and the caret goes
//              where the pane's key puts it.
// What every key changed is put back, untimed, before the next one.
// Counters: pages, paragraphs; keydown_us and pane_us, one key each way;
// ratio, pane_us / keydown_us; selection_reports, the pane's "Selection
// Changed" posts per key (1: the caret moved once); full_draws, the whole
// redraws per key (0: the key drew only what it changed); keydown_glyphs
// and pane_glyphs, the glyphs each way drew into the image per key;
// keydown_passes and pane_passes, the page-break rules passes (one per
// block laid out) each way per key; height_drift, the estimated text
// height (the scroll bar's range) after the keys less before (0: it holds);
// laid_out_pages, the text's pages once
// the keys were put back;
// restored, 1 when the text came back to its length and the element at the
// key's place; drawn_as_whole, 1 when the image the pane's key left (the
// caret off) is the image of the view drawn whole again.
#include "bench/editor/PaneBenchmarkMain.h"
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Desktop/Editor/MCNavigationKeyHandlerFactory.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"

#include "Common/Editor/MQScriptPaneKeyHandler.h"
#include "Common/Editor/MQScriptPaneKeyHandlerFactory.h"

#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQElementList.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "Common/ScriptModel/MQScriptPageBreaks.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaDeactivator.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Layout/TeLineBuild.h"
#include "TelaText/Engine/Layout/TeParGeometry.h"

#include "Common/Framework/MQUndoGroup.h"
#include "Common/Framework/MQUndoMgr.h"

#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <algorithm>
#include <memory>

namespace {

class SelectionReports : public MQObserver {
public:
    explicit SelectionReports(MQSubject* pane)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kSelectionChanged), pane);
    }
    ~SelectionReports() override { MQNotificationCenter::GetInstance().RemoveObserver(this, MQString(), nullptr); }
    void Notify(const MQNotification&) override { ++count; }
    long count = 0;
};

// Counts the whole redraws the pane makes.
class CountingPane : public MCTelaTextPP {
public:
    using MCTelaTextPP::MCTelaTextPP;
    void Redraw() override
    {
        ++redraws;
        MCTelaTextPP::Redraw();
    }
    long redraws = 0;
};

class BenchView : public MCTelaTextView {
public:
    BenchView() { CreateDisplayPane(); }
    CountingPane& Pane() { return static_cast<CountingPane&>(*GetDisplayPane()); }

protected:
    std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp() override { return std::make_unique<CountingPane>(this); }
};

enum class Key { kCharacter, kReturn, kTab, kTabCharacter, kPageDown };

// A screenplay of the benchmark's pages in a window a page wide and high,
// as a writer has it, focused (the view goes first, then the script, then
// its undo).
struct ShownScreenplay {
    explicit ShownScreenplay(int pages)
        : screenplay(MakeScreenplayText(pages)), script(MakeScreenplayScript(screenplay, &undo)),
          view(std::make_unique<BenchView>())
    {
        undo.ClearUndo();
        view->resize(612, 700);
        view->show();
        view->activateWindow();
        view->setFocus();
        view->SetTheTelaText(script->GetTextPtr());
    }

    const ScreenplayText screenplay;
    MQUndoMgr undo;
    std::unique_ptr<MQScript> script;
    std::unique_ptr<BenchView> view;
};

void TypeKey(benchmark::State& state, Key which)
{
    ShownScreenplay window(static_cast<int>(state.range(0)));
    const ScreenplayText& screenplay = window.screenplay;
    MQUndoMgr& undo = window.undo;
    std::unique_ptr<BenchView>& view = window.view;
    MQSPText& text = window.script->GetText();
    CountingPane& pane = view->Pane();
    pane.SetKeyHandlerFactory(
        std::make_unique<MQScriptPaneKeyHandlerFactory>(text, std::make_unique<MCNavigationKeyHandlerFactory>()));
    pane.Activate();
    SelectionReports reports(static_cast<MQDisplayPane*>(&pane));

    std::int32_t at = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    MQKey key(static_cast<unsigned char>('x'), MQKey::kCharacterKey);
    if (which == Key::kReturn) {
        key = MQKey(MQKey::kEnter);
    } else if (which == Key::kTab || which == Key::kTabCharacter) {
        key = MQKey(MQKey::kTab);
        at = screenplay.CueEndAfter(at);
    } else if (which == Key::kPageDown) {
        key = MQKey(MQKey::kPageDown);
    }
    // The writer looks at the place before typing there: the view scrolls
    // (its controller allows it) to show it in its middle.
    text.SetScrollVertically(true);
    text.SetSelection(MQRangeSpec(at), 0);
    TeBackingImage& image = pane.GetBackingImage();
    pane.ScrollToRange(1, MQRangeSpec(at));
    pane.CheckSelection();
    pane.DrawText();
    // Where the view is, in the text's units: the scroll bar's units change
    // with the text's height.
    const MQPoint shown = text.GetViewOrigin();
    const auto place = [&] {
        text.SetSelection(MQRangeSpec(at), 0);
        if (const MQPoint now = text.GetViewOrigin(); now != shown)
            text.ScrollTo(shown.x - now.x, shown.y - now.y);
        pane.CheckSelection();
        pane.DrawIfNeeded();
    };
    const std::int32_t length = text.GetTextLength();
    const std::int32_t element = text.GetElementTypeAt(MQRangeSpec(at));
    const auto restore = [&] {
        if (text.GetTextLength() != length)
            text.DeleteRange(MQRangeSpec(at, at + text.GetTextLength() - length));
        undo.ClearUndo();
    };
    // Where the pane's PageDown puts the caret, found once, untimed.
    std::int32_t landing = at;
    if (which == Key::kPageDown) {
        place();
        pane.HandleKey(key);
        landing = text.SelectionRange().start;
    }
    // The element a Tab at the cue's end gives its new paragraph.
    MQElement tabTarget = MQElement::DefaultElement();
    if (which == Key::kTab) {
        const MQElement cue = text.GetElementAt(MQRangeSpec(at));
        if (const MQElement* next = FindElementByType(text.GetElementVector(), cue.GetFollowingType(false, false)))
            tabTarget = *next;
    }
    const auto textAlone = [&](MQKeyEvent& event) {
        if (which == Key::kTab) {
            MQUndoGroup group(&text, MQScriptPaneTabKeyHandler::kUndoType, false);
            MQTelaDeactivator hidden(text);
            window.script->InsertParagraphWithElement(tabTarget, true);
            return;
        }
        text.KeyDown(event);
        if (which != Key::kPageDown)
            return;
        // Scroll code 3: a view down, without the notices the pane hears.
        text.ScrollByUnitsQuietly(0, 3);
        text.SetSelection(MQRangeSpec(landing), 1);
    };
    double keyDown = 0;
    double paneTime = 0;
    long rounds = 0;
    long reported = 0;
    long fullDraws = 0;
    std::int64_t keyDownGlyphs = 0;
    std::int64_t paneGlyphs = 0;
    const MQScriptPageBreaks& breaks = text.GetPageBreaks();
    std::int64_t keyDownPasses = 0;
    std::int64_t panePasses = 0;
    // The height the scroll bar is set from, as the text estimates it.
    const std::int32_t heightBefore = TeGetTextHeight(text.GetEngineRef(), false);
    for (auto _ : state) {
        state.PauseTiming();
        place();
        MQKeyEvent plain(false, false, false, 0, key);
        image.ResetGlyphsDrawn();
        std::int64_t passes = breaks.GetPassCount();
        state.ResumeTiming();
        keyDown += TimedMicroseconds([&] { textAlone(plain); });
        state.PauseTiming();
        keyDownGlyphs += image.GlyphsDrawn();
        keyDownPasses += breaks.GetPassCount() - passes;
        restore();
        place();
        const long reportsBefore = reports.count;
        const long redrawsBefore = pane.redraws;
        image.ResetGlyphsDrawn();
        passes = breaks.GetPassCount();
        state.ResumeTiming();
        paneTime += TimedMicroseconds([&] {
            pane.HandleKey(key);
            pane.DrawIfNeeded();
        });
        state.PauseTiming();
        paneGlyphs += image.GlyphsDrawn();
        panePasses += breaks.GetPassCount() - passes;
        reported += reports.count - reportsBefore;
        fullDraws += pane.redraws - redrawsBefore;
        restore();
        ++rounds;
        state.ResumeTiming();
    }
    // What the pane's key left in the image, the caret off, against the
    // view drawn whole again.
    place();
    pane.HandleKey(key);
    pane.DrawIfNeeded();
    text.SetActive(false);
    const QImage drawn = image.Image().copy();
    pane.Redraw();
    pane.DrawText();
    state.counters["drawn_as_whole"] = image.Image() == drawn ? 1 : 0;
    text.SetActive(true);
    restore();
    state.counters["height_drift"] = TeGetTextHeight(text.GetEngineRef(), false) - heightBefore;
    // Counted once the keys are done: counting lays the whole text out.
    state.counters["laid_out_pages"] = TePageCount(text.GetEngineRef(), nullptr);
    state.counters["restored"] =
        text.GetTextLength() == length && text.GetElementTypeAt(MQRangeSpec(at)) == element ? 1 : 0;
    view.reset();
    undo.ClearUndo();
    const double n = rounds > 0 ? static_cast<double>(rounds) : 1.0;
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["keydown_us"] = keyDown / n;
    state.counters["pane_us"] = paneTime / n;
    state.counters["ratio"] = keyDown > 0 ? paneTime / keyDown : 0;
    state.counters["selection_reports"] = static_cast<double>(reported) / n;
    state.counters["full_draws"] = static_cast<double>(fullDraws) / n;
    state.counters["keydown_glyphs"] = static_cast<double>(keyDownGlyphs) / n;
    state.counters["pane_glyphs"] = static_cast<double>(paneGlyphs) / n;
    state.counters["keydown_passes"] = static_cast<double>(keyDownPasses) / n;
    state.counters["pane_passes"] = static_cast<double>(panePasses) / n;
}

void BM_PaneCharacter(benchmark::State& state) { TypeKey(state, Key::kCharacter); }
void BM_PaneReturn(benchmark::State& state) { TypeKey(state, Key::kReturn); }
void BM_PaneTab(benchmark::State& state) { TypeKey(state, Key::kTab); }
void BM_PaneTabCharacter(benchmark::State& state) { TypeKey(state, Key::kTabCharacter); }
void BM_PanePageDown(benchmark::State& state) { TypeKey(state, Key::kPageDown); }

// The caret blinking in the middle page: one blink shows the caret and the
// next takes it off. Counters: blink_glyphs, the glyphs a blink drew (0: a
// blink lays out and draws no text); unchanged, 1 when the image after an
// even number of blinks is the image before them.
// The pane active and drawn with the caret in the middle page.
CountingPane& CaretInTheMiddlePage(ShownScreenplay& window)
{
    MQSPText& text = window.script->GetText();
    CountingPane& pane = window.view->Pane();
    pane.Activate();
    const std::int32_t at = window.screenplay.MiddleOfPage(window.screenplay.pageStarts.size() / 2);
    text.SetScrollVertically(true);
    text.SetSelection(MQRangeSpec(at), 0);
    pane.ScrollToRange(1, MQRangeSpec(at));
    pane.CheckSelection();
    pane.DrawText();
    return pane;
}

void BM_PaneCaretBlink(benchmark::State& state)
{
    ShownScreenplay window(static_cast<int>(state.range(0)));
    const ScreenplayText& screenplay = window.screenplay;
    MQSPText& text = window.script->GetText();
    CountingPane& pane = CaretInTheMiddlePage(window);
    const TeMemRef engine = text.GetEngineRef();
    TeDrawCursor(engine, kTeCaretHide);
    TeBackingImage& image = pane.GetBackingImage();
    const QImage before = image.Image().copy();
    image.ResetGlyphsDrawn();
    long blinks = 0;
    for (auto _ : state) {
        TeDrawCursor(engine, kTeCaretToggle);
        ++blinks;
    }
    state.counters["blink_glyphs"] =
        static_cast<double>(image.GlyphsDrawn()) / static_cast<double>(std::max(blinks, 1L));
    if (blinks % 2 == 1)
        TeDrawCursor(engine, kTeCaretToggle);
    state.counters["unchanged"] = image.Image() == before ? 1 : 0;
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    window.view.reset();
}

// The pane's 100 ms blink tick as its timer runs it, the caret shown and
// the blink not due yet: most ticks are these. Counter: due_per_tick, the
// ticks that toggled the caret (0: every tick was one that is not due).
void BM_PaneCaretBlinkTick(benchmark::State& state)
{
    ShownScreenplay window(static_cast<int>(state.range(0)));
    CountingPane& pane = CaretInTheMiddlePage(window);
    const TeMemRef engine = window.script->GetText().GetEngineRef();
    long ticks = 0;
    long due = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Shown afresh, so the next blink is a whole period away.
        if ((TeRecordOf(engine).attributes & kTeAttrCaretShown) == 0)
            TeDrawCursor(engine, kTeCaretShow);
        state.ResumeTiming();
        pane.DoPeriodicAction();
        ++ticks;
        due += (TeRecordOf(engine).attributes & kTeAttrCaretShown) == 0 ? 1 : 0;
    }
    state.counters["due_per_tick"] = static_cast<double>(due) / static_cast<double>(std::max(ticks, 1L));
    state.counters["pages"] = static_cast<double>(window.screenplay.pageStarts.size());
    window.view.reset();
}

BENCHMARK(BM_PaneCharacter)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneReturn)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneTab)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneTabCharacter)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanePageDown)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneCaretBlink)->Arg(30)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneCaretBlinkTick)->Arg(30)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunPaneBenchmarks(argc, argv); }
