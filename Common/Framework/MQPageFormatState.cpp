// The page-format state's stream form: tag, version, length, raw bytes.
#include "Common/Framework/MQPageFormatState.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"

#include <cstring>

// Holds an optional block of raw bytes and carries it through a document stream. SetData and Read
// fill the block; Write sends it only while HasData holds, so what goes out has the tag, version 0
// and positive length that Read accepts.
MQPageFormatState::MQPageFormatState() = default;

MQPageFormatState::MQPageFormatState(const MQPageFormatState& other)
    : MQStreamObject(other), mTag(other.mTag), mVersion(other.mVersion), mLength(other.mLength)
{
    if (other.mData && other.mLength > 0) {
        mData = std::make_unique<char[]>(std::size_t(other.mLength));
        std::memcpy(mData.get(), other.mData.get(), std::size_t(other.mLength));
    }
}

MQPageFormatState& MQPageFormatState::operator=(const MQPageFormatState& other)
{
    if (this != &other) {
        // The bytes are duplicated before any member changes, so a failed allocation leaves this
        // state as it was.
        MQPageFormatState copy(other);
        MQStreamObject::operator=(other);
        mTag = copy.mTag;
        mVersion = copy.mVersion;
        mLength = copy.mLength;
        mData = std::move(copy.mData);
    }
    return *this;
}

MQPageFormatState::~MQPageFormatState() = default;

// bytes must not point into this state's own buffer, which is freed before the copy. A length of
// -3 is stored as 0 with tag 0, so HasData is then false.
void MQPageFormatState::SetData(const void* bytes, int32_t length)
{
    mData.reset();
    mVersion = 0;
    mLength = length > 0 ? length : 0;
    mTag = mLength > 0 ? kTag : 0;
    if (mLength > 0) {
        mData = std::make_unique<char[]>(std::size_t(mLength));
        std::memcpy(mData.get(), bytes, std::size_t(mLength));
    }
}

void MQPageFormatState::Read(MQIStream& stream)
{
    int32_t tag = 0;
    stream >> tag;
    // Without the tag the state keeps what it held; a wrong version or zero length below empties
    // it.
    if (tag != kTag)
        return;
    int32_t version = -1;
    int32_t length = 0;
    stream >> version >> length;
    if (version != 0 || length == 0) {
        SetData(nullptr, 0);
        return;
    }
    stream.CheckCount(length);
    // Filled locally first, so a read that throws leaves the old bytes and length in place.
    auto data = std::make_unique<char[]>(std::size_t(length));
    stream.ReadBytes(data.get(), length);
    mData = std::move(data);
    mVersion = 0;
    mLength = length;
    mTag = kTag;
}

void MQPageFormatState::Write(MQOStream& stream) const
{
    if (!HasData())
        return;
    stream << mTag << mVersion << mLength;
    stream.WriteBytes(mData.get(), mLength);
}
