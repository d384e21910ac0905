// Header recognition and record reading of the data input stream.
#include "Common/Foundation/MQIDataStream.h"

namespace {

bool IsSignature(int32_t value)
{
    // All three signatures have the top bit set, so the signed value is compared as unsigned.
    const uint32_t v = static_cast<uint32_t>(value);
    return v == MQIDataStream::kCurrentSignature || v == MQIDataStream::kOlderSignature
           || v == MQIDataStream::kSecureSignature;
}

} // namespace

MQIDataStream::MQIDataStream(MQMemObject& block) : MQIStream(block)
{
    MQIDataStream::Rewind();
}

MQIDataStream::MQIDataStream(MQFileStream& file) : MQIStream(file)
{
    MQIDataStream::Rewind();
}

MQIDataStream::~MQIDataStream() = default;

void MQIDataStream::Rewind()
{
    // The base call also clears the record limit, without which the header could not be read after
    // a rewind from inside an object.
    MQIStream::Rewind();
    int32_t signature = 0;
    *this >> signature;
    *this >> mChainLink;
}

void MQIDataStream::ReadObject(MQStreamObject& object)
{
    // Both values are read only to step over them; the base then finds the record's length next.
    int32_t link = -1;
    int32_t id = -1;
    *this >> link >> id;
    MQIStream::ReadObject(object);
}

// The first 32-bit value at the position, or 0 when there is none.
int32_t MQIDataStream::ReadSignatureAt(int32_t position)
{
    // The base version is called because this class's own Rewind would consume the header and
    // overwrite mChainLink.
    MQIStream::Rewind();
    if (position > 0)
        Seek(position);
    int32_t value = 0;
    *this >> value;
    return value;
}

bool MQIDataStream::IsNativeFile()
{
    const bool native = IsSignature(ReadSignatureAt(0));
    // The probe left the stream after the signature, so it is put back after the header.
    Rewind();
    return native;
}

bool MQIDataStream::IsOlderNativeFile()
{
    const bool older = static_cast<uint32_t>(ReadSignatureAt(0)) == kOlderSignature;
    Rewind();
    return older;
}

bool MQIDataStream::IsSecureNativeFile()
{
    const bool secure = static_cast<uint32_t>(ReadSignatureAt(0)) == kSecureSignature;
    Rewind();
    return secure;
}

bool MQIDataStream::FindNativeHeader()
{
    if (IsSignature(ReadSignatureAt(0))) {
        *this >> mChainLink;
        return true;
    }
    // Data of 128 bytes or fewer has nothing after a prefix, so no seek is tried.
    if (GetLength() <= kPrefixLength) {
        Rewind();
        return false;
    }
    if (IsSignature(ReadSignatureAt(kPrefixLength))) {
        *this >> mChainLink;
        return true;
    }
    Rewind();
    return false;
}
