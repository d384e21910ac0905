// Watermark settings.
#include "TelaText/Common/MQWatermarkInfo.h"

#include "TelaText/Common/MQTelaText.h"

// The text exists from construction on, so GetText can dereference it unchecked.
MQWatermarkInfo::MQWatermarkInfo() : mText(std::make_unique<MQTelaText>(nullptr, nullptr)) {}

MQWatermarkInfo::~MQWatermarkInfo() = default;
