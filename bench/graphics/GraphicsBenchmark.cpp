// Measuring, shortening and drawing text and combining regions: the work
// that report, card and page layout repeat for every line.
#include "Common/Foundation/MCCBundle.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/MQFontSpec.h"
#include "Common/Framework/MQGraphics.h"
#include "Common/Framework/MQRegion.h"
#include "Desktop/Framework/MCGraphicsFactory.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <memory>
#include <string>

namespace {

// Times text calls on one fixed sentence in one font, and the joining of rectangles into a region.
// The text benchmarks build their graphics object and font before the timed loop, so setup stays
// out of the measurement. The BENCHMARK lines register each function during static initialisation;
// main then prepares Qt, the resource folder and the graphics factory before it runs them.
const std::string kAction = "The kettle screams on the stove; nobody in the kitchen moves to take it off.";

MQFontSpec Screenplay()
{
    return MQFontSpec("Courier Marrowquill", 12, 0, MQColor::kBlack, MQColor::kWhite, 0, 0);
}

void BM_MeasureText(benchmark::State& state)
{
    const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateMeasuringGraphics();
    const MQFontSpec font = Screenplay();
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics->MeasureText(kAction, font));
}
BENCHMARK(BM_MeasureText);

void BM_TruncateText(benchmark::State& state)
{
    const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateMeasuringGraphics();
    const MQFontSpec font = Screenplay();
    for (auto _ : state)
        benchmark::DoNotOptimize(graphics->TruncateText(kAction, int(state.range(0)), font, false));
}
BENCHMARK(BM_TruncateText)->Arg(500)->Arg(200);

void BM_DrawTextInRect(benchmark::State& state)
{
    const std::unique_ptr<MQGraphics> graphics = MQGraphics::CreateOffscreen(MQRect(0, 0, 600, 200));
    const MQFontSpec font = Screenplay();
    // The registered argument, 0 or 1, becomes the last flag, so both of its settings are timed.
    for (auto _ : state)
        graphics->DrawTextInRect(kAction, MQRect(10, 10, 432, 100), kAlignLeft, font, state.range(0) != 0);
}
BENCHMARK(BM_DrawTextInRect)->Arg(0)->Arg(1);

// A page of line rectangles, each stepping in and overlapping the last.
void BM_RegionOfLines(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh region each iteration; a kept one would already hold the rectangles from the
        // second pass on.
        MQRegion region;
        for (int line = 0; line < state.range(0); ++line)
            region.AddRect(MQRect(72 + line % 7, 72 + line * 12, 432 - line % 11, 14));
        benchmark::DoNotOptimize(region.GetBounds());
    }
}
BENCHMARK(BM_RegionOfLines)->Arg(55);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, whose constructor picks the platform; it replaces any
    // value already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Benchmarks live beside bin/, where the build lays out the resources.
    MCCBundle::SetMainProgramFolder(MCCBundle::GetRunningProgramFolder().parent_path() / "bin");
    MCGraphicsFactory::Install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
