// The core's view of a window: frame, visibility, title, mode and
// the state saved with its owner.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQWindowState.h"

#include <cstdint>

class MQWindow : public MQStreamObject {
public:
    ~MQWindow() override;

    // A window state as a nested object, applied when valid.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    virtual MQRect GetFrame() const = 0;
    virtual void SetFrame(const MQRect& frame) = 0;
    virtual MQRect GetContentFrame() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual MQString GetTitle() const = 0;
    virtual MQWindowState GetWindowState() const = 0;
    virtual std::int32_t GetMode() const = 0;
    virtual void SetMode(std::int32_t mode) = 0;
    // The frame, then the mode; a state without a mode (kNoState) changes
    // nothing, and the visible flag is never applied.
    virtual void SetWindowState(const MQWindowState& state);
    virtual MQWindowState GetDefaultWindowState() const { return MQWindowState(); }
    // What alerts about this window's document take as their owner (the
    // widget on the desktop); null when there is none.
    virtual void* GetPlatformWindow() const { return nullptr; }
};
