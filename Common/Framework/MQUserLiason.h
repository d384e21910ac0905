// Small services of the platform that the core asks for: the beep and a
// prompt shown next to the insertion point.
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
};

// The ordinary beep, when a liaison is installed.
void MQBeep();
