// Converts the bookmark, number and label of script paragraph runs read
// from a file written on Windows.
#pragma once

#include "Common/Foundation/MQStreamObjectVisitor.h"

class MQParagraphRunVisitor : public MQStreamObjectVisitor {
public:
    // Objects that are no script paragraph runs, and null, are left alone.
    void Visit(MQStreamObject* object) override;
};
