// The user liaison interface.
#include "Common/Framework/MQUserLiason.h"

MQUserLiason::~MQUserLiason() = default;
