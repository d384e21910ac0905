// The platform side of an intermediate drawing target.
#pragma once

class MQGraphics;

class MQOffscreenGraphicsImp {
public:
    MQOffscreenGraphicsImp() = default;
    MQOffscreenGraphicsImp(const MQOffscreenGraphicsImp&) = delete;
    MQOffscreenGraphicsImp& operator=(const MQOffscreenGraphicsImp&) = delete;
    virtual ~MQOffscreenGraphicsImp();

    virtual MQGraphics* GetGraphics() const = 0;
};
