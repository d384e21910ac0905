// The warning about a file in a format that is going away: a message and a
// do-not-ask-again box. When to show it is the caller's choice.
#pragma once

#include "Common/Foundation/MQString.h"

class MQDeprecatedFileWarningDlgImp {
public:
    enum Answer : int { kOK = 2, kOther = 3 };

    MQDeprecatedFileWarningDlgImp(MQString message, MQString title);
    MQDeprecatedFileWarningDlgImp(const MQDeprecatedFileWarningDlgImp&) = delete;
    MQDeprecatedFileWarningDlgImp& operator=(const MQDeprecatedFileWarningDlgImp&) = delete;
    virtual ~MQDeprecatedFileWarningDlgImp();

    // Runs a modal loop; kOK when the user confirmed, kOther otherwise.
    virtual int Run() = 0;
    virtual void ApplyTitle() = 0;
    virtual void ApplyMessage() = 0;

    const MQString& GetMessage() const { return mMessage; }
    const MQString& GetTitle() const { return mTitle; }
    bool GetDontAskAgain() const { return mDontAskAgain; }
    void SetDontAskAgain(bool value) { mDontAskAgain = value; }

private:
    MQString mMessage;
    MQString mTitle;
    bool mDontAskAgain = false;
};
