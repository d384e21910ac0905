// Page set-up bytes carried inside a document stream; the document keeps the
// place for them, its real page set-up lives with its print information.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>
#include <memory>

class MQPageFormatState : public MQStreamObject {
public:
    static constexpr int32_t kTag = 0xC5C5;

    MQPageFormatState();
    MQPageFormatState(const MQPageFormatState& other);
    MQPageFormatState& operator=(const MQPageFormatState& other);
    ~MQPageFormatState() override;

    // Nothing is read unless the tag comes first, then version 0 and a
    // length above 0; a length beyond the record raises "Corrupted file".
    void Read(MQIStream& stream) override;
    // An empty state writes nothing, so its record body is empty.
    void Write(MQOStream& stream) const override;

    // The state then holds these bytes (none for a length of 0).
    void SetData(const void* bytes, int32_t length);
    bool HasData() const { return mTag == kTag && mVersion == 0 && mLength > 0 && mData; }
    const char* GetData() const { return mData.get(); }
    int32_t GetLength() const { return mLength; }

private:
    int32_t mTag = 0;
    int32_t mVersion = 0;
    int32_t mLength = 0;
    std::unique_ptr<char[]> mData;
};
