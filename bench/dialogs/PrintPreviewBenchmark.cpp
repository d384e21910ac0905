// The print preview on a generated 120-page script, offscreen:
//   PreviewPage  one page drawn as the preview draws it: a picture of the
//                paper, the page through the preview print context, the
//                binder holes;
//   PdfPage      the same page drawn into a PDF page through the same
//                printing code (the print job's own path), for the bound
//                preview_over_pdf <= 2, computed in the same run;
//   SliderStep   the preview window at the middle of the script: one step
//                of the slider and the repaint it asks; pages_drawn per
//                step must be 2;
//   ReformatNext/1 and /120  the reformat dialog's Next on a paragraph of
//                the first and of the last page (the selection shown and
//                scrolled to each time), for next_over_first <= 1.5.
// Counters: pages, paragraphs, pages_drawn (per iteration).
#include "bench/scriptdocuments/ScreenplayScript.h"

#include "Desktop/Dialogs/MCPrintPreviewDialog.h"
#include "Desktop/Foundation/MCFoundationServices.h"
#include "Desktop/Framework/MCFrameworkServices.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "Desktop/Framework/MCGraphicsImp.h"
#include "Desktop/Shell/MCTelaDependancyMgr.h"

#include "Common/Dialogs/MQPrintPreview.h"
#include "Common/Dialogs/MQReformatDialog.h"
#include "Common/Foundation/MCCBundle.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQNullPlatformDocument.h"
#include "Common/Framework/MQPrintContext.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/Shell/MQPrintPreviewContext.h"
#include "Common/Shell/MQScriptPrintMgr.h"

#include "TelaText/Common/MQRangeSpec.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSlider>

#include <chrono>
#include <memory>

namespace {

// Generated for 80 pages of 432 x 648 points: about 120 of the script's own.
constexpr int kPages = 80;

MQSPDocument& Document()
{
    static MQNullPlatformDocument platform;
    static std::unique_ptr<MQSPDocument> document = [] {
        auto made = std::make_unique<MQSPDocument>(&platform);
        FillScreenplayScript(made->GetScript(), MakeScreenplayText(kPages));
        made->GetScript().GetText().ShowPages();
        made->GetScript().GetText().CountPages(true);
        return made;
    }();
    return *document;
}

void SetCounters(benchmark::State& state, double drawnPerIteration)
{
    MQSPText& text = Document().GetScript().GetText();
    state.counters["pages"] = text.CountPages(true);
    state.counters["paragraphs"] = text.CountParagraphs();
    state.counters["pages_drawn"] = drawnPerIteration;
}

double& PreviewSeconds()
{
    static double seconds = 0;
    return seconds;
}

void PreviewPage(benchmark::State& state)
{
    MQScriptPreviewSource source(Document(), {});
    source.BeginPreview();
    const std::int32_t page = source.CountPages() / 2;
    const MQRect paper = source.GetPaperRect();
    const std::int64_t before = source.GetPagesDrawn();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QImage picture(paper.size.width, paper.size.height, QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        {
            MQGraphics graphics(new MCGraphicsImp(&painter, paper));
            benchmark::DoNotOptimize(source.DrawPage(graphics, page));
        }
        painter.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
    PreviewSeconds() = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                       / static_cast<double>(state.iterations());
    SetCounters(state, static_cast<double>(source.GetPagesDrawn() - before) / static_cast<double>(state.iterations()));
    source.EndPreview();
}
BENCHMARK(PreviewPage)->Unit(benchmark::kMillisecond);

void PdfPage(benchmark::State& state)
{
    MQSPDocument& document = Document();
    MQSPText& text = document.GetScript().GetText();
    MQScriptPrintMgr printer(document.GetPrintSpec(), &document, text, &text.GetScriptNoteMgr(),
                             MQString("Benchmark"));
    const std::int32_t page = text.CountPages(true) / 2;
    const MQRect paper = text.GetPageRectForPaper();
    const MQRect sheet(0, 0, paper.size.width, paper.size.height);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&bytes);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(sheet.size.width, sheet.size.height), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        {
            MQPrintContext context(std::make_unique<MQPrintPreviewContext>(
                MQGraphics(new MCGraphicsImp(&painter, sheet)), sheet));
            benchmark::DoNotOptimize(printer.DrawTextPage(context, page));
        }
        painter.end();
        benchmark::DoNotOptimize(bytes.data().size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                           / static_cast<double>(state.iterations());
    SetCounters(state, 1);
    if (PreviewSeconds() > 0)
        state.counters["preview_over_pdf"] = PreviewSeconds() / seconds;
}
BENCHMARK(PdfPage)->Unit(benchmark::kMillisecond);

void SliderStep(benchmark::State& state)
{
    MCPrintPreviewDialogWindowController preview(Document(), QStringLiteral("Preview"), {});
    preview.resize(1290, 900);
    preview.show();
    QSlider& slider = *preview.slider();
    const int middle = slider.maximum() / 2;
    slider.setValue(middle);
    // A grab paints the view as the screen would, offscreen too.
    benchmark::DoNotOptimize(preview.view()->grab());
    const int before = preview.view()->GetPagesPainted();
    int step = 0;
    for (auto _ : state) {
        slider.setValue(middle + (++step % 2));
        benchmark::DoNotOptimize(preview.view()->grab());
    }
    SetCounters(state, static_cast<double>(preview.view()->GetPagesPainted() - before)
                           / static_cast<double>(state.iterations()));
    preview.close();
}
BENCHMARK(SliderStep)->Unit(benchmark::kMillisecond);

double& FirstPageNextSeconds()
{
    static double seconds = 0;
    return seconds;
}

void ReformatNext(benchmark::State& state)
{
    MQSPText& text = Document().GetScript().GetText();
    const std::int32_t page = static_cast<std::int32_t>(state.range(0)) - 1;
    const std::int32_t pages = text.CountPages(true);
    // A paragraph in the middle of the page; Next and Back alternate so
    // that the walk stays there.
    const MQRange onPage = text.ResolveRange(MQPageRangeSpec(std::min(page, pages - 1)));
    const std::int32_t start = (onPage.start + onPage.end) / 2;
    MQReformatDialog dialog(&text);
    dialog.SelectParagraphAt(start);
    const auto begin = std::chrono::steady_clock::now();
    bool forward = true;
    for (auto _ : state) {
        if (forward)
            dialog.Next();
        else
            dialog.Back();
        forward = !forward;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count()
                           / static_cast<double>(state.iterations());
    SetCounters(state, 0);
    state.counters["page"] = page + 1;
    if (page == 0)
        FirstPageNextSeconds() = seconds;
    else if (FirstPageNextSeconds() > 0)
        state.counters["next_over_first"] = seconds / FirstPageNextSeconds();
}
BENCHMARK(ReformatNext)->Arg(1)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QApplication app(argc, argv);
    MCGraphicsFactory::Install();
    MCInstallFoundationServices();
    MCTelaDependancyMgr engine;
    engine.Start();
    MCInstallFrameworkServices();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine.Stop();
    return 0;
}
