// Saving documents of script sizes through the whole-file replacement: a
// new file beside the old one, synced, then renamed over it.
#include "Common/Foundation/MQAtomicFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path MakeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mqbench-XXXXXX").native();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// A feature-length script is some hundreds of kilobytes.
void BM_ReplaceFile(benchmark::State& state)
{
    const std::filesystem::path folder = MakeFolder();
    const std::string target = (folder / "Script.mqx").native();
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    MQAtomicFileWriter::WriteFile(target, bytes);
    for (auto _ : state)
        MQAtomicFileWriter::WriteFile(target, bytes);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplaceFile)->Arg(16 << 10)->Arg(256 << 10)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The same bytes in several writes, as a document's own writer gives them.
void BM_ReplaceFileInChunks(benchmark::State& state)
{
    const std::filesystem::path folder = MakeFolder();
    const std::string target = (folder / "Script.mqx").native();
    const std::string chunk(4096, 'x');
    for (auto _ : state) {
        MQAtomicFileWriter writer(target);
        for (int i = 0; i < 64; ++i)
            writer.Write(chunk);
        writer.Commit();
    }
    state.SetBytesProcessed(state.iterations() * 64 * 4096);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplaceFileInChunks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
