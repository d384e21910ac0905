// The null print context.
#include "Common/Framework/MQNullPrintContextImp.h"

#include "Common/Framework/MQGraphics.h"

MQGraphics MQNullPrintContextImp::GetGraphics() { return MQGraphics(); }
