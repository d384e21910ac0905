// The process-wide stream factory and its POSIX default.
#include "Common/Foundation/MQStreamFactory.h"

#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQPosixFileStreamImp.h"

#include <mutex>

MQStreamFactory::~MQStreamFactory() = default;

MQStreamFactory* MQStreamFactory::GetInstance()
{
    using Base = MQAbstractSingleton<MQStreamFactory>;
    if (MQStreamFactory* factory = Base::GetInstance())
        return factory;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!Base::GetInstance())
        Base::SetInstance(std::make_unique<MQStreamFactory>());
    return Base::GetInstance();
}

std::unique_ptr<MQFileStreamImp> MQStreamFactory::CreateFileStreamImp(const std::filesystem::path& nativePath)
{
    return std::make_unique<MQPosixFileStreamImp>(nativePath.string());
}

std::unique_ptr<MQFileStreamImp> MQStreamFactory::CreateFileStreamImp(const MQFile& file)
{
    return CreateFileStreamImp(std::filesystem::path(file.GetNativePath()));
}
