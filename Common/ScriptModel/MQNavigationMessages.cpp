// The one-value navigation messages.
#include "Common/ScriptModel/MQNavigationMessages.h"

#include <string>

#define MQ_MESSAGE_NAME(Class)                  \
    const MQString& Class::GetName() const      \
    {                                           \
        static const MQString name(kName);      \
        return name;                            \
    }                                           \
    Class::~Class() = default;

MQ_MESSAGE_NAME(MQTabKeyMessage)
MQ_MESSAGE_NAME(MQNavigateSceneMessage)
MQ_MESSAGE_NAME(MQSelectSceneMessage)
MQ_MESSAGE_NAME(MQNavigateScriptNoteMessage)
MQ_MESSAGE_NAME(MQSelectCharacterArcMessage)
MQ_MESSAGE_NAME(MQNavigateScriptNoteNoScrollMessage)

#undef MQ_MESSAGE_NAME

MQString MQTabKeyMessage::GetParameter() const
{
    return MQString(mFlag ? "1" : "0");
}

MQString MQNavigateSceneMessage::GetParameter() const
{
    return MQString(std::to_string(mSceneIndex));
}

MQString MQSelectSceneMessage::GetParameter() const
{
    return MQString(std::to_string(mSceneIndex));
}

MQString MQNavigateScriptNoteMessage::GetParameter() const
{
    return MQString(std::to_string(mNoteId));
}

MQString MQSelectCharacterArcMessage::GetParameter() const
{
    return MQString(mCharacterName);
}

MQString MQNavigateScriptNoteNoScrollMessage::GetParameter() const
{
    return MQString(std::to_string(mNoteId));
}
