// Localized texts by key or numeric id from the string tables shipped with
// the application.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>
#include <string>

class MQXMLStringMgr : public MQAbstractSingleton<MQXMLStringMgr> {
public:
    ~MQXMLStringMgr() override;

    // The installed manager; the plain property-list loader by default.
    static MQXMLStringMgr* GetInstance();

    // The first non-empty value under the key, as Mac Roman; "" when none.
    virtual std::string GetString(const std::string& key) const = 0;
    // The key is the id in decimal.
    std::string GetStringForId(int32_t id) const;
};
