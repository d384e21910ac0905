// Packing and expanding with MQZip in process: many small files and one
// large file, on data that deflate has to work at.
#include "archive/MQZip.h"

#include <fstream>
#include <random>
#include <streambuf>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace {

// Swallows the tool's progress lines.
class NullBuffer : public std::streambuf {
protected:
    // Must not return end-of-file for a character it was given, or the stream above would go bad
    // and stop writing.
    int overflow(int c) override { return c; }
    // Claims all n characters as written; a smaller count would count as a failed write.
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// One pick in five adds 64 random bytes, the others a phrase of about 14 bytes on average, so
// roughly half the bytes repeat and half hardly compress. The result depends only on the size and
// the generator's state.
std::string sample(std::size_t size, std::mt19937& random)
{
    static const char* const words[] = {"INT. KITCHEN - NIGHT\n", "She turns to the door. ", "(CONT'D)\n",
                                        "FADE OUT.\n", "JANE\n", "We should go.\n"};
    std::string bytes;
    // The last piece starts at size - 1 at the latest and adds at most 64 bytes, so the spare room
    // avoids a reallocation before the final cut.
    bytes.reserve(size + 64);
    while (bytes.size() < size) {
        if (random() % 5 == 0) {
            for (int i = 0; i < 64; ++i)
                bytes.push_back(static_cast<char>(random()));
        } else {
            bytes += words[random() % 6];
        }
    }
    bytes.resize(size);
    return bytes;
}

struct DataSet {
    fs::path folder;
    std::uint64_t bytes = 0;
    std::int64_t files = 0;
};

void countShape(benchmark::State& state, const DataSet& set)
{
    // Counts the unpacked size for packing and expanding alike, so the two throughputs can be
    // compared.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * set.bytes));
    state.counters["files"] = static_cast<double>(set.files);
    state.counters["MB"] = static_cast<double>(set.bytes) / (1 << 20);
}

// Made once per process under the temporary folder, removed at exit.
class Scratch {
public:
    Scratch() : root(fs::temp_directory_path() / fs::unique_path("mqzip-bench-%%%%%%%%")) { fs::create_directories(root); }
    ~Scratch() { fs::remove_all(root); }
    fs::path root;
};

// The folder is created on the first call, so the data sets can be built in any order.
Scratch& scratch()
{
    static Scratch s;
    return s;
}

// The fixed seed gives the same tree on every run: files of 1024 to 4095 bytes spread over at most
// 100 folders, file 205 being d5/f205.
DataSet makeSmallFiles(int count)
{
    // The count in the parent's name keeps sets apart, and that parent also holds the archive and
    // the output, outside the tree being packed.
    DataSet set{scratch().root / ("small" + std::to_string(count)) / "Update"};
    std::mt19937 random(42);
    for (int i = 0; i < count; ++i) {
        fs::path folder = set.folder / "d";
        // Appends to the last name without a separator, where / would start a new level.
        folder += std::to_string(i % 100);
        fs::create_directories(folder);
        std::string bytes = sample(1024 + random() % 3072, random);
        fs::path file = folder / "f";
        file += std::to_string(i);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything packs it.
        std::ofstream(file, std::ios::binary) << bytes;
        set.bytes += bytes.size();
        ++set.files;
    }
    return set;
}

DataSet makeLargeFile(std::size_t size)
{
    DataSet set{scratch().root / ("large" + std::to_string(size)) / "Update"};
    fs::create_directories(set.folder);
    std::mt19937 random(7);
    std::string bytes = sample(size, random);
    std::ofstream(set.folder / "large.bin", std::ios::binary) << bytes;
    set.bytes = bytes.size();
    set.files = 1;
    return set;
}

void pack(benchmark::State& state, const DataSet& set)
{
    NullBuffer sink;
    std::ostream quiet(&sink);
    fs::path archive = set.folder.parent_path() / "archive.mqz";
    for (auto _ : state) {
        // Each iteration starts without an archive; the removal is inside the timed part.
        fs::remove(archive);
        MQZip zip(quiet);
        if (zip.compress(set.folder.string(), archive.string()) != 0)
            state.SkipWithError("packing failed");
    }
    countShape(state, set);
}

// Into a new folder, or over the tree a first expansion left there, where
// every file replaces one that is already in place.
void expand(benchmark::State& state, const DataSet& set, bool overExisting)
{
    NullBuffer sink;
    std::ostream quiet(&sink);
    fs::path archive = set.folder.parent_path() / "archive.mqz";
    fs::path out = set.folder.parent_path() / "out";
    // Builds its own archive, so expanding can run without the packing benchmark or after it.
    fs::remove(archive);
    MQZip(quiet).compress(set.folder.string(), archive.string());
    fs::remove_all(out);
    // Fills the folder before timing, so even the first iteration replaces existing files.
    if (overExisting)
        MQZip(quiet).decompress(archive.string(), out.string());
    for (auto _ : state) {
        MQZip zip(quiet);
        if (zip.decompress(archive.string(), out.string()) != 0)
            state.SkipWithError("expanding failed");
        if (!overExisting) {
            // Clearing the folder is kept out of the time, yet must happen before the next
            // iteration, which expects a new folder.
            state.PauseTiming();
            fs::remove_all(out);
            state.ResumeTiming();
        }
    }
    fs::remove_all(out);
    countShape(state, set);
}

const DataSet& smallFiles()
{
    // Built on the first call and then shared by the three small-file benchmarks; the set is made
    // before their timed loops begin.
    static DataSet set = makeSmallFiles(2000);
    return set;
}

const DataSet& largeFile()
{
    // 32 << 20 is 33554432 bytes, reported as 32 in the MB counter.
    static DataSet set = makeLargeFile(32 << 20);
    return set;
}

void BM_PackSmallFiles(benchmark::State& state) { pack(state, smallFiles()); }
void BM_ExpandSmallFiles(benchmark::State& state) { expand(state, smallFiles(), false); }
void BM_ExpandSmallFilesOverExisting(benchmark::State& state) { expand(state, smallFiles(), true); }
void BM_PackLargeFile(benchmark::State& state) { pack(state, largeFile()); }
void BM_ExpandLargeFile(benchmark::State& state) { expand(state, largeFile(), false); }

} // namespace

BENCHMARK(BM_PackSmallFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandSmallFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandSmallFilesOverExisting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackLargeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandLargeFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
