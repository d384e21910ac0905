// A clipboard for core tests: pasteboards 0 and 1 held in memory.
#pragma once

#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Framework/MQClipboardImp.h"

#include <map>
#include <memory>
#include <string>

// Pasteboards 0 and 1 as maps from type code to bytes.
class MQMemoryClipboard : public MQClipboardImp {
public:
    bool HasData(const MQFourCharCode& type, int32_t pasteboard) override
    {
        // A type stored with no bytes counts as absent, just like one that was not stored.
        return GetData(type, pasteboard)->GetLength() > 0;
    }
    // New data replaces what the type held before and leaves other types alone. The length is
    // passed on, so zero bytes inside the data survive. Other pasteboard numbers are ignored.
    void PutData(const MQFourCharCode& type, const MQMemObject& block, int32_t pasteboard) override
    {
        if (pasteboard == 0 || pasteboard == 1)
            mBoards[pasteboard][type.GetText()] = std::string(block.GetDataConst(), std::size_t(block.GetLength()));
    }
    std::unique_ptr<MQMemObject> GetData(const MQFourCharCode& type, int32_t pasteboard) override
    {
        // The caller gets a block in every case; an unknown type or pasteboard gives an empty one,
        // which is why HasData can use the result directly.
        auto block = std::make_unique<MQMemObject>(0, 256);
        if (pasteboard == 0 || pasteboard == 1) {
            const auto found = mBoards[pasteboard].find(type.GetText());
            if (found != mBoards[pasteboard].end())
                block->Write(found->second.data(), int32_t(found->second.size()));
        }
        // Writing leaves the position behind the data, so it is set back for the caller to read
        // from the first byte.
        block->SetPosition(0);
        return block;
    }
    void Clear(int32_t pasteboard) override
    {
        if (pasteboard == 0 || pasteboard == 1)
            mBoards[pasteboard].clear();
    }

    // Indexed by pasteboard number, which is why the methods check for 0 or 1 before using it.
    std::map<std::string, std::string> mBoards[2];
};
