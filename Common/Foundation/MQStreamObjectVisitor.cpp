// The visitor interface's out-of-line destructor.
#include "Common/Foundation/MQStreamObjectVisitor.h"

MQStreamObjectVisitor::~MQStreamObjectVisitor() = default;
