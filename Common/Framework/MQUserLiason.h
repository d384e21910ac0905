// Small services of the platform that the core asks for: the beep, a
// prompt shown next to the insertion point and a short notice.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"
#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQString.h"

class MQUserLiason : public MQAbstractSingleton<MQUserLiason> {
public:
    ~MQUserLiason() override;

    virtual void Beep(int kind) = 0;
    // The position is in global screen coordinates.
    virtual void ShowPrompt(const MQString& text, const MQGenericPoint<int>& position) = 0;
    virtual void RemovePrompt() = 0;
    // A short notice where the writer looks while working (the window's
    // status line); nothing where there is none.
    virtual void ShowNotice(const MQString& text);
};

// The ordinary beep, when a liaison is installed.
void MQBeep();

// "2 characters can't be used in a script and were left out."
MQString MQLeftOutNotice(int count);
// Text from outside that lost characters on its way into a script: one
// beep and the notice; nothing for none.
void MQTellLeftOut(int count);
