// Autosave's recovery copy of a document.
#include "Desktop/Framework/MCRecoveryCopy.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Framework/MQDocumentTypes.h"
#include "Desktop/Foundation/MCStringConversions.h"
#include "Desktop/Framework/MCNSDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The writer's work is for this user's eyes only.
constexpr int kCopyMode = 0600;
// Names another program takes in the moment between the look and the claim.
constexpr int kNameAttempts = 20;
constexpr int kDuplicateName = -48;

// A descriptor closed with its holder unless handed on.
class Descriptor {
public:
    explicit Descriptor(int fd) : mFD(fd) {}
    ~Descriptor()
    {
        if (mFD >= 0)
            ::close(mFD);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return mFD; }
    int Release() { return std::exchange(mFD, -1); }

private:
    int mFD;
};

// A lock of our own on the file at the path; -1 when another holds one (or
// the file cannot be opened). The lock belongs to the open file, so that a
// lock on another descriptor, in this program or another, is told apart.
int LockFile(const std::string& path)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0)
        return -1;
    while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return -1;
    }
    return fd.Release();
}

// Locks the new file before it takes the copy's name: the copy is never
// seen unlocked while it is kept. Without a lock (a file system that has
// none) the copy is still written.
int LockNewFile(const MQAtomicFileWriter& writer) { return LockFile(writer.GetTemporaryPath()); }

// Whether the locked descriptor still is the file at the path: one replaced
// or removed between the open and the lock is not.
bool IsFileAt(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

MCRecoveryCopy::MCRecoveryCopy(MCRecoveryCopy&& other) noexcept
    : mPath(std::exchange(other.mPath, QString())), mLock(std::exchange(other.mLock, -1))
{
}

MCRecoveryCopy& MCRecoveryCopy::operator=(MCRecoveryCopy&& other) noexcept
{
    if (this != &other) {
        Release();
        mPath = std::exchange(other.mPath, QString());
        mLock = std::exchange(other.mLock, -1);
    }
    return *this;
}

MCRecoveryCopy::~MCRecoveryCopy() { Release(); }

QString MCRecoveryCopy::FolderPath()
{
    MQDirectoryFactory* factory = MQDirectoryFactory::GetInstance();
    const std::string path =
        factory->GetApplicationSupportSubdirectory().CreateSubdirectory(kFolderName).GetDirectorySpec().GetNativePath();
    if (path.empty())
        throw MQPathNotFoundException("The folder for autosaved documents could not be made");
    return MCPathFromNative(path);
}

std::vector<MCRecoveryCopy> MCRecoveryCopy::ClaimLeftOver()
{
    std::vector<MCRecoveryCopy> copies;
    QString folder;
    try {
        folder = FolderPath();
    } catch (const MQException&) {
        return copies;
    }
    // Copies are written in the native type; the writer's half-made files
    // are hidden.
    const QString extension = MCNSDocument::fileNameExtensionForType(MQDocumentTypes::kMQX, MCNSDocument::kSaveOperation);
    const QFileInfoList entries =
        QDir(folder).entryInfoList({"*." + extension}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const std::string path = MCNativePath(entry.absoluteFilePath());
        Descriptor lock(LockFile(path));
        if (lock.Get() < 0 || !IsFileAt(lock.Get(), path))
            continue;
        MCRecoveryCopy copy;
        copy.mPath = entry.absoluteFilePath();
        copy.mLock = lock.Release();
        copies.push_back(std::move(copy));
    }
    return copies;
}

void MCRecoveryCopy::Write(const QString& name, const QString& extension, std::string_view bytes)
{
    if (IsKept()) {
        MQAtomicFileWriter writer(MCNativePath(mPath), kCopyMode);
        writer.Write(bytes);
        Descriptor lock(LockNewFile(writer));
        writer.Commit();
        HoldLock(lock.Release());
        return;
    }
    const QDir folder(FolderPath());
    QStringList taken;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        taken << (entry.suffix() == extension ? entry.completeBaseName() : entry.fileName());
    for (int attempt = 0;; ++attempt) {
        const QString path = folder.filePath(MCNSDocument::CreateUniqueName(taken, name) + "." + extension);
        try {
            MQAtomicFileWriter writer(MCNativePath(path), kCopyMode);
            writer.Write(bytes);
            Descriptor lock(LockNewFile(writer));
            writer.Commit(false);
            mPath = path;
            HoldLock(lock.Release());
            return;
        } catch (const MQFileException& failure) {
            if (failure.GetCode() != kDuplicateName || attempt + 1 == kNameAttempts)
                throw;
            taken << QFileInfo(path).completeBaseName();
        }
    }
}

void MCRecoveryCopy::HoldLock(int fd)
{
    if (mLock >= 0)
        ::close(mLock);
    mLock = fd;
}

void MCRecoveryCopy::Discard()
{
    if (!IsKept())
        return;
    // Removed while still locked: no launch finds it free in between.
    QFile::remove(mPath);
    Release();
}

void MCRecoveryCopy::Release()
{
    HoldLock(-1);
    mPath.clear();
}

QString MCRecoveryCopy::GetScriptName() const { return QFileInfo(mPath).completeBaseName(); }
