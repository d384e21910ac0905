// The platform file of a file stream over a POSIX descriptor, named by its
// native path.
#pragma once

#include "Common/Foundation/MQFileStreamImp.h"

#include <string>

class MQPosixFileStreamImp : public MQFileStreamImp {
public:
    explicit MQPosixFileStreamImp(std::string nativePath);
    ~MQPosixFileStreamImp() override;

    void Write(const void* source, int32_t count) override;
    int32_t Read(void* destination, int32_t count) override;
    int32_t GetPosition() override;
    void SetPosition(int32_t position) override;
    int32_t GetSize() override;
    void SetSize(int32_t size) override;
    void Flush() override;
    int Open(bool write) override;
    void Close() override;

    const std::string& GetNativePath() const { return mPath; }

private:
    // The file exception for errno, naming this file.
    [[noreturn]] void ThrowFileError(int error) const;
    void CheckOpen(int fd) const;

    std::string mPath;
    int mFD = -1;
};
