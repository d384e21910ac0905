// The user liaison interface.
#include "Common/Framework/MQUserLiason.h"

#include <string>

// The free functions look up the liaison on each call and do nothing visible or audible without
// one; MQTellLeftOut joins the beep and the notice.
MQUserLiason::~MQUserLiason() = default;

void MQUserLiason::ShowNotice(const MQString&) {}

void MQBeep()
{
    if (MQUserLiason* liaison = MQUserLiason::GetInstance())
        liaison->Beep(0);
}

MQString MQLeftOutNotice(int count)
{
    if (count == 1)
        return MQString("1 character can't be used in a script and was left out.");
    return MQString(std::to_string(count) + " characters can't be used in a script and were left out.");
}

void MQTellLeftOut(int count)
{
    // Zero and negative counts leave before the beep, so the plural text for 0 is not shown from
    // here.
    if (count <= 0)
        return;
    MQBeep();
    if (MQUserLiason* liaison = MQUserLiason::GetInstance())
        liaison->ShowNotice(MQLeftOutNotice(count));
}
