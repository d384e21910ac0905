// The process-wide stream factory and its POSIX default.
#include "Common/Foundation/MQStreamFactory.h"

#include "Common/Foundation/MQPosixFileStreamImp.h"

namespace {

std::unique_ptr<MQStreamFactory>& Instance()
{
    static std::unique_ptr<MQStreamFactory> instance = std::make_unique<MQStreamFactory>();
    return instance;
}

} // namespace

MQStreamFactory::~MQStreamFactory() = default;

MQStreamFactory& MQStreamFactory::GetInstance()
{
    return *Instance();
}

void MQStreamFactory::SetInstance(std::unique_ptr<MQStreamFactory> factory)
{
    Instance() = factory ? std::move(factory) : std::make_unique<MQStreamFactory>();
}

std::unique_ptr<MQFileStreamImp> MQStreamFactory::CreateFileStreamImp(const std::filesystem::path& nativePath)
{
    return std::make_unique<MQPosixFileStreamImp>(nativePath.string());
}
