// The window of a document that has none: harmless answers.
#pragma once

#include "Common/Framework/MQWindow.h"

// Keeps no state of its own: the setters drop their argument, so no getter's answer depends on
// them.
class MQNullWindow : public MQWindow {
public:
    ~MQNullWindow() override;

    MQRect GetFrame() const override { return {}; }
    void SetFrame(const MQRect&) override {}
    MQRect GetContentFrame() const override { return {}; }
    void Show() override {}
    void Hide() override {}
    // Still false after Show, which records nothing.
    bool IsVisible() const override { return false; }
    MQString GetTitle() const override { return {}; }
    MQWindowState GetWindowState() const override { return GetDefaultWindowState(); }
    // The same answer whatever SetMode was given.
    std::int32_t GetMode() const override { return MQWindowState::kNoState; }
    void SetMode(std::int32_t) override {}
};
