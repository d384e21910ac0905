// The archive tool: packs a folder tree or one file into an archive file and
// expands such an archive into a folder.
#include "archive/MQZip.h"

#include "archive/MQArchiveReader.h"
#include "archive/MQArchiveWriter.h"
#include "archive/MQFileReadAhead.h"
#include "archive/MQFilePiece.h"
#include "archive/MQPrintableText.h"
#include "archive/MQRecordPaths.h"
#include "archive/MQStagingWriter.h"
#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

#include <boost/filesystem/operations.hpp>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

[[noreturn]] void fileSystemFailure(const std::string& message)
{
    throw MQZipError(kMQZipFileSystemFailure, message);
}

[[noreturn]] void badRecord(const MQFilePiece& piece, const std::string& what)
{
    throw MQZipError(kMQZipBadContent,
                     "the record at offset " + std::to_string(piece.offset()) + " " + what);
}

void checkNameLength(const std::string& name)
{
    if (name.size() > MQFilePiece::kMaxNameLength)
        throw MQZipError(kMQZipBadContent, "name longer than 65535 bytes: " + name);
}

// The name goes under the folder as text: a leading separator never makes
// it absolute.
std::string joinName(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/' || name.empty() || name.front() == '/')
        return folder + name;
    return folder + '/' + name;
}

// Enters or creates folder, refusing to pass through a link or a file that
// is already there.
void enterFolder(const fs::path& folder)
{
    boost::system::error_code ec;
    fs::file_status status = fs::symlink_status(folder, ec);
    if (status.type() == fs::file_not_found) {
        if (fs::create_directory(folder, ec))
            return;
        boost::system::error_code again;
        status = fs::symlink_status(folder, again);
    }
    if (status.type() == fs::symlink_file)
        fileSystemFailure(folder.string() + " is a symbolic link; not following it");
    if (status.type() != fs::directory_file)
        fileSystemFailure("cannot create the folder " + folder.string() + ": " +
                          (ec ? ec.message() : std::string("something else is in the way")));
}

std::uint64_t freeSpaceAt(const fs::path& folder)
{
    boost::system::error_code ec;
    fs::path place = fs::absolute(folder, ec);
    while (!place.empty()) {
        fs::space_info info = fs::space(place, ec);
        if (!ec)
            return info.available;
        place = place.parent_path();
    }
    return std::numeric_limits<std::uint64_t>::max();
}

MQArchiveReader::RawSource readerOf(MQZipFile& file)
{
    return [&file](char* buffer, std::size_t count) { return file.read(buffer, count); };
}

[[noreturn]] void checksumMismatch(std::uint32_t stored, std::uint32_t computed, const char* why = "")
{
    char text[128];
    std::snprintf(text, sizeof text, "CRC mismatch %lx != %x%s", static_cast<unsigned long>(stored), computed, why);
    throw MQZipError(kMQZipChecksumMismatch, text);
}

// Makes folder and its missing parents; remembers what it made, so that a
// failed expansion leaves not even the destination behind.
class MadeFolders {
public:
    explicit MadeFolders(const fs::path& folder)
    {
        std::vector<fs::path> missing;
        boost::system::error_code ec;
        for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
            if (fs::symlink_status(p, ec).type() != fs::file_not_found)
                break;
            missing.push_back(p);
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (!fs::create_directory(*it, ec) && !fs::is_directory(*it))
                fileSystemFailure("cannot create the folder " + it->string() + ": " +
                                  (ec ? ec.message() : std::string("something else is in the way")));
            mMade.push_back(*it);
        }
        if (!fs::is_directory(folder, ec))
            fileSystemFailure("cannot create the folder " + folder.string() + ": something else is in the way");
    }
    ~MadeFolders()
    {
        if (mKept)
            return;
        boost::system::error_code ec;
        for (auto it = mMade.rbegin(); it != mMade.rend(); ++it)
            fs::remove(*it, ec); // only ever empty folders
    }
    void keep() { mKept = true; }

private:
    std::vector<fs::path> mMade;
    bool mKept = false;
};

// The staging folder inside the destination, removed whatever happens.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& destination)
    {
        std::string pattern = (destination / ".mqzip-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            fileSystemFailure("cannot create a staging folder in " + destination.string() + ": " +
                              std::strerror(errno));
        mPath = pattern;
    }
    ~StagingFolder()
    {
        boost::system::error_code ec;
        fs::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// Hands a file record's content to the writer in pieces.
void stageContent(MQStagingWriter& writer, const std::string& staged, const std::string& shown,
                  const MQFilePiece& piece, MQArchiveReader& data)
{
    std::uint64_t left = piece.size();
    bool first = true;
    do {
        std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, MQStagingWriter::kChunk));
        left -= count;
        char* room = first ? writer.startFile(staged, shown, count, left == 0) : writer.addBytes(count, left == 0);
        if (data.read(room, count) < count)
            badRecord(piece, "is cut short");
        first = false;
    } while (left > 0);
}

} // namespace

struct MQZip::FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

MQZip::MQZip(std::ostream& out) : mOut(out), mFreeSpace(freeSpaceAt), mThreads(MQArchiveWriter::defaultThreads()) {}

int MQZip::run(int argc, const char* const argv[])
{
    if (argc < 3 || std::string_view(argv[1]) == "-h") {
        printUsage();
        return kMQZipSuccess;
    }
    std::string mode = argv[1];
    std::string source = argv[2];
    std::string destination = argc > 3 ? argv[3] : "";
    if (mode == "-d")
        return decompress(source, destination);
    return compress(source, destination);
}

void MQZip::printUsage()
{
    mOut << "MQZip: -[cd] source [destination]\n"
         << "\t-d\tdecompress\n"
         << "\t-c\tcompress\n";
}

int MQZip::reportFailures(const std::function<int()>& job)
{
    try {
        return job();
    } catch (const MQZipError& error) {
        mOut << "ERROR: " << MQPrintableText(error.what()) << '\n';
        return error.status();
    } catch (const fs::filesystem_error& error) {
        mOut << "ERROR: " << MQPrintableText(error.what()) << '\n';
    } catch (const std::bad_alloc&) {
        mOut << "ERROR: out of memory\n";
    } catch (const std::exception& error) {
        mOut << "ERROR: " << MQPrintableText(error.what()) << '\n';
    }
    return kMQZipFileSystemFailure;
}

int MQZip::compress(const std::string& source, const std::string& destination)
{
    return reportFailures([&] {
        mOut << "Compress Build: Traverse -> " << MQPrintableText(source) << '\n';
        boost::system::error_code ec;
        if (source.empty() || !fs::exists(source, ec)) {
            if (ec && ec != boost::system::errc::no_such_file_or_directory)
                fileSystemFailure("cannot examine " + source + ": " + ec.message());
            return int(kMQZipMissingOrExisting);
        }
        checkNameLength(source);

        std::vector<MQFilePiece> pieces;
        pieces.emplace_back(kMQPieceRoot, source, source);
        mOut << "Root Name " << MQPrintableText(source) << '\n';
        if (int status = build(source, pieces))
            return status;

        // The list is complete before the archive exists, so an archive
        // made inside the source is not packed into itself.
        std::string archive = destination.empty() ? source + "Update.zip" : destination;
        return compress(fs::path(archive), pieces);
    });
}

int MQZip::build(const fs::path& folder, std::vector<MQFilePiece>& pieces)
{
    boost::system::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_not_found)
        return kMQZipMissingOrExisting;
    if (status.type() == fs::status_error)
        fileSystemFailure("cannot examine " + folder.string() + ": " + ec.message());

    if (status.type() != fs::directory_file && status.type() != fs::regular_file)
        throw MQZipError(kMQZipMissingOrExisting, folder.string() + " is not a regular file or a folder");
    if (status.type() != fs::directory_file) {
        checkNameLength(folder.string());
        if (fs::file_size(folder) > MQFilePiece::kMaxFileSize)
            throw MQZipError(kMQZipBadContent, "file of 4 GiB or more: " + folder.string());
        pieces.emplace_back(kMQPieceFile, folder.string(), folder);
        return kMQZipSuccess;
    }

    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        fileSystemFailure("cannot examine " + folder.string() + ": " + std::strerror(errno));
    std::vector<FolderId> open{{info.st_dev, info.st_ino}};
    walk(folder, pieces, open);
    return kMQZipSuccess;
}

void MQZip::walk(const fs::path& folder, std::vector<MQFilePiece>& pieces, std::vector<FolderId>& open)
{
    // Entries are examined relative to the open folder: no path is looked
    // up again from its start.
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        fileSystemFailure("cannot list the folder " + folder.string() + ": " + std::strerror(errno));
    while (true) {
        errno = 0;
        const dirent* found = ::readdir(listing.get());
        if (!found) {
            if (errno != 0)
                fileSystemFailure("cannot list the folder " + folder.string() + ": " + std::strerror(errno));
            break;
        }
        std::string name = found->d_name;
        if (name == "." || name == "..")
            continue;
        fs::path entry = folder / name;
        // Links are followed: an entry is what it points to.
        struct stat info {};
        if (::fstatat(::dirfd(listing.get()), found->d_name, &info, 0) != 0) {
            if (errno == ELOOP || errno == ENOENT || errno == ENOTDIR)
                continue; // a link that leads nowhere
            fileSystemFailure("cannot examine " + entry.string() + ": " + std::strerror(errno));
        }

        if (S_ISDIR(info.st_mode)) {
            checkNameLength(name);
            FolderId id{info.st_dev, info.st_ino};
            if (std::find(open.begin(), open.end(), id) != open.end())
                fileSystemFailure("symbolic link loop: " + entry.string() +
                                  " leads back into a folder being packed");
            pieces.emplace_back(kMQPieceDirectoryStart, name, entry);
            open.push_back(id);
            walk(entry, pieces, open);
            open.pop_back();
            pieces.emplace_back(kMQPieceDirectoryEnd, std::move(name), std::move(entry));
        } else if (S_ISREG(info.st_mode)) {
            checkNameLength(name);
            if (static_cast<std::uint64_t>(info.st_size) > MQFilePiece::kMaxFileSize)
                throw MQZipError(kMQZipBadContent, "file of 4 GiB or more: " + entry.string());
            mOut << "Registering -> " << MQPrintableText(entry.string()) << '\n';
            pieces.emplace_back(kMQPieceFile, std::move(name), std::move(entry));
        }
        // Devices, sockets and pipes are left out.
    }
}

int MQZip::compress(const fs::path& destination, const std::vector<MQFilePiece>& pieces)
{
    return reportFailures([&] {
        mOut << "Compress Archive: Out -> " << MQPrintableText(destination.string()) << '\n';
        boost::system::error_code ec;
        fs::file_status status = fs::symlink_status(destination, ec);
        if (status.type() == fs::status_error)
            fileSystemFailure("cannot examine " + destination.string() + ": " + ec.message());
        if (status.type() != fs::file_not_found) {
            mOut << "output file name exists, aborting\n";
            return int(kMQZipMissingOrExisting);
        }

        MQArchiveWriter writer(destination, mThreads);
        MQFileReadAhead files(pieces);
        for (const MQFilePiece& piece : pieces)
            piece.writeToStream(writer, mOut, files);
        if (!writer.commit()) {
            mOut << "output file name exists, aborting\n";
            return int(kMQZipMissingOrExisting);
        }
        return int(kMQZipSuccess);
    });
}

// What the archive places, in the order it first names it: folders and
// files as one part under their folder, each once however often it is named.
class MQZip::Plan {
public:
    static constexpr std::uint32_t kDestination = std::numeric_limits<std::uint32_t>::max();

    struct Entry {
        std::uint32_t parent;
        std::string name;
        bool file;
    };

    // The entry's index; added tells whether it is new.
    std::uint32_t add(std::uint32_t parent, std::string_view name, bool file, bool& added)
    {
        auto found = mIndex.find({parent, name});
        added = found == mIndex.end();
        if (!added)
            return found->second;
        auto index = static_cast<std::uint32_t>(mEntries.size());
        if (index == kDestination)
            throw MQZipError(kMQZipBadContent, "the archive holds too many entries");
        mEntries.push_back({parent, std::string(name), file});
        mIndex.emplace(std::make_pair(parent, std::string_view(mEntries.back().name)), index);
        return index;
    }

    const std::deque<Entry>& entries() const { return mEntries; }

    // The entry's parts joined by "/", relative to the destination.
    std::string pathOf(std::uint32_t index) const
    {
        std::vector<const std::string*> parts;
        for (; index != kDestination; index = mEntries[index].parent)
            parts.push_back(&mEntries[index].name);
        std::string path;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!path.empty())
                path += '/';
            path += **it;
        }
        return path;
    }

private:
    // A deque keeps the names in place, so the index can view them.
    std::deque<Entry> mEntries;
    std::map<std::pair<std::uint32_t, std::string_view>, std::uint32_t> mIndex;
};

int MQZip::decompress(const std::string& archive, const std::string& destination)
{
    return reportFailures([&] {
        mOut << "Decompress Archive: In -> " << MQPrintableText(archive) << '\n';
        boost::system::error_code ec;
        if (archive.empty() || !fs::exists(archive, ec)) {
            mOut << "cannot find input file, aborting\n";
            return int(kMQZipMissingOrExisting);
        }
        std::string folder = destination.empty() ? std::string(".") : destination;

        // Both passes read the one open file, so the bytes checked are the
        // bytes written out, whatever happens to the path meanwhile.
        MQZipFile file = MQZipFile::openRegularForReading(archive);
        std::uint32_t checked = checkChecksum(file);
        if (mBetweenPasses)
            mBetweenPasses();
        file.rewind();
        std::uint64_t room = mFreeSpace(folder);

        MadeFolders made(folder);
        StagingFolder staging(folder);
        Plan plan;
        MQArchiveReader data(readerOf(file));
        stage(data, checked, staging.path(), folder, room, plan);
        made.keep();
        writeFiles(staging.path(), folder, plan);
        return int(kMQZipSuccess);
    });
}

std::uint32_t MQZip::checkChecksum(MQZipFile& archive)
{
    MQArchiveReader reader(readerOf(archive));
    std::uint32_t computed = reader.finishChecksum();
    if (computed != reader.storedChecksum())
        checksumMismatch(reader.storedChecksum(), computed);
    return computed;
}

void MQZip::stage(MQArchiveReader& data, std::uint32_t checked, const std::string& staging,
                  const std::string& destination, std::uint64_t room, Plan& plan)
{
    // Bytes that changed since the checksum pass usually break the stream
    // too; the checksum still decides what is reported.
    std::optional<MQZipError> problem;
    std::uint64_t contentBytes = 0;
    MQStagingWriter writer;
    try {
        MQRecordPaths paths(staging.size());
        std::vector<std::uint32_t> open{Plan::kDestination};
        MQFilePiece piece;
        while (piece.readFromStream(data)) {
            if (data.inflatedCount() + piece.size() > mExpansionCap)
                throw MQZipError(kMQZipBadContent, "the archive expands to more than " +
                                                       std::to_string(mExpansionCap) + " bytes");
            MQRecordPaths::Placed placed = paths.place(piece);
            open.resize(std::min(open.size(), paths.openFolders()));
            if (placed == MQRecordPaths::kFile)
                contentBytes += piece.size();
            // Past the free space nothing more is staged, but the records
            // are still read to tell how much the archive needs.
            bool staged = placed != MQRecordPaths::kNothing && contentBytes <= room;
            if (staged) {
                const std::string& path = paths.path();
                std::uint32_t parent = open.back();
                std::size_t from = paths.newPartsFrom();
                while (from < path.size()) {
                    std::size_t end = std::min(path.find('/', from), path.size());
                    bool file = placed == MQRecordPaths::kFile && end == path.size();
                    bool added = false;
                    std::uint32_t index = plan.add(parent, std::string_view(path).substr(from, end - from), file, added);
                    std::string shown = joinName(destination, path.substr(0, end));
                    if (plan.entries()[index].file != file)
                        fileSystemFailure((file ? "cannot write " : "cannot create the folder ") + shown +
                                          ": something else is in the way");
                    if (file)
                        stageContent(writer, staging + '/' + path, shown, piece, data);
                    else if (added)
                        writer.makeFolder(staging + '/' + path.substr(0, end), shown);
                    parent = index;
                    from = end + 1;
                }
                if (placed == MQRecordPaths::kFolder)
                    open.push_back(parent);
            }
            if (!staged || placed != MQRecordPaths::kFile) {
                if (data.skip(piece.size()) < piece.size())
                    badRecord(piece, "is cut short");
            }
        }
    } catch (const MQZipError& error) {
        if (error.status() != kMQZipBadContent)
            throw;
        problem = error;
    }
    if (!problem)
        writer.finish();

    std::uint32_t computed = data.finishChecksum();
    if (computed != checked || data.storedChecksum() != checked)
        checksumMismatch(checked, computed, ": the archive changed while it was being read");
    if (problem)
        throw *problem;
    if (contentBytes > room)
        fileSystemFailure("the archive needs " + std::to_string(contentBytes) + " bytes but " + destination +
                          " has only " + std::to_string(room) + " free");
}

void MQZip::checkDestination(const std::string& destination, const Plan& plan)
{
    // Every place is looked at before the first move, while the staging
    // folder still holds everything: a conflict then changes nothing.
    const std::deque<Plan::Entry>& entries = plan.entries();
    std::vector<bool> arrives(entries.size(), false); // inside a folder that moves in whole
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Plan::Entry& entry = entries[i];
        if (entry.parent != Plan::kDestination && arrives[entry.parent]) {
            arrives[i] = true;
            continue;
        }
        const std::string target = joinName(destination, plan.pathOf(i));
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT)
                fileSystemFailure("cannot examine " + target + ": " + std::strerror(errno));
            arrives[i] = !entry.file;
            continue;
        }
        if (entry.file) {
            // A link at a file's name is replaced, never followed.
            if (S_ISDIR(info.st_mode) || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
                fileSystemFailure("cannot write " + target + ": something else is in the way");
        } else if (S_ISLNK(info.st_mode)) {
            fileSystemFailure(target + " is a symbolic link; not following it");
        } else if (!S_ISDIR(info.st_mode)) {
            fileSystemFailure("cannot create the folder " + target + ": something else is in the way");
        }
    }
}

void MQZip::writeFiles(const std::string& staging, const std::string& destination, const Plan& plan)
{
    mOut << "Decompress Build: Out -> " << MQPrintableText(destination) << '\n';
    const std::deque<Plan::Entry>& entries = plan.entries();
    checkDestination(destination, plan);
    // Entries that arrived inside a folder moved there whole.
    std::vector<bool> inPlace(entries.size(), false);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const Plan::Entry& entry = entries[i];
        std::string path = plan.pathOf(i);
        std::string target = joinName(destination, path);
        if (entry.file)
            mOut << "Writing... " << MQPrintableText(target) << '\n';
        if (entry.parent != Plan::kDestination && inPlace[entry.parent]) {
            inPlace[i] = true;
            continue;
        }
        std::string staged = staging + '/' + path;
        struct stat info {};
        bool exists = ::lstat(target.c_str(), &info) == 0;
        if (!exists && errno != ENOENT)
            fileSystemFailure("cannot examine " + target + ": " + std::strerror(errno));
        if (!entry.file) {
            if (!exists && ::rename(staged.c_str(), target.c_str()) == 0) {
                inPlace[i] = true;
                continue;
            }
            // Already there (or just made by someone else): only a real
            // folder is entered.
            enterFolder(target);
            continue;
        }
        // A file that replaces another keeps its permissions; the temporary
        // name and the rename keep a link planted at the name harmless.
        if (exists && S_ISREG(info.st_mode) && ::chmod(staged.c_str(), info.st_mode & 0777) != 0)
            fileSystemFailure("cannot write " + target + ": " + std::strerror(errno));
        if (std::rename(staged.c_str(), target.c_str()) != 0)
            fileSystemFailure("cannot write " + target + ": " + std::strerror(errno));
    }
}
