// Input stream of binary document files: an 8-byte header with the file
// signature, and a link and a stream id in front of every object record.
#pragma once

#include "Common/Foundation/MQIStream.h"

class MQIDataStream : public MQIStream {
public:
    // The signature this system writes, and the one of the older format.
    static constexpr uint32_t kCurrentSignature = 0xC5C5C5C5;
    static constexpr uint32_t kOlderSignature = 0xC5999999;
    // The signature of a secure document: native, opened read-only.
    static constexpr uint32_t kSecureSignature = 0xC5A5A5C5;
    // Documents may carry a prefix of this many bytes before the header.
    static constexpr int32_t kPrefixLength = 128;

    // Both stand after the header once made.
    explicit MQIDataStream(MQMemObject& block);
    explicit MQIDataStream(MQFileStream& file);
    ~MQIDataStream() override;

    // Rewinds to just after the header.
    void Rewind() override;
    void ReadObject(MQStreamObject& object) override;

    virtual bool IsNativeFile();
    virtual bool IsOlderNativeFile();
    bool IsSecureNativeFile();
    // Looks for the header at the start and after a 128-byte prefix; on a
    // match the stream stands after it, otherwise it is rewound.
    virtual bool FindNativeHeader();

    int32_t GetChainLink() const { return mChainLink; }

private:
    int32_t ReadSignatureAt(int32_t position);

    int32_t mChainLink = -1;
};
