// The null print specification.
#include "Common/Framework/MQNullPrintSpecImp.h"

#include "Common/Framework/MQNullPrintContextImp.h"

std::unique_ptr<MQPrintContextImp> MQNullPrintSpecImp::CreatePrintContext()
{
    // A new context at each call, which the caller owns; never null.
    return std::make_unique<MQNullPrintContextImp>();
}
