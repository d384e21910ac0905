// The launcher singleton and its null form.
#include "Common/Foundation/MQApplicationLauncher.h"

#include <memory>
#include <mutex>

MQApplicationLauncher::~MQApplicationLauncher() = default;

MQApplicationLauncher* MQApplicationLauncher::GetInstance()
{
    if (MQApplicationLauncher* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQApplicationLauncher>());
    return MQAbstractSingleton::GetInstance();
}

void MQApplicationLauncher::OpenURL(const std::string&) {}
void MQApplicationLauncher::OpenFile(const std::string&) {}
