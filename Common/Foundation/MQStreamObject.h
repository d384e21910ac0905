// Base of every object that writes itself to a stream and reads itself back.
#pragma once

#include <cstdint>

class MQIStream;
class MQOStream;

class MQStreamObject {
public:
    MQStreamObject() = default;
    MQStreamObject(const MQStreamObject&) = default;
    MQStreamObject& operator=(const MQStreamObject&) = default;
    virtual ~MQStreamObject();

    // Read takes exactly the values that Write wrote, in the same order.
    virtual void Read(MQIStream& stream) = 0;
    virtual void Write(MQOStream& stream) const = 0;

    // Records of objects with an id are chained in data-stream files.
    int32_t GetStreamID() const { return mStreamID; }
    void SetStreamID(int32_t id) { mStreamID = id; }

private:
    int32_t mStreamID = -1;
};
