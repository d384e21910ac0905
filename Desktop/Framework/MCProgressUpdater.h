// The desktop progress updater: a determinate progress dialog while open.
#pragma once

#include "Common/Framework/MQProgressUpdaterImp.h"

#include <memory>

class MCProgressDialog;

class MCProgressUpdater : public MQProgressUpdaterImp {
public:
    MCProgressUpdater();
    ~MCProgressUpdater() override;

    void ShowMessage(const MQString& text) override;

    // Null while closed.
    MCProgressDialog* GetDialog() const { return mDialog.get(); }

protected:
    void Open(const MQString& text, bool first, std::int32_t total, bool second) override;
    void Close() override;
    // Advances the bar by the change since the last value shown.
    void SetValue(std::int32_t value) override;

private:
    std::unique_ptr<MCProgressDialog> mDialog;
    std::int32_t mLastReported = 0;
};
