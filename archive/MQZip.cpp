// The archive tool: packs a folder tree or one file into an archive file and
// expands such an archive into a folder.
#include "archive/MQZip.h"

#include "archive/MQArchiveReader.h"
#include "archive/MQArchiveWriter.h"
#include "archive/MQFilePiece.h"
#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

#include <boost/filesystem/operations.hpp>
#include <sys/stat.h>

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

// The parts of a name between separators, without empty and "." parts.
std::vector<std::string_view> folderParts(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

// A name may only lead into the folder it is placed in.
void checkSafeName(const MQFilePiece& piece)
{
    const std::string& name = piece.name();
    if (name.find('\0') != std::string::npos)
        badRecord(piece, "has a name with a zero byte");
    for (std::string_view part : folderParts(name)) {
        if (part == "..")
            badRecord(piece, "has a name that leads out of the destination: " + name);
    }
    if (piece.type() == kMQPieceFile) {
        std::string_view last = std::string_view(name).substr(name.rfind('/') + 1);
        if (last.empty() || last == ".")
            badRecord(piece, "names no file: " + name);
    }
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

fs::path enterFolders(const std::string& base, std::string_view name)
{
    fs::path folder(base);
    for (std::string_view part : folderParts(name)) {
        folder /= std::string(part);
        enterFolder(folder);
    }
    return folder;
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

// Removes a half-written file unless it was moved into place.
class RemoveUnlessKept {
public:
    explicit RemoveUnlessKept(fs::path path) : mPath(std::move(path)) {}
    ~RemoveUnlessKept()
    {
        if (!mKept) {
            boost::system::error_code ec;
            fs::remove(mPath, ec);
        }
    }
    void keep() { mKept = true; }

private:
    fs::path mPath;
    bool mKept = false;
};

} // namespace

struct MQZip::FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

MQZip::MQZip(std::ostream& out) : mOut(out), mFreeSpace(freeSpaceAt) {}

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
        mOut << "ERROR: " << error.what() << '\n';
        return error.status();
    } catch (const fs::filesystem_error& error) {
        mOut << "ERROR: " << error.what() << '\n';
    } catch (const std::bad_alloc&) {
        mOut << "ERROR: out of memory\n";
    } catch (const std::exception& error) {
        mOut << "ERROR: " << error.what() << '\n';
    }
    return kMQZipFileSystemFailure;
}

int MQZip::compress(const std::string& source, const std::string& destination)
{
    return reportFailures([&] {
        mOut << "Compress Build: Traverse -> " << source << '\n';
        boost::system::error_code ec;
        if (source.empty() || !fs::exists(source, ec)) {
            if (ec && ec != boost::system::errc::no_such_file_or_directory)
                fileSystemFailure("cannot examine " + source + ": " + ec.message());
            return int(kMQZipMissingOrExisting);
        }
        checkNameLength(source);

        std::vector<MQFilePiece> pieces;
        pieces.emplace_back(kMQPieceRoot, source, source);
        mOut << "Root Name " << source << '\n';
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

    if (status.type() != fs::directory_file) {
        checkNameLength(folder.string());
        if (status.type() == fs::regular_file && fs::file_size(folder) > MQFilePiece::kMaxFileSize)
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
    boost::system::error_code ec;
    for (fs::directory_iterator it(folder, ec);; it.increment(ec)) {
        if (ec)
            fileSystemFailure("cannot list the folder " + folder.string() + ": " + ec.message());
        if (it == fs::directory_iterator())
            break;

        const fs::path& entry = it->path();
        std::string name = entry.filename().string();
        // Links are followed: an entry is what it points to.
        struct stat info {};
        if (::stat(entry.c_str(), &info) != 0) {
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
            pieces.emplace_back(kMQPieceDirectoryEnd, name, entry);
        } else if (S_ISREG(info.st_mode)) {
            checkNameLength(name);
            if (static_cast<std::uint64_t>(info.st_size) > MQFilePiece::kMaxFileSize)
                throw MQZipError(kMQZipBadContent, "file of 4 GiB or more: " + entry.string());
            pieces.emplace_back(kMQPieceFile, name, entry);
            mOut << "Registering -> " << entry.string() << '\n';
        }
        // Devices, sockets and pipes are left out.
    }
}

int MQZip::compress(const fs::path& destination, const std::vector<MQFilePiece>& pieces)
{
    return reportFailures([&] {
        mOut << "Compress Archive: Out -> " << destination.string() << '\n';
        boost::system::error_code ec;
        fs::file_status status = fs::symlink_status(destination, ec);
        if (status.type() == fs::status_error)
            fileSystemFailure("cannot examine " + destination.string() + ": " + ec.message());
        if (status.type() != fs::file_not_found) {
            mOut << "output file name exists, aborting\n";
            return int(kMQZipMissingOrExisting);
        }

        MQArchiveWriter writer(destination);
        for (const MQFilePiece& piece : pieces)
            piece.writeToStream(writer, mOut);
        if (!writer.commit()) {
            mOut << "output file name exists, aborting\n";
            return int(kMQZipMissingOrExisting);
        }
        return int(kMQZipSuccess);
    });
}

int MQZip::decompress(const std::string& archive, const std::string& destination)
{
    return reportFailures([&] {
        mOut << "Decompress Archive: In -> " << archive << '\n';
        boost::system::error_code ec;
        if (archive.empty() || !fs::exists(archive, ec)) {
            mOut << "cannot find input file, aborting\n";
            return int(kMQZipMissingOrExisting);
        }
        fs::path folder = destination.empty() ? fs::path(".") : fs::path(destination);

        verify(archive, folder);

        MQZipFile file = MQZipFile::openForReading(archive);
        MQArchiveReader data(readerOf(file));
        writeFiles(folder, data);
        return int(kMQZipSuccess);
    });
}

void MQZip::verify(const fs::path& archive, const fs::path& destination)
{
    MQZipFile file = MQZipFile::openForReading(archive);
    MQArchiveReader reader(readerOf(file));

    // A damaged archive usually fails inside the stream as well; the
    // checksum still decides what is reported.
    std::optional<MQZipError> problem;
    std::uint64_t contentBytes = 0;
    try {
        MQFilePiece piece;
        while (piece.readFromStream(reader)) {
            // Only roots, files and folder starts place their names.
            bool used = !piece.name().empty() && piece.type() < kMQPieceDirectoryEnd;
            if (used)
                checkSafeName(piece);
            if (reader.inflatedCount() + piece.size() > mExpansionCap)
                throw MQZipError(kMQZipBadContent, "the archive expands to more than " +
                                                       std::to_string(mExpansionCap) + " bytes");
            if (reader.skip(piece.size()) < piece.size())
                badRecord(piece, "is cut short");
            if (used)
                contentBytes += piece.size();
        }
    } catch (const MQZipError& error) {
        if (error.status() != kMQZipBadContent)
            throw;
        problem = error;
    }

    std::uint32_t computed = reader.finishChecksum();
    if (computed != reader.storedChecksum()) {
        char text[64];
        std::snprintf(text, sizeof text, "CRC mismatch %lx != %x",
                      static_cast<unsigned long>(reader.storedChecksum()), computed);
        throw MQZipError(kMQZipChecksumMismatch, text);
    }
    if (problem)
        throw *problem;

    std::uint64_t room = mFreeSpace(destination);
    if (contentBytes > room)
        fileSystemFailure("the archive needs " + std::to_string(contentBytes) + " bytes but " +
                          destination.string() + " has only " + std::to_string(room) + " free");
}

void MQZip::writeFiles(const fs::path& destination, MQArchiveReader& data)
{
    mOut << "Decompress Build: Out -> " << destination.string() << '\n';
    boost::system::error_code ec;
    fs::create_directories(destination, ec);
    if (!fs::is_directory(destination))
        fileSystemFailure("cannot create the folder " + destination.string() + ": " +
                          (ec ? ec.message() : std::string("something else is in the way")));

    // The open folders are prefixes of the current one: a stack of lengths
    // keeps memory linear in the depth.
    std::string current = destination.string();
    std::vector<std::size_t> open{current.size()};
    MQFilePiece piece;
    while (piece.readFromStream(data)) {
        const std::string& name = piece.name();
        if (name.empty() || piece.type() > kMQPieceDirectoryEnd) {
            if (data.skip(piece.size()) < piece.size())
                badRecord(piece, "is cut short");
            continue;
        }
        if (piece.type() == kMQPieceDirectoryEnd) {
            // The destination itself is never closed.
            if (open.size() > 1) {
                open.pop_back();
                current.resize(open.back());
            }
            continue;
        }

        checkSafeName(piece);
        if (piece.type() == kMQPieceFile) {
            std::string target = joinName(current, name);
            mOut << "Writing... " << target << '\n';
            std::size_t slash = name.rfind('/');
            fs::path folder = slash == std::string::npos
                                  ? fs::path(current)
                                  : enterFolders(current, std::string_view(name).substr(0, slash));
            writeFile(folder / name.substr(slash + 1), piece, data);
        } else {
            enterFolders(current, name);
            current = joinName(current, name);
            open.push_back(current.size());
        }
    }
}

void MQZip::writeFile(const fs::path& target, const MQFilePiece& piece, MQArchiveReader& data)
{
    // Written under a temporary name and renamed, so a link already at the
    // target is replaced, never followed, and no half file is left behind.
    MQZipFile file = MQZipFile::createTemporaryIn(target.parent_path());
    fs::path temporary = file.path();
    RemoveUnlessKept cleanup(temporary);

    if (data.copyTo(file, piece.size()) < piece.size())
        badRecord(piece, "is cut short");
    file.close();
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        fileSystemFailure("cannot write " + target.string() + ": " + std::strerror(errno));
    cleanup.keep();
}
