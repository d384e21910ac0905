// The string-table manager singleton.
#include "Common/Foundation/MQXMLStringMgr.h"

#include "Common/Foundation/MQPlistStringMgr.h"

#include <memory>
#include <mutex>

MQXMLStringMgr::~MQXMLStringMgr() = default;

MQXMLStringMgr* MQXMLStringMgr::GetInstance()
{
    if (MQXMLStringMgr* installed = MQAbstractSingleton::GetInstance())
        return installed;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Tested again under the lock: another thread may have installed the default since the first
    // test, and a second SetInstance would replace, and so delete, the manager that thread already
    // holds.
    if (!MQAbstractSingleton::GetInstance())
        SetInstance(std::make_unique<MQPlistStringMgr>());
    return MQAbstractSingleton::GetInstance();
}

std::string MQXMLStringMgr::GetStringForId(int32_t id) const { return GetString(std::to_string(id)); }
