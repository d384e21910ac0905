// A progress window with a spinning bar: a title, a message and an
// optional Cancel button; modal (Run waits until Close) or just shown.
#pragma once

#include "Common/Foundation/MQString.h"

class MQIndeterminateProgressDlg {
public:
    MQIndeterminateProgressDlg() = default;
    MQIndeterminateProgressDlg(MQString title, MQString message, bool cancellable)
        : mTitle(std::move(title)), mMessage(std::move(message)), mCancellable(cancellable)
    {
    }
    MQIndeterminateProgressDlg(const MQIndeterminateProgressDlg&) = delete;
    MQIndeterminateProgressDlg& operator=(const MQIndeterminateProgressDlg&) = delete;
    virtual ~MQIndeterminateProgressDlg();

    // A modal dialog runs a modal loop until Close or Cancel stops it.
    virtual void Run() = 0;
    virtual void Close() = 0;

    const MQString& GetTitle() const { return mTitle; }
    const MQString& GetMessage() const { return mMessage; }
    bool IsCancellable() const { return mCancellable; }

private:
    MQString mTitle;
    MQString mMessage;
    bool mCancellable = false;
};
