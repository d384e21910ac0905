// Forwards the back-end operations to the file stream.
#include "Common/Foundation/MQFileStreamIMP.h"

#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileStream.h"

MQFileStreamIMP::~MQFileStreamIMP() = default;

int32_t MQFileStreamIMP::GetPosition() const { return mFile->GetPosition(); }

void MQFileStreamIMP::SetPosition(int32_t position)
{
    MQ_ASSERT(position >= 0 && position <= mFile->GetLength());
    if (position != mFile->GetPosition())
        mFile->Seek(position);
}

int32_t MQFileStreamIMP::GetLength() const { return mFile->GetLength(); }

void MQFileStreamIMP::SetLength(int32_t length)
{
    if (length != mFile->GetLength())
        mFile->SetLength(length);
}

int32_t MQFileStreamIMP::Read(void* destination, int32_t count) { return mFile->Read(destination, count); }
void MQFileStreamIMP::Write(const void* source, int32_t count) { mFile->Write(source, count); }
