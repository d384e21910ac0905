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
class MQZipFile;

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

    // Expanding: the checksum over the stored bytes first, then one inflate
    // into a staging folder inside the destination that checks every record;
    // only when the whole archive checks out are its files moved into place.
    int decompress(const std::string& archive, const std::string& destination);

    // How many threads deflate when packing; the archive is the same for any.
    void setThreads(unsigned threads) { mThreads = threads; }
    void setExpansionCap(std::uint64_t bytes) { mExpansionCap = bytes; }
    void setFreeSpaceProbe(FreeSpaceProbe probe) { mFreeSpace = std::move(probe); }
    // Runs between the checksum pass and the inflating one.
    void setBetweenPasses(std::function<void()> hook) { mBetweenPasses = std::move(hook); }

private:
    struct FolderId;
    class Plan;

    int reportFailures(const std::function<int()>& job);
    void walk(const boost::filesystem::path& folder, std::vector<MQFilePiece>& pieces,
              std::vector<FolderId>& open);
    // Refuses the archive, inflating nothing, when its stored bytes do not
    // match their checksum; returns the checksum.
    std::uint32_t checkChecksum(MQZipFile& archive);
    // The one inflate: every record checked and staged; throws on anything
    // amiss, and when the bytes read are not the ones checked.
    void stage(MQArchiveReader& data, std::uint32_t checked, const std::string& staging,
               const std::string& destination, std::uint64_t room, Plan& plan);
    // Refuses, before anything moves, a destination where a file stands
    // where a folder goes, a folder or other non-file where a file goes, or
    // a symbolic link where a folder goes.
    void checkDestination(const std::string& destination, const Plan& plan);
    // Moves the staged entries into place, in the order the archive names them.
    void writeFiles(const std::string& staging, const std::string& destination, const Plan& plan);


    std::ostream& mOut;
    std::uint64_t mExpansionCap = kDefaultExpansionCap;
    FreeSpaceProbe mFreeSpace;
    std::function<void()> mBetweenPasses;
    unsigned mThreads;
};
