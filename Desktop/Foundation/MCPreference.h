// The file preference store on the desktop: window frames record the
// visible frame of the screen they are on.
#pragma once

#include "Common/Foundation/MQFilePreference.h"

class MCPreference : public MQFilePreference {
public:
    using MQFilePreference::MQFilePreference;

protected:
    std::vector<MQRect> GetScreenFrames() const override;
};
