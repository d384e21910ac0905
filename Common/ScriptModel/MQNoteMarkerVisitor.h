// Converts the name and the marker of ScriptNote types read from a file
// written on Windows.
#pragma once

#include "Common/ScriptModel/MQNameObjectVisitor.h"

class MQNoteMarkerVisitor : public MQNameObjectVisitor {
public:
    // Only note types are converted. A marker is converted as the one byte it
    // stands for; no marker (0) and values that are no byte stay as they are.
    void Visit(MQStreamObject* object) override;
};
