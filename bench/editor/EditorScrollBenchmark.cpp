// A wheel step and a PageDown in a script panel of 30, 120 and 480 pages
// (offscreen Qt), from the Qt event to the painted backing image: the event
// goes to the script view of a view controller (the mouse filter takes the
// wheel, the view's key handling the PageDown), the controller follows the
// scroll (scroll bars, page placard; the paragraph controls wait for the
// mouse), then the view paints (the pane draws what the scroll uncovered
// into its image and the image goes to the screen). The script text has no
// page view yet, so the panel shows it as one column.
// Each step starts untimed from the middle page, caret and scroll put back.
// Counters: pages, paragraphs; step_us, one step; scrolled_px, how far the
// step scrolled (the same at every length: the step did the same work);
// glyphs, what the pane drew into its image per step; full_draws, the whole
// redraws per step.
#include "bench/editor/PaneBenchmarkMain.h"
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Desktop/Editor/MCScriptDisplay.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"

#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/MQSPText.h"

#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Edit/TeScroll.h"
#include "TelaText/Desktop/TeBackingImage.h"

#include "Common/Framework/MQUndoMgr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Counts the whole redraws the script pane makes.
class CountingDisplay : public MCScriptDisplay {
public:
    using MCScriptDisplay::MCScriptDisplay;
    void Redraw() override
    {
        ++redraws;
        MCScriptDisplay::Redraw();
    }
    long redraws = 0;
};

class CountingView : public MCScriptTelaTextView {
public:
    explicit CountingView(QWidget* parent) : MCScriptTelaTextView(parent) { CreateDisplayPane(); }
    CountingDisplay& Display() { return static_cast<CountingDisplay&>(*GetDisplayPane()); }

protected:
    std::unique_ptr<MCTelaTextPP> CreateDisplayPaneImp() override { return std::make_unique<CountingDisplay>(this); }
};

class ScriptPanel : public MCTelaTextViewController {
protected:
    MCTelaTextView* CreateTextView(QWidget* parent) override { return new CountingView(parent); }
};

enum class Step { kWheel, kPageDown };

// The text's scroll position in pixels (the scroll bar values are scaled
// down for long texts).
std::int32_t Top(MQSPText& text)
{
    TePoint position{};
    TeGetScrollPosition(text.GetEngineRef(), position);
    return position.v;
}

void ScrollStep(benchmark::State& state, Step which)
{
    const ScreenplayText screenplay = MakeScreenplayText(static_cast<int>(state.range(0)));
    MQUndoMgr undo;
    std::unique_ptr<MQScript> script = MakeScreenplayScript(screenplay, &undo);
    MQSPText& text = script->GetText();
    undo.ClearUndo();

    // A panel a page wide and high, as a writer has it.
    auto panel = std::make_unique<ScriptPanel>();
    panel->resize(700, 760);
    panel->InitWithText(script->GetTextPtr());
    panel->show();
    panel->activateWindow();
    panel->layout()->activate();
    MCTelaTextView* view = panel->GetTextView();
    view->setFocus();
    view->UpdateVisibleRect();
    panel->AdjustScrollers();
    CountingDisplay& pane = static_cast<CountingView*>(view)->Display();
    pane.Activate();

    const std::int32_t at = screenplay.MiddleOfPage(screenplay.pageStarts.size() / 2);
    text.SetScrollVertically(true);
    text.SetSelection(MQRangeSpec(at), 0);
    pane.ScrollToRange(1, MQRangeSpec(at));
    pane.CheckSelection();
    view->repaint();
    const MQPoint shown = text.GetScrollValues();
    TeBackingImage& image = pane.GetBackingImage();
    const auto place = [&] {
        text.SetSelection(MQRangeSpec(at), 0);
        if (text.GetScrollValues() != shown)
            text.SetScrollValuesAndNotify(shown);
        pane.CheckSelection();
        view->repaint();
    };

    const QPointF middle(view->width() / 2.0, view->height() / 2.0);
    double total = 0;
    long rounds = 0;
    long fullDraws = 0;
    std::int64_t scrolled = 0;
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        place();
        const long drawsBefore = pane.redraws;
        image.ResetGlyphsDrawn();
        const std::int32_t before = Top(text);
        state.ResumeTiming();
        total += TimedMicroseconds([&] {
            if (which == Step::kWheel) {
                // One notch of a mouse wheel toward the end of the text.
                QWheelEvent wheel(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(view, &wheel);
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
                QApplication::sendEvent(view, &press);
            }
            view->repaint();
        });
        state.PauseTiming();
        scrolled += Top(text) - before;
        glyphs += image.GlyphsDrawn();
        fullDraws += pane.redraws - drawsBefore;
        ++rounds;
        state.ResumeTiming();
    }
    panel.reset();
    undo.ClearUndo();
    const double n = rounds > 0 ? static_cast<double>(rounds) : 1.0;
    state.counters["pages"] = static_cast<double>(screenplay.pageStarts.size());
    state.counters["paragraphs"] = static_cast<double>(screenplay.paragraphs.size());
    state.counters["step_us"] = total / n;
    state.counters["scrolled_px"] = static_cast<double>(scrolled) / n;
    state.counters["glyphs"] = static_cast<double>(glyphs) / n;
    state.counters["full_draws"] = static_cast<double>(fullDraws) / n;
}

void BM_PanelWheelStep(benchmark::State& state) { ScrollStep(state, Step::kWheel); }
void BM_PanelPageDown(benchmark::State& state) { ScrollStep(state, Step::kPageDown); }

BENCHMARK(BM_PanelWheelStep)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelPageDown)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RunPaneBenchmarks(argc, argv); }
