// The command channel's script events and the title page window, offscreen.
//
// BM_ChannelPutText: a 120-page script in front; a client on its own
// connection sends ptex with one line of text and waits for the reply,
// against the same insertion through the script text alone plus an empty
// CNTP round trip (the channel's own cost with nothing to do). Counters:
// pages, channel_us, direct_us, cntp_us, ratio = channel_us / (direct_us +
// cntp_us); inserted, 1 when the channel's insertion left the same text as
// the direct one.
// BM_ChannelManyGetText: 1,000 gtex in a row, each on a connection of its
// own as a script would send them. Counters: gtex_us (one round trip),
// open_connections left after the last (0), rss_growth_kb over the run
// (within 1024), answered (every one replied with the paragraph).
// BM_TitlePageKey: a character typed in the title page window, from the
// QKeyEvent to the painted window, against the same key given to the title
// page text alone. Counters: window_us (the key handled and drawn into the
// view, the pane benchmark's method), event_loop_us (the window's paint and
// the menus' pass that follow in the event loop), text_us, ratio =
// window_us / text_us; drawn_as_whole, 1
// when what the window's key left on screen equals the view drawn whole
// again.
#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQFrame.h"
#include "Common/Foundation/MQKeyEvent.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/ScriptDocuments/MQRTText.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Editor/MCTelaTextView.h"
#include "Desktop/Editor/MCTelaTextViewController.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Shell/MCCommandChannel.h"
#include "Desktop/Shell/MCMarrowquillDocument.h"
#include "Desktop/Shell/MCMarrowquillDocumentFactory.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"
#include "Desktop/Shell/MCTelaDocument.h"
#include "Desktop/Shell/MCTitlePageWindow.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "bench/engine/ScreenplayText.h"
#include "bench/scriptdocuments/ScreenplayScript.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLocalSocket>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>

#include <chrono>
#include <cmath>
#include <map>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

std::filesystem::path& Home()
{
    static std::filesystem::path home;
    return home;
}

template <class F>
double TimedMicroseconds(F&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

MQFrameDictionary Event(const char* eventClass, const char* eventId)
{
    MQFrameDictionary body;
    body.SetString("evcl", eventClass);
    body.SetString("evid", eventId);
    return body;
}

// One request on a connection of its own, answered through this thread's
// event loop, as another program of the user sends it.
std::optional<MQFrameDictionary> RoundTrip(const MQFrameDictionary& body)
{
    QLocalSocket socket;
    socket.connectToServer(MCCommandChannel::SocketPath());
    MQFrame frame;
    frame.kind = MQFrameKind::WantsReply;
    frame.serial = 1;
    frame.body = body;
    const std::vector<unsigned char> out = MQEncodeFrame(frame);
    socket.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size()));
    socket.flush();
    MQFrameDecoder decoder;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const QByteArray in = socket.readAll();
        decoder.Feed(in.constData(), static_cast<size_t>(in.size()));
        if (std::optional<MQFrame> reply = decoder.Next()) {
            socket.disconnectFromServer();
            return reply->body;
        }
    }
    return std::nullopt;
}

// The generator's page argument that gives a script of about that many
// pages as the document paginates it (the generator's pages are shorter).
int ArgumentForPages(int pages)
{
    static std::map<int, int> found;
    if (const auto known = found.find(pages); known != found.end())
        return known->second;
    int argument = pages;
    for (int tries = 0; tries < 6; ++tries) {
        MQSPDocument probe;
        FillScreenplayScript(probe.GetScript(), MakeScreenplayText(argument));
        const int made = probe.GetScript().GetText().CountPages(true);
        if (std::abs(made - pages) <= 1)
            break;
        argument = std::max(1, static_cast<int>(std::lround(static_cast<double>(argument) * pages / made)));
    }
    found[pages] = argument;
    return argument;
}

struct FrontScript {
    MQSPDocument document;
    MCCommandChannel channel;
    std::int32_t at = 0;
    int pages = 0;

    FrontScript()
    {
        FillScreenplayScript(document.GetScript(), MakeScreenplayText(ArgumentForPages(120)));
        MQSPText& text = Text();
        pages = text.CountPages(true);
        // The end of a paragraph in the script's middle.
        at = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(text.GetTextLength() / 2))).end;
        MCCommandChannel::Handlers handlers;
        handlers.frontScript = [this]() -> MQSPText* { return &Text(); };
        channel.SetHandlers(std::move(handlers));
        channel.Listen();
    }
    MQSPText& Text() { return document.GetScript().GetText(); }
};

constexpr const char* kLine = "The engines cough and catch.";

void BM_ChannelPutText(benchmark::State& state)
{
    FrontScript front;
    MQSPText& text = front.Text();
    const std::string original = text.GetText(MQDocumentRangeSpec(), false, false).str();
    const auto length = static_cast<std::int32_t>(std::string(kLine).size());
    MQFrameDictionary put = Event("app1", "ptex");
    put.SetString("----", kLine);
    const MQFrameDictionary count = Event("MQR2", "CNTP");
    double channel = 0;
    double direct = 0;
    double cntp = 0;
    long rounds = 0;
    bool same = true;
    const auto restore = [&] { text.DeleteRange(MQRangeSpec(front.at, front.at + length)); };
    for (auto _ : state) {
        state.PauseTiming();
        text.SetSelection(MQRangeSpec(front.at), 0);
        state.ResumeTiming();
        channel += TimedMicroseconds([&] { benchmark::DoNotOptimize(RoundTrip(put)); });
        state.PauseTiming();
        const std::string byChannel = text.GetText(MQDocumentRangeSpec(), false, false).str();
        restore();
        text.SetSelection(MQRangeSpec(front.at), 0);
        direct += TimedMicroseconds([&] { text.InsertTextAt(MQString(kLine), MQSelectionRangeSpec(), false, 1); });
        const std::string byText = text.GetText(MQDocumentRangeSpec(), false, false).str();
        if (byChannel != byText && same)
            std::fprintf(stderr, "channel %zu bytes, direct %zu bytes\n", byChannel.size(), byText.size());
        same = same && byChannel == byText;
        restore();
        cntp += TimedMicroseconds([&] { benchmark::DoNotOptimize(RoundTrip(count)); });
        ++rounds;
        state.ResumeTiming();
    }
    same = same && text.GetText(MQDocumentRangeSpec(), false, false).str() == original;
    state.counters["pages"] = front.pages;
    state.counters["channel_us"] = channel / rounds;
    state.counters["direct_us"] = direct / rounds;
    state.counters["cntp_us"] = cntp / rounds;
    state.counters["ratio"] = channel / (direct + cntp);
    state.counters["inserted"] = same ? 1 : 0;
}

void BM_ChannelManyGetText(benchmark::State& state)
{
    FrontScript front;
    MQSPText& text = front.Text();
    const MQRange paragraph = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(front.at - 1)));
    const std::string expected = text.GetText(MQRangeSpec(paragraph), false, false).str();
    const MQFrameDictionary get = Event("app1", "gtex");
    long answered = 0;
    long sent = 0;
    double total = 0;
    long rssBefore = 0;
    long rssAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        text.SetSelection(MQRangeSpec(paragraph.start, paragraph.start + 1), 0);
        // Warm: the first connections make what the later reuse.
        for (int i = 0; i < 20; ++i)
            RoundTrip(get);
        rssBefore = ResidentKilobytes();
        state.ResumeTiming();
        total += TimedMicroseconds([&] {
            for (int i = 0; i < 1000; ++i) {
                const std::optional<MQFrameDictionary> reply = RoundTrip(get);
                ++sent;
                answered += reply && reply->GetString("----") == expected ? 1 : 0;
            }
        });
        state.PauseTiming();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        rssAfter = ResidentKilobytes();
        state.ResumeTiming();
    }
    state.counters["gtex_us"] = total / sent;
    state.counters["open_connections"] = front.channel.ConnectionCount();
    state.counters["rss_growth_kb"] = static_cast<double>(rssAfter - rssBefore);
    state.counters["answered"] = answered == sent ? 1 : 0;
}

void BM_TitlePageKey(benchmark::State& state)
{
    // A script document with its window, as the program opens one.
    MQSPDocument blank;
    const std::string bytes = MQXMLDocumentFactory::Get().CreateForDocument(blank)->WriteToMemory();
    auto document = std::make_shared<MCMarrowquillDocument>();
    QString error;
    document->readFromData(QByteArray::fromStdString(bytes), MQDocumentTypes::kMQX, &error);
    document->makeWindowControllers();
    auto& script = *dynamic_cast<MCSPDocument*>(document->mcDocument());
    MCTitlePageWindowController* controller = script.OpenTitlePage();
    QWidget* window = controller->GetWindow();
    window->resize(800, 900);
    window->show();
    MCTelaTextView* view = controller->macTitlePage()->GetViewController()->GetTextView();
    view->setFocus();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    MQRTText& text = script.GetSPDocument()->GetTitlePage();
    // Inside the title line.
    const std::int32_t at = text.ResolveRange(MQParagraphRangeSpec(1, MQRangeSpec(0))).end / 2;
    double windowTime = 0;
    double textTime = 0;
    long rounds = 0;
    const auto restore = [&] {
        text.DeleteRange(MQRangeSpec(at, at + 1));
        text.SetSelection(MQRangeSpec(at), 1);
        QApplication::processEvents();
    };
    text.SetSelection(MQRangeSpec(at), 1);
    QApplication::processEvents();
    double paintedTime = 0;
    for (auto _ : state) {
        // As the pane benchmark times a pane's key: the key handled and what
        // it changed drawn into the view's image; the event loop's paint of
        // the window and the menus' pass after it apart.
        windowTime += TimedMicroseconds([&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(view, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(view, &up);
        });
        paintedTime += TimedMicroseconds([] { QApplication::processEvents(); });
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        textTime += TimedMicroseconds([&] {
            MQKeyEvent key(MQKey(static_cast<unsigned char>('x'), 0));
            text.KeyDown(key);
        });
        state.PauseTiming();
        restore();
        ++rounds;
        state.ResumeTiming();
    }
    // What the window's key left on screen against the view drawn whole.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(view, &down);
    QApplication::processEvents();
    const QImage keyed = view->grab().toImage();
    view->update();
    QApplication::processEvents();
    const QImage whole = view->grab().toImage();
    restore();
    state.counters["window_us"] = windowTime / rounds;
    state.counters["event_loop_us"] = paintedTime / rounds;
    state.counters["text_us"] = textTime / rounds;
    state.counters["ratio"] = windowTime / textTime;
    state.counters["drawn_as_whole"] = keyed == whole ? 1 : 0;
    script.CloseTitlePage();
    document->close();
}

BENCHMARK(BM_ChannelPutText)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_ChannelManyGetText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TitlePageKey)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Home() = std::filesystem::temp_directory_path() / ("mq-channel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Home() / "run");
    std::filesystem::permissions(Home() / "run", std::filesystem::perms::owner_all);
    ::setenv("XDG_CONFIG_HOME", (Home() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Home() / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (Home() / "run").c_str(), 1);
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    MQDirectoryFactory::SetInstance(
        std::make_unique<MQPosixDirectoryFactory>(std::filesystem::path(MQ_SOURCE_DIR) / "resources"));
    MCGraphicsFactory::Install();
    MCInstallFoundationServices();
    MCTelaDependancyMgr engine;
    engine.Start();
    MCMarrowquillDocumentFactory::Install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MCDocumentFactory::DeleteInstance();
    engine.Stop();
    std::filesystem::remove_all(Home());
    return 0;
}
