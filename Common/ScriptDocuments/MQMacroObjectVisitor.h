// Converts the name and the text of macros read from a file written on
// Windows.
#pragma once

#include "Common/Foundation/MQStreamObjectVisitor.h"

class MQMacroObjectVisitor : public MQStreamObjectVisitor {
public:
    // Objects that are no macros, and null, are left alone.
    void Visit(MQStreamObject* object) override;
};
