// Anchors the back-end interface's vtable.
#include "Common/Foundation/MQStreamIMP.h"

MQStreamIMP::~MQStreamIMP() = default;
