// One pane of a document window as commands and palettes see it: display
// mode, activation and the selection as plain ranges. Every answer has a
// default, so a pane overrides only what it shows.
#pragma once

#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQSubject.h"

#include <vector>

class MQDisplayPane : public MQSubject {
public:
    MQDisplayPane() = default;
    MQDisplayPane(const MQDisplayPane&) = delete;
    MQDisplayPane& operator=(const MQDisplayPane&) = delete;
    ~MQDisplayPane() override;

    virtual void Activate() {}
    virtual void SetDisplayMode(int /*mode*/) {}
    virtual int GetDisplayMode() const { return 0; }
    virtual bool CanSetDisplayMode(int /*mode*/) const { return true; }
    virtual std::vector<MQRange> GetSelectionRanges() const { return {}; }
    virtual void SetSelectionRanges(const std::vector<MQRange>& /*ranges*/) {}
};
