// The beat status changes as the boards hear them: the script's list
// manager posts plain notices named by the change with the uuid as
// parameter, the boards and the undo records post the message family
// "Beat Status Changed"; both read alike here.
#pragma once

#include "Common/Boards/MQBoardMessages.h"

#include <string>

class MQNotification;
class MQScript;

struct MQBeatStatus {
    // "Beat Status Changed: Added", ": Removed", ": SubTo changed"; empty
    // for a notification that is no beat status change.
    std::string status;
    MQUUIDList items;
};

MQBeatStatus ReadBeatStatus(const MQNotification& notification);
// Whether the board follows the notification's name as a beat status change.
bool IsBeatStatusName(const std::string& name);
// Dispatched at once with the script as subject.
void PostBeatStatus(MQScript* script, const MQBeatStatusChangedMessage& message);
