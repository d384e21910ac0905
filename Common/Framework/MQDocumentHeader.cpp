/*
 * Moves six fields between a header object and a stream, and judges from the kind and the two
 * versions whether a reader may go on. Write does not store what the object holds: it gets a fresh
 * header of the same class from the virtual NewOfSameKind, fills it through SetDefaults and
 * streams that. After a Read, the flag is therefore the only held value that a later Write passes
 * on.
 */
#include "Common/Framework/MQDocumentHeader.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQNotAMarrowquillFileException.h"


namespace {
constexpr int32_t kFormatVersion = 500;
}

void MQDocumentHeader::Read(MQIStream& stream)
{
    // The fields carry no keys, so their order and types must match Write one for one.
    stream.ReadMQString(mCompany);
    stream.ReadMQString(mProduct);
    stream >> mFlag;
    int value = 0;
    stream >> value;
    mKind = value;
    stream >> value;
    mFormatVersion = value;
    stream >> value;
    mOldestReaderVersion = value;
}

bool MQDocumentHeader::IsReadableBy(int32_t kind, int32_t readerVersion) const
{
    // With both versions at 500, reader 500 passes, 499 fails the last test and 501 fails the
    // middle one.
    return mKind == kind && mFormatVersion >= readerVersion && mOldestReaderVersion <= readerVersion;
}

void MQDocumentHeader::CheckReadableBy(int32_t kind, int32_t readerVersion) const
{
    // Testing the kind first gives a foreign stream its own exception; past this point
    // IsReadableBy can fail only on the versions.
    if (mKind != kind)
        throw MQNotAMarrowquillFileException();
    if (!IsReadableBy(kind, readerVersion))
        throw MQFileVersionException();
}

void MQDocumentHeader::SetDefaults()
{
    mCompany = "Quillery";
    mProduct = "";
    mKind = kUnknown;
    mFormatVersion = 0;
    mOldestReaderVersion = 0;
}

void MQDocumentHeader::Write(MQOStream& stream) const
{
    // Writing is const: the defaults go through a copy of this header.
    const std::unique_ptr<MQDocumentHeader> defaults = NewOfSameKind();
    defaults->SetDefaults();
    stream.WriteMQString(defaults->mCompany);
    stream.WriteMQString(defaults->mProduct);
    stream << defaults->mFlag;
    stream << int(defaults->mKind);
    stream << int(defaults->mFormatVersion);
    stream << int(defaults->mOldestReaderVersion);
}

void MQSPDocumentHeader::SetDefaults()
{
    // The base call must come first: it blanks the product and zeroes the kind and versions set
    // below.
    MQDocumentHeader::SetDefaults();
    mProduct = "Marrowquill";
    mKind = kScript;
    mFormatVersion = kFormatVersion;
    mOldestReaderVersion = kFormatVersion;
}

void MQRTDocumentHeader::SetDefaults()
{
    MQDocumentHeader::SetDefaults();
    mProduct = "Marrowquill";
    mKind = kTextDocument;
    mFormatVersion = kFormatVersion;
    mOldestReaderVersion = kFormatVersion;
}

std::unique_ptr<MQDocumentHeader> MQDocumentHeader::NewOfSameKind() const
{
    // The flag is handed over here because SetDefaults leaves it alone.
    return std::make_unique<MQDocumentHeader>(mFlag);
}

std::unique_ptr<MQDocumentHeader> MQSPDocumentHeader::NewOfSameKind() const
{
    // Without this override, Write would stream the base defaults, with kind kUnknown and version
    // 0.
    return std::make_unique<MQSPDocumentHeader>(mFlag);
}

std::unique_ptr<MQDocumentHeader> MQRTDocumentHeader::NewOfSameKind() const
{
    return std::make_unique<MQRTDocumentHeader>(mFlag);
}
