// Menu items hold copies of what they are given.
#include "Common/Framework/MQContextMenuItem.h"

MQContextMenuItem::MQContextMenuItem(std::string title, int32_t commandID, bool enabled, bool checked,
                                     std::string kind)
    : mTitle(std::move(title)), mCommandID(commandID), mEnabled(enabled), mChecked(checked), mKind(std::move(kind))
{
}

MQContextMenuItem::~MQContextMenuItem() = default;
