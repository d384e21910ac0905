// Numbered string resources.
#include "Common/Foundation/MQStringResource.h"

#include "Common/Foundation/MQStringResourceFactory.h"
#include "Common/Foundation/MQStringResourceImp.h"

// Resolves a numbered text through an object made by the current factory; the shared pointer takes
// ownership of it, and a null object reads as "".
MQStringResourceImp::~MQStringResourceImp() = default;

MQStringResource::MQStringResource(int32_t id)
    : mImp(MQStringResourceFactory::GetInstance()->CreateStringResource(id))
{
}

std::string MQStringResource::GetString() const { return mImp ? mImp->GetString() : std::string(); }
