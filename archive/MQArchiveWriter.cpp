// Writes an archive file: the checksum text, then one zlib stream of the
// records, built in a temporary file beside the destination.
#include "archive/MQArchiveWriter.h"

#include "archive/MQFilePiece.h"
#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// The stream is cut into pieces of this many inflated bytes, each deflated on
// its own; the cut depends on the bytes alone, never on the threads.
constexpr std::size_t kPiece = 128 * 1024;
// Each piece starts with the window of the bytes before it, so that the cuts
// cost next to nothing in size.
constexpr std::size_t kWindow = 32 * 1024;
// The file is written in blocks of this size.
constexpr std::size_t kBlock = 64 * 1024;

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

// One piece on its way through a worker.
struct Piece {
    std::shared_ptr<const std::string> input;
    std::shared_ptr<const std::string> before; // the piece ahead, for its window
    bool last = false;
    std::string output;
    uLong adler = 0;
    bool done = false;
    bool failed = false;
};

// Raw deflate of one piece with the format's settings (zlib's default level,
// a 15-bit window, memory level 8, default strategy). A piece ends on a byte
// boundary (an empty stored block) so that the next one's bits follow it;
// only the last one ends the stream.
class PieceDeflater {
public:
    PieceDeflater()
    {
        if (::deflateInit2(&mZ, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~PieceDeflater() { ::deflateEnd(&mZ); }
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    bool deflate(Piece& piece)
    {
        if (::deflateReset(&mZ) != Z_OK)
            return false;
        const std::string& in = *piece.input;
        if (piece.before) {
            const std::string& window = *piece.before;
            const std::size_t take = std::min(window.size(), kWindow);
            if (::deflateSetDictionary(&mZ, reinterpret_cast<const Bytef*>(window.data() + window.size() - take),
                                       static_cast<uInt>(take)) != Z_OK)
                return false;
        }
        piece.output.resize(::deflateBound(&mZ, static_cast<uLong>(in.size())) + 16);
        mZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        mZ.avail_in = static_cast<uInt>(in.size());
        const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
        std::size_t used = 0;
        while (true) {
            mZ.next_out = reinterpret_cast<Bytef*>(piece.output.data() + used);
            mZ.avail_out = static_cast<uInt>(piece.output.size() - used);
            const int result = ::deflate(&mZ, flush);
            used = piece.output.size() - mZ.avail_out;
            if (result == Z_STREAM_ERROR)
                return false;
            // A flushed piece is complete once deflate leaves room over.
            if (piece.last ? result == Z_STREAM_END : mZ.avail_out != 0)
                break;
            piece.output.resize(piece.output.size() * 2);
        }
        piece.output.resize(used);
        piece.adler = ::adler32(::adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(in.data()),
                                static_cast<uInt>(in.size()));
        return true;
    }

private:
    z_stream mZ{};
};

} // namespace

struct MQArchiveWriter::Impl {
    Impl(const boost::filesystem::path& destination, unsigned threads)
        : destination(destination), file(MQZipFile::createTemporaryIn(folderOf(destination))),
          inFlightLimit(2 * std::size_t(std::max(threads, 1u)))
    {
        current.reserve(kPiece);
        for (unsigned i = 0; i < std::max(threads, 1u); ++i)
            workers.emplace_back([this] { work(); });
    }

    ~Impl()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quitting = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    void work()
    {
        std::unique_ptr<PieceDeflater> deflater;
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return quitting || !waiting.empty(); });
            if (quitting)
                return;
            std::shared_ptr<Piece> piece = waiting.front();
            waiting.pop_front();
            lock.unlock();
            bool ok = false;
            try {
                if (!deflater)
                    deflater = std::make_unique<PieceDeflater>();
                ok = deflater->deflate(*piece);
            } catch (const std::bad_alloc&) {
                ok = false;
            }
            lock.lock();
            piece->done = true;
            piece->failed = !ok;
            finished.notify_all();
        }
    }

    // Hands the bytes gathered so far to the workers; past the limit of
    // pieces in flight, writes the oldest first.
    void submit(bool last)
    {
        auto piece = std::make_shared<Piece>();
        piece->input = std::make_shared<const std::string>(std::move(current));
        piece->before = previous;
        piece->last = last;
        previous = piece->input;
        current = std::string();
        current.reserve(kPiece);
        while (inFlight.size() >= inFlightLimit)
            writeOldest();
        inFlight.push_back(piece);
        {
            std::lock_guard<std::mutex> lock(mutex);
            waiting.push_back(piece);
        }
        wake.notify_one();
    }

    // Pieces go to the file in stream order, whichever worker ends first.
    void writeOldest()
    {
        std::shared_ptr<Piece> piece = inFlight.front();
        inFlight.pop_front();
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return piece->done; });
        }
        if (piece->failed)
            throw MQZipError(kMQZipFileSystemFailure, "the compressor failed");
        append(piece->output.data(), piece->output.size());
        adler = ::adler32_combine(adler, piece->adler, static_cast<z_off_t>(piece->input->size()));
    }

    void append(const char* data, std::size_t count)
    {
        while (count > 0) {
            const std::size_t take = std::min(count, kBlock - out.size());
            out.append(data, take);
            data += take;
            count -= take;
            if (out.size() == kBlock)
                drain();
        }
    }

    void drain()
    {
        file.write(out.data(), out.size());
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
        out.clear();
    }

    boost::filesystem::path destination;
    MQZipFile file;
    std::string current;
    std::shared_ptr<const std::string> previous;
    std::deque<std::shared_ptr<Piece>> inFlight; // stream order
    const std::size_t inFlightLimit;
    std::string out;
    uLong crc = ::crc32(0, nullptr, 0);
    uLong adler = ::adler32(0, nullptr, 0);
    bool committed = false;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<std::shared_ptr<Piece>> waiting;
    bool quitting = false;
    std::vector<std::thread> workers;
};

unsigned MQArchiveWriter::defaultThreads()
{
    return std::max(std::thread::hardware_concurrency(), 1u);
}

MQArchiveWriter::MQArchiveWriter(const boost::filesystem::path& destination, unsigned threads)
    : mImpl(std::make_unique<Impl>(destination, threads))
{
    // Room for the checksum text, filled in once the stream is complete;
    // then the zlib header of the default level.
    std::string placeholder(kChecksumDigits, '0');
    mImpl->file.write(placeholder.data(), placeholder.size());
    const char header[2] = {'\x78', '\x9c'};
    mImpl->append(header, sizeof header);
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
    while (count > 0) {
        const std::size_t take = std::min(count, kPiece - mImpl->current.size());
        mImpl->current.append(data, take);
        data += take;
        count -= take;
        if (mImpl->current.size() == kPiece)
            mImpl->submit(false);
    }
}

bool MQArchiveWriter::commit()
{
    mImpl->submit(true);
    while (!mImpl->inFlight.empty())
        mImpl->writeOldest();
    const uLong adler = mImpl->adler;
    const char trailer[4] = {char(adler >> 24), char(adler >> 16), char(adler >> 8), char(adler)};
    mImpl->append(trailer, sizeof trailer);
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
