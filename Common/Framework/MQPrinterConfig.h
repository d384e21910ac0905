// The printer part of the application preferences: kept for its place in
// the preferences object, it carries no values.
#pragma once

#include "Common/Foundation/MQStreamObject.h"

class MQPrinterConfig : public MQStreamObject {
public:
    void Read(MQIStream&) override {}
    void Write(MQOStream&) const override {}
};
