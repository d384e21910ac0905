// Writes an archive file: the checksum text, then one zlib stream of the
// records, built in a temporary file beside the destination.
#include "archive/MQArchiveWriter.h"

#include "archive/MQFilePiece.h"
#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <boost/iostreams/filter/zlib.hpp>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The compressor hands out blocks of 64 KiB.
constexpr std::size_t kBlock = 64 * 1024;

boost::iostreams::zlib_params archiveParams()
{
    // zlib's defaults, spelled out because they are part of the format: level
    // -1, deflate, a 15-bit window with the zlib header and trailer, memory
    // level 8, default strategy.
    boost::iostreams::zlib_params params;
    params.level = boost::iostreams::zlib::default_compression;
    params.method = boost::iostreams::zlib::deflated;
    params.window_bits = 15;
    params.mem_level = 8;
    params.strategy = boost::iostreams::zlib::default_strategy;
    params.noheader = false;
    params.calculate_crc = false;
    return params;
}

boost::filesystem::path folderOf(const boost::filesystem::path& file)
{
    boost::filesystem::path folder = file.parent_path();
    return folder.empty() ? boost::filesystem::path(".") : folder;
}

// Moves from into to unless to exists; false when it does.
bool moveWithoutReplacing(const boost::filesystem::path& from, const boost::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        throw MQZipError(kMQZipFileSystemFailure,
                         "cannot move the archive to " + to.string() + ": " + std::strerror(errno));
    // A file system without the no-replace rename: a hard link fails just as
    // well on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return false;
    boost::system::error_code ec;
    if (boost::filesystem::symlink_status(to, ec).type() != boost::filesystem::file_not_found)
        return false;
    boost::filesystem::rename(from, to, ec);
    if (ec)
        throw MQZipError(kMQZipFileSystemFailure,
                         "cannot move the archive to " + to.string() + ": " + ec.message());
    return true;
}

} // namespace

struct MQArchiveWriter::Impl {
    explicit Impl(const boost::filesystem::path& destination)
        : destination(destination), file(MQZipFile::createTemporaryIn(folderOf(destination))),
          compressor(archiveParams(), kBlock)
    {
    }

    void drain()
    {
        file.write(out, used);
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(out), static_cast<uInt>(used));
        used = 0;
    }

    boost::filesystem::path destination;
    MQZipFile file;
    boost::iostreams::zlib_compressor compressor;
    char out[kBlock];
    std::size_t used = 0;
    uLong crc = ::crc32(0, nullptr, 0);
    bool committed = false;
};

MQArchiveWriter::MQArchiveWriter(const boost::filesystem::path& destination)
    : mImpl(std::make_unique<Impl>(destination))
{
    // Room for the checksum text, filled in once the stream is complete.
    std::string placeholder(kChecksumDigits, '0');
    mImpl->file.write(placeholder.data(), placeholder.size());
}

MQArchiveWriter::~MQArchiveWriter()
{
    if (!mImpl->committed) {
        boost::filesystem::path temporary = mImpl->file.path();
        mImpl.reset();
        boost::system::error_code ec;
        boost::filesystem::remove(temporary, ec);
    }
}

const boost::filesystem::path& MQArchiveWriter::temporaryPath() const
{
    return mImpl->file.path();
}

void MQArchiveWriter::write(const char* data, std::size_t count)
{
    auto& zlib = mImpl->compressor.filter();
    const char* end = data + count;
    while (data != end) {
        char* dest = mImpl->out + mImpl->used;
        zlib.filter(data, end, dest, mImpl->out + kBlock, false);
        mImpl->used = static_cast<std::size_t>(dest - mImpl->out);
        if (mImpl->used == kBlock)
            mImpl->drain();
    }
}

bool MQArchiveWriter::commit()
{
    auto& zlib = mImpl->compressor.filter();
    bool more = true;
    while (more) {
        if (mImpl->used == kBlock)
            mImpl->drain();
        const char* none = mImpl->out;
        char* dest = mImpl->out + mImpl->used;
        more = zlib.filter(none, none, dest, mImpl->out + kBlock, true);
        mImpl->used = static_cast<std::size_t>(dest - mImpl->out);
    }
    mImpl->drain();

    std::string checksum;
    MQFilePiece::appendDigits(checksum, mImpl->crc, kChecksumDigits);
    mImpl->file.writeAt(0, checksum.data(), checksum.size());
    mImpl->file.close();

    if (!moveWithoutReplacing(mImpl->file.path(), mImpl->destination))
        return false;
    mImpl->committed = true;
    return true;
}
