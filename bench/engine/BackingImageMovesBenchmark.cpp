// A view's backing image (612 x 792, a Letter page) taking Returns one after
// the other, as a writer types a scene: each Return moves the rows below
// its line down by a line and the uncovered line is erased and inked again.
//   BackingImageReturns/mapped   the backing image, whose moves turn its
//                                row mapping; the rows are put back in
//                                place when their runs grow too many, and
//                                that copy is part of the time.
//   BackingImageReturns/pixels   the same drawing on a plain canvas over an
//                                image, which moves the rows' pixels.
//   BackingImageReturnBackspace  a Return and the Backspace that takes it
//                                back, at the same line, on both.
// Counters, per Return: image bytes copied (moves and putting rows back),
// times the rows were put back, runs of stored rows after the last one.
#include "TelaText/Desktop/TeBackingImage.h"
#include "TelaText/Desktop/TeQtCanvas.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kWidth = 612;
constexpr int kHeight = 792;
constexpr int kLine = 12;
const TeCanvasColor kWhite{1, 1, 1, 1};
const TeCanvasColor kInk{0.2f, 0.2f, 0.2f, 1};

// A line of text as far as pixels go: ink over most of its rows, within
// the text column.
void InkLine(TeCanvas& canvas, int top)
{
    canvas.FillRect(TeRect{top, 0, top + kLine, kWidth}, kWhite, TeBlendMode::kNormal);
    canvas.FillRect(TeRect{top + 2, 108, top + kLine - 2, 540}, kInk, TeBlendMode::kNormal);
}

void FillPage(TeCanvas& canvas)
{
    for (int top = 72; top + kLine <= kHeight - 72; top += kLine)
        InkLine(canvas, top);
}

// The line of the n-th Return: down the page and round again.
int LineOf(std::int64_t n)
{
    return 72 + static_cast<int>((n * 2 * kLine) % (kHeight - 200));
}

void Return(TeCanvas& canvas, int top, int dv)
{
    TeRegion uncovered;
    canvas.ScrollPixels(TeRect{top, 0, kHeight, kWidth}, 0, dv, uncovered);
    InkLine(canvas, top);
}

void Report(benchmark::State& state, std::int64_t bytes, std::int64_t compactions, int runs)
{
    state.counters["moved_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    state.counters["compactions"] =
        benchmark::Counter(static_cast<double>(compactions), benchmark::Counter::kAvgIterations);
    state.counters["row_runs"] = runs;
}

void MappedReturns(benchmark::State& state, bool thenBackspace)
{
    TeBackingImage image(QSize(kWidth, kHeight));
    FillPage(image);
    image.Compact();
    image.ResetBytesMoved();
    const std::int64_t compactedBefore = image.Compactions();
    std::int64_t n = 0;
    for (auto _ : state) {
        const int top = LineOf(n++);
        Return(image, top, kLine);
        if (thenBackspace)
            Return(image, top, -kLine);
    }
    Report(state, image.BytesMoved(), image.Compactions() - compactedBefore, image.RowRuns());
}

void PixelReturns(benchmark::State& state, bool thenBackspace)
{
    QImage pixels(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::white);
    auto canvas = std::make_unique<TeQtCanvas>(pixels);
    FillPage(*canvas);
    const std::int64_t before = canvas->BytesMoved();
    std::int64_t n = 0;
    for (auto _ : state) {
        const int top = LineOf(n++);
        Return(*canvas, top, kLine);
        if (thenBackspace)
            Return(*canvas, top, -kLine);
    }
    Report(state, canvas->BytesMoved() - before, 0, 1);
}

void BM_MappedReturns(benchmark::State& state) { MappedReturns(state, false); }
void BM_PixelReturns(benchmark::State& state) { PixelReturns(state, false); }
void BM_MappedReturnBackspace(benchmark::State& state) { MappedReturns(state, true); }
void BM_PixelReturnBackspace(benchmark::State& state) { PixelReturns(state, true); }

} // namespace

BENCHMARK(BM_MappedReturns)->Name("BackingImageReturns/mapped");
BENCHMARK(BM_PixelReturns)->Name("BackingImageReturns/pixels");
BENCHMARK(BM_MappedReturnBackspace)->Name("BackingImageReturnBackspace/mapped");
BENCHMARK(BM_PixelReturnBackspace)->Name("BackingImageReturnBackspace/pixels");

BENCHMARK_MAIN();
