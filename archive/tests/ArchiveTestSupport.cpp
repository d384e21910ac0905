// Test-side helpers for MQZip: scratch folders, trees, a writer and a reader
// of the archive format of their own over zlib, and a runner for the program.
#include "archive/tests/ArchiveTestSupport.h"

#include <spawn.h>
#include <cstring>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include <boost/crc.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

// Builds trees and archives for the tests and reads results back, so the tool can be judged by a
// second implementation of the format. Records are fields of binary digits followed by raw name
// and content bytes; they are joined into a payload, deflated as one zlib stream and prefixed with
// the CRC-32 of that stream. readArchive takes the same steps backwards. No helper keeps state
// between calls apart from the folder a ScratchFolder owns. The environment declared here is what
// runMQZip copies for its child process.
extern char** environ;

namespace mqziptest {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "mqzip-test-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so it needs a writable buffer and
    // mPath can be set only after the call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // A failed removal lands in ec and is ignored, because an exception leaving a destructor would
    // end the whole test program.
    std::error_code ec;
    fs::remove_all(mPath, ec);
}

void writeFile(const fs::path& path, std::string_view content)
{
    // Truncating keeps an existing file's identity, so a program that has it open sees the new
    // bytes. The test that rewrites an archive in place depends on this.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream all;
    // An empty file makes this insertion set failbit on the string stream, yet str() still returns
    // the right empty string.
    all << in.rdbuf();
    return all.str();
}

std::string sampleBytes(std::size_t size, unsigned seed)
{
    // The standard fixes this generator's sequence, so equal size and seed give equal bytes on
    // every run.
    std::mt19937 random(seed);
    std::string bytes;
    bytes.reserve(size);
    const std::string words[] = {"INT. KITCHEN - NIGHT\n", "She turns. ", "(CONT'D)\n", "FADE OUT.\n"};
    while (bytes.size() < size) {
        if (random() % 4 == 0) {
            for (int i = 0; i < 200 && bytes.size() < size; ++i)
                bytes.push_back(static_cast<char>(random()));
        } else {
            bytes += words[random() % 4];
        }
    }
    // A phrase may run past size: 11 bytes of "She turns. " added at 95 of 100 make 106, and the
    // surplus is cut here.
    bytes.resize(size);
    return bytes;
}

void makeTree(const fs::path& root, const std::vector<Entry>& entries)
{
    fs::create_directories(root);
    for (const Entry& e : entries) {
        fs::path path = root / e.path;
        // Parents are made for each entry, so a file "a/b" needs no entry for "a" before it.
        fs::create_directories(path.parent_path());
        if (e.kind == 'd')
            fs::create_directories(path);
        else if (e.kind == 'f')
            writeFile(path, e.content);
        else if (e.kind == 'l')
            fs::create_symlink(e.content, path);
        else
            throw std::logic_error("unknown entry kind");
    }
}

namespace {

std::string contentLine(const std::string& content)
{
    // Only printable ASCII of at most 24 bytes is shown as it is. A line feed would break the
    // one-line-per-entry listing, so "a\n" becomes "<2 bytes ...>" with its CRC-32 in decimal.
    if (content.size() <= 24 && std::all_of(content.begin(), content.end(),
                                            [](char c) { return c >= ' ' && c < 127; }))
        return content;
    return "<" + std::to_string(content.size()) + " bytes " + std::to_string(crcOf(content)) + ">";
}

void listInto(const fs::path& root, const fs::path& folder, std::vector<std::string>& lines)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string rel = entry.path().lexically_relative(root).string();
        // Links must be tested first: is_directory follows them, so a link to a folder would
        // otherwise be listed as a folder and entered.
        if (entry.is_symlink()) {
            lines.push_back("l " + rel + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_directory()) {
            lines.push_back("d " + rel);
            listInto(root, entry.path(), lines);
        } else {
            lines.push_back("f " + rel + ": " + contentLine(readFile(entry.path())));
        }
    }
}

// relative path -> "d" or the file's bytes prefixed by "f", links followed
void collect(const fs::path& root, const fs::path& folder, std::map<std::string, std::string>& out)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string rel = entry.path().lexically_relative(root).string();
        // Following links means a linked folder is compared by its content. The tree must hold no
        // link back to a folder above it, and a dangling link makes readFile throw.
        if (fs::is_directory(entry.path())) {
            out[rel] = "d";
            collect(root, entry.path(), out);
        } else {
            out[rel] = "f" + readFile(entry.path());
        }
    }
}

} // namespace

std::string listTree(const fs::path& root)
{
    std::vector<std::string> lines;
    listInto(root, root, lines);
    // Directory iteration has no specified order, so sorting is what makes listings comparable.
    // The kind letter leads each line, which puts folders before files and files before links.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string treeDifferences(const fs::path& a, const fs::path& b)
{
    if (!fs::is_directory(a) || !fs::is_directory(b))
        return "not two folders: " + a.string() + ", " + b.string() + "\n";
    std::map<std::string, std::string> left, right;
    collect(a, a, left);
    collect(b, b, right);
    std::string report;
    // The first character of each value is its kind, so it is compared before the whole value;
    // otherwise a folder against a file would be reported as differing content.
    for (const auto& [name, what] : left) {
        auto other = right.find(name);
        if (other == right.end())
            report += "Only in " + a.string() + ": " + name + "\n";
        else if (other->second[0] != what[0])
            report += name + " is a " + (what[0] == 'd' ? "folder" : "file") + " in one tree only\n";
        else if (other->second != what)
            report += "Files " + name + " differ\n";
    }
    // Names present on both sides were judged above, which leaves only those missing from the left
    // tree.
    for (const auto& [name, what] : right) {
        if (!left.count(name))
            report += "Only in " + b.string() + ": " + name + "\n";
    }
    return report;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string digits(std::uint64_t value, int width)
{
    std::string text(static_cast<std::size_t>(width), '0');
    // Bit i goes to the i-th place from the right, so digits(5, 8) is "00000101". Bits beyond
    // width are dropped, and width must not exceed 64.
    for (int i = 0; i < width; ++i) {
        if (value & (std::uint64_t(1) << i))
            text[static_cast<std::size_t>(width - 1 - i)] = '1';
    }
    return text;
}

std::string record(std::uint32_t type, std::string_view name)
{
    // The name length has 16 digits, so a name must stay below 65536 bytes. record(2, "lib") takes
    // 16 + 16 + 3 = 35 bytes.
    return digits(type, 16) + digits(name.size(), 16) + std::string(name);
}

std::string fileRecord(std::string_view name, std::string_view content)
{
    // Both lengths precede the name, so the content starts 64 + name.size() bytes into the record.
    return digits(1, 16) + digits(name.size(), 16) + digits(content.size(), 32) + std::string(name) +
           std::string(content);
}

std::string zlibDeflate(std::string_view payload)
{
    z_stream z{};
    // Window bits of 15 select the zlib wrapper: two header bytes before the deflate data and a
    // four-byte Adler-32 after it. Tests that strip or damage the wrapper count on those sizes.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives the worst-case size, which lets a single deflate call with Z_FINISH
    // complete the stream.
    std::string out(deflateBound(&z, payload.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
    z.avail_in = static_cast<uInt>(payload.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}

std::uint32_t crcOf(std::string_view bytes)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    return crc.checksum();
}

std::string archiveFromCompressed(std::string_view compressed)
{
    // The checksum covers the compressed bytes, not the payload, so a test can damage the stream
    // and still give it a matching checksum.
    return digits(crcOf(compressed), 32) + std::string(compressed);
}

std::string archiveFromPayload(std::string_view payload)
{
    return archiveFromCompressed(zlibDeflate(payload));
}

namespace {

void expectedRecords(const fs::path& folder, std::string& payload)
{
    // Nesting is expressed by bracketing: a folder "lib" holding "a.dat" yields record 2 "lib",
    // the file record, then record 3 "lib". Names are therefore bare file names, never paths.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (fs::is_directory(entry.path())) {
            payload += record(2, name);
            expectedRecords(entry.path(), payload);
            payload += record(3, name);
        } else if (fs::is_regular_file(entry.path())) {
            payload += fileRecord(name, readFile(entry.path()));
        }
    }
}

} // namespace

std::string expectedArchive(const fs::path& workingFolder, const std::string& source)
{
    fs::path path = fs::path(source).is_absolute() ? fs::path(source) : workingFolder / source;
    // The root record carries source exactly as given. For a single file, the same text is also
    // the name in its file record.
    std::string payload = record(0, source);
    if (fs::is_directory(path))
        expectedRecords(path, payload);
    else
        payload += fileRecord(source, readFile(path));
    return archiveFromPayload(payload);
}

std::vector<Record> readArchive(std::string_view archive)
{
    auto number = [](std::string_view text) {
        std::uint64_t value = 0;
        for (char c : text) {
            if (c != '0' && c != '1')
                throw std::runtime_error("not a binary digit");
            value = value * 2 + static_cast<std::uint64_t>(c - '0');
        }
        return value;
    };
    if (archive.size() < 32)
        throw std::runtime_error("no checksum");
    std::string_view compressed = archive.substr(32);
    if (number(archive.substr(0, 32)) != crcOf(compressed))
        throw std::runtime_error("checksum differs");

    z_stream z{};
    if (inflateInit2(&z, 15) != Z_OK)
        throw std::runtime_error("inflateInit2");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    std::string payload;
    int result = Z_OK;
    // inflate returns Z_OK while it makes progress. Input that runs out early ends the loop with
    // Z_BUF_ERROR instead of spinning, and the check below then rejects it, as it does bytes left
    // after the stream's end.
    while (result == Z_OK) {
        char block[16384];
        z.next_out = reinterpret_cast<Bytef*>(block);
        z.avail_out = sizeof block;
        result = inflate(&z, Z_NO_FLUSH);
        payload.append(block, sizeof block - z.avail_out);
    }
    std::size_t left = z.avail_in;
    inflateEnd(&z);
    if (result != Z_STREAM_END || left != 0)
        throw std::runtime_error("not exactly one complete zlib stream");

    std::vector<Record> records;
    std::string_view rest = payload;
    // Taking a part also advances rest, so the calls below must stay in field order. The length is
    // checked first because substr would quietly return a shorter part.
    auto take = [&rest](std::size_t n) {
        if (rest.size() < n)
            throw std::runtime_error("record cut short");
        std::string_view part = rest.substr(0, n);
        rest.remove_prefix(n);
        return part;
    };
    while (!rest.empty()) {
        Record r;
        r.type = static_cast<std::uint32_t>(number(take(16)));
        std::size_t nameLength = number(take(16));
        // Only type 1 has a size field; every other type, known or not, is read as a name alone.
        std::size_t size = r.type == 1 ? number(take(32)) : 0;
        r.name = take(nameLength);
        r.content = take(size);
        records.push_back(r);
    }
    return records;
}

std::string describe(const std::vector<Record>& records)
{
    static const char* const kinds[] = {"root", "file", "dir+", "dir-"};
    std::string text;
    for (const Record& r : records) {
        text += r.type < 4 ? kinds[r.type] : "type" + std::to_string(r.type);
        text += " " + r.name;
        if (r.type == 1)
            text += " " + std::to_string(r.content.size());
        text += "\n";
    }
    return text;
}

RunResult runMQZip(const std::vector<std::string>& args, const fs::path& workingFolder)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<char*> argv;
    std::string program = MQZIP_PATH;
    argv.push_back(program.data());
    // argv holds pointers into these strings, so the copies must stay alive and unmoved until the
    // spawn.
    std::vector<std::string> copies = args;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // posix_spawn rather than fork: forking a sanitizer-instrumented test
    // copies its huge shadow mappings, which dominated the suite's time.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe. The duplicate is made before both original ends are
    // closed in the child.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

    // The tool's leaks are checked in-process by the library tests; the
    // exit-time scan in every child run only costs time.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0)
            environment.emplace_back(*e);
    }
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    // Pointers are gathered only once environment is complete, since a growing vector moves its
    // strings. Other variables, such as MQZIP_THREADS, reach the child unchanged.
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t child = -1;
    const int spawnError = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw std::runtime_error("spawn failed");
    }
    ::close(pipeEnds[1]);
    RunResult result;
    char buffer[4096];
    ssize_t n;
    // End of file arrives only when no write end is open, which is why the parent closed its own
    // first. Reading before waitpid keeps a child from blocking on a full pipe.
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit gives its own code; death by signal 11 gives 128 + 11 = 139, so a crash cannot
    // pass for a refusal.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace mqziptest
