// Anchors the factory's vtable.
#include "Common/WritingTools/MQFormatAssistantFactory.h"

MQFormatAssistantFactory::~MQFormatAssistantFactory() = default;
