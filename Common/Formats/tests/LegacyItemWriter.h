// Writes the packed items of older Marrowquill files from a description,
// for the tests: numbers, texts (a length byte and the characters), nested
// records and arrays of records, as the old program packed them.
#pragma once

#include "TelaText/Common/MQTextEngine.h"
#include "TelaText/Engine/Base/TeMemBlock.h"
#include "TelaText/Engine/Base/TeGeometry.h"
#include "TelaText/Engine/Records/TePack.h"

#include <cstdint>
#include <string>
#include <vector>

class LegacyItemWriter {
public:
    LegacyItemWriter() : mBlock(TeNewBlock(MQTextEngine::Memory(), 1, 0, 0, false))
    {
        TeUnpackInit(mCursor, mBlock, 0);
    }
    ~LegacyItemWriter()
    {
        if (!mFinished)
            TeUnlockBlock(mBlock);
        TeDisposeBlockIfAny(mBlock);
    }
    LegacyItemWriter(const LegacyItemWriter&) = delete;
    LegacyItemWriter& operator=(const LegacyItemWriter&) = delete;

    LegacyItemWriter& Short(std::int32_t value)
    {
        TePackNumber(mCursor, kTePackShort, value);
        return *this;
    }
    LegacyItemWriter& Long(std::int32_t value)
    {
        TePackNumber(mCursor, kTePackLong, value);
        return *this;
    }
    // A length byte (the text's, unless given) and the characters.
    LegacyItemWriter& Text(const std::string& text, int lengthByte = -1)
    {
        std::string run(1, static_cast<char>(lengthByte < 0 ? text.size() : lengthByte));
        run += text;
        return Run(run);
    }
    LegacyItemWriter& Run(const std::string& bytes)
    {
        TePackBytes(mCursor, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        return *this;
    }
    // Four 16-bit values, as the engine keeps a colour.
    LegacyItemWriter& Color(std::uint16_t red, std::uint16_t green, std::uint16_t blue)
    {
        const std::uint16_t four[4] = {red, green, blue, 0};
        TePackShortRect(mCursor, four);
        return *this;
    }
    // Engine order: top, left, bottom, right.
    LegacyItemWriter& Rect(std::int32_t top, std::int32_t left, std::int32_t bottom, std::int32_t right)
    {
        TePackRect(mCursor, TeRect{top, left, bottom, right});
        return *this;
    }
    LegacyItemWriter& Nested(LegacyItemWriter& inner) { return Run(inner.Bytes()); }
    // An array item: the count, then each record's item in a run.
    static void Array(LegacyItemWriter& out, std::int32_t count, std::vector<LegacyItemWriter*> records)
    {
        out.Short(count);
        for (LegacyItemWriter* record : records)
            out.Nested(*record);
    }
    // The packed bytes; the item is finished.
    std::string Bytes()
    {
        TeMemRef block = Finish();
        return std::string(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
    }
    TeMemRef Finish()
    {
        if (!mFinished) {
            TePackFinish(mCursor);
            TeUnlockBlock(mBlock);
            mFinished = true;
        }
        return mBlock;
    }

private:
    TePackCursor mCursor{};
    TeMemRef mBlock;
    bool mFinished = false;
};

// An older file's bytes: the 20-byte header (its length as given) and,
// when given, a text's stored engine document.
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "TelaText/Common/MQRangeSpec.h"
#include "TelaText/Common/MQTelaText.h"

inline std::string LegacyFileBytes(std::int32_t headerLength, MQTelaText* text)
{
    MQMemObject block(0, 1024);
    {
        MQOStream out(block);
        out << headerLength << std::int32_t(0) << std::int16_t(0) << std::int16_t(0) << std::int32_t(0)
            << std::int16_t(0) << std::int16_t(0);
        if (text)
            text->Write(out);
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

// An older file with custom items: the header, the text's stored engine
// document, then each (key, packed item) before the end item.
#include "TelaText/Common/MQEngineStreamFile.h"
#include "TelaText/Engine/Files/TeDocItems.h"

#include <utility>

inline std::string LegacyFileWithItems(MQTelaText& text, const std::vector<std::pair<std::int16_t, std::string>>& items)
{
    MQMemObject block(0, 1024);
    {
        MQOStream out(block);
        out << std::int32_t(20) << std::int32_t(0) << std::int16_t(0) << std::int16_t(0) << std::int32_t(0)
            << std::int16_t(0) << std::int16_t(0);
        const MQEngineStreamRef ref(&out);
        std::int32_t position = out.GetPosition();
        const TeMemRef record = text.GetEngineRef();
        TeWriteDocument(record, &position, nullptr, 0, &MQEngineStreamWrite, ref.Ref(), 0);
        TeWriteEmbeds(record, &MQEngineStreamWrite, nullptr, &position, ref.Ref());
        for (const auto& [key, bytes] : items) {
            const TeMemRef data =
                TeNewBlockFromBytes(MQTextEngine::Memory(), bytes.data(), 1, static_cast<std::int32_t>(bytes.size()));
            TeWriteItemFrame(record, key, data, TeBlockCount(data), 0, &MQEngineStreamWrite, &MQEngineStreamWrite,
                             &position, ref.Ref(), kTeNoBlock);
            TeDisposeBlock(data);
        }
        TeWriteEndItem(record, &position, &MQEngineStreamWrite, ref.Ref());
    }
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

// A text's engine items, as an older note or header text kept them.
inline std::string EngineItemBytes(MQTelaText& text)
{
    const TeMemRef block = TeNewBlock(MQTextEngine::Memory(), 1, 0, 0, false);
    WriteEngineItems(text.GetEngineRef(), block);
    std::string bytes(TeBlockPtr<char>(block), static_cast<std::size_t>(TeBlockCount(block)));
    TeDisposeBlock(block);
    return bytes;
}

// An object at the offset whose data is an older packed record: the
// object's place and size come from a placeholder of today's.
#include "TelaText/Common/MQEmbeddedRef.h"
#include "TelaText/Engine/Edit/TeEmbed.h"
#include "TelaText/Engine/Records/TeSelectPoint.h"
#include "TelaText/Engine/Records/TeStyleRecord.h"

inline void InsertLegacyObject(MQTelaText& text, std::int32_t offset, const std::string& packed)
{
    text.SetSelection(MQRangeSpec(offset), 0);
    text.InsertEmbeddedObject(MQEmbeddedHeaderObject("", 1), MQTextPosition(offset), false);
    const TeSelectPair at{offset, offset + 2};
    std::int32_t found = 0;
    TeStyleRecord style{};
    const TeMemRef embed = TeGetNthEmbed(text.GetEngineRef(), &at, 1, &found, &style);
    TeEmbedRecord& record = *TeBlockPtr<TeEmbedRecord>(embed);
    TeDisposeBlockIfAny(record.data);
    record.data =
        TeNewBlockFromBytes(MQTextEngine::Memory(), packed.data(), 1, static_cast<std::int32_t>(packed.size()));
}
