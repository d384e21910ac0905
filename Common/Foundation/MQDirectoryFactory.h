// The one place that knows where the application's folders are: shipped data
// under the resources folder, the per-user data and documents folders.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <string>

class MQDirectory;
class MQDirectorySpec;
class MQDirectorySpecImp;

extern const char* const kNamesFolderName;       // "Names"
extern const char* const kNameDatabaseFileName;  // "Name Database.mqdat"
extern const char* const kTutorialFolderName;    // "Tutorial"
extern const char* const kResourcesFolderName;   // "Resources"
extern const char* const kUserDictionaryFileName; // "User Dictionary.mqdct"
extern const char* const kSpellingFolderName;    // "Spelling and Thesaurus"
extern const char* const kProductFolderName;     // "Marrowquill"
extern const char* const kCorvelFolderName;      // "Corvel"
extern const char* const kTemplatesFolderName;   // "Templates"
extern const char* const kVersionFolderName;     // "Marrowquill 10"

class MQDirectoryFactory : public MQAbstractSingleton<MQDirectoryFactory> {
public:
    ~MQDirectoryFactory() override;

    // The installed factory; the POSIX one is installed on first use.
    static MQDirectoryFactory* GetInstance();

    // Each makes a new spec owned by the caller, or answers null (none).
    virtual MQDirectorySpecImp* NewSpecForPath(const std::string& path) = 0;
    virtual MQDirectorySpecImp* NewExecutableDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewDataDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewTemplatesDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewResourcesDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewProgramDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewEmptySpec() = 0;
    // Created when missing; raises MQFileException when it cannot be.
    virtual MQDirectorySpecImp* NewApplicationSupportDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewDocumentsDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewBundleResourcesDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewSpellingDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewFirstApplicationSpec() = 0;
    virtual MQDirectorySpecImp* NewSecondApplicationSpec() = 0;
    virtual MQDirectorySpecImp* NewTutorialDirectorySpec() = 0;
    virtual MQDirectorySpecImp* NewNoSpec() = 0;
    virtual MQDirectorySpecImp* NewPackageResourcesDirectorySpec() = 0;

    MQDirectorySpec GetSpecForPath(const std::string& path);
    MQDirectory GetExecutableDirectory();
    MQDirectorySpec GetExecutableDirectorySpec();
    MQDirectory GetDataDirectory();
    MQDirectorySpec GetDataDirectorySpec();
    MQDirectory GetTemplatesDirectory();
    MQDirectorySpec GetTemplatesDirectorySpec();
    MQDirectorySpec GetResourcesDirectorySpec();
    MQDirectory GetProgramDirectory();
    MQDirectorySpec GetProgramDirectorySpec();
    MQDirectory GetApplicationSupportDirectory();
    MQDirectorySpec GetApplicationSupportDirectorySpec();
    MQDirectory GetDocumentsDirectory();
    MQDirectorySpec GetDocumentsDirectorySpec();
    MQDirectory GetBundleResourcesDirectory();
    MQDirectorySpec GetBundleResourcesDirectorySpec();
    MQDirectory GetSpellingDirectory();
    MQDirectorySpec GetSpellingDirectorySpec();
    MQDirectory GetFirstApplicationDirectory();
    MQDirectorySpec GetFirstApplicationDirectorySpec();
    MQDirectory GetSecondApplicationDirectory();
    MQDirectorySpec GetSecondApplicationDirectorySpec();
    MQDirectorySpec GetTutorialDirectorySpec();
    MQDirectorySpec GetNoSpec();
    // A named folder ("Templates", "Tutorial") of the "Data" folder; it
    // need not exist.
    MQDirectorySpec GetDataSubdirectorySpec(const std::string& name);

    // "Marrowquill/Marrowquill 10" and "Marrowquill/Corvel" in the per-user
    // data folder, made when missing; a directory on an empty spec when a
    // folder cannot be made.
    MQDirectory GetApplicationSupportSubdirectory();
    MQDirectory GetCorvelDirectory();

private:
    MQDirectory ProductSubdirectory(const char* name);
};
