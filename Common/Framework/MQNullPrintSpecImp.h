// The print specification of a document without a platform side: its jobs
// are null contexts.
#pragma once

#include "Common/Framework/MQPrintSpecImp.h"

class MQNullPrintSpecImp : public MQPrintSpecImp {
public:
    std::unique_ptr<MQPrintContextImp> CreatePrintContext() override;
};
