// What the board clipboard's tests and fuzz target share: a board that
// places pasted items as the beat board does and takes deleted ones off its
// script, its factory, and a stream object of given bytes, as another
// program would put them.
#pragma once

#include "Common/Foundation/MQKey.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/ScriptDocuments/MQDisplayBoard.h"
#include "Common/ScriptDocuments/MQScript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PastingBoard : public MQDisplayBoard {
public:
    using MQDisplayBoard::MQDisplayBoard;
    std::shared_ptr<MQItem> CreateItemForListItem(std::shared_ptr<MQListItem> item) override
    {
        GetScript()->AddListItem(GetSubscriberId(), item);
        return GetDisplayItem(*item);
    }
    void RemoveItemById(const MQUUID& id) override
    {
        // Off the script first, as the kinds do: its undo record keeps the
        // stacking order the item was in.
        if (GetScript())
            GetScript()->RemoveListItem(id);
        MQDisplayBoard::RemoveItemById(id);
    }
    void KeyDown(const MQKey& key) override { keys.push_back(key.GetCode()); }
    std::vector<std::uint32_t> keys;
};

class PastingBoardFactory : public MQDisplayBoardFactory {
public:
    std::shared_ptr<MQDisplayBoard> CreateBoard(std::int32_t kind, MQScript&) override
    {
        return std::make_shared<PastingBoard>(kind);
    }
};

class RawBytes : public MQStreamObject {
public:
    explicit RawBytes(std::string bytes) : mBytes(std::move(bytes)) {}
    void Read(MQIStream&) override {}
    void Write(MQOStream& stream) const override { stream.WriteBytes(mBytes.data(), std::int32_t(mBytes.size())); }

private:
    std::string mBytes;
};
