// The platform's pasteboards: blocks of bytes filed under a data type on the
// general pasteboard (copy and paste) or the drag pasteboard.
#pragma once

#include "Common/Foundation/MQAbstractSingleton.h"

#include <cstdint>
#include <memory>
#include <string>

class MQFourCharCode;
class MQMemObject;

class MQClipboardImp : public MQAbstractSingleton<MQClipboardImp> {
public:
    // Pasteboard selectors; any other value names no pasteboard, so writes
    // do nothing and reads find nothing.
    static constexpr int32_t kGeneralPasteboard = 0;
    static constexpr int32_t kDragPasteboard = 1;

    MQClipboardImp() = default;
    ~MQClipboardImp() override;

    virtual bool HasData(const MQFourCharCode& type, int32_t pasteboard) = 0;
    // The text's bytes under the text data type.
    virtual void PutString(const std::string& text, int32_t pasteboard);
    // Every byte of the block, from its start.
    virtual void PutData(const MQFourCharCode& type, const MQMemObject& block, int32_t pasteboard) = 0;
    // Positioned at 0; empty when there is nothing of that type.
    virtual std::unique_ptr<MQMemObject> GetData(const MQFourCharCode& type, int32_t pasteboard) = 0;
    virtual void Clear(int32_t pasteboard) = 0;
    virtual int32_t GetStringLength(const std::string& text);
};
