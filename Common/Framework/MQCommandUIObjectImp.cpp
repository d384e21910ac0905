// The command UI object interface.
#include "Common/Framework/MQCommandUIObjectImp.h"

MQCommandUIObjectImp::~MQCommandUIObjectImp() = default;
