// The desktop's off-screen graphics factory.
#include "Desktop/Framework/MCOffscreenGraphicsFactory.h"

#include "Desktop/Framework/MCOffscreenGraphicsImp.h"

MQOffscreenGraphicsImp* MCOffscreenGraphicsFactory::NewOffscreenGraphicsImp(MQGraphics* target)
{
    return new MCOffscreenGraphicsImp(target);
}
