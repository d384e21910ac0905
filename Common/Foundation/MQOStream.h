// The plain output stream: big-endian values into a byte back end, objects
// framed by their length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQFileStream;
class MQIStream;
class MQMemObject;
class MQStreamIMP;
class MQStreamObject;
class MQStreamProgress;
class MQString;
template <class T> struct MQGenericDimension;
template <class T> struct MQGenericPoint;
template <class T> struct MQGenericRange;
template <class T> struct MQGenericRect;

class MQOStream {
public:
    // Empties the back end, which stays the caller's.
    explicit MQOStream(MQStreamIMP* backEnd);
    // Empties the block, which stays the caller's.
    explicit MQOStream(MQMemObject& block);
    // Truncates the file.
    explicit MQOStream(MQFileStream& file);
    MQOStream(const MQOStream&) = delete;
    MQOStream& operator=(const MQOStream&) = delete;
    virtual ~MQOStream();

    virtual void Seek(int32_t position);
    virtual int32_t GetPosition() const;
    virtual bool AtEnd() const;
    virtual int32_t GetLength() const;
    virtual void Rewind();
    virtual void RewindForOlderFormat();
    // A secure document's header; a plain rewind where there is none.
    virtual void RewindForSecureFormat();
    virtual MQStreamIMP* GetStreamIMP() const { return mBackEnd; }

    virtual MQOStream& operator<<(char value);
    virtual MQOStream& operator<<(short value);
    // Written as 32 bits.
    virtual MQOStream& operator<<(long value);
    virtual MQOStream& operator<<(int value);
    virtual MQOStream& operator<<(double value);
    virtual MQOStream& operator<<(bool value);
    // Written as 32 bits.
    virtual MQOStream& operator<<(unsigned long value);
    virtual MQOStream& operator<<(float value);

    virtual void WriteString(const std::string& value);
    virtual void WriteMQString(const MQString& value);
    virtual void WriteCString(const char* value);
    virtual void WriteStringVector(const std::vector<std::string>& values);
    virtual void WriteMQStringVector(const std::vector<MQString>& values);
    virtual void WritePoint(const MQGenericPoint<int>& point);
    // As left, top, right, bottom.
    virtual void WriteRect(const MQGenericRect<int>& rect);
    virtual void WriteDimension(const MQGenericDimension<int>& size);
    virtual void WriteRange(const MQGenericRange<int>& range);
    // A block of the input's bytes from its position to its end.
    virtual void WriteStream(MQIStream& in);
    virtual void WriteObject(const MQStreamObject& object);
    virtual void WriteBytes(const void* source, int32_t count);
    virtual void BeginKey(const MQString&) {}
    virtual void EndKey() {}

    // Reports writing a total of bytes through the installed progress
    // display, until StopProgress (or the stream's end).
    void StartProgress(int32_t total);
    void StopProgress();

private:
    // Every 32-bit kind shares the one encoding.
    void WriteBig32(uint32_t value);

    std::unique_ptr<MQStreamIMP> mOwnedBackEnd;
    MQStreamIMP* mBackEnd = nullptr;
    std::unique_ptr<MQStreamProgress> mProgress;
    bool mProgressOn = false;
};
