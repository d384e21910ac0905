/*
 * Turns the two forms of a beat status change, message object and plain named notice, into one
 * struct, and posts the message form.
 */
#include "Common/Boards/MQBoardNotices.h"

#include "Common/Foundation/MQMessage.h"
#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/ScriptDocuments/MQScript.h"

bool IsBeatStatusName(const std::string& name)
{
    return name == MQBeatStatusChangedMessage::kName || name == MQBeatAddedMessage::kStatusName ||
           name == MQBeatRemovedMessage::kStatusName || name == MQBeatSubToMessage::kStatusName;
}

MQBeatStatus ReadBeatStatus(const MQNotification& notification)
{
    MQBeatStatus result;
    // The message form is tried first because it carries a whole uuid list; a plain notice yields
    // one uuid at most.
    if (const auto* message = dynamic_cast<const MQBeatStatusChangedMessage*>(notification.GetMessage())) {
        result.status = message->GetStatusName();
        result.items = message->GetItemIds();
        return result;
    }
    const std::string name = notification.GetName().str();
    // The bare family name tells no kind, so without a message object it reads as no change,
    // although IsBeatStatusName accepts it.
    if (!IsBeatStatusName(name) || name == MQBeatStatusChangedMessage::kName)
        return result;
    MQUUID id{};
    // A parameter that is no uuid names no item.
    if (UUIDFromString(notification.GetParameter().str(), id))
        result.items.push_back(id);
    result.status = name;
    return result;
}

void PostBeatStatus(MQScript* script, const MQBeatStatusChangedMessage& message)
{
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, script));
}
