// The header that opens the program's document data streams: maker,
// product, kind and format versions, so readers can refuse what is not theirs.
#pragma once

#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <cstdint>
#include <memory>

class MQDocumentHeader : public MQStreamObject {
public:
    enum Kind : int32_t { kUnknown = 0, kScript = 1, kTextDocument = 2 };

    explicit MQDocumentHeader(bool flag = false) : mFlag(flag) {}

    void Read(MQIStream& stream) override;
    // Always writes the defaults of the class (the flag as held).
    void Write(MQOStream& stream) const override;
    // Everything but the flag.
    virtual void SetDefaults();

    const MQString& GetCompany() const { return mCompany; }
    const MQString& GetProduct() const { return mProduct; }
    bool GetFlag() const { return mFlag; }
    int32_t GetKind() const { return mKind; }
    int32_t GetFormatVersion() const { return mFormatVersion; }
    int32_t GetOldestReaderVersion() const { return mOldestReaderVersion; }
    // Whether a reader of that kind and format version may read what this
    // header opens.
    bool IsReadableBy(int32_t kind, int32_t readerVersion) const;
    // Throws what such a reader refuses with: another kind,
    // MQNotAMarrowquillFileException; a version it cannot read,
    // MQFileVersionException.
    void CheckReadableBy(int32_t kind, int32_t readerVersion) const;

protected:
    // A fresh header of this class, for writing its defaults.
    virtual std::unique_ptr<MQDocumentHeader> NewOfSameKind() const;

    MQString mCompany;
    MQString mProduct;
    bool mFlag = false;
    int32_t mKind = kUnknown;
    int32_t mFormatVersion = 0;
    int32_t mOldestReaderVersion = 0;
};

class MQSPDocumentHeader : public MQDocumentHeader {
public:
    using MQDocumentHeader::MQDocumentHeader;
    void SetDefaults() override;

protected:
    std::unique_ptr<MQDocumentHeader> NewOfSameKind() const override;
};

class MQRTDocumentHeader : public MQDocumentHeader {
public:
    using MQDocumentHeader::MQDocumentHeader;
    void SetDefaults() override;

protected:
    std::unique_ptr<MQDocumentHeader> NewOfSameKind() const override;
};
