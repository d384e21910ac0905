// Writing and reading documents' worth of stream objects, in memory and
// through the buffered file streams: the path every open and save takes.
//   MemoryGrowth  1 to 64 MB written in 4-byte values through an output
//                 stream into a block made as most callers make one
//                 (initial size 0, increment 256), as an export to memory
//                 or a large copy does; counters: bytes, pieces, the times
//                 the block grew. The complexity line fits the times to N.
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// About the shape of a paragraph record: a few numbers and a text.
class Paragraph : public MQStreamObject {
public:
    void Read(MQIStream& s) override
    {
        s >> mStyle >> mFlags >> mWidth >> mKeep;
        s.ReadMQString(mText);
    }
    void Write(MQOStream& s) const override
    {
        s << mStyle << mFlags << mWidth << mKeep;
        s.WriteMQString(mText);
    }
    int mStyle = 3;
    short mFlags = 1;
    double mWidth = 432.0;
    bool mKeep = true;
    MQString mText = MQString("INT. KITCHEN - NIGHT. The kettle screams; nobody moves to take it off.");
};

void WriteRecords(MQODataStream& out, int64_t count)
{
    Paragraph p;
    for (int64_t i = 0; i < count; ++i) {
        p.SetStreamID(i % 4 == 0 ? int32_t(i) : -1);
        out.WriteObject(p);
    }
}

void ReadRecords(MQIDataStream& in, int64_t count)
{
    Paragraph p;
    for (int64_t i = 0; i < count; ++i)
        in.ReadObject(p);
    benchmark::DoNotOptimize(p.mStyle);
}

void BM_MemoryWrite(benchmark::State& state)
{
    for (auto _ : state) {
        MQMemObject block(0, 1048576);
        MQODataStream out(block);
        WriteRecords(out, state.range(0));
        benchmark::DoNotOptimize(block.GetLength());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MemoryRead(benchmark::State& state)
{
    MQMemObject block(0, 1048576);
    {
        MQODataStream out(block);
        WriteRecords(out, state.range(0));
    }
    for (auto _ : state) {
        MQIDataStream in(block);
        ReadRecords(in, state.range(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * block.GetLength());
}

void BM_MemoryGrowth(benchmark::State& state)
{
    const int64_t bytes = state.range(0);
    int64_t growths = 0;
    for (auto _ : state) {
        MQMemObject block(0, 256);
        MQOStream out(block);
        int32_t allocated = block.GetAllocatedSize();
        growths = 0;
        for (int64_t i = 0; i < bytes / 4; ++i) {
            out << int(i);
            if (block.GetAllocatedSize() != allocated) {
                allocated = block.GetAllocatedSize();
                ++growths;
            }
        }
        benchmark::DoNotOptimize(block.GetData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetComplexityN(bytes);
    state.counters["bytes"] = double(bytes);
    state.counters["pieces"] = double(bytes / 4);
    state.counters["growths"] = double(growths);
}

std::filesystem::path BenchFile()
{
    return std::filesystem::temp_directory_path() / ("mq-streams-bench-" + std::to_string(::getpid()));
}

void BM_FileWrite(benchmark::State& state)
{
    const auto path = BenchFile();
    for (auto _ : state) {
        MQFileStream file(path, MQFileStream::kWrite);
        MQODataStream out(file);
        WriteRecords(out, state.range(0));
        file.Close();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FileRead(benchmark::State& state)
{
    const auto path = BenchFile();
    {
        MQFileStream file(path, MQFileStream::kWrite);
        MQODataStream out(file);
        WriteRecords(out, state.range(0));
        file.Close();
    }
    for (auto _ : state) {
        MQFileStream file(path, MQFileStream::kRead);
        MQIDataStream in(file);
        ReadRecords(in, state.range(0));
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_MemoryWrite)->Arg(20000);
BENCHMARK(BM_MemoryRead)->Arg(20000);
BENCHMARK(BM_FileWrite)->Arg(20000);
BENCHMARK(BM_FileRead)->Arg(20000);
BENCHMARK(BM_MemoryGrowth)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
