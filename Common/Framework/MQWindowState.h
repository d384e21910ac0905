// What is saved of a window and restored later: its frame, whether it was
// maximised or minimised, whether it was visible, and whether it filled the
// screen.
#pragma once

#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQStreamObject.h"

#include <cstdint>

class MQWindowState : public MQStreamObject {
public:
    enum Mode : std::int32_t {
        kNormal = 0,
        kMaximized = 1,
        kMinimized = 2,
        // The state must not be applied.
        kNoState = 3,
    };

    // An empty frame, no state, not visible.
    MQWindowState() = default;
    MQWindowState(const MQRect& frame, std::int32_t mode, bool visible) : mFrame(frame), mMode(mode), mVisible(visible)
    {
    }
    ~MQWindowState() override;

    // The frame (left, top, right, bottom), the mode, the visible flag. The
    // full-screen flag has no place in the record: a read clears it.
    void Read(MQIStream& stream) override;
    void Write(MQOStream& stream) const override;

    bool IsValid() const { return mMode != kNoState; }

    const MQRect& GetFrame() const { return mFrame; }
    void SetFrame(const MQRect& frame) { mFrame = frame; }
    std::int32_t GetMode() const { return mMode; }
    void SetMode(std::int32_t mode) { mMode = mode; }
    bool GetVisible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }
    // Full screen over the frame, which stays the one to come back to.
    bool GetFullScreen() const { return mFullScreen; }
    void SetFullScreen(bool fullScreen) { mFullScreen = fullScreen; }

    friend bool operator==(const MQWindowState& a, const MQWindowState& b)
    {
        return a.mFrame == b.mFrame && a.mMode == b.mMode && a.mVisible == b.mVisible && a.mFullScreen == b.mFullScreen;
    }

private:
    MQRect mFrame;
    std::int32_t mMode = kNoState;
    bool mVisible = false;
    bool mFullScreen = false;
};
