// The string-resource factory over the string-table manager.
#pragma once

#include "Common/Foundation/MQStringResourceFactory.h"

class MQXMLStringResourceFactory : public MQStringResourceFactory {
public:
    MQStringResourceImp* CreateStringResource(int32_t id) override;
};
