// The user liaison interface.
#include "Common/Framework/MQUserLiason.h"

MQUserLiason::~MQUserLiason() = default;

void MQBeep()
{
    if (MQUserLiason* liaison = MQUserLiason::GetInstance())
        liaison->Beep(0);
}
