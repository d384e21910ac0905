// The core's copy and paste: static calls on the installed clipboard. Copying
// code clears the pasteboard first, then puts one or more data types.
#pragma once

#include "Common/Framework/MQClipboardImp.h"

class MQStreamObject;

class MQClipboard {
public:
    // "TEXT": the platform's plain text.
    static const MQFourCharCode& TextDataType();
    // The text engine's own scrap, made from "PAG10" (text "PAG1").
    static const MQFourCharCode& EngineScrapDataType();
    // List items (index cards and outline rows), made from "ListItems".
    static const MQFourCharCode& ListItemsDataType();

    static void Clear(int32_t pasteboard);
    static void PutData(const MQFourCharCode& type, const MQMemObject& block, int32_t pasteboard);
    // The object written through a data stream, header and all.
    static void PutObject(const MQFourCharCode& type, const MQStreamObject& object, int32_t pasteboard);
    // The block PutObject puts, for a caller that puts it later.
    static std::unique_ptr<MQMemObject> ObjectData(const MQStreamObject& object);
    // Reads back what PutObject put: false when nothing of the type is
    // there. The bytes may come from another program: anything that is not
    // one whole record raises "Corrupted file".
    static bool GetObject(const MQFourCharCode& type, MQStreamObject& object, int32_t pasteboard);
    // An empty block when nothing is installed or nothing is there.
    static std::unique_ptr<MQMemObject> GetData(const MQFourCharCode& type, int32_t pasteboard);
    static void PutString(const std::string& text, int32_t pasteboard);
    static bool HasData(const MQFourCharCode& type, int32_t pasteboard);
};
