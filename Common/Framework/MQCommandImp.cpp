// The command interface.
#include "Common/Framework/MQCommandImp.h"

MQCommandImp::~MQCommandImp() = default;
