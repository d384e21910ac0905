// Accessors of the directory factory and the folder and file names.
#include "Common/Foundation/MQDirectoryFactory.h"

#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"

#include <memory>
#include <mutex>

// Turns the raw specs made by the virtual New... operations into MQDirectorySpec and MQDirectory
// values. A Get... call runs the matching operation on the factory object and hands the pointer to
// a spec, which a directory form then wraps. The per-user product folders are built on top of
// those accessors, creating folders on the way.
const char* const kNamesFolderName = "Names";
// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be private to this source file.
const char* const kNameDatabaseFileName = "Name Database.mqdat";
const char* const kTutorialFolderName = "Tutorial";
const char* const kResourcesFolderName = "Resources";
const char* const kUserDictionaryFileName = "User Dictionary.mqdct";
const char* const kSpellingFolderName = "Spelling and Thesaurus";
const char* const kProductFolderName = "Marrowquill";
const char* const kCorvelFolderName = "Corvel";
const char* const kTemplatesFolderName = "Templates";
// The text is also the folder's name on disk, so changing it makes
// GetApplicationSupportSubdirectory answer a different folder.
const char* const kVersionFolderName = "Marrowquill 10";

MQDirectoryFactory::~MQDirectoryFactory() = default;

MQDirectoryFactory* MQDirectoryFactory::GetInstance()
{
    if (MQDirectoryFactory* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Looks again under the lock: a second thread that also found no factory waits here, then
    // finds the first one's and does not replace it.
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQPosixDirectoryFactory>());
    return MQAbstractSingleton::GetInstance();
}

// The spec takes ownership of the new object; a null answer becomes an empty spec.
MQDirectorySpec MQDirectoryFactory::GetSpecForPath(const std::string& path) { return MQDirectorySpec(NewSpecForPath(path)); }

// Operation is passed separately because the names do not always match: FirstApplicationDirectory
// is made by NewFirstApplicationSpec. The result is not cached, so each call runs the operation
// again.
#define MQ_DIRECTORY_PAIR(Name, Operation)                                                  \
    MQDirectory MQDirectoryFactory::Get##Name() { return MQDirectory(Get##Name##Spec()); }  \
    MQDirectorySpec MQDirectoryFactory::Get##Name##Spec() { return MQDirectorySpec(Operation()); }

MQ_DIRECTORY_PAIR(ExecutableDirectory, NewExecutableDirectorySpec)
MQ_DIRECTORY_PAIR(DataDirectory, NewDataDirectorySpec)
MQ_DIRECTORY_PAIR(TemplatesDirectory, NewTemplatesDirectorySpec)
MQ_DIRECTORY_PAIR(ProgramDirectory, NewProgramDirectorySpec)
MQ_DIRECTORY_PAIR(ApplicationSupportDirectory, NewApplicationSupportDirectorySpec)
MQ_DIRECTORY_PAIR(DocumentsDirectory, NewDocumentsDirectorySpec)
MQ_DIRECTORY_PAIR(BundleResourcesDirectory, NewBundleResourcesDirectorySpec)
MQ_DIRECTORY_PAIR(SpellingDirectory, NewSpellingDirectorySpec)
MQ_DIRECTORY_PAIR(FirstApplicationDirectory, NewFirstApplicationSpec)
MQ_DIRECTORY_PAIR(SecondApplicationDirectory, NewSecondApplicationSpec)

#undef MQ_DIRECTORY_PAIR

MQDirectorySpec MQDirectoryFactory::GetResourcesDirectorySpec() { return MQDirectorySpec(NewResourcesDirectorySpec()); }
MQDirectorySpec MQDirectoryFactory::GetTutorialDirectorySpec() { return MQDirectorySpec(NewTutorialDirectorySpec()); }
MQDirectorySpec MQDirectoryFactory::GetNoSpec() { return MQDirectorySpec(NewNoSpec()); }
MQDirectorySpec MQDirectoryFactory::GetDataSubdirectorySpec(const std::string& name)
{
    return GetDataDirectory().GetSubdirectory(name).GetDirectorySpec();
}

MQDirectory MQDirectoryFactory::ProductSubdirectory(const char* name)
{
    // The product folder comes first because the named one is created inside it, as in
    // "Marrowquill/Corvel".
    MQDirectory product = GetApplicationSupportDirectory().CreateSubdirectory(kProductFolderName);
    return product.CreateSubdirectory(name);
}

MQDirectory MQDirectoryFactory::GetApplicationSupportSubdirectory() { return ProductSubdirectory(kVersionFolderName); }
MQDirectory MQDirectoryFactory::GetCorvelDirectory() { return ProductSubdirectory(kCorvelFolderName); }
