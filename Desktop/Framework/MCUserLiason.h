// The desktop user liaison: the system beep and a tool-tip prompt.
#pragma once

#include "Common/Framework/MQUserLiason.h"

class MCUserLiason : public MQUserLiason {
public:
    ~MCUserLiason() override;

    static void Install();

    void Beep(int kind) override;
    void ShowPrompt(const MQString& text, const MQGenericPoint<int>& position) override;
    void RemovePrompt() override;
};
