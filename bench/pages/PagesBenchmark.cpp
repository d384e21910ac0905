// A 120-page screenplay in a multi-page text on US Letter (1-inch top and
// bottom margins, the default header "n." and a visible footer), drawn and
// stored as the application does, through the Qt platform (offscreen):
//   PageDrawSheet   one page drawn as a sheet into a page-sized image: the
//                   text's lines, then the page hook's frame, margins and
//                   the header and footer, each a fresh copy of its text
//                   (a full write and read of it) with its fields filled in
//                   for that page. The pages are drawn in turn, first to
//                   last. Counters: pages of the text (120), pages drawn,
//                   header and footer copies drawn per page (the footer
//                   carries the date, so each copy fills one field).
//   StoredWriteRead the whole text written as a document's data stream
//                   into memory and read back into a new text; bytes per
//                   second count the stored bytes once per write and once
//                   per read. Counters: stored bytes, pages read back.
#include "bench/engine/ScreenplayRecord.h"
#include "bench/engine/ScreenplayText.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQManualPeriodicActionFactory.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQStringUtils.h"
#include "Desktop/Framework/MCGraphicsFactory.h"
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Common/MQHeaderDisplayObject.h"
#include "TelaText/Common/MQHeaderMgr.h"
#include "TelaText/Common/MQMultiPageText.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Desktop/MCTelaGraphics.h"
#include "TelaText/Desktop/MCTelaPrinter.h"
#include "TelaText/Desktop/TeQtPlatform.h"
#include "TelaText/Engine/Records/TeDocRecord.h"
#include "TelaText/Engine/Draw/TeDraw.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 120;
constexpr const char* kScreenplayFamily = "Courier Marrowquill";

// Counts the fields filled in: one for each header and footer copy drawn.
class CountingText : public MQMultiPageText {
public:
    using MQMultiPageText::MQMultiPageText;
    std::unique_ptr<MQHeaderDisplayObject> NewHeaderDisplayObject(std::int32_t fieldType) override
    {
        ++fields;
        return MQMultiPageText::NewHeaderDisplayObject(fieldType);
    }
    long fields = 0;
};

// The script loaded as a document is: one append batch, each paragraph in
// its element's format, the screenplay font at 12 points.
std::unique_ptr<CountingText> MakeText()
{
    static const ScreenplayText script = MakeScreenplayText(kPages);
    const MQPaperSize letter = GetNamedPaperSizes().front();
    auto text = std::make_unique<CountingText>(nullptr, nullptr, &letter);
    text->SetPageGap(14);
    // The footer shows the date: each copy of it has a field to fill too.
    MQHeaderMgr& headers = text->GetHeaderMgr();
    headers.SetFooterVisible(true);
    MQTelaText& footer = headers.GetFooterText();
    footer.InsertEmbeddedObject(MQEmbeddedHeaderObject("Date", kMQHeaderFieldDate),
                                MQTextPosition(footer.GetTextLength()), false);
    const TeMemRef record = text->GetEngineRef();
    TeStyleRecord style;
    TeGetDefaultStyle(record, style);
    style.style_words[1] = 12 << 16;
    // The screenplay's indents from the sheet's 1.5-inch left and 1-inch
    // right margins.
    const TeParInfo base = *TeBlockPtr<TeParInfo>(TeRecordOf(record).par_records);
    std::vector<TeParInfo> formats;
    for (int e = 0; e < kScreenplayElementCount; ++e) {
        TeParInfo par = ScreenplayFormat(base, static_cast<ScreenplayElement>(e));
        par.left_indent += 108;
        par.right_indent += 72;
        formats.push_back(par);
    }
    AppendScreenplay(record, script, ScreenplayFont(kScreenplayFamily), style, formats);
    text->CountPages(true);
    return text;
}

void PageDrawSheet(benchmark::State& state)
{
    const std::unique_ptr<CountingText> text = MakeText();
    const std::int32_t pages = text->CountPages(true);
    const MQRect page = text->GetPageRect();
    QImage image(page.size.width, page.size.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const long fieldsBefore = text->fields;
    std::int32_t index = 0;
    long drawn = 0;
    for (auto _ : state) {
        MCTelaPrinter::DrawPageOnPainter(*text, index, painter, false, kTeDrawEraseLines);
        index = (index + 1) % pages;
        ++drawn;
    }
    state.counters["pages"] = pages;
    state.counters["drawn"] = static_cast<double>(drawn);
    // Header and footer copies drawn a page: 2, less on page 1 (no header).
    state.counters["copies/page"] = static_cast<double>(text->fields - fieldsBefore) / static_cast<double>(drawn);
    state.SetItemsProcessed(drawn);
}

void StoredWriteRead(benchmark::State& state)
{
    const std::unique_ptr<CountingText> text = MakeText();
    std::int64_t stored = 0;
    std::int32_t readPages = 0;
    for (auto _ : state) {
        MQMemObject memory(0, 256);
        {
            MQODataStream out(memory);
            out.WriteObject(*text);
        }
        stored = memory.GetLength();
        memory.SetPosition(0);
        MQMultiPageText read(nullptr, nullptr);
        {
            MQIDataStream in(memory);
            in.ReadObject(read);
        }
        state.PauseTiming();
        readPages = read.CountPages(true);
        state.ResumeTiming();
    }
    state.counters["stored bytes"] = static_cast<double>(stored);
    state.counters["pages read"] = readPages;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * stored * 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MCCBundle::SetMainProgramFolder(MQ_BINARY_DIR "/bin");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MQManualPeriodicActionFactory::Install();
    MCGraphicsFactory::Install();
    MQTextEngine::Start(&TeInstallQtPlatform());
    MCTelaFactory::Install();
    SetTodayDateTextProvider([] { return std::string("12/17/26"); });
    benchmark::RegisterBenchmark("PageDrawSheet/120", PageDrawSheet)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("StoredWriteRead/120", StoredWriteRead)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    MQTelaFactory::DeleteInstance();
    MQTextEngine::Stop();
    benchmark::Shutdown();
    return 0;
}
