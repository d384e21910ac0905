// The select-note message.
#include "Common/ScriptModel/MQSelectScriptNoteMessage.h"

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"

#include <string>

MQSelectScriptNoteMessage::~MQSelectScriptNoteMessage() = default;

const MQString& MQSelectScriptNoteMessage::GetName() const
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const MQString name(kName);
    return name;
}

MQString MQSelectScriptNoteMessage::GetParameter() const
{
    return MQString(std::to_string(mNoteId));
}

void MQSelectScriptNoteMessage::Deliver(std::int32_t noteId)
{
    // The message lives on this stack frame and the notification carries its address, so receivers
    // must not keep the pointer after Deliver returns.
    const MQSelectScriptNoteMessage message(noteId);
    MQNotificationCenter::GetInstance().Dispatch(MQNotification(&message, nullptr));
}
