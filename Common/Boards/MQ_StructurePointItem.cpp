/*
 * Defines the two item classes' destructors out of line, nothing more.
 */
#include "Common/Boards/MQ_StructurePointItem.h"

MQ_StructurePointItem::~MQ_StructurePointItem() = default;
MQ_SceneItem::~MQ_SceneItem() = default;
