// Well-known folders: XDG base and user directories, the program's folder
// and the resources folder shipped with it.
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include "Common/Foundation/MCCBundle.h"
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFilePaths.h"
#include "Common/Foundation/MQPosixDirectorySpec.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Works out where the well-known folders are and wraps each path in a new spec, to which this
// class keeps no pointer. The resources root is settled once, at construction, and the data,
// templates, spelling and tutorial folders are built from it. The user's folders are instead
// derived from the environment and the XDG settings on each call, with the home folder as the last
// resort.
fs::path HomeFolder()
{
    // An empty HOME counts as unset, and the password database is asked next. Its entry lies in
    // storage that later calls may overwrite, so the path is copied out at once.
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return fs::path(entry->pw_dir);
    throw MQFileException(-120);
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/..." or an absolute path.
fs::path ConfiguredDocumentsFolder()
{
    std::ifstream in(MQPosixDirectoryFactory::BaseFolder("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // A settings file that cannot be opened ends this loop at once, and the empty result tells the
    // caller that nothing is configured.
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        // The length test keeps a single quote character, which is both front and back, from being
        // taken as a pair.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // "$HOME/Papers" gives Papers inside the home folder. The slash is cut off too, because
        // joining an absolute path would replace the home folder instead of extending it.
        if (value.compare(0, 6, "$HOME/") == 0)
            return HomeFolder() / value.substr(6);
        if (value == "$HOME")
            return HomeFolder();
        // A relative value is ignored and the search goes on with later lines.
        if (!value.empty() && value[0] == '/')
            return fs::path(value);
    }
    return {};
}

fs::path BundleResourcesFolder()
{
    const MCCBundle bundle;
    // Outside a valid bundle, the resources are expected in a folder beside the executable.
    if (bundle.IsValid())
        return bundle.CopyResourcesDirectoryURL().GetNativePath();
    return MQPosixDirectoryFactory::ExecutableFolder() / "resources";
}

} // namespace

fs::path MQPosixDirectoryFactory::BaseFolder(const char* variable, const char* fallback)
{
    // The XDG rules have relative paths ignored, so with XDG_DATA_HOME set to "data" the fallback
    // below the home folder is used, as it is for an unset or empty variable.
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return fs::path(value);
    return HomeFolder() / fallback;
}

MQPosixDirectoryFactory::MQPosixDirectoryFactory() : mResources(BundleResourcesFolder()) {}

MQPosixDirectoryFactory::MQPosixDirectoryFactory(const fs::path& resources) : mResources(resources) {}

fs::path MQPosixDirectoryFactory::ExecutableFolder() { return MCCBundle::GetRunningProgramFolder(); }

fs::path MQPosixDirectoryFactory::DataFolder() const { return mResources / "Data"; }

MQDirectorySpecImp* MQPosixDirectoryFactory::NewSpecForPath(const std::string& path)
{
    return new MQPosixDirectorySpec(MQFilePaths::NativeFromText(path));
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewExecutableDirectorySpec()
{
    return new MQPosixDirectorySpec(ExecutableFolder());
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewDataDirectorySpec() { return new MQPosixDirectorySpec(DataFolder()); }

MQDirectorySpecImp* MQPosixDirectoryFactory::NewTemplatesDirectorySpec()
{
    return new MQPosixDirectorySpec(DataFolder() / kTemplatesFolderName);
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewResourcesDirectorySpec()
{
    return new MQPosixDirectorySpec(DataFolder() / kResourcesFolderName);
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewProgramDirectorySpec() { return NewExecutableDirectorySpec(); }

MQDirectorySpecImp* MQPosixDirectoryFactory::NewEmptySpec() { return new MQPosixDirectorySpec(fs::path()); }

MQDirectorySpecImp* MQPosixDirectoryFactory::NewApplicationSupportDirectorySpec()
{
    const fs::path folder = BaseFolder("XDG_DATA_HOME", ".local/share");
    std::error_code error;
    // With an error code, a missing folder gives false and no exception. create_directories then
    // sets the code afresh, so only its own failure throws. An existing folder keeps its
    // permissions; only one made here is changed, and a failure to do so is ignored.
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        if (error)
            throw MQFileException(MQFilePaths::ResultCodeForErrno(error.value()));
        // XDG asks for the base folders to be private.
        fs::permissions(folder, fs::perms::owner_all, error);
    }
    return new MQPosixDirectorySpec(folder);
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewDocumentsDirectorySpec()
{
    fs::path folder = ConfiguredDocumentsFolder();
    // The configured folder is used without testing that it exists. Otherwise Documents in the
    // home folder is taken if it is there, and the home folder itself if not; nothing is created.
    if (folder.empty()) {
        std::error_code error;
        folder = HomeFolder() / "Documents";
        if (!fs::is_directory(folder, error))
            folder = HomeFolder();
    }
    return new MQPosixDirectorySpec(folder);
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewBundleResourcesDirectorySpec() { return new MQPosixDirectorySpec(mResources); }

MQDirectorySpecImp* MQPosixDirectoryFactory::NewSpellingDirectorySpec()
{
    return new MQPosixDirectorySpec(DataFolder() / kSpellingFolderName);
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewTutorialDirectorySpec()
{
    return new MQPosixDirectorySpec(DataFolder() / kTutorialFolderName);
}

MQDirectorySpecImp* MQPosixDirectoryFactory::NewPackageResourcesDirectorySpec() { return NewBundleResourcesDirectorySpec(); }
