// Makes the platform side of off-screen graphics.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

class MQGraphics;
class MQOffscreenGraphicsImp;

class MQOffscreenGraphicsFactory : public MQAbstractSingleton<MQOffscreenGraphicsFactory> {
public:
    ~MQOffscreenGraphicsFactory() override;

    // Over the target, which must outlive it; the caller owns it.
    virtual MQOffscreenGraphicsImp* NewOffscreenGraphicsImp(MQGraphics* target) = 0;

    // The installed factory; raises an assertion when none is installed.
    static MQOffscreenGraphicsFactory& Get();

protected:
    MQOffscreenGraphicsFactory() = default;
};
