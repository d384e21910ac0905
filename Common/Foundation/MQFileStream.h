// A file opened for reading or for writing, moved through a 10240-byte
// buffer; requests of a whole buffer or more go straight to the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

class MQFile;
class MQFileStreamImp;

class MQFileStream {
public:
    enum Mode : int32_t { kRead = 0, kWrite = 1 };
    static constexpr int32_t kBufferSize = 10240;

    // Opens the file at a native path through the stream factory.
    MQFileStream(const std::filesystem::path& nativePath, int32_t mode);
    // Opens the file through the stream factory.
    MQFileStream(const MQFile& file, int32_t mode);
    // Opens the given platform file.
    MQFileStream(std::shared_ptr<MQFileStreamImp> backEnd, int32_t mode);
    MQFileStream(const MQFileStream&) = delete;
    MQFileStream& operator=(const MQFileStream&) = delete;
    // Closes the file if Close was not called; a failure then can only be
    // logged, so writers call Close themselves.
    virtual ~MQFileStream();

    virtual void Write(const void* source, int32_t count);
    // Answers the bytes delivered: never past the length.
    virtual int32_t Read(void* destination, int32_t count);
    virtual int32_t GetPosition() const { return mPosition; }
    virtual void Seek(int32_t position);
    virtual int32_t GetLength() const { return mLength; }

    // Only shrinks the file; a longer length is reached by writing.
    void SetLength(int32_t length);
    // Writes out the buffer and forces the file to disk.
    void Flush();
    // Writes out the buffer and closes the file, raising what fails.
    void Close();
    // 0 when the file opened; otherwise every access but Read and Seek raises.
    int GetOpenError() const { return mOpenResult; }
    MQFileStreamImp& GetFileStreamImp() const { return *mBackEnd; }

private:
    void WriteOutBuffer();
    void DropReadBuffer();
    void CheckUsable() const;

    std::shared_ptr<MQFileStreamImp> mBackEnd;
    int32_t mMode = kRead;
    std::unique_ptr<char[]> mReadBuffer;
    std::unique_ptr<char[]> mWriteBuffer;
    int32_t mReadStart = 0x7FFFFFFF;
    int32_t mReadEnd = 0;
    int32_t mWriteStart = 0x7FFFFFFF;
    int32_t mWriteLimit = 0;
    int32_t mWriteFill = 0;
    int32_t mPosition = 0;
    int32_t mLength = 0;
    int mOpenResult = 0;
    bool mClosed = false;
};
