// A progress window: a progress display with a caption the caller sets and
// a Cancel state the caller polls.
#pragma once

#include "Common/Framework/MQProgressInterface.h"

class MQBaseProgressDialog : public MQProgressInterface {
public:
    ~MQBaseProgressDialog() override;

    void SetMessage(const MQString& text) override { ShowMessage(text); }

    virtual void ShowMessage(const MQString& text) = 0;
    // Whether the user pressed Cancel; callers poll it between steps.
    virtual bool WasCancelled() = 0;
};
