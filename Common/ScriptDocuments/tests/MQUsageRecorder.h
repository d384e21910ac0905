// Usage events written down instead of reported, for the command tests.
#pragma once

#include "Common/Framework/MQUsageEventSender.h"
#include "Common/Foundation/MQString.h"

#include <string>
#include <vector>

class MQUsageRecorder : public MQUsageEventSender {
public:
    explicit MQUsageRecorder(std::vector<std::string>& events) : mEvents(events) {}
    void Send(const MQString& name) override { mEvents.push_back(name.str()); }

private:
    std::vector<std::string>& mEvents;
};
