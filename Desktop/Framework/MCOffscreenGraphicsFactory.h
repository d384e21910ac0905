// Makes the desktop's off-screen graphics.
#pragma once

#include "Common/Framework/MQOffscreenGraphicsFactory.h"

class MCOffscreenGraphicsFactory : public MQOffscreenGraphicsFactory {
public:
    MQOffscreenGraphicsImp* NewOffscreenGraphicsImp(MQGraphics* target) override;
};
