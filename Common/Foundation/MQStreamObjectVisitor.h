// Work done on the stream objects of a document one object at a time, such
// as converting the texts of a file written on another system.
#pragma once

class MQStreamObject;

class MQStreamObjectVisitor {
public:
    MQStreamObjectVisitor() = default;
    MQStreamObjectVisitor(const MQStreamObjectVisitor&) = default;
    MQStreamObjectVisitor& operator=(const MQStreamObjectVisitor&) = default;
    virtual ~MQStreamObjectVisitor();

    // The object may be null; a visitor then does nothing.
    virtual void Visit(MQStreamObject* object) = 0;
};
