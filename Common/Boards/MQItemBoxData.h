// The uuids of dragged board items as board views, and other programs,
// exchange them: big-endian, a signed 32-bit count, then for each item a
// 32-bit byte length and the uuid's 36-character lower-case text.
#pragma once

#include "Common/ScriptModel/MQUUID.h"

#include <list>
#include <string>
#include <string_view>

// The type the data goes under on the desktop's drag and drop.
inline constexpr const char* kMQItemBoxDataType = "application/x-com.marrowquill.item.box";

std::string MQWriteItemBoxData(const std::list<MQUUID>& items);

// The uuids in their order. Text that is no uuid is left out; data that is
// cut short, claims more than it holds or runs on past its last entry
// raises MQException and yields nothing, so that a drop is refused whole.
std::list<MQUUID> MQReadItemBoxData(std::string_view data);
