// Converts the name and the mark of revision sets read from a file written
// on Windows.
#pragma once

#include "Common/ScriptModel/MQNameObjectVisitor.h"

class MQRevisionObjectVisitor : public MQNameObjectVisitor {
public:
    // Only revision sets are converted, so running this and the name visitor
    // over the same objects never converts a name twice. Colours and the id
    // are numbers and stay.
    void Visit(MQStreamObject* object) override;
};
