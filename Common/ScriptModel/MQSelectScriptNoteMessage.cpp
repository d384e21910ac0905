// The select-note message.
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <string>

MQSelectScriptNoteMessage::~MQSelectScriptNoteMessage() = default;

MQString MQSelectScriptNoteMessage::GetName() const
{
    return MQString(kName);
}

MQString MQSelectScriptNoteMessage::GetParameter() const
{
    return MQString(std::to_string(mNoteId));
}

void MQSelectScriptNoteMessage::Deliver(std::int32_t noteId)
{
    const MQSelectScriptNoteMessage message(noteId);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}
