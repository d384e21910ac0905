// Converts the name of a name object read from a file written on Windows.
// Visitors of objects with further texts derive from it.
#pragma once

#include "Common/Foundation/MQStreamObjectVisitor.h"

class MQNameObjectVisitor : public MQStreamObjectVisitor {
public:
    // Objects that are no name objects, and null, are left alone.
    void Visit(MQStreamObject* object) override;
};
