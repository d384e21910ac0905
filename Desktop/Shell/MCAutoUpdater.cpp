// The updater's desktop parts.
#include "Desktop/Shell/MCAutoUpdater.h"

#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQPreference.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A folder of this user's that nobody else may write, made when missing.
void MakeOwnFolder(const fs::path& folder, bool makePrivate)
{
    // An entry that already exists is no error here, because the checks below decide whether it
    // can be used. The call makes one level only, so the parent must already be there.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot make " + folder.string() + ": " + std::strerror(errno));
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link is refused even when it leads to a
    // folder of this user's.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        throw std::runtime_error(folder.string() + " is not a folder of this user's");
    // A private folder with mode 0755 has 055 left under this mask and is narrowed to 0700.
    // Without makePrivate nothing is changed: 0755 passes the 022 test below, while 0775 leaves
    // 020 and throws.
    if (makePrivate && (info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        throw std::runtime_error("cannot make " + folder.string() + " private");
    if (!makePrivate && (info.st_mode & 022) != 0)
        throw std::runtime_error(folder.string() + " is writable by others");
}

bool IsOwnFolder(const fs::path& folder)
{
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

void RemoveTree(const fs::path& folder)
{
    // The error code keeps remove_all from throwing, so callers go on whether or not the tree
    // could be removed.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace

int MCAutoUpdater::RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so that vector must be complete before this
    // loop and must outlive the spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return kCannotStart;
    int status = 0;
    // A signal that interrupts the wait does not end it; any other failure gives kCannotStart
    // although the child was started.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return kCannotStart;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child killed by signal 9 gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

fs::path MCAutoUpdater::DownloadFolderPath() const
{
    return MQPosixDirectoryFactory::BaseFolder("XDG_DATA_HOME", ".local/share") / "Marrowquill" /
           ("Marrowquill " + std::to_string(GetRunningVersion().major));
}

fs::path MCAutoUpdater::GetDownloadFolder()
{
    const fs::path folder = DownloadFolderPath();
    std::error_code error;
    // Makes the levels above "Marrowquill". A failure is not looked at here, since making the next
    // folder then fails and throws.
    fs::create_directories(folder.parent_path().parent_path(), error);
    MakeOwnFolder(folder.parent_path(), false);
    MakeOwnFolder(folder, true);
    return folder;
}

void MCAutoUpdater::CleanUp()
{
    fs::path folder;
    try {
        folder = DownloadFolderPath();
    } catch (const std::exception&) {
        return;
    }
    // Nothing is deleted unless the download folder is a real one owned by this user; a missing
    // folder ends here too.
    if (!IsOwnFolder(folder))
        return;
    RemoveTree(folder / kExpansionFolder);
    // Where earlier versions expanded their updates.
    RemoveTree(folder / kRootFolder);
}

std::string MCAutoUpdater::GetServerFolder()
{
    const std::string major = std::to_string(GetRunningVersion().major);
    // For major version 10 the usual path is "updaters/MacMQ10Update.cmq".
    if (HasFeatureSwitch(kSwitchWord))
        return "files/UpdaterTest/MacMQ" + major + "Update.cmq";
    return "updaters/MacMQ" + major + "Update.cmq";
}

void MCAutoUpdater::InstallUpdate(const fs::path& archive)
{
    if (const int code = VerifyDownload(); code != 0) {
        ::unlink(archive.c_str());
        ShowUpdateError(code);
        return;
    }
    const fs::path download = fs::absolute(archive).parent_path();
    const fs::path expansion = download / kExpansionFolder;
    // Leftovers must go first, because the mkdir below fails on an existing folder; its success
    // shows that the folder is new.
    RemoveTree(expansion);
    RemoveTree(download / kRootFolder);
    // Nothing that did not run stays behind.
    if (::mkdir(expansion.c_str(), 0700) != 0) {
        // Kept before unlink, which may overwrite errno.
        const int code = errno;
        ::unlink(archive.c_str());
        ShowUpdateError(code);
        return;
    }
    auto fail = [&](int code) {
        RemoveTree(expansion);
        ::unlink(archive.c_str());
        ShowUpdateError(code);
    };

    fs::path tool = GetSettings().archiveTool.empty() ? MQPosixDirectoryFactory::ExecutableFolder() / "MQZip"
                                                      : fs::path(GetSettings().archiveTool);
    // posix_spawn does not search PATH, so the tool is named by its full path.
    tool = fs::absolute(tool);
    const int expanded = RunProgram(tool.string(), {"-d", fs::absolute(archive).string(), expansion.string()});
    if (expanded != 0)
        return fail(expanded);

    // Exactly the root folder, and in it the script as a plain file.
    std::error_code error;
    int entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(expansion, error)) {
        ++entries;
        if (entry.path().filename() != kRootFolder)
            return fail(EEXIST);
    }
    // If the folder cannot be read, the loop does not run and the error is reported here; an empty
    // folder gives ENOENT.
    if (error || entries != 1)
        return fail(error ? error.value() : ENOENT);
    const fs::path root = expansion / kRootFolder;
    const fs::path script = root / kScript;
    struct stat info {};
    if (::lstat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return fail(ENOTDIR);
    if (::lstat(script.c_str(), &info) != 0)
        return fail(errno);
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return fail(EPERM);
    // Keeps the owner's bits, adds execute and drops everyone else's: 0644 becomes 0700.
    if (::chmod(script.c_str(), (info.st_mode & 0700) | S_IXUSR) != 0)
        return fail(errno);

    // Waits for the script to end. Whatever its status, the expanded folder is left in place, and
    // a later CleanUp removes it.
    if (const int status = RunProgram(script.string(), {fs::absolute(archive).string(), root.string()});
        status != 0)
        ShowUpdateError(status);
}

void MCAutoUpdater::Install()
{
    SetInstance(std::make_unique<MCAutoUpdater>());
}
