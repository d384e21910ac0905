// Makes the platform objects of numbered string resources.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>

class MQStringResourceImp;

class MQStringResourceFactory : public MQAbstractSingleton<MQStringResourceFactory> {
public:
    ~MQStringResourceFactory() override;

    // The installed factory; one over the string-table manager by default.
    static MQStringResourceFactory* GetInstance();

    // Owned by the caller.
    virtual MQStringResourceImp* CreateStringResource(int32_t id) = 0;
};
