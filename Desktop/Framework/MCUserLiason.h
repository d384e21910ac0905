// The desktop user liaison: the system beep, a tool-tip prompt and the
// notice that the script window's status line shows for a while.
#pragma once

#include "Common/Framework/MQUserLiason.h"

#include <QString>

class MCUserLiason : public MQUserLiason {
public:
    ~MCUserLiason() override;

    static void Install();

    void Beep(int kind) override;
    void ShowPrompt(const MQString& text, const MQGenericPoint<int>& position) override;
    void RemovePrompt() override;
    void ShowNotice(const MQString& text) override;

    // The notice shown last while it is fresh (a few seconds); else empty.
    static QString CurrentNotice();
    static void ClearNotice();
};
