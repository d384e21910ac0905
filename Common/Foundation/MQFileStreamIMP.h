// Stream back end over a buffered file stream that the caller keeps.
#pragma once

#include "Common/Foundation/MQStreamIMP.h"

class MQFileStream;

class MQFileStreamIMP : public MQStreamIMP {
public:
    explicit MQFileStreamIMP(MQFileStream& file) : mFile(&file) {}
    ~MQFileStreamIMP() override;

    int32_t GetPosition() const override;
    // A position past the end of the file is a caller's fault: readers
    // check stored lengths before they move.
    void SetPosition(int32_t position) override;
    int32_t GetLength() const override;
    void SetLength(int32_t length) override;
    int32_t Read(void* destination, int32_t count) override;
    void Write(const void* source, int32_t count) override;

private:
    MQFileStream* mFile; // not owned
};
