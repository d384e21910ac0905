// The script window offscreen, as a writer uses it.
//
// BM_WindowKey: a character, Return, Backspace or Tab typed mid-script (the ends of 16
// Action paragraphs spread over the script's middle half, a run of keys at
// each in turn, the CONT'D pass settled at each first) in page view, from
// the QKeyEvent sent
// to the script text view until the window has painted: the text's key
// handling, the notices after the key, the pane's placards, the status
// caption and the one coalesced validation pass of the menus and toolbar,
// then the paint the event loop delivers for what the key made dirty. Each
// key is undone untimed. Tab is typed into an empty Action paragraph (an
// untimed Return opens it there, undone with the Tab), which makes it a
// Character cue. BM_WindowKeyAfterClick: a character typed after a click
// at the place (each key, untimed), the caret put there by the mouse.
// Counters: pages of the script, p99_us and max_us over
// every key, budget_us (a hundredth of one full layout of the row's
// script, timed once in the run for the key and floor rows alike) and
// p99_over_budget; p99_over_floor (against the floor row of the same
// pixels and label in this run: the Return floor for Return, the line
// floor after a click for a key after a click, the line floor for the
// others) and p99_over_30_pages (against the same row at 30 pages);
// clicks_landed_fraction (the clicks that put the caret at the place);
// median_us and settled_p99_us
// of the keys after the first at each place (a writer's keys follow a key
// there, not the whole window's repaint that a move there makes), those of
// the keys after such a repaint apart (arrival_median_us, arrival_p99_us:
// the first at each place, and one whose view had to scroll back), the medians of
// the keys' phases, the lowest and highest of
// the places' medians, where the key lands (the
// places, the first one's fraction of the script, how far down the view
// the caret stands, the element there before and after the key,
// whether the generated offset was the opened text's paragraph end),
// validations per key (one pass proves the coalescing), the items that pass
// asked (only what the key can have changed), the
// widgets and pixels painted per key (the text view's changed lines and the
// caption when the key changes it, not the whole window; the caption before
// each key is the caret's, as the status timer shows), the scrolls per key
// (a scroll draws the whole view), and the p99 of each phase (what makes
// the tail); p90_us, max_us and keys_over_twice_median give the tail's
// shape. MQ_BENCH_KEY_TIMES=file writes every timed key's phases with the
// thread's processor time, page faults and context switches over it, so
// that a slow key preempted or slowed by the machine is told from one
// that did more work.
// BM_WindowKeyMarked: the same keys in the script as a production keeps it,
// every heading numbered in both margins and every third paragraph revised
// with its mark shown, so that the lines a key draws carry their margins;
// counters also give the numbered headings and the revised paragraphs.
// BM_WindowKeyMarkedHeadingCharacter: a character typed at the ends of
// numbered scene headings instead, which draws the heading's line with its
// numbers in both margins, not the whole view.
// BM_WindowKeyFloor: what the platform itself costs the least a key does,
// the floor under the keys above: a plain widget, no text engine, placed
// and sized as the script text view in a window set up as theirs, keeping
// its own image (the view's format and pixel ratio) of a page of Courier
// lines. A character draws itself and the rest of a line at mid-view into
// the image with a painter; a Return moves the rows below that line down a
// line (the script's line pitch there) in the image and on the screen
// (scroll(), as the view does) and draws the line it opened; paint copies
// the dirty part of the image.
// BM_WindowKeyFloorAfterClick: the line's character after a click on the
// line (which draws it again), each key a first key.
// Timed through the same phases, each key put back untimed. The floor rows
// run before the key rows, at every label. Counters:
// median_us, p90_us and settled_p99_us (the keys after the first), p99_us
// and max_us (every key), the phases' medians, the widgets and pixels
// painted per key, budget_us (the key rows' one budget of the label),
// p99_over_budget and line_pitch.
// BM_FullLayout: the same script laid out again whole, the yardstick of the
// keys' p99.
// BM_WindowContinuedsPass: one tick of the timed CONT'D pass over the view
// on the middle page, where a cue carries a "(CONT'D)" its speaker does not
// earn (put back untimed after each pass), until the window has painted;
// counters: the cues the pass changed and the pixels painted per pass (the
// cue's line, not the whole view).
// BM_WindowStatusIdleTick: one tick of the status caption with nothing it
// shows changed since the last.
// BM_OpenPaginatePrint: a 120- and a 480-page mqx opened into its window, paginated to
// the end and printed to PDF through File > Print's code, the dialogs
// answered; counters: pages printed, the generator's page argument that
// gives them, the open's and the print's milliseconds, the PDF's bytes and
// the peak RSS. MQ_BENCH_FOUNTAIN=file
// writes the same script there as Fountain, for timing another screenplay
// program on it outside this build, MQ_BENCH_MQX=file the script as opened
// (bench/shell/run-peer.sh uses both); MQ_BENCH_PDF=file keeps the last PDF.
// Every row's script paginates to its label (30, 120, 480 pages) in the
// window within two pages: the generator's argument is found per label
// before the rows run, and a row whose script misses is skipped.
#include "bench/scriptdocuments/ScreenplayScript.h"
#include "bench/shell/ScreenplayFountain.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Editor/MQSplitView.h"
#include "Common/Framework/MQSplitViewState.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Common/Framework/MQPrintingPrefs.h"
#include "Common/ScriptDocuments/MQAutoContinuedsProcessor.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptModel/MQMoreContinued.h"
#include "Common/ScriptModel/MQRevisionMgr.h"
#include "Common/ScriptModel/MQRevisionObject.h"
#include "Common/ScriptModel/MQSceneNumberMgr.h"
#include "Common/Shell/MQAppPrefs.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCModalStack.h"
#include "Desktop/Framework/MCUndoManager.h"
#include "Desktop/Shell/MCCommandValidation.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCScriptPrinting.h"
#include "Desktop/Shell/MCScriptViewController.h"
#include "Desktop/Shell/MCScriptWindow.h"
#include "Desktop/Shell/MCSPSplitView.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Editor/MCScriptTelaTextView.h"
#include "Desktop/Editor/MCTelaTextPP.h"
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextInterface.h"
#include "TelaText/Engine/Records/TeDocRecord.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQNotificationNames.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program's own home folder, removed however the program ends short of
// a crash: a return from main, or exit() (Google Benchmark's --help).
std::filesystem::path& Home()
{
    struct Folder {
        std::filesystem::path path;
        ~Folder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };
    static Folder home;
    return home.path;
}

// A generated screenplay that paginates to its label through the real
// path. The generator counts 54 bare lines a page; the Screenplay
// template's spacing before elements makes more pages of the same text, so
// the generator's page argument is searched for once per label (untimed)
// against a new document's own pagination, and the rows check the window's.
struct LabelledScreenplay {
    ScreenplayText text;
    std::string bytes; // the mqx, as a new document writes it
    int argument = 0;  // what MakeScreenplayText was given
    int pages = 0;     // as the document paginates it
};

LabelledScreenplay MakeLabelledCandidate(int argument)
{
    LabelledScreenplay made;
    made.argument = argument;
    made.text = MakeScreenplayText(argument);
    MQSPDocument document;
    FillScreenplayScript(document.GetScript(), made.text);
    made.pages = document.GetScript().GetText().CountPages(true);
    made.bytes = MQXMLDocumentFactory::Get().CreateForDocument(document)->WriteToMemory();
    return made;
}

const LabelledScreenplay& ScreenplayOfPages(int label)
{
    static std::map<int, LabelledScreenplay> made;
    if (const auto found = made.find(label); found != made.end())
        return found->second;
    // Pages grow about in proportion to the argument: scale it by the
    // miss, then step by one where the ratio rounds back to itself.
    LabelledScreenplay best = MakeLabelledCandidate(label);
    for (int tries = 0; tries < 12 && best.pages != label; ++tries) {
        int next = static_cast<int>(std::lround(static_cast<double>(best.argument) * label / std::max(best.pages, 1)));
        if (next == best.argument)
            next += best.pages < label ? 1 : -1;
        LabelledScreenplay candidate = MakeLabelledCandidate(std::max(next, 1));
        if (std::abs(candidate.pages - label) >= std::abs(best.pages - label) && tries > 2)
            break;
        if (std::abs(candidate.pages - label) <= std::abs(best.pages - label))
            best = std::move(candidate);
    }
    return made.emplace(label, std::move(best)).first->second;
}

std::string ScreenplayBytes(int pages)
{
    return ScreenplayOfPages(pages).bytes;
}

// Pages within this of the label count as the label.
constexpr int kPageSlack = 2;

// The places in the script's middle half that the keys land on in turn,
// and the keys typed at each before the caret moves on: a writer types a
// run of keys where the caret stands, not one key a page.
constexpr std::size_t kPlaces = 16;
constexpr std::size_t kKeysPerPlace = 16;
// Longer than a tick of the CONT'D pass (half a second).
constexpr int kPassRestMs = 700;

// False, with the benchmark skipped, when the opened script does not
// paginate to its label.
bool PaginatesToLabel(benchmark::State& state, int label, int pages)
{
    if (std::abs(pages - label) <= kPageSlack)
        return true;
    const std::string error =
        "the script paginates to " + std::to_string(pages) + " pages, not " + std::to_string(label);
    state.SkipWithError(error.c_str());
    return false;
}

// Runs the event loop for that long, timers and all.
void RunEventsFor(int ms)
{
    QElapsedTimer running;
    running.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (running.elapsed() < ms);
}

struct OpenScript {
    std::shared_ptr<MCMarrowquillDocument> document;
    MCScriptWindowController* controller = nullptr;
    MCScriptWindow* window = nullptr;
    MCScriptTelaTextView* view = nullptr;
    MQSPText* text = nullptr;

    // settleMs: how long the event loop runs after the window shows.
    explicit OpenScript(const std::string& bytes, int settleMs = 100)
        : document(std::make_shared<MCMarrowquillDocument>())
    {
        QString error;
        if (!document->readFromData(QByteArray::fromStdString(bytes), MQDocumentTypes::kMQX, &error))
            return;
        document->makeWindowControllers();
        controller = dynamic_cast<MCScriptWindowController*>(document->windowControllers().front());
        window = controller->GetScriptWindow();
        window->resize(900, 900);
        window->show();
        window->activateWindow();
        auto* pane = dynamic_cast<MCScriptViewController*>(window->splitView()->widget(0));
        view = pane->GetScriptTextView();
        view->setFocus();
        text = &dynamic_cast<MCSPDocument*>(document->mcDocument())->GetSPDocument()->GetScript().GetText();
        // The window settles first: the main window lays out its resize on
        // the next animation ticks, which would land in the first keys.
        RunEventsFor(settleMs);
    }
    ~OpenScript()
    {
        if (document)
            document->close();
        QCoreApplication::processEvents();
    }
};

// False, with the benchmark skipped, when the script did not open into its
// window or does not paginate to its label there.
bool OpenedToLabel(benchmark::State& state, int label, const OpenScript& open)
{
    if (open.view == nullptr) {
        state.SkipWithError("the script did not open");
        return false;
    }
    return PaginatesToLabel(state, label, open.text->CountPages(true));
}

// A row's screenplay of its label (the row's argument) opened into its
// window; ok is false, with the row skipped, when the script did not open
// or does not paginate to the label there.
struct LabelledWindow {
    explicit LabelledWindow(benchmark::State& state)
        : screenplay(ScreenplayOfPages(static_cast<int>(state.range(0))).text),
          open(ScreenplayBytes(static_cast<int>(state.range(0)))),
          ok(OpenedToLabel(state, static_cast<int>(state.range(0)), open))
    {
    }
    const ScreenplayText& screenplay;
    OpenScript open;
    const bool ok;
};

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

enum class Key { kCharacter, kReturn, kTab, kBackspace };

// perf's control fifos (MQ_BENCH_PERF_CTL=control,ack with perf record
// --control=fifo:control,ack -D -1): the timed key path is enabled alone,
// so that a native profile leaves out the set-up, the rests, the undo and
// the first key at each place.
class PerfControl {
public:
    PerfControl()
    {
        const char* given = std::getenv("MQ_BENCH_PERF_CTL");
        if (given == nullptr || *given == '\0')
            return;
        const std::string both(given);
        const auto comma = both.find(',');
        if (comma == std::string::npos)
            return;
        control_ = ::open(both.substr(0, comma).c_str(), O_WRONLY | O_CLOEXEC);
        ack_ = ::open(both.substr(comma + 1).c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~PerfControl()
    {
        if (control_ >= 0)
            ::close(control_);
        if (ack_ >= 0)
            ::close(ack_);
    }
    PerfControl(const PerfControl&) = delete;
    PerfControl& operator=(const PerfControl&) = delete;

    void Enable() { Say("enable\n"); }
    void Disable() { Say("disable\n"); }

private:
    void Say(const std::string& command)
    {
        if (control_ < 0 || ack_ < 0)
            return;
        if (::write(control_, command.data(), command.size()) != static_cast<ssize_t>(command.size()))
            return;
        char reply[8];
        [[maybe_unused]] const ssize_t got = ::read(ack_, reply, sizeof reply);
    }
    int control_ = -1;
    int ack_ = -1;
};

// The event-loop turns outside the timed key, apart so that a profile
// tells them from the timed one.
[[gnu::noinline]] void UntimedEvents()
{
    QCoreApplication::processEvents();
}

// The timed turns, apart for the same reason (the barriers keep them out
// of tail calls, so that a sampling profiler sees their frames too).
[[gnu::noinline]] void TimedEvents()
{
    QCoreApplication::processEvents();
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void TimedKey(QWidget* view, int code, const QString& typed)
{
    QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, typed);
    QApplication::sendEvent(view, &down);
    QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, typed);
    QApplication::sendEvent(view, &up);
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void TimedCaption(MCScriptWindowController& controller)
{
    controller.UpdateStatus();
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void TimedPaint()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    benchmark::ClobberMemory();
}

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Where a key's time goes: the key events, the turn of the event loop
// after them (notices, validation, any paint it delivers), the caption,
// the paint of what was left dirty.
struct KeyPhases {
    double total, key, loop, caption, paint;
};

// One key typed into the view until the window has painted. controller:
// the script window's, whose caption follows the key (none for a widget
// of no window of ours).
KeyPhases TypeTimedKey(QWidget* view, Key key, MCScriptWindowController* controller)
{
    const auto start = Clock::now();
    switch (key) {
    case Key::kCharacter:
        TimedKey(view, Qt::Key_A, QStringLiteral("a"));
        break;
    case Key::kReturn:
        TimedKey(view, Qt::Key_Return, QStringLiteral("\r"));
        break;
    case Key::kTab:
        TimedKey(view, Qt::Key_Tab, QStringLiteral("\t"));
        break;
    case Key::kBackspace:
        TimedKey(view, Qt::Key_Backspace, QStringLiteral("\b"));
        break;
    }
    // What a turn of the event loop does after the key: the posted
    // notices and the one validation pass; then the caption and paint.
    const auto typed = Clock::now();
    TimedEvents();
    const auto looped = Clock::now();
    if (controller != nullptr)
        TimedCaption(*controller);
    const auto captioned = Clock::now();
    // The paint the event loop delivers next: only what the key made
    // dirty, as a writer's window paints (a forced repaint of the whole
    // window would time every toolbar button and scroll bar instead).
    TimedPaint();
    const auto end = Clock::now();
    return {Micros(start, end), Micros(start, typed), Micros(typed, looped), Micros(looped, captioned),
            Micros(captioned, end)};
}

// Counts the widgets painted and the pixels they painted, as the event loop
// delivers the paints.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    long paints = 0;
    double pixels = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += static_cast<double>(rect.width()) * rect.height();
        }
        return false;
    }
};

// Counts the scrolls of a text: a key that scrolls draws the whole view.
class ScrollCounter : public MQObserver {
public:
    explicit ScrollCounter(MQSubject* text)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(MQNotificationNames::kScrollPositionChanged),
                                                        text);
    }
    void Notify(const MQNotification&) override { ++scrolls; }
    long scrolls = 0;
};

// Numbers every heading on both sides and revises every third paragraph,
// its mark shown; answers the headings and the paragraphs.
std::pair<long, long> MarkTheMargins(MQSPText& text)
{
    MQRevisionMgr& revisions = text.GetRevisionMgr();
    MQRevisionObject blue;
    blue.SetID(1);
    blue.SetMark("*");
    revisions.SetRevisions({blue});
    revisions.SetShowAllMarks(true);
    MQSceneNumberMgr& numbers = text.GetSceneNumberMgr();
    numbers.ShowNumbersOnLeft = true;
    numbers.ShowNumbersOnRight = true;
    long headings = 0;
    long revised = 0;
    long paragraph = 0;
    for (std::int32_t start = 0; start >= 0; start = text.NextParagraphStart(start), ++paragraph) {
        if (text.GetElementTypeAt(MQRangeSpec(start)) == MQElement::kSceneHeadingType)
            numbers.SetSceneNumber(MQSceneNumberMgr::kNumber, std::to_string(++headings), start);
        if (paragraph % 3 == 1) {
            text.SetRevisionAt(1, MQRangeSpec(start, std::min(start + 5, text.GetTextLength())));
            ++revised;
        }
    }
    text.CountPages(true);
    return {headings, revised};
}

void FullLayout(MQSPText& text)
{
    text.RelayoutDocument();
    benchmark::DoNotOptimize(text.CountPages(true));
}

// The one budget of a label's key and floor rows in this run: a hundredth
// of one full layout of its script, timed once, by the first row of the
// label that asks (text: that row's opened script).
double RunBudgetUs(int label, MQSPText& text)
{
    static std::map<int, double> budgets;
    if (const auto found = budgets.find(label); found != budgets.end())
        return found->second;
    const auto start = Clock::now();
    FullLayout(text);
    return budgets.emplace(label, Micros(start, Clock::now()) / 100).first->second;
}

// Every key's time, the first at each place and the first after a
// window's repaint included: a writer waits for those too.
std::vector<double> EveryKey(const std::vector<double>& settled, const std::vector<double>& arrivals)
{
    std::vector<double> every(settled);
    every.insert(every.end(), arrivals.begin(), arrivals.end());
    return every;
}

// The p99 of the rows run so far, by what a row times and its label: a key
// row sets its p99 against the floor row's for the same pixels, and a
// longer script's against the 30-page script's of the same row.
enum class Floor { kLine, kReturn, kLineAfterClick };
std::map<std::pair<Floor, int>, double>& FloorP99s()
{
    static std::map<std::pair<Floor, int>, double> made;
    return made;
}
std::map<std::pair<std::string, int>, double>& KeyP99s()
{
    static std::map<std::pair<std::string, int>, double> made;
    return made;
}

// The pixels a key's floor row draws: a Return moves the rows below its
// line, every other key draws its line again.
Floor FloorOf(Key key, bool click)
{
    if (click)
        return Floor::kLineAfterClick;
    return key == Key::kReturn ? Floor::kReturn : Floor::kLine;
}

// A left click at the point of the view, pressed and released.
void ClickView(QWidget* view, const QPoint& point)
{
    const QPointF local(point);
    const QPointF global(view->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

// split: the window split in two, the keys typed in the first pane while
// the second shows the same place. element: the paragraphs whose ends the
// keys land at. click: each key follows a click at its place (untimed),
// which puts the caret there as a writer's click does, not the text's
// selection set.
void WindowKey(benchmark::State& state, Key key, bool marked = false, bool split = false,
               ScreenplayElement element = ScreenplayElement::kAction, bool click = false)
{
    LabelledWindow row(state);
    if (!row.ok)
        return;
    OpenScript& open = row.open;
    MQSPText& text = *open.text;
    const double budget = RunBudgetUs(static_cast<int>(state.range(0)), text);
    MCTelaTextPP* other = nullptr;
    if (split) {
        auto* script = dynamic_cast<MCSPDocument*>(open.document->mcDocument());
        script->GetScriptWindow()->GetSplitView()->SetSplitMode(MQSplitViewState::kSplitHorizontally);
        RunEventsFor(100);
        auto* pane = dynamic_cast<MCScriptViewController*>(open.window->splitView()->widget(1));
        if (pane == nullptr || pane->GetScriptTextView() == nullptr) {
            state.SkipWithError("the window did not split");
            return;
        }
        other = pane->GetScriptTextView()->GetDisplayPane();
        open.view->setFocus();
        RunEventsFor(50);
    }
    const auto [numberedHeadings, revisedParagraphs] = marked ? MarkTheMargins(text) : std::pair<long, long>{};
    // The places the keys land, in turn: the ends of kPlaces such
    // paragraphs spread evenly over those in the script's middle half. One
    // place alone times its own neighbourhood (how far the page's lines
    // reach down the view, which breaks the key moves, whether the typed
    // letter wraps its line, where its engine block ends) as much as the
    // script's length.
    const std::vector<ScreenplayParagraph>& paragraphs = row.screenplay.paragraphs;
    const auto size = static_cast<std::int32_t>(row.screenplay.bytes.size());
    std::vector<std::size_t> actions;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        if (paragraphs[i].element == element && paragraphs[i].start >= size / 4
            && paragraphs[i].start < size - size / 4)
            actions.push_back(i);
    std::vector<std::size_t> placeParagraphs;
    for (std::size_t k = 0; k < kPlaces && k < actions.size(); ++k)
        placeParagraphs.push_back(actions[k * actions.size() / kPlaces]);
    if (placeParagraphs.empty()) {
        state.SkipWithError("no such paragraph in the middle of the script");
        return;
    }
    const auto paragraphEnd = [&](std::int32_t offset) {
        return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(offset))).end;
    };
    // The opened text's own paragraph ends there: the generated offsets need
    // not be the document's (the 480-page Tab once landed inside a line,
    // where Tab does nothing).
    const bool generatedEnd = std::all_of(placeParagraphs.begin(), placeParagraphs.end(), [&](std::size_t i) {
        const std::int32_t end = paragraphs[i].start + paragraphs[i].length - 1;
        return paragraphEnd(end) == end;
    });
    // The places in the document, found by their paragraphs' numbers: the
    // CONT'D pass may add or take text before them.
    std::vector<std::int32_t> places(placeParagraphs.size());
    const auto findPlaces = [&] {
        std::int32_t start = 0;
        std::size_t index = 0;
        for (std::size_t k = 0; k < placeParagraphs.size(); ++k) {
            for (; index < placeParagraphs[k] && start >= 0; ++index)
                start = text.NextParagraphStart(start);
            places[k] = paragraphEnd(std::max(start, 0));
        }
    };
    findPlaces();
    std::size_t turn = 0;
    std::int32_t at = places.front();
    MCCommandValidator& validator = MCCommandValidator::Instance();
    double caretInView = 0;
    long placed = 0;
    std::size_t current = 0; // the place of the key about to be typed
    bool arriving = true;    // whether that key is the first there
    // Whether the window was repainted whole since the last timed key: the
    // key after it starts with its data out of the caches, wherever it is.
    bool repaintedWhole = false;
    long clicks = 0;
    long clicksLanded = 0;
    const auto place = [&] {
        // A long script's text still changes before the key as it is paged
        // (the automatic CONT'Ds come in), so the end is found each time.
        const std::size_t was = current;
        current = turn++ / kKeysPerPlace % places.size();
        arriving = placed == 0 || current != was;
        std::int32_t& spot = places[current];
        spot = paragraphEnd(spot);
        at = spot;
        text.SetSelection(MQRangeSpec(at), 0);
        // A writer types where the caret shows, well inside the view: the
        // undo of the last key may put the view back where it was before
        // that key scrolled, and a caret brought just into view at its
        // bottom edge would have every Return there time a scroll and a
        // whole view's paint.
        const MQPoint scrollBefore = text.GetScrollValues();
        text.ScrollToRange(1, MQRangeSpec(at));
        const MQPoint scrollAfter = text.GetScrollValues();
        const bool scrolledThere = scrollAfter.x != scrollBefore.x || scrollAfter.y != scrollBefore.y;
        if (other != nullptr && other->GetScrollPosition() != scrollAfter) {
            other->SetScrollPosition(scrollAfter);
            other->Redraw();
        }
        // How far down the view the caret stands: the lines below it are
        // what a Return moves.
        {
            const MQRect view = text.GetVisibleRect();
            const MQRect caret = text.GetCaretRect(MQTextPosition(at));
            caretInView += static_cast<double>(caret.origin.y - view.origin.y) / std::max(view.size.height, 1);
            ++placed;
        }
        // The caption shows what the caret's place offers, as the window's
        // status timer has long since shown it when a writer types.
        open.controller->UpdateStatus();
        // Twice: a scroll to the next place paints the view on the turn
        // after the one that scrolled it. Only a move there repaints the
        // window: between a writer's keys at one place the loop paints what
        // the last key changed, and a whole window's paint before every key
        // would time each with its data out of the caches.
        for (int settle = 0; settle < 2; ++settle) {
            UntimedEvents();
            if (arriving || scrolledThere) {
                open.window->repaint();
                repaintedWhole = true;
            }
        }
        if (click) {
            // Just right of the paragraph's last character, mid-line: the
            // caret lands at its end. The click draws the whole view, so
            // the key after it starts as one after a repaint.
            const MQRect view = text.GetVisibleRect();
            const MQRect caret = text.GetCaretRect(MQTextPosition(at));
            text.SetSelection(MQRangeSpec(std::max(at - 8, 0)), 0);
            UntimedEvents();
            ClickView(open.view, QPoint(caret.origin.x - view.origin.x + 2,
                                        caret.origin.y - view.origin.y + caret.size.height / 2));
            UntimedEvents();
            UntimedEvents();
            const MQRange landed = text.SelectionRange();
            clicksLanded += landed.start == at && landed.end == at ? 1 : 0;
            ++clicks;
            repaintedWhole = true;
        }
    };
    // The CONT'D pass, which runs for the scenes in view when typing
    // pauses, first finishes at every place, the caret resting there until
    // the text stops changing: a writer's script has had its pauses, and a
    // run many times slower (under an instruction counter) would otherwise
    // let the pass change the pages between its keys.
    for (std::size_t k = 0; k < places.size(); ++k) {
        findPlaces();
        turn = k * kKeysPerPlace;
        place();
        std::int32_t length = -1;
        while (length != text.GetTextLength()) {
            length = text.GetTextLength();
            RunEventsFor(kPassRestMs);
        }
    }
    findPlaces();
    // Every place ends a paragraph of the element, as the generator made it.
    const std::int32_t type =
        element == ScreenplayElement::kSceneHeading ? MQElement::kSceneHeadingType : MQElement::kActionType;
    const auto notThere = std::count_if(places.begin(), places.end(), [&](std::int32_t offset) {
        return text.GetElementTypeAt(MQRangeSpec(offset)) != type;
    });
    if (notThere != 0) {
        const std::string error = std::to_string(notThere) + " places are not in paragraphs of the element";
        state.SkipWithError(error.c_str());
        return;
    }
    turn = 0;
    place();
    // Where the key lands: the element there before and after it, and how
    // far into the script.
    const std::int32_t elementBefore = text.GetElementTypeAt(MQRangeSpec(at));
    const double atFraction = static_cast<double>(at) / std::max(text.GetTextLength(), 1);
    // The timed keys start at the first place again.
    turn = 0;
    caretInView = 0;
    placed = 0;
    std::int32_t elementAfter = elementBefore;
    const std::int32_t lengthBefore = text.GetTextLength();
    std::int32_t lengthChange = 0;
    bool caretShown = false;
    // The keys after a key at the same place, and apart the keys after a
    // whole repaint: the first at each place (it follows the view's move
    // there) and any whose undone neighbour had the view scroll back.
    std::vector<double> times, arrivalTimes;
    // The keys' times at each place, for the spread between places.
    std::vector<std::vector<double>> placeTimes(places.size());
    // Where a key's time goes: the key events, the turn of the event loop
    // after them (notices, validation, any paint it delivers), the caption,
    // the paint of what was left dirty.
    std::vector<double> keyTimes, loopTimes, captionTimes, paintTimes;
    long passes = 0;
    long asked = 0;
    PaintCounter painted;
    ScrollCounter scrolled(static_cast<MQTextInterface*>(&text));
    long scrollsTimed = 0;
    long paintsTimed = 0;
    double pixelsTimed = 0;
    // Whole-view drawings of the text in the timed part (a key that draws
    // only its lines makes none).
    long wholeDrawsTimed = 0;
    const auto wholeDraws = [&] {
        const MCTelaTextPP* pane = open.view->GetDisplayPane();
        return pane != nullptr ? pane->GetFullDrawCount() : 0L;
    };
    // The same of the other pane of a split window.
    long otherWholeDrawsTimed = 0;
    const auto otherWholeDraws = [&] { return other != nullptr ? other->GetFullDrawCount() : 0L; };
    // Carets drawn into the view's image in the timed part.
    long caretsTimed = 0;
    const auto caretsDrawn = [&] {
        MCTelaTextPP* pane = open.view->GetDisplayPane();
        return pane != nullptr ? static_cast<long>(pane->GetBackingImage().CaretsDrawn()) : 0L;
    };
    // Bytes the view's image moved in the timed part: a Return's lines
    // below move by their row mapping or by copies.
    double bytesMovedTimed = 0;
    const auto bytesMoved = [&] {
        MCTelaTextPP* pane = open.view->GetDisplayPane();
        return pane != nullptr ? static_cast<double>(pane->GetBackingImage().BytesMoved()) : 0.0;
    };
    PerfControl perf;
    // MQ_BENCH_KEY_TIMES=file: every timed key's phases, one a line, for
    // finding what the slowest keys do that the others do not.
    // The thread's processor time, page faults and switches around each key
    // tell the machine's own noise (a key preempted, or waiting on a fault)
    // from work the key did.
    struct KeyRow {
        std::size_t place;
        bool cold;
        double total, key, loop, caption, paint;
        double cpu;
        long minorFaults, majorFaults, switchesAway, switchesPreempted;
    };
    const auto threadUsage = [] {
        struct rusage usage {};
        getrusage(RUSAGE_THREAD, &usage);
        return usage;
    };
    const auto threadCpuMicros = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    };
    std::vector<KeyRow> keyRows;
    const char* keyTimesFile = std::getenv("MQ_BENCH_KEY_TIMES");
    for (auto _ : state) {
        state.PauseTiming();
        place();
        // Tab into an empty Action paragraph, which makes it a Character
        // cue: the Return that opens the paragraph is untimed and undone
        // with the Tab (at a paragraph's end Tab is the same edit as Return).
        if (key == Key::kTab) {
            TimedKey(open.view, Qt::Key_Return, QStringLiteral("\r"));
            UntimedEvents();
            UntimedEvents();
        }
        const int before = validator.PassCount();
        const long askedBefore = validator.AskedCount();
        const long paintsBefore = painted.paints;
        const long scrollsBefore = scrolled.scrolls;
        const double pixelsBefore = painted.pixels;
        const long wholeDrawsBefore = wholeDraws();
        const long otherWholeDrawsBefore = otherWholeDraws();
        const long caretsBefore = caretsDrawn();
        const double movedBefore = bytesMoved();
        const bool cold = repaintedWhole;
        repaintedWhole = false;
        state.ResumeTiming();
        if (!cold)
            perf.Enable();
        struct rusage usageBefore {};
        double cpuBefore = 0;
        if (keyTimesFile != nullptr) {
            usageBefore = threadUsage();
            cpuBefore = threadCpuMicros();
        }
        const KeyPhases phases = TypeTimedKey(open.view, key, open.controller);
        if (keyTimesFile != nullptr) {
            const double cpuAfter = threadCpuMicros();
            const struct rusage usageAfter = threadUsage();
            keyRows.push_back({current, cold, phases.total, phases.key, phases.loop, phases.caption, phases.paint,
                               cpuAfter - cpuBefore, usageAfter.ru_minflt - usageBefore.ru_minflt,
                               usageAfter.ru_majflt - usageBefore.ru_majflt, usageAfter.ru_nvcsw - usageBefore.ru_nvcsw,
                               usageAfter.ru_nivcsw - usageBefore.ru_nivcsw});
        }
        if (cold) {
            arrivalTimes.push_back(phases.total);
        } else {
            perf.Disable();
            times.push_back(phases.total);
            placeTimes[current].push_back(times.back());
            keyTimes.push_back(phases.key);
            loopTimes.push_back(phases.loop);
            captionTimes.push_back(phases.caption);
            paintTimes.push_back(phases.paint);
        }
        state.PauseTiming();
        passes += validator.PassCount() - before;
        asked += validator.AskedCount() - askedBefore;
        paintsTimed += painted.paints - paintsBefore;
        scrollsTimed += scrolled.scrolls - scrollsBefore;
        pixelsTimed += painted.pixels - pixelsBefore;
        wholeDrawsTimed += wholeDraws() - wholeDrawsBefore;
        otherWholeDrawsTimed += otherWholeDraws() - otherWholeDrawsBefore;
        caretsTimed += caretsDrawn() - caretsBefore;
        bytesMovedTimed += bytesMoved() - movedBefore;
        elementAfter = text.GetElementTypeAt(MQRangeSpec(text.SelectionRange().start));
        lengthChange = text.GetTextLength() - lengthBefore;
        {
            const MQRect view = text.GetVisibleRect();
            const MQRect caret = text.GetCaretRect(MQTextPosition(text.SelectionRange().start));
            caretShown = caret.origin.y >= view.origin.y && caret.origin.y < view.origin.y + view.size.height;
        }
        open.document->undoManager()->undo();
        if (key == Key::kTab)
            open.document->undoManager()->undo();
        UntimedEvents();
        state.ResumeTiming();
    }
    if (keyTimesFile != nullptr && *keyTimesFile != '\0') {
        std::ofstream out(keyTimesFile);
        out << "index place cold total_us key_us loop_us caption_us paint_us cpu_us minflt majflt nvcsw nivcsw\n";
        for (std::size_t i = 0; i < keyRows.size(); ++i) {
            const KeyRow& k = keyRows[i];
            out << i << ' ' << k.place << ' ' << (k.cold ? 1 : 0) << ' ' << k.total << ' ' << k.key << ' '
                << k.loop << ' ' << k.caption << ' ' << k.paint << ' ' << k.cpu << ' ' << k.minorFaults << ' '
                << k.majorFaults << ' ' << k.switchesAway << ' ' << k.switchesPreempted << '\n';
        }
    }
    const double keys = std::max(static_cast<double>(times.size() + arrivalTimes.size()), 1.0);
    state.counters["pages"] = static_cast<double>(text.CountPages(true));
    state.counters["key_at_fraction"] = atFraction;
    state.counters["generated_offset_was_paragraph_end"] = generatedEnd ? 1 : 0;
    state.counters["text_length_minus_generated"] =
        static_cast<double>(text.GetTextLength()) - static_cast<double>(row.screenplay.bytes.size());
    state.counters["element_before"] = elementBefore;
    state.counters["length_change"] = lengthChange;
    state.counters["caret_shown_after"] = caretShown ? 1 : 0;
    state.counters["places"] = static_cast<double>(places.size());
    state.counters["caret_in_view_fraction"] = caretInView / static_cast<double>(std::max(placed, 1L));
    state.counters["element_after"] = elementAfter;
    state.counters["median_us"] = Percentile(times, 0.5);
    {
        std::vector<double> medians;
        for (const std::vector<double>& keysThere : placeTimes)
            if (!keysThere.empty())
                medians.push_back(Percentile(keysThere, 0.5));
        state.counters["place_median_min_us"] = medians.empty() ? 0 : *std::min_element(medians.begin(), medians.end());
        state.counters["place_median_max_us"] = medians.empty() ? 0 : *std::max_element(medians.begin(), medians.end());
    }
    state.counters["p90_us"] = Percentile(times, 0.9);
    const std::vector<double> every = EveryKey(times, arrivalTimes);
    state.counters["p99_us"] = Percentile(every, 0.99);
    state.counters["settled_p99_us"] = Percentile(times, 0.99);
    state.counters["max_us"] = every.empty() ? 0 : *std::max_element(every.begin(), every.end());
    state.counters["budget_us"] = budget;
    state.counters["p99_over_budget"] = budget > 0 ? Percentile(every, 0.99) / budget : 0;
    // Against the floor of the same pixels and label, and the same row's
    // 30-page script, when those rows ran before in this run.
    {
        const int label = static_cast<int>(state.range(0));
        const double p99 = Percentile(every, 0.99);
        if (const auto floor = FloorP99s().find({FloorOf(key, click), label});
            !marked && !split && floor != FloorP99s().end() && floor->second > 0)
            state.counters["p99_over_floor"] = p99 / floor->second;
        const std::string rowKey = std::to_string(static_cast<int>(key)) + (marked ? "m" : "") + (split ? "s" : "")
                                   + (click ? "c" : "") + std::to_string(static_cast<int>(element));
        KeyP99s()[{rowKey, label}] = p99;
        if (const auto thirty = KeyP99s().find({rowKey, 30});
            label != 30 && thirty != KeyP99s().end() && thirty->second > 0)
            state.counters["p99_over_30_pages"] = p99 / thirty->second;
    }
    if (click)
        state.counters["clicks_landed_fraction"] = static_cast<double>(clicksLanded) / std::max(clicks, 1L);
    // The keys slower than twice the median: the tail's size, not its one
    // key at the 99th percentile.
    {
        const double twice = 2 * Percentile(times, 0.5);
        state.counters["keys_over_twice_median"] =
            static_cast<double>(std::count_if(times.begin(), times.end(), [&](double t) { return t > twice; }));
    }
    state.counters["arrival_median_us"] = Percentile(arrivalTimes, 0.5);
    state.counters["arrival_p99_us"] = Percentile(arrivalTimes, 0.99);
    state.counters["arrivals"] = static_cast<double>(arrivalTimes.size());
    state.counters["key_median_us"] = Percentile(keyTimes, 0.5);
    state.counters["loop_median_us"] = Percentile(loopTimes, 0.5);
    state.counters["caption_median_us"] = Percentile(captionTimes, 0.5);
    state.counters["paint_median_us"] = Percentile(paintTimes, 0.5);
    state.counters["key_p99_us"] = Percentile(keyTimes, 0.99);
    state.counters["loop_p99_us"] = Percentile(loopTimes, 0.99);
    state.counters["caption_p99_us"] = Percentile(captionTimes, 0.99);
    state.counters["paint_p99_us"] = Percentile(paintTimes, 0.99);
    state.counters["validations_per_key"] = static_cast<double>(passes) / keys;
    state.counters["items_asked_per_key"] = static_cast<double>(asked) / keys;
    state.counters["widgets_painted_per_key"] = static_cast<double>(paintsTimed) / keys;
    state.counters["pixels_painted_per_key"] = pixelsTimed / keys;
    state.counters["scrolls_per_key"] = static_cast<double>(scrollsTimed) / keys;
    state.counters["whole_view_draws_per_key"] = static_cast<double>(wholeDrawsTimed) / keys;
    if (split)
        state.counters["other_pane_whole_draws_per_key"] = static_cast<double>(otherWholeDrawsTimed) / keys;
    state.counters["carets_drawn_per_key"] = static_cast<double>(caretsTimed) / keys;
    state.counters["image_bytes_moved_per_key"] = bytesMovedTimed / keys;
    if (marked) {
        state.counters["numbered_headings"] = static_cast<double>(numberedHeadings);
        state.counters["revised_paragraphs"] = static_cast<double>(revisedParagraphs);
    }
}

void BM_WindowKeyCharacter(benchmark::State& state) { WindowKey(state, Key::kCharacter); }
void BM_WindowKeyReturn(benchmark::State& state) { WindowKey(state, Key::kReturn); }
void BM_WindowKeyTab(benchmark::State& state) { WindowKey(state, Key::kTab); }
void BM_WindowKeyBackspace(benchmark::State& state) { WindowKey(state, Key::kBackspace); }
void BM_WindowKeyAfterClick(benchmark::State& state)
{
    WindowKey(state, Key::kCharacter, false, false, ScreenplayElement::kAction, true);
}
void BM_WindowKeySplitCharacter(benchmark::State& state) { WindowKey(state, Key::kCharacter, false, true); }
void BM_WindowKeySplitReturn(benchmark::State& state) { WindowKey(state, Key::kReturn, false, true); }
void BM_WindowKeyMarkedCharacter(benchmark::State& state) { WindowKey(state, Key::kCharacter, true); }
void BM_WindowKeyMarkedReturn(benchmark::State& state) { WindowKey(state, Key::kReturn, true); }
void BM_WindowKeyMarkedTab(benchmark::State& state) { WindowKey(state, Key::kTab, true); }
void BM_WindowKeyMarkedHeadingCharacter(benchmark::State& state)
{
    WindowKey(state, Key::kCharacter, true, false, ScreenplayElement::kSceneHeading);
}

// The whole script laid out again, as a change of page size or font lays
// it out.
void BM_FullLayout(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    OpenScript open(ScreenplayBytes(pages));
    if (open.text == nullptr) {
        state.SkipWithError("the script did not open");
        return;
    }
    if (!PaginatesToLabel(state, pages, open.text->CountPages(true)))
        return;
    for (auto _ : state)
        FullLayout(*open.text);
    state.counters["pages"] = static_cast<double>(open.text->CountPages(true));
}

// A widget that keeps its own image of a page of Courier lines and draws a
// key's pixels with Qt alone, no text engine behind it: the least a key
// costs any editor on this platform in a view of the script view's size.
class FloorView : public QWidget {
public:
    // column: the page's columns in the view, which a Return's move spans;
    // lineHeight: the script's line pitch there, which a Return moves by.
    FloorView(QWidget* parent, const QRect& geometry, int columnLeft, int columnWidth, int lineHeight)
        : QWidget(parent), mColumnLeft(columnLeft), mColumnWidth(columnWidth), mLineHeight(lineHeight)
    {
        // Every pixel comes from the image, as in the script view; an
        // opaque widget is also what lets scroll() move the screen's pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setGeometry(geometry);
        mFont.setPixelSize(12);
        mFont.setHintingPreference(QFont::PreferNoHinting);
        mFont.setKerning(false);
        const QFontMetricsF metrics(mFont);
        mAscent = metrics.ascent();
        // A screenplay's text starts an inch and a half into the page.
        mTextLeft = mColumnLeft + 108;
        mLineTop = height() / 2 / mLineHeight * mLineHeight;
    }

    // The image, in the format and pixel ratio of the script view's, drawn
    // whole once; kept aside for putting each key's pixels back.
    void DrawPage()
    {
        const double ratio = devicePixelRatioF();
        mImage = QImage(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)),
                        QImage::Format_ARGB32_Premultiplied);
        mImage.setDevicePixelRatio(ratio);
        mImage.fill(Qt::white);
        QPainter painter(&mImage);
        painter.setFont(mFont);
        painter.setPen(Qt::black);
        for (int top = 0; top + mLineHeight <= height(); top += mLineHeight)
            painter.drawText(QPointF(mTextLeft, top + mAscent), kLine);
        painter.end();
        mPage = mImage.copy();
        update();
    }

    // The key undone untimed: the rows it changed back from the page, and
    // painted so.
    void PutBack(Key key)
    {
        const int top = key == Key::kCharacter ? mLineTop : mLineTop + mLineHeight;
        const int bottom = key == Key::kCharacter ? mLineTop + mLineHeight : height();
        const QRect rows = DeviceRows(top, bottom);
        uchar* const pixels = mImage.bits();
        std::memcpy(pixels + Offset(rows.top()), mPage.constBits() + Offset(rows.top()), Offset(rows.height()));
        update(QRect(mColumnLeft, top, mColumnWidth, bottom - top));
    }

    // Where a click lands on the line the keys draw.
    QPoint LinePoint() const { return QPoint(mTextLeft + 4, mLineTop + mLineHeight / 2); }

protected:
    // A click puts the caret on the line: the line is drawn again.
    void mousePressEvent(QMouseEvent* event) override
    {
        update(QRect(mTextLeft, mLineTop, mColumnLeft + mColumnWidth - mTextLeft, mLineHeight));
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return) {
            OpenLine();
        } else if (!event->text().isEmpty()) {
            Type(event->text());
        } else {
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const double ratio = mImage.devicePixelRatio();
        for (const QRect& rect : event->region())
            painter.drawImage(rect.topLeft(), mImage,
                              QRectF(rect.left() * ratio, rect.top() * ratio, rect.width() * ratio,
                                     rect.height() * ratio));
    }

private:
    // A character at the line's start: it and the rest of the line drawn
    // again, moved along by it.
    void Type(const QString& typed)
    {
        const QRect line(mTextLeft, mLineTop, mColumnLeft + mColumnWidth - mTextLeft, mLineHeight);
        QPainter painter(&mImage);
        painter.fillRect(line, Qt::white);
        painter.setFont(mFont);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(mTextLeft, mLineTop + mAscent), typed + kLine.left(kLine.size() - 1));
        painter.end();
        update(line);
    }

    // A Return at the line's end: the rows below move down a line in the
    // image and on the screen, and the line it opens is drawn blank.
    void OpenLine()
    {
        const int below = mLineTop + mLineHeight;
        const QRect from = DeviceRows(below, height());
        const int by = DeviceRows(0, mLineHeight).height();
        if (from.height() > by) {
            uchar* const pixels = mImage.bits();
            std::memmove(pixels + Offset(from.top() + by), pixels + Offset(from.top()), Offset(from.height() - by));
        }
        scroll(0, mLineHeight, QRect(mColumnLeft, below, mColumnWidth, height() - below));
        const QRect opened(mColumnLeft, below, mColumnWidth, mLineHeight);
        QPainter painter(&mImage);
        painter.fillRect(opened, Qt::white);
        painter.end();
        update(opened);
    }

    // The bytes of that many image rows (all images here are alike).
    std::size_t Offset(int rows) const
    {
        return static_cast<std::size_t>(rows) * static_cast<std::size_t>(mImage.bytesPerLine());
    }

    // The image's rows under [top, bottom) of the view's.
    QRect DeviceRows(int top, int bottom) const
    {
        const double ratio = mImage.devicePixelRatio();
        const int first = static_cast<int>(std::floor(top * ratio));
        const int last = std::min(static_cast<int>(std::ceil(bottom * ratio)), mImage.height());
        return QRect(0, first, mImage.width(), std::max(last - first, 0));
    }

    // A typical line of Action, sixty characters.
    inline static const QString kLine =
        QStringLiteral("She crosses to the window and pulls the curtain back an inch.");
    QFont mFont{QStringLiteral("Courier")};
    int mColumnLeft;
    int mColumnWidth;
    int mLineHeight;
    int mTextLeft = 0;
    double mAscent = 0;
    // The top of the line the keys land on, mid-view.
    int mLineTop = 0;
    QImage mImage;
    QImage mPage;
};

// click: each key follows a click on its line (untimed), and counts as a
// first key, as the script row's keys after a click do.
void WindowKeyFloor(benchmark::State& state, Key key, bool click = false)
{
    // The budget, from the script's full layout in this run, and where the
    // script window places its text view and the page within it.
    double budget = 0;
    QRect viewGeometry;
    int columnLeft = 0;
    int columnWidth = 0;
    int lineHeight = 0;
    {
        LabelledWindow row(state);
        if (!row.ok)
            return;
        MCScriptTelaTextView* view = row.open.view;
        viewGeometry = QRect(view->mapTo(row.open.window, QPoint(0, 0)), view->size());
        // The middle page brought into view: the columns it takes there
        // are those a Return's move spans in the script view.
        MQSPText& text = *row.open.text;
        const std::int32_t middle = row.screenplay.MiddleOfPage(row.screenplay.pageStarts.size() / 2);
        text.SetSelection(MQRangeSpec(middle), 0);
        text.ScrollToRange(1, MQRangeSpec(middle));
        UntimedEvents();
        MQRect page;
        bool last = false;
        if (!text.GetPageInView(text.GetPageIndexAt(MQTextPosition(middle), false), page, last)) {
            state.SkipWithError("the middle page is not in view");
            return;
        }
        columnLeft = std::max(static_cast<int>(page.origin.x), 0);
        columnWidth = std::min(static_cast<int>(page.origin.x + page.size.width), view->width()) - columnLeft;
        lineHeight = static_cast<int>(text.GetCaretRect(MQTextPosition(middle)).size.height);
        if (lineHeight <= 0) {
            state.SkipWithError("the caret there has no height");
            return;
        }
        budget = RunBudgetUs(static_cast<int>(state.range(0)), text);
    }
    UntimedEvents();
    // A window of no class of ours, set up as the script window rows set
    // theirs.
    QWidget window;
    window.resize(900, 900);
    auto* view = new FloorView(&window, viewGeometry, columnLeft, columnWidth, lineHeight);
    window.show();
    window.activateWindow();
    view->setFocus();
    RunEventsFor(100);
    view->DrawPage();
    UntimedEvents();
    PaintCounter painted;
    std::vector<double> times, firstTimes, keyTimes, loopTimes, paintTimes;
    long paintsTimed = 0;
    double pixelsTimed = 0;
    // The first key follows the window's first paint, as a script row's
    // first key at a place follows its move there: it counts in the p99
    // alone, as theirs do.
    bool first = true;
    for (auto _ : state) {
        if (click) {
            state.PauseTiming();
            ClickView(view, view->LinePoint());
            UntimedEvents();
            first = true;
            state.ResumeTiming();
        }
        const long paintsBefore = painted.paints;
        const double pixelsBefore = painted.pixels;
        const KeyPhases phases = TypeTimedKey(view, key, nullptr);
        state.PauseTiming();
        if (!first) {
            times.push_back(phases.total);
            keyTimes.push_back(phases.key);
            loopTimes.push_back(phases.loop);
            paintTimes.push_back(phases.paint);
            paintsTimed += painted.paints - paintsBefore;
            pixelsTimed += painted.pixels - pixelsBefore;
        } else {
            firstTimes.push_back(phases.total);
        }
        first = false;
        view->PutBack(key);
        UntimedEvents();
        state.ResumeTiming();
    }
    const double keys = std::max(static_cast<double>(times.size()), 1.0);
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p90_us"] = Percentile(times, 0.9);
    const std::vector<double> every = EveryKey(times, firstTimes);
    state.counters["p99_us"] = Percentile(every, 0.99);
    state.counters["settled_p99_us"] = Percentile(times, 0.99);
    state.counters["max_us"] = every.empty() ? 0 : *std::max_element(every.begin(), every.end());
    state.counters["line_pitch"] = lineHeight;
    state.counters["key_median_us"] = Percentile(keyTimes, 0.5);
    state.counters["loop_median_us"] = Percentile(loopTimes, 0.5);
    state.counters["paint_median_us"] = Percentile(paintTimes, 0.5);
    state.counters["widgets_painted_per_key"] = static_cast<double>(paintsTimed) / keys;
    state.counters["pixels_painted_per_key"] = pixelsTimed / keys;
    state.counters["budget_us"] = budget;
    state.counters["p99_over_budget"] = budget > 0 ? Percentile(every, 0.99) / budget : 0;
    FloorP99s()[{FloorOf(key, click), static_cast<int>(state.range(0))}] = Percentile(every, 0.99);
}

void BM_WindowKeyFloorCharacter(benchmark::State& state) { WindowKeyFloor(state, Key::kCharacter); }
void BM_WindowKeyFloorReturn(benchmark::State& state) { WindowKeyFloor(state, Key::kReturn); }
void BM_WindowKeyFloorAfterClick(benchmark::State& state) { WindowKeyFloor(state, Key::kCharacter, true); }

// One tick of the pass and the paint it leaves, apart so that a profile
// can collect it alone.
[[gnu::noinline]] void ContinuedsTick(MQAutoContinuedsProcessor& continueds)
{
    continueds.ProcessStep(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

MQScript& ScriptWithAutomaticContinueds(OpenScript& open)
{
    MQScript& script = dynamic_cast<MCSPDocument*>(open.document->mcDocument())->GetSPDocument()->GetScript();
    script.GetMoreContinued().AutomaticCharacterContinueds = true;
    return script;
}

void BM_WindowContinuedsPass(benchmark::State& state)
{
    LabelledWindow row(state);
    if (!row.ok)
        return;
    OpenScript& open = row.open;
    MQSPText& text = *open.text;
    MQScript& script = ScriptWithAutomaticContinueds(open);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    const std::string& continued = script.GetMoreContinued().GetDialogueTop();
    // The first cue from the middle page on that has no CONT'D once the
    // pass has seen it; the caret in the paragraph before it.
    std::int32_t cue = -1;
    std::int32_t before = -1;
    for (std::int32_t p = row.screenplay.MiddleOfPage(row.screenplay.pageStarts.size() / 2); p >= 0;
         p = text.NextParagraphStart(p)) {
        if (text.GetElementTypeAt(MQRangeSpec(p)) != MQElement::kCharacterType) {
            before = p;
            continue;
        }
        text.SetSelection(MQRangeSpec(std::max(before, 0)), 0);
        text.ScrollSelectionIntoView();
        UntimedEvents();
        continueds.ProcessStep(0);
        const MQRange line = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(p)));
        if (before >= 0 && !MQAutoContinuedsProcessor::HasContinued(
                               text.GetText(MQRangeSpec(line), false, false).str(), continued)) {
            cue = p;
            break;
        }
    }
    if (cue < 0) {
        state.SkipWithError("no cue without CONT'D on the middle page");
        return;
    }
    const auto cueEnd = [&] { return text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(cue))).end; };
    PaintCounter painted;
    double pixels = 0;
    long changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The CONT'D the pass is to take away again, drawn untimed.
        text.ApplyEdits({MQTextEdit{cueEnd(), 0, " " + continued}});
        text.SetSelection(MQRangeSpec(before), 0);
        UntimedEvents();
        open.window->repaint();
        const std::int32_t length = text.GetTextLength();
        const double pixelsBefore = painted.pixels;
        state.ResumeTiming();
        ContinuedsTick(continueds);
        state.PauseTiming();
        pixels += painted.pixels - pixelsBefore;
        changed += text.GetTextLength() != length ? 1 : 0;
        state.ResumeTiming();
    }
    const double passes = std::max<double>(static_cast<double>(state.iterations()), 1);
    state.counters["pages"] = static_cast<double>(text.CountPages(true));
    state.counters["cues_changed_per_pass"] = static_cast<double>(changed) / passes;
    state.counters["pixels_painted_per_pass"] = pixels / passes;
    state.counters["view_pixels"] = static_cast<double>(open.view->width()) * open.view->height();
}

// BM_WindowContinuedsIdleTick: the timed CONT'D tick when nothing changed
// since the last one (the caret still, the view still), as most ticks are;
// counter: text_changes_per_tick (0: the ticks found nothing to do).
void BM_WindowContinuedsIdleTick(benchmark::State& state)
{
    LabelledWindow row(state);
    if (!row.ok)
        return;
    OpenScript& open = row.open;
    MQSPText& text = *open.text;
    MQScript& script = ScriptWithAutomaticContinueds(open);
    MQAutoContinuedsProcessor& continueds = script.GetAutoContinuedsProcessor();
    text.SetSelection(MQRangeSpec(row.screenplay.MiddleOfPage(row.screenplay.pageStarts.size() / 2)), 0);
    text.ScrollSelectionIntoView();
    UntimedEvents();
    // The first ticks put in what the view's cues earn.
    for (int i = 0; i < 3; ++i)
        ContinuedsTick(continueds);
    UntimedEvents();
    const TeMemRef engine = text.GetEngineRef();
    long changes = 0;
    for (auto _ : state) {
        const std::int64_t stamp = TeGetChangeStamp(engine);
        ContinuedsTick(continueds);
        changes += TeGetChangeStamp(engine) != stamp ? 1 : 0;
    }
    state.counters["pages"] = static_cast<double>(text.CountPages(true));
    state.counters["text_changes_per_tick"] =
        static_cast<double>(changes) / std::max<double>(static_cast<double>(state.iterations()), 1);
}

// BM_WindowStatusIdleTick: the status caption's tick when nothing it shows
// changed since the last one (no key held, the caret and text still), as
// most of its eight ticks a second are.
void BM_WindowStatusIdleTick(benchmark::State& state)
{
    LabelledWindow row(state);
    if (!row.ok)
        return;
    // The caret ends a paragraph mid-script, where the caption shows what
    // Tab and Return lead to.
    const std::int32_t middle = row.screenplay.MiddleOfPage(row.screenplay.pageStarts.size() / 2);
    row.open.text->SetSelection(
        MQRangeSpec(row.open.text->ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(middle))).end), 0);
    row.open.text->ScrollSelectionIntoView();
    UntimedEvents();
    row.open.controller->UpdateStatus();
    UntimedEvents();
    for (auto _ : state)
        TimedCaption(*row.open.controller);
    state.counters["pages"] = static_cast<double>(row.open.text->CountPages(true));
}

double PeakRSSMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_OpenPaginatePrint(benchmark::State& state)
{
    const int label = static_cast<int>(state.range(0));
    const std::string bytes = ScreenplayBytes(label);
    if (const char* fountain = std::getenv("MQ_BENCH_FOUNTAIN"); fountain != nullptr && *fountain != '\0') {
        std::ofstream out(fountain, std::ios::binary | std::ios::trunc);
        out << ScreenplayAsFountain(ScreenplayOfPages(label).text);
        if (!out.flush()) {
            state.SkipWithError("the Fountain file could not be written");
            return;
        }
    }
    if (const char* mqx = std::getenv("MQ_BENCH_MQX"); mqx != nullptr && *mqx != '\0') {
        std::ofstream out(mqx, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out.flush()) {
            state.SkipWithError("the mqx file could not be written");
            return;
        }
    }
    const std::filesystem::path pdf = Home() / "script.pdf";
    MQPrintingPrefs::SetRunFormatAssistant(false);
    MCModalStack::SetAnswerHook([&pdf](QDialog& dialog) {
        if (auto* print = qobject_cast<QPrintDialog*>(&dialog)) {
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(QString::fromStdString(pdf.native()));
            print->done(QDialog::Accepted);
            return;
        }
        dialog.done(QDialog::Rejected);
    });
    double pages = 0;
    // Where the time goes: the open with its pagination, and the print.
    double openMs = 0;
    double printMs = 0;
    for (auto _ : state) {
        // What a writer waits for, not the key rows' settling: one turn of
        // the event loop shows the window.
        QElapsedTimer phase;
        phase.start();
        OpenScript open(bytes, 0);
        if (open.text == nullptr) {
            state.SkipWithError("the script did not open");
            break;
        }
        pages = open.text->CountPages(true);
        openMs += static_cast<double>(phase.nsecsElapsed()) / 1e6;
        phase.restart();
        MCSPDocument* document = dynamic_cast<MCSPDocument*>(open.document->mcDocument());
        const bool ok = MCPrintScriptDocument(*document, open.window);
        printMs += static_cast<double>(phase.nsecsElapsed()) / 1e6;
        if (!ok) {
            state.SkipWithError("the script did not print");
            break;
        }
    }
    MCModalStack::SetAnswerHook({});
    if (!PaginatesToLabel(state, label, static_cast<int>(pages)))
        return;
    state.counters["pages"] = pages;
    state.counters["generator_pages"] = ScreenplayOfPages(label).argument;
    const double runs = std::max<double>(static_cast<double>(state.iterations()), 1);
    state.counters["open_ms"] = openMs / runs;
    state.counters["print_ms"] = printMs / runs;
    state.counters["pdf_bytes"] = std::filesystem::exists(pdf) ? static_cast<double>(std::filesystem::file_size(pdf)) : 0;
    if (const char* keep = std::getenv("MQ_BENCH_PDF"); keep != nullptr && *keep != '\0' && std::filesystem::exists(pdf))
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);
    state.counters["peak_rss_mb"] = PeakRSSMegabytes();
}

// The floor rows first: the key rows after them set their p99 against them.
BENCHMARK(BM_WindowKeyFloorCharacter)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyFloorReturn)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyFloorAfterClick)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyCharacter)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyReturn)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyBackspace)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyTab)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyAfterClick)->Arg(30)->Arg(120)->Arg(480)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeySplitCharacter)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeySplitReturn)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyMarkedCharacter)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyMarkedReturn)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyMarkedTab)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowKeyMarkedHeadingCharacter)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowContinuedsPass)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowContinuedsIdleTick)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowStatusIdleTick)->Arg(120)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullLayout)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenPaginatePrint)->Arg(120)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(3);

// MQ_BENCH_KEYS=n adds the key rows again with n keys each (named
// ".../iterations:n"), the marked rows too, for counts of instructions
// that weigh every place alike: a whole number of rounds of the places,
// where time decides the keys of the other rows.
void RegisterFixedKeyRows()
{
    const char* given = std::getenv("MQ_BENCH_KEYS");
    const int keys = given != nullptr ? std::atoi(given) : 0;
    if (keys <= 0)
        return;
    struct Row {
        const char* name;
        void (*row)(benchmark::State&);
    };
    const Row rows[] = {{"BM_WindowKeyFloorCharacter", BM_WindowKeyFloorCharacter},
                        {"BM_WindowKeyFloorReturn", BM_WindowKeyFloorReturn},
                        {"BM_WindowKeyFloorAfterClick", BM_WindowKeyFloorAfterClick},
                        {"BM_WindowKeyCharacter", BM_WindowKeyCharacter},
                        {"BM_WindowKeyReturn", BM_WindowKeyReturn},
                        {"BM_WindowKeyBackspace", BM_WindowKeyBackspace},
                        {"BM_WindowKeyTab", BM_WindowKeyTab},
                        {"BM_WindowKeyAfterClick", BM_WindowKeyAfterClick}};
    for (const auto& r : rows)
        benchmark::RegisterBenchmark(r.name, r.row)
            ->Arg(30)
            ->Arg(120)
            ->Arg(480)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(keys);
    const Row marked[] = {{"BM_WindowKeyMarkedCharacter", BM_WindowKeyMarkedCharacter},
                          {"BM_WindowKeyMarkedReturn", BM_WindowKeyMarkedReturn},
                          {"BM_WindowKeyMarkedTab", BM_WindowKeyMarkedTab},
                          {"BM_WindowKeyMarkedHeadingCharacter", BM_WindowKeyMarkedHeadingCharacter}};
    for (const auto& r : marked)
        benchmark::RegisterBenchmark(r.name, r.row)->Arg(120)->Unit(benchmark::kMicrosecond)->Iterations(keys);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of the program's own keeps the writer's preferences out.
    Home() = std::filesystem::temp_directory_path() / ("mq-shell-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Home() / "run");
    std::filesystem::permissions(Home() / "run", std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (Home() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Home() / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Home() / "run").c_str(), 1);
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
    MCGraphicsFactory::Install();
    MCInstallFoundationServices();
    MCTelaDependancyMgr engine;
    engine.Start();
    MCMarrowquillDocumentFactory::Install();
    RegisterFixedKeyRows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MCDocumentFactory::DeleteInstance();
    engine.Stop();
    return 0;
}
