// A numbered string resource looked up by its decimal id in the string tables.
#pragma once

#include "Common/Foundation/MQStringResourceImp.h"

class MQXMLStringResource : public MQStringResourceImp {
public:
    explicit MQXMLStringResource(int32_t id) : MQStringResourceImp(id) {}

    std::string GetString() const override;
};
