// A localized text by numeric id; copies share the platform object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MQStringResourceImp;

class MQStringResource {
public:
    explicit MQStringResource(int32_t id);

    // "" when no table holds the id.
    std::string GetString() const;

private:
    std::shared_ptr<MQStringResourceImp> mImp;
};
