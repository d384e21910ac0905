// A progress display: follows the "Start Progress", "Increment Progress"
// and "Stop Progress" notifications of every subject for its whole life.
#pragma once

#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQString.h"
#include "Common/Framework/MQProgressRange.h"

#include <cstdint>

class MQProgressInterface : public MQObserver {
public:
    // Registers with the notification centre (which must be available).
    MQProgressInterface();
    MQProgressInterface(const MQProgressInterface&) = delete;
    MQProgressInterface& operator=(const MQProgressInterface&) = delete;
    ~MQProgressInterface() override;

    void Notify(const MQNotification& notification) override;

    virtual void SetRange(const MQProgressRange& range) = 0;
    virtual void Increment(std::int32_t steps) = 0;
    virtual void SetMessage(const MQString& text) = 0;
    // Percent of the maximum, 0 to 100.
    virtual void SetPercent(std::int32_t percent) = 0;
    virtual void Finish() { SetPercent(100); }

    // The range, then the caption.
    void StartProgress(const MQString& text, const MQProgressRange& range);
};
