// Stream back end over a memory block that the caller keeps.
#pragma once

#include "Common/Foundation/MQStreamIMP.h"

class MQMemObject;

class MQMemStreamIMP : public MQStreamIMP {
public:
    explicit MQMemStreamIMP(MQMemObject& block) : mBlock(&block) {}
    ~MQMemStreamIMP() override;

    int32_t GetPosition() const override;
    void SetPosition(int32_t position) override;
    int32_t GetLength() const override;
    void SetLength(int32_t length) override;
    int32_t Read(void* destination, int32_t count) override;
    void Write(const void* source, int32_t count) override;

    MQMemObject& GetMemObject() const { return *mBlock; }

private:
    MQMemObject* mBlock; // not owned
};
