// Well-known folders on a free desktop: shipped data under the resources
// folder beside the program, per-user folders where XDG says.
#pragma once

#include "Common/Foundation/MQDirectoryFactory.h"

#include <filesystem>

class MQPosixDirectoryFactory : public MQDirectoryFactory {
public:
    // The main bundle's resources folder unless one is given.
    MQPosixDirectoryFactory();
    explicit MQPosixDirectoryFactory(const std::filesystem::path& resources);

    MQDirectorySpecImp* NewSpecForPath(const std::string& path) override;
    MQDirectorySpecImp* NewExecutableDirectorySpec() override;
    MQDirectorySpecImp* NewDataDirectorySpec() override;
    MQDirectorySpecImp* NewTemplatesDirectorySpec() override;
    MQDirectorySpecImp* NewResourcesDirectorySpec() override;
    MQDirectorySpecImp* NewProgramDirectorySpec() override;
    MQDirectorySpecImp* NewEmptySpec() override;
    // $XDG_DATA_HOME, else ~/.local/share.
    MQDirectorySpecImp* NewApplicationSupportDirectorySpec() override;
    // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents when it is a
    // folder, else the home folder.
    MQDirectorySpecImp* NewDocumentsDirectorySpec() override;
    MQDirectorySpecImp* NewBundleResourcesDirectorySpec() override;
    MQDirectorySpecImp* NewSpellingDirectorySpec() override;
    MQDirectorySpecImp* NewFirstApplicationSpec() override { return nullptr; }
    MQDirectorySpecImp* NewSecondApplicationSpec() override { return nullptr; }
    MQDirectorySpecImp* NewTutorialDirectorySpec() override;
    MQDirectorySpecImp* NewNoSpec() override { return nullptr; }
    MQDirectorySpecImp* NewPackageResourcesDirectorySpec() override;

    static std::filesystem::path ExecutableFolder();
    // An XDG base directory: the variable's value when it is an absolute
    // path (XDG ignores relative ones), else the fallback in the home
    // folder. MQFileException without a home folder.
    static std::filesystem::path BaseFolder(const char* variable, const char* fallback);

private:
    std::filesystem::path DataFolder() const;

    std::filesystem::path mResources;
};
