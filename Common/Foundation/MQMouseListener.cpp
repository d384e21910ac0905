// The mouse-listener interface.
#include "Common/Foundation/MQMouseListener.h"

MQMouseListener::~MQMouseListener() = default;
