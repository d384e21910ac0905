// The stream object that holds nothing: filler where an object is required.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

class MQNullStreamObject : public MQStreamObject {
public:
    ~MQNullStreamObject() override;

    void Read(MQIStream&) override {}
    void Write(MQOStream&) const override {}
};
