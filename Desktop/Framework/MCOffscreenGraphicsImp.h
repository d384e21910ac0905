// Off-screen graphics on the desktop: Qt widgets are already double
// buffered, so the target graphics itself is drawn into.
#pragma once

#include "Common/Framework/MQOffscreenGraphicsImp.h"

class MCOffscreenGraphicsImp : public MQOffscreenGraphicsImp {
public:
    explicit MCOffscreenGraphicsImp(MQGraphics* target) : mTarget(target) {}
    ~MCOffscreenGraphicsImp() override;

    MQGraphics* GetGraphics() const override { return mTarget; }

private:
    MQGraphics* mTarget = nullptr; // not owned
};
