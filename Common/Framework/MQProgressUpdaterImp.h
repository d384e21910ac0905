// The platform side of a progress updater: nested begins count, and only
// changes of more than 1 % of the total reach the display.
#pragma once

#include "Common/Foundation/MQString.h"

#include <cstdint>

class MQProgressUpdaterImp {
public:
    MQProgressUpdaterImp() = default;
    MQProgressUpdaterImp(const MQProgressUpdaterImp&) = delete;
    MQProgressUpdaterImp& operator=(const MQProgressUpdaterImp&) = delete;
    virtual ~MQProgressUpdaterImp();

    // The outermost begin opens the display; inner ones only count.
    void Begin(const MQString& text, bool first, std::int32_t total, bool second);
    // The outermost end closes it; an end without a begin does nothing.
    void End();
    // Capped at the total. Without a positive total every value is passed on.
    void SetProgress(std::int32_t value);

    virtual void ShowMessage(const MQString& text) = 0;

    std::int32_t GetDepth() const { return mDepth; }
    std::int32_t GetTotal() const { return mTotal; }

protected:
    virtual void Open(const MQString& text, bool first, std::int32_t total, bool second) = 0;
    virtual void Close() = 0;
    virtual void SetValue(std::int32_t value) = 0;

private:
    std::int32_t mTotal = 0;
    std::int32_t mDepth = 0;
    std::int32_t mLastValue = 0;
};
