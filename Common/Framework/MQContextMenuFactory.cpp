// Out of line so that the vtable has one home.
#include "Common/Framework/MQContextMenuFactory.h"

#include "Common/Framework/MQContextMenuImp.h"

MQContextMenuFactory::~MQContextMenuFactory() = default;
