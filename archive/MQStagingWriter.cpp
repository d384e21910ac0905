// Writes the staging tree of an expansion on a thread of its own.
#include "archive/MQStagingWriter.h"

#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBatchBytes = 1 << 20;
constexpr std::size_t kBatchOps = 2048;
constexpr std::size_t kQueueBytes = 8 << 20;
constexpr std::size_t kQueueBatches = 16;

[[noreturn]] void fileSystemFailure(const std::string& message)
{
    throw MQZipError(kMQZipFileSystemFailure, message);
}

// One already there is fine.
void makeStagedFolder(const std::string& staged, const std::string& shown)
{
    if (::mkdir(staged.c_str(), 0777) == 0)
        return;
    // Saved because lstat may overwrite errno. lstat does not follow links, so a symbolic link to
    // a folder counts as something in the way.
    int error = errno;
    struct stat info {};
    if (error == EEXIST && ::lstat(staged.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    fileSystemFailure("cannot create the folder " + shown + ": " +
                      (error == EEXIST ? std::string("something else is in the way") : std::strerror(error)));
}

} // namespace

// The thread starts here and uses the other members at once; mThread is declared last so that they
// are all built before it.
MQStagingWriter::MQStagingWriter()
    : mBatch(std::make_unique<Batch>()), mQueue(kQueueBatches, kQueueBytes), mThread([this] { run(); })
{
}

MQStagingWriter::~MQStagingWriter()
{
    // Cancelling comes before the join, since the thread may be waiting in pop. After finish or a
    // failed send it is already joined.
    mQueue.cancel();
    if (mThread.joinable())
        mThread.join();
}

// Lays out staged, shown and content back to back in the batch and records their lengths in an Op,
// which is how write finds them again. The returned pointer holds only until the next call, which
// may grow the buffer or send it away.
char* MQStagingWriter::add(Kind kind, const std::string& staged, const std::string& shown, std::size_t count,
                           bool last)
{
    // Checked before adding, not after: the caller has yet to fill the room returned, so a batch
    // may only leave on a later call.
    if (mBatch->bytes.size() >= kBatchBytes || mBatch->ops.size() >= kBatchOps)
        send();
    std::string& bytes = mBatch->bytes;
    bytes += staged;
    bytes += shown;
    std::size_t at = bytes.size();
    bytes.resize(at + count);
    mBatch->ops.push_back({kind, staged.size(), shown.size(), count, last});
    return bytes.data() + at;
}

void MQStagingWriter::send()
{
    std::size_t size = mBatch->bytes.size();
    // A refused push here means run stored its failure and cancelled the queue. The join makes
    // sure mFailure is fully written before it is read.
    if (!mQueue.push(std::move(mBatch), size)) {
        mThread.join();
        std::rethrow_exception(mFailure);
    }
    std::lock_guard<std::mutex> lock(mPoolMutex);
    if (mPool.empty()) {
        mBatch = std::make_unique<Batch>();
        // A batch just under the limit can still take one whole chunk, so room for both avoids
        // most regrowth. Batches from the pool keep their capacity.
        mBatch->bytes.reserve(kBatchBytes + kChunk);
    } else {
        mBatch = std::move(mPool.back());
        mPool.pop_back();
    }
}

void MQStagingWriter::makeFolder(const std::string& staged, const std::string& shown)
{
    add(Kind::Folder, staged, shown, 0, true);
}

char* MQStagingWriter::startFile(const std::string& staged, const std::string& shown, std::size_t count, bool last)
{
    return add(Kind::FileStart, staged, shown, count, last);
}

char* MQStagingWriter::addBytes(std::size_t count, bool last)
{
    // Later pieces carry no names; write keeps those of the last FileStart.
    static const std::string none;
    return add(Kind::FileBytes, none, none, count, last);
}

void MQStagingWriter::finish()
{
    // The last batch is seldom full, so it has to be sent before the input ends. mFailure is read
    // only after the join.
    if (!mBatch->ops.empty())
        send();
    mQueue.endInput();
    mThread.join();
    if (mFailure)
        std::rethrow_exception(mFailure);
}

void MQStagingWriter::run()
{
    // A file's pieces can span batches.
    OpenFile open;
    // An exception leaving a thread's function would end the program, so it is kept for the
    // calling thread.
    try {
        while (std::optional<std::unique_ptr<Batch>> batch = mQueue.pop()) {
            write(**batch, open);
            (*batch)->bytes.clear();
            (*batch)->ops.clear();
            std::lock_guard<std::mutex> lock(mPoolMutex);
            mPool.push_back(std::move(*batch));
        }
    } catch (...) {
        // Half-written files go with the staging folder.
        mFailure = std::current_exception();
        // Must follow the store above: the cancel is what lets send see a refused push and read
        // mFailure.
        mQueue.cancel();
    }
}

MQStagingWriter::OpenFile::~OpenFile()
{
    if (folderFd >= 0)
        ::close(folderFd);
}

void MQStagingWriter::write(const Batch& batch, OpenFile& open)
{
    std::optional<MQZipFile>& file = open.file;
    std::string& staged = open.staged;
    std::string& shown = open.shown;
    std::string& temporary = open.temporary;
    const char* at = batch.bytes.data();
    for (const Op& op : batch.ops) {
        std::string_view opStaged(at, op.staged);
        std::string_view opShown(at + op.staged, op.shown);
        const char* content = at + op.staged + op.shown;
        // Moved to the next op's texts before any continue, so that folder ops advance it too.
        at = content + op.content;
        if (op.kind == Kind::Folder) {
            makeStagedFolder(std::string(opStaged), std::string(opShown));
            continue;
        }
        if (op.kind == Kind::FileStart) {
            staged.assign(opStaged);
            shown.assign(opShown);
            temporary.clear();
            // "s/a/b.txt" splits into folder "s/a" and name "b.txt"; a staged path must hold a
            // "/".
            std::size_t slash = staged.rfind('/');
            std::string_view folder(staged.data(), slash);
            // Consecutive files of one folder share its descriptor; it is replaced only when the
            // folder differs.
            if (open.folderFd < 0 || folder != open.folder) {
                if (open.folderFd >= 0)
                    ::close(open.folderFd);
                open.folder.assign(folder);
                open.folderFd = ::open(open.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (open.folderFd < 0)
                    fileSystemFailure("cannot write " + shown + ": " + std::strerror(errno));
            }
            file = MQZipFile::createNewIn(open.folderFd, staged.c_str() + slash + 1, staged);
            if (!file) {
                // The name is taken, so the content goes to a temporary file in the same folder,
                // which keeps the later rename within one file system.
                file = MQZipFile::createTemporaryIn(boost::filesystem::path(staged).parent_path());
                temporary = file->path().string();
            }
        }
        // FileBytes ops come straight here and continue the file left open by an earlier op,
        // perhaps from an earlier batch.
        file->write(content, op.content);
        if (op.last) {
            file->close();
            file.reset();
            // Renamed only once the content is complete, so the earlier file keeps its name until
            // this one replaces it.
            if (!temporary.empty() && std::rename(temporary.c_str(), staged.c_str()) != 0)
                fileSystemFailure("cannot write " + shown + ": " + std::strerror(errno));
        }
    }
}
