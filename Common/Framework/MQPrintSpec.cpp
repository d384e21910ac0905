// Print specification handles.
#include "Common/Framework/MQPrintSpec.h"

#include "Common/Framework/MQNullPrintSpecImp.h"
#include "Common/Framework/MQPrintContext.h"

// Wraps settings that are never null, the null specification standing in.
MQPrintSpec::MQPrintSpec() : mImp(std::make_shared<MQNullPrintSpecImp>()) {}

MQPrintSpec::MQPrintSpec(std::shared_ptr<MQPrintSpecImp> imp)
    : mImp(imp ? std::move(imp) : std::make_shared<MQNullPrintSpecImp>())
{
}

// Each call makes a new job, while the settings stay shared.
MQPrintContext MQPrintSpec::CreatePrintContext() const { return MQPrintContext(mImp->CreatePrintContext()); }
