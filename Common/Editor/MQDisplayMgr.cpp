#include "Common/Editor/MQDisplayMgr.h"

MQDisplayMgr::MQDisplayMgr() = default;

MQDisplayMgr::~MQDisplayMgr() = default;
