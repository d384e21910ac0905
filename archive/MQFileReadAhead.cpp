// Reads the files of a piece list ahead on a thread of its own.
#include "archive/MQFileReadAhead.h"

#include "archive/MQFilePiece.h"
#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <algorithm>

namespace {

constexpr std::size_t kQueueBytes = 8 << 20;
constexpr std::size_t kQueueChunks = 4096;

} // namespace

MQFileReadAhead::MQFileReadAhead(const std::vector<MQFilePiece>& pieces)
    : mQueue(kQueueChunks, kQueueBytes), mThread([this, &pieces] { run(pieces); })
{
}

MQFileReadAhead::~MQFileReadAhead()
{
    mQueue.cancel();
    mThread.join();
}

MQFileReadAhead::Chunk MQFileReadAhead::next()
{
    std::optional<Chunk> chunk = mQueue.pop();
    if (!chunk)
        throw MQZipError(kMQZipFileSystemFailure, "the files to pack ran out");
    return std::move(*chunk);
}

void MQFileReadAhead::run(const std::vector<MQFilePiece>& pieces)
{
    for (const MQFilePiece& piece : pieces) {
        if (piece.type() != kMQPieceFile)
            continue;
        Chunk chunk;
        try {
            // Never waits on a pipe put in a file's place since the walk.
            MQZipFile file = MQZipFile::openRegularForReading(piece.path());
            std::uint64_t size = file.size();
            chunk.size = size;
            // A file too large for its record is refused by the writer, from the size alone.
            std::uint64_t left = size > MQFilePiece::kMaxFileSize ? 0 : size;
            while (true) {
                std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
                chunk.bytes.resize(want);
                std::size_t got = 0;
                while (got < want) {
                    std::size_t n = file.read(chunk.bytes.data() + got, want - got);
                    if (n == 0)
                        break;
                    got += n;
                }
                chunk.bytes.resize(got);
                left -= got;
                if (got < want || left == 0) {
                    char extra;
                    // One byte more than announced also means the file changed.
                    chunk.changed = got < want || file.read(&extra, 1) != 0;
                    chunk.last = true;
                }
                bool last = chunk.last;
                std::size_t bytes = chunk.bytes.size();
                if (!mQueue.push(std::move(chunk), bytes))
                    return;
                if (last)
                    break;
                chunk = Chunk();
            }
        } catch (...) {
            chunk = Chunk();
            chunk.failure = std::current_exception();
            chunk.last = true;
            if (!mQueue.push(std::move(chunk), 0))
                return;
        }
    }
    mQueue.endInput();
}
