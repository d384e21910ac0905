// Platform side of a numbered string resource.
#pragma once

#include <cstdint>
#include <string>

class MQStringResourceImp {
public:
    explicit MQStringResourceImp(int32_t id) : mId(id) {}
    virtual ~MQStringResourceImp();

    virtual std::string GetString() const = 0;
    int32_t GetId() const { return mId; }

private:
    int32_t mId;
};
