// The plain input stream: big-endian values from a byte back end, objects
// framed by their length. Reads past the data or the current object's
// record do nothing and leave their targets as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MQFileStream;
class MQMemObject;
class MQOStream;
class MQStreamIMP;
class MQStreamObject;
class MQStreamProgress;
class MQString;
template <class T> struct MQGenericDimension;
template <class T> struct MQGenericPoint;
template <class T> struct MQGenericRange;
template <class T> struct MQGenericRect;

class MQIStream {
public:
    // The back end stays the caller's.
    explicit MQIStream(MQStreamIMP* backEnd);
    // Reads the block from its start; the block stays the caller's.
    explicit MQIStream(MQMemObject& block);
    explicit MQIStream(MQFileStream& file);
    MQIStream(const MQIStream&) = delete;
    MQIStream& operator=(const MQIStream&) = delete;
    virtual ~MQIStream();

    virtual int32_t GetPosition() const;
    virtual void Seek(int32_t position);
    virtual bool AtEnd() const;
    virtual int32_t GetLength() const;
    virtual void Rewind();
    virtual MQStreamIMP* GetStreamIMP() const { return mBackEnd; }

    virtual MQIStream& operator>>(char& value);
    virtual MQIStream& operator>>(short& value);
    // A 32-bit value, sign-extended.
    virtual MQIStream& operator>>(long& value);
    virtual MQIStream& operator>>(int& value);
    virtual MQIStream& operator>>(double& value);
    virtual MQIStream& operator>>(bool& value);
    virtual MQIStream& operator>>(float& value);

    virtual void ReadString(std::string& value);
    virtual void ReadMQString(MQString& value);
    virtual void ReadMQStringVector(std::vector<MQString>& values);
    virtual void ReadStringVector(std::vector<std::string>& values);
    virtual void ReadPoint(MQGenericPoint<int>& point);
    // Stored as left, top, right, bottom.
    virtual void ReadRect(MQGenericRect<int>& rect);
    virtual void ReadDimension(MQGenericDimension<int>& size);
    virtual void ReadRange(MQGenericRange<int>& range);
    // Copies a counted block of bytes into the output stream.
    virtual void ReadBlock(MQOStream& out);
    virtual void ReadObject(MQStreamObject& object);
    // Answers the number of bytes read.
    virtual int32_t ReadBytes(void* destination, int32_t count);
    virtual bool BeginKey(const MQString& key);
    virtual void EndKey() {}
    virtual bool CanRead() const;

    // The limit of the object being read, or the length outside any object.
    int32_t GetReadEnd() const;
    // Bytes between the position and that limit.
    int32_t GetRecordRemaining() const;
    // A count just read of items taking at least itemSize bytes each: one
    // that what is left of its record cannot hold raises "Corrupted file",
    // so that no allocation is ever larger than the data behind it.
    void CheckCount(int32_t count, int32_t itemSize = 1) const;

    // Reports reading from the position to the end through the installed
    // progress display, until StopProgress (or the stream's end).
    void StartProgress();
    void StopProgress();

    // A length, count or offset that the data cannot hold.
    [[noreturn]] static void ThrowCorruptedFile();

protected:
    // Reads straight from the back end, with no record check.
    int32_t ReadRaw(void* destination, int32_t count);

private:
    template <class T> void ReadCounted(T& value);
    template <class T> void ReadVector(std::vector<T>& values);
    bool ReadExactly(void* destination, int32_t count);
    bool ReadBig32(int32_t& value);

    std::unique_ptr<MQStreamIMP> mOwnedBackEnd;
    MQStreamIMP* mBackEnd = nullptr;
    int32_t mReadEnd = -1;
    std::unique_ptr<MQStreamProgress> mProgress;
    bool mProgressOn = false;
};
