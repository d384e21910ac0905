// The stream progress display of the application: a progress updater
// captioned "Reading..." or "Writing..." from the "Core" list.
#pragma once

#include "Common/Foundation/MQStreamProgress.h"
#include "Common/Framework/MQProgressUpdater.h"

class MQStreamProgressUpdater : public MQStreamProgress {
public:
    void Begin(Direction direction, std::int32_t total) override;
    void Update(std::int32_t position) override;
    void End() override;

    // Makes every stream report through one of these.
    static void Install();

private:
    MQProgressUpdater mUpdater;
    std::int32_t mStart = 0;
    bool mStarted = false;
};
