// Output stream of binary document files: writes the header when made and
// chains every record that has a stream id, in writing order.
#pragma once

#include "Common/Foundation/MQOStream.h"

class MQODataStream : public MQOStream {
public:
    // Both write the header with the current signature.
    explicit MQODataStream(MQMemObject& block);
    explicit MQODataStream(MQFileStream& file);
    ~MQODataStream() override;

    void Rewind() override;
    void RewindForOlderFormat() override;
    void RewindForSecureFormat() override;
    void WriteObject(const MQStreamObject& object) override;

private:
    void WriteHeader(uint32_t signature);

    int32_t mLinkPosition = -1;
};
