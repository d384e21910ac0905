// An intermediate drawing target for text drawing code; on platforms whose
// views are already buffered it is the target graphics itself.
#pragma once

#include <memory>

class MQGraphics;
class MQOffscreenGraphicsImp;

class MQOffscreenGraphics {
public:
    // The target must outlive this object.
    explicit MQOffscreenGraphics(MQGraphics* target);
    ~MQOffscreenGraphics();

    // The graphics to draw into.
    MQGraphics* GetGraphics() const;

private:
    std::shared_ptr<MQOffscreenGraphicsImp> mImp;
};
