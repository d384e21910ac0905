// Converts the four MORE/CONT'D texts read from a file written on Windows.
#pragma once

#include "Common/Foundation/MQStreamObjectVisitor.h"

class MQMoreContinuedVisitor : public MQStreamObjectVisitor {
public:
    // Objects that are no MORE/CONT'D settings, and null, are left alone.
    void Visit(MQStreamObject* object) override;
};
