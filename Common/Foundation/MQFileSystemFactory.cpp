// The file-system factory singleton; the POSIX factory serves by default.
#include "Common/Foundation/MQFileSystemFactory.h"

#include "Common/Foundation/MQFileTypeTable.h"
#include "Common/Foundation/MQPosixFileSystemFactory.h"

#include <memory>
#include <mutex>

MQFileSystemFactory::~MQFileSystemFactory() = default;

MQFileSystemFactory* MQFileSystemFactory::GetInstance()
{
    if (MQFileSystemFactory* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQPosixFileSystemFactory>());
    return MQAbstractSingleton::GetInstance();
}

int32_t MQFileSystemFactory::GetTypeForExtension(const std::string& extension)
{
    return MQFileTypeTable::Get().GetTypeForExtension(MQString(extension));
}

std::string MQFileSystemFactory::GetExtensionForType(int32_t type) { return MQFileTypeTable::Get().GetExtensionForType(type).str(); }

MQFourCharCode MQFileSystemFactory::GetTypeInfo(int32_t type) { return MQFileTypeTable::Get().GetTypeInfo(type); }

int32_t MQFileSystemFactory::GetTypeForFourCharCode(const MQFourCharCode& code)
{
    return MQFileTypeTable::Get().GetTypeForFourCharCode(code);
}

std::string MQFileSystemFactory::GetExtensionForFourCharCode(const MQFourCharCode& code)
{
    return MQFileTypeTable::Get().GetExtensionForFourCharCode(code).str();
}
