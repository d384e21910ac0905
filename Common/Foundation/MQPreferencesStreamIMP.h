// A byte back end whose bytes are the data value under one preference key:
// loaded when it is made, served from memory, stored by an explicit Save.
#pragma once

#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQStreamIMP.h"
#include "Common/Foundation/MQString.h"

class MQPreferencesStreamIMP : public MQStreamIMP {
public:
    // A key holding nothing, or a value that is not data, gives no bytes.
    explicit MQPreferencesStreamIMP(const MQString& key);
    // Never writes: what was not saved is dropped.
    ~MQPreferencesStreamIMP() override;

    int32_t GetPosition() const override { return mBuffer.GetPosition(); }
    void SetPosition(int32_t position) override { mBuffer.SetPosition(position); }
    int32_t GetLength() const override { return mBuffer.GetLength(); }
    void SetLength(int32_t length) override { mBuffer.SetLength(length); }
    int32_t Read(void* destination, int32_t count) override { return mBuffer.Read(destination, count); }
    void Write(const void* source, int32_t count) override;

    bool IsDirty() const { return mDirty; }
    // Stores the bytes under the key when anything was written; raises
    // MQFileException when they cannot be stored.
    void Save();

private:
    MQString mKey;
    MQMemObject mBuffer{0, 256};
    bool mDirty = false;
};
