// The file-system factory singleton; the POSIX factory serves by default.
#include "Common/Foundation/MQFileSystemFactory.h"

#include "Common/Foundation/MQPosixFileSystemFactory.h"

#include <mutex>

MQFileSystemFactory::~MQFileSystemFactory() = default;

MQFileSystemFactory* MQFileSystemFactory::GetInstance()
{
    if (MQFileSystemFactory* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(new MQPosixFileSystemFactory);
    return MQAbstractSingleton::GetInstance();
}
