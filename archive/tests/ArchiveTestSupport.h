// Test-side helpers for MQZip: scratch folders, trees, a writer and a reader
// of the archive format of their own over zlib, and a runner for the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mqziptest {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return mPath; }
    fs::path operator/(const std::string& name) const { return mPath / name; }

private:
    fs::path mPath;
};

void writeFile(const fs::path& path, std::string_view content);
std::string readFile(const fs::path& path);
// Text with long repeats and stretches of noise, so deflate does real work.
std::string sampleBytes(std::size_t size, unsigned seed);

// One entry of a tree to make: "d" folder, "f" file, "l" symbolic link (content is the target).
struct Entry {
    char kind;
    std::string path;
    std::string content;
};
void makeTree(const fs::path& root, const std::vector<Entry>& entries);

// Every entry below root, sorted, one line each: "d a", "f a/b: <content>"
// (long contents as "<n bytes>" with a hash), "l a/c -> target".
std::string listTree(const fs::path& root);
// What diff -r would report between two trees (links followed); empty when identical.
std::string treeDifferences(const fs::path& a, const fs::path& b);
// Names of leftovers such as temporary files directly in folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder);

// The archive format written independently of the tool.
std::string digits(std::uint64_t value, int width);
std::string record(std::uint32_t type, std::string_view name);
std::string fileRecord(std::string_view name, std::string_view content);
std::string zlibDeflate(std::string_view payload);
std::uint32_t crcOf(std::string_view bytes);
std::string archiveFromCompressed(std::string_view compressed);
std::string archiveFromPayload(std::string_view payload);
// The archive the format asks for when source (as given, relative to the
// working folder) is packed, entries in the order the file system lists them.
std::string expectedArchive(const fs::path& workingFolder, const std::string& source);

struct Record {
    std::uint32_t type;
    std::string name;
    std::string content;
};
// Reads an archive strictly; throws std::runtime_error on anything amiss.
std::vector<Record> readArchive(std::string_view archive);
// One line a record: "root Update", "file run.sh 3", "dir+ lib", "dir- lib".
std::string describe(const std::vector<Record>& records);

struct RunResult {
    int status = -1;
    std::string output;
};
// Runs the built MQZip with args in workingFolder (the current one when empty).
RunResult runMQZip(const std::vector<std::string>& args, const fs::path& workingFolder = {});

} // namespace mqziptest
