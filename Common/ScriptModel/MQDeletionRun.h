// One place where text was deleted in revision mode, with the set it was
// deleted in.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQDeletionRun : public MQStreamObject {
public:
    MQDeletionRun() = default;
    MQDeletionRun(std::int32_t offset, std::int32_t revisionID) : mOffset(offset), mRevisionID(revisionID) {}
    MQDeletionRun(const MQDeletionRun&) = default;
    MQDeletionRun& operator=(const MQDeletionRun&) = default;
    ~MQDeletionRun() override;

    // The offset, then the revision id.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    std::int32_t GetOffset() const { return mOffset; }
    void SetOffset(std::int32_t offset) { mOffset = offset; }
    std::int32_t GetRevisionID() const { return mRevisionID; }
    void SetRevisionID(std::int32_t id) { mRevisionID = id; }

    friend bool operator==(const MQDeletionRun& a, const MQDeletionRun& b)
    {
        return a.mOffset == b.mOffset && a.mRevisionID == b.mRevisionID;
    }

private:
    std::int32_t mOffset = 0;
    std::int32_t mRevisionID = 0;
};
