/*
 * Stores the graphics and page rectangle that the class's inline overrides answer with.
 */
#include "Common/Shell/MQPrintPreviewContext.h"

MQPrintPreviewContext::MQPrintPreviewContext(const MQGraphics& graphics, const MQRect& pageRect)
    : mGraphics(graphics), mPageRect(pageRect)
{
}

MQPrintPreviewContext::~MQPrintPreviewContext() = default;
