// The archive tool: packs a folder tree or one file into an archive file and
// expands such an archive into a folder.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

class MQArchiveReader;
class MQFilePiece;

class MQZip {
public:
    using FreeSpaceProbe = std::function<std::uint64_t(const boost::filesystem::path& folder)>;

    // Bounds the work and the disk an archive can ask for, whatever it claims.
    static constexpr std::uint64_t kDefaultExpansionCap = std::uint64_t(64) << 30;

    // Messages go to out, one line each.
    explicit MQZip(std::ostream& out);

    // The command line: MQZip mode source [destination]; returns the exit status.
    int run(int argc, const char* const argv[]);
    void printUsage();

    // Packing. The returned status is the exit status.
    int compress(const std::string& source, const std::string& destination);
    // Appends the records of a folder's contents, or of one file; 1 when it
    // does not exist. Throws MQZipError when the walk fails.
    int build(const boost::filesystem::path& folder, std::vector<MQFilePiece>& pieces);
    int compress(const boost::filesystem::path& destination, const std::vector<MQFilePiece>& pieces);

    // Expanding: checks the whole archive first, then writes it.
    int decompress(const std::string& archive, const std::string& destination);
    // The first pass: checksum, zlib stream, every record and the total
    // size against the cap and the free space, without writing anything.
    void verify(const boost::filesystem::path& archive, const boost::filesystem::path& destination);
    // The second pass: replays the records onto the file system.
    void writeFiles(const boost::filesystem::path& destination, MQArchiveReader& data);

    void setExpansionCap(std::uint64_t bytes) { mExpansionCap = bytes; }
    void setFreeSpaceProbe(FreeSpaceProbe probe) { mFreeSpace = std::move(probe); }

private:
    struct FolderId;

    int reportFailures(const std::function<int()>& job);
    void walk(const boost::filesystem::path& folder, std::vector<MQFilePiece>& pieces,
              std::vector<FolderId>& open);
    void writeFile(const boost::filesystem::path& target, const MQFilePiece& piece, MQArchiveReader& data);

    std::ostream& mOut;
    std::uint64_t mExpansionCap = kDefaultExpansionCap;
    FreeSpaceProbe mFreeSpace;
};
