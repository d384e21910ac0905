// Header and record framing of the data output stream.
#include "Common/Foundation/MQODataStream.h"

#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQStreamObject.h"

// Frames a binary document: a signature and a link word, then records made of a link word, a
// stream id and a length-framed body. mLinkPosition keeps the place of the last link word still
// holding -1, which the next chained record patches with its own position.
MQODataStream::MQODataStream(MQMemObject& block) : MQOStream(block)
{
    MQODataStream::Rewind();
}

MQODataStream::MQODataStream(MQFileStream& file) : MQOStream(file)
{
    MQODataStream::Rewind();
}

MQODataStream::~MQODataStream() = default;

void MQODataStream::WriteHeader(uint32_t signature)
{
    MQOStream::Rewind();
    *this << static_cast<int32_t>(signature);
    mLinkPosition = GetPosition();
    *this << int32_t(-1);
}

void MQODataStream::Rewind()
{
    WriteHeader(MQIDataStream::kCurrentSignature);
}

void MQODataStream::RewindForOlderFormat()
{
    WriteHeader(MQIDataStream::kOlderSignature);
}

void MQODataStream::RewindForSecureFormat()
{
    WriteHeader(MQIDataStream::kSecureSignature);
}

void MQODataStream::WriteObject(const MQStreamObject& object)
{
    const int32_t id = object.GetStreamID();
    // After the header the link word is at 4, so a first record with an id starts at 8 and 8 is
    // written at 4. A record with id -1 leaves the chain untouched.
    if (id == -1) {
        *this << int32_t(-1);
    } else {
        // The previous record's link (or the header's) now points here.
        const int32_t here = GetPosition();
        Seek(mLinkPosition);
        *this << here;
        Seek(here);
        mLinkPosition = here;
        *this << int32_t(-1);
    }
    *this << id;
    MQOStream::WriteObject(object);
}
