// Out of line so that the vtable has one home.
#include "Common/Framework/MQContextMenuImp.h"

MQContextMenuImp::~MQContextMenuImp() = default;
