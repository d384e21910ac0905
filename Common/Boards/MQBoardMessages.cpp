/*
 * Defines the name getters and destructors of the board messages. The derived update and beat
 * status classes get no getter here, so they answer with the family name of their base.
 */
#include "Common/Boards/MQBoardMessages.h"

// The name is built from the class's kName on the first call and shared by its instances, so the
// returned reference outlives the message.
#define MQ_MESSAGE_NAME(Class)             \
    const MQString& Class::GetName() const \
    {                                      \
        static const MQString name(kName); \
        return name;                       \
    }

MQ_MESSAGE_NAME(MQUpdateBoardMessage)
MQ_MESSAGE_NAME(MQBeatStatusChangedMessage)
MQ_MESSAGE_NAME(MQWatermarkChangedMessage)

#undef MQ_MESSAGE_NAME

MQUpdateBoardMessage::~MQUpdateBoardMessage() = default;
MQUpdateBoardAddItemMessage::~MQUpdateBoardAddItemMessage() = default;
MQUpdateBoardRemoveItemMessage::~MQUpdateBoardRemoveItemMessage() = default;
MQUpdateBoardDisplayChangeItemMessage::~MQUpdateBoardDisplayChangeItemMessage() = default;
MQUpdateBoardInvalidateDisplayMessage::~MQUpdateBoardInvalidateDisplayMessage() = default;
MQUpdateBoardShowBoardItem::~MQUpdateBoardShowBoardItem() = default;
MQBeatStatusChangedMessage::~MQBeatStatusChangedMessage() = default;
MQBeatAddedMessage::~MQBeatAddedMessage() = default;
MQBeatRemovedMessage::~MQBeatRemovedMessage() = default;
MQBeatSubToMessage::~MQBeatSubToMessage() = default;
MQWatermarkChangedMessage::~MQWatermarkChangedMessage() = default;
