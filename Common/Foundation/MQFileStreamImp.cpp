// Anchors the platform file interface's vtable.
#include "Common/Foundation/MQFileStreamImp.h"

MQFileStreamImp::~MQFileStreamImp() = default;
