// Writes the staging tree of an expansion on a thread of its own.
#include "archive/MQStagingWriter.h"

#include "archive/MQZipError.h"
#include "archive/MQZipFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

constexpr std::size_t kQueueBytes = 8 << 20;
constexpr std::size_t kQueueJobs = 4096;

[[noreturn]] void fileSystemFailure(const std::string& message)
{
    throw MQZipError(kMQZipFileSystemFailure, message);
}

// One already there is fine.
void makeStagedFolder(const std::string& staged, const std::string& shown)
{
    if (::mkdir(staged.c_str(), 0777) == 0)
        return;
    int error = errno;
    struct stat info {};
    if (error == EEXIST && ::lstat(staged.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return;
    fileSystemFailure("cannot create the folder " + shown + ": " +
                      (error == EEXIST ? std::string("something else is in the way") : std::strerror(error)));
}

} // namespace

MQStagingWriter::MQStagingWriter() : mQueue(kQueueJobs, kQueueBytes), mThread([this] { run(); }) {}

MQStagingWriter::~MQStagingWriter()
{
    mQueue.cancel();
    if (mThread.joinable())
        mThread.join();
}

void MQStagingWriter::push(Job job)
{
    std::size_t bytes = job.bytes.size();
    if (!mQueue.push(std::move(job), bytes)) {
        mThread.join();
        std::rethrow_exception(mFailure);
    }
}

void MQStagingWriter::makeFolder(std::string staged, std::string shown)
{
    push({Kind::Folder, std::move(staged), std::move(shown), {}, true});
}

void MQStagingWriter::startFile(std::string staged, std::string shown, std::string bytes, bool last)
{
    push({Kind::FileStart, std::move(staged), std::move(shown), std::move(bytes), last});
}

void MQStagingWriter::addBytes(std::string bytes, bool last)
{
    push({Kind::FileBytes, {}, {}, std::move(bytes), last});
}

void MQStagingWriter::finish()
{
    mQueue.endInput();
    mThread.join();
    if (mFailure)
        std::rethrow_exception(mFailure);
}

void MQStagingWriter::run()
{
    std::optional<MQZipFile> file;
    std::string staged;
    std::string shown;
    std::string temporary;
    try {
        while (std::optional<Job> job = mQueue.pop()) {
            if (job->kind == Kind::Folder) {
                makeStagedFolder(job->staged, job->shown);
                continue;
            }
            if (job->kind == Kind::FileStart) {
                staged = std::move(job->staged);
                shown = std::move(job->shown);
                temporary.clear();
                file = MQZipFile::createNew(staged);
                if (!file) {
                    file = MQZipFile::createTemporaryIn(boost::filesystem::path(staged).parent_path());
                    temporary = file->path().string();
                }
            }
            file->write(job->bytes.data(), job->bytes.size());
            if (job->last) {
                file->close();
                file.reset();
                if (!temporary.empty() && std::rename(temporary.c_str(), staged.c_str()) != 0)
                    fileSystemFailure("cannot write " + shown + ": " + std::strerror(errno));
            }
        }
    } catch (...) {
        // Half-written files go with the staging folder.
        mFailure = std::current_exception();
        mQueue.cancel();
    }
}
