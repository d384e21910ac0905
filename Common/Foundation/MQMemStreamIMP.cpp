// Each operation forwards to the block operation of the same name.
#include "Common/Foundation/MQMemStreamIMP.h"

#include "Common/Foundation/MQMemObject.h"

// Lets stream code work on a caller's memory block. Position, length and bytes all live in the
// block, so back ends over the same block share one position, and the block must outlive them.
MQMemStreamIMP::~MQMemStreamIMP() = default;

int32_t MQMemStreamIMP::GetPosition() const { return mBlock->GetPosition(); }
void MQMemStreamIMP::SetPosition(int32_t position) { mBlock->SetPosition(position); }
int32_t MQMemStreamIMP::GetLength() const { return mBlock->GetLength(); }
void MQMemStreamIMP::SetLength(int32_t length) { mBlock->SetLength(length); }
int32_t MQMemStreamIMP::Read(void* destination, int32_t count) { return mBlock->Read(destination, count); }
void MQMemStreamIMP::Write(const void* source, int32_t count) { mBlock->Write(source, count); }
