// The platform side of off-screen graphics.
#include "Common/Framework/MQOffscreenGraphicsImp.h"

MQOffscreenGraphicsImp::~MQOffscreenGraphicsImp() = default;
