// The bottom layer of every text object: owns one engine record (unless it
// only borrows it), answers the range questions on it, and streams it as
// engine document items followed by the derived object's own data.
#pragma once

#include "TelaText/Common/MQRangeSpecAccessor.h"

#include "Common/Foundation/MQStreamObject.h"
#include "TelaText/Engine/Base/TeEngine.h"

#include <cstdint>

class MQRangeSpec;
class MQTelaText;

class MQTelaWrapper : public MQRangeSpecAccessor, public MQStreamObject {
public:
    // A new record in the program's engine, on the default device.
    MQTelaWrapper();
    // A new empty record sharing other's records, areas and device.
    explicit MQTelaWrapper(TeMemRef other);
    // Adopts a record; a detached wrapper only borrows it.
    MQTelaWrapper(TeMemRef record, bool detached);
    MQTelaWrapper(const MQTelaWrapper&) = delete;
    MQTelaWrapper& operator=(const MQTelaWrapper&) = delete;
    ~MQTelaWrapper() override;

    TeMemRef GetEngineRef() const { return mRecord; }
    virtual bool IsDetached() const { return mDetached; }
    MQRange GetRange(const MQRangeSpec& spec) const { return ResolveRange(spec); }
    int32_t GetTextLength() const;
    // The wrapper a record is owned by, or null.
    static MQTelaWrapper* FromRecord(TeMemRef record);
    // The text object this wrapper is, or null: the engine's hooks ask for
    // it at every run and line they draw, where a cast down costs far more.
    virtual MQTelaText* AsTelaText() { return nullptr; }

    MQRange ParagraphRangeAt(int32_t offset) const override;
    MQRange WordRangeAt(int32_t offset) const override;
    MQRange LineRangeAt(int32_t offset) const override;
    MQRange PageRange(int32_t page) const override;
    MQRange SelectionRange() const override;
    MQRange DocumentRange() const override;
    int32_t OffsetAtPoint(const MQPoint& point) const override;
    int32_t SelectionAnchor() const override;
    MQRange VisibleRange() const override;
    signed char CharAt(int32_t offset) const override;

    // Raises MQFileException with the engine's code when the record cannot
    // be written or read; a damaged document is not half read into a text.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;
    // This text becomes a copy of the other's, by streaming.
    virtual MQTelaWrapper& Assign(const MQTelaWrapper& other);

protected:
    virtual void WillWrite() const {}
    virtual void DidWrite() const {}
    virtual void WillRead() {}
    virtual void DidRead();
    virtual void ReadOwnData(MQIStream&) {}
    virtual void WriteOwnData(MQOStream&) const {}

private:
    void AttachToEngineRecord();

    TeMemRef mRecord = kTeNoBlock;
    bool mDetached = false;
    std::uint32_t mId = 0;
};
