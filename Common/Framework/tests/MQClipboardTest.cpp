// The core's clipboard calls over an in-memory pasteboard.
#include "Common/Foundation/MQFourCharCode.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Framework/MQClipboard.h"
#include "Common/Framework/tests/MQMemoryClipboard.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using MemoryClipboard = MQMemoryClipboard;

// Only its number goes into Write, so any other bytes in the stored block come from the stream
// that wraps it.
class Note : public MQStreamObject {
public:
    void Read(MQIStream& stream) override { stream >> mNumber; }
    void Write(MQOStream& stream) const override { stream << mNumber; }
    int32_t mNumber = 0;
};

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move, because SetInstance takes over the unique_ptr.
        // It stays usable until TearDown deletes the instance.
        auto clipboard = std::make_unique<MemoryClipboard>();
        mClipboard = clipboard.get();
        MQClipboardImp::SetInstance(std::move(clipboard));
    }
    void TearDown() override { MQClipboardImp::DeleteInstance(); }

    std::string Bytes(const MQFourCharCode& type, int32_t pasteboard = 0)
    {
        const auto block = MQClipboard::GetData(type, pasteboard);
        // The block has to come back rewound, or a stream built on it would start reading past the
        // first byte.
        EXPECT_EQ(block->GetPosition(), 0);
        // The length is passed explicitly so that zero bytes inside the data don't end the string
        // early.
        return std::string(block->GetDataConst(), std::size_t(block->GetLength()));
    }

    MemoryClipboard* mClipboard = nullptr;
};

TEST_F(ClipboardTest, TextGoesUnderTheTextType)
{
    MQClipboard::PutString("Caf\x8E", 0);
    EXPECT_EQ(mClipboard->mBoards[0].at("TEXT"), "Caf\x8E");
    EXPECT_TRUE(MQClipboard::HasData(MQClipboard::TextDataType(), 0));
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::TextDataType(), 1));
}

TEST_F(ClipboardTest, ObjectsTravelInTheirDataStreamForm)
{
    Note note;
    note.mNumber = 0x01020304;
    MQClipboard::PutObject(MQClipboard::EngineScrapDataType(), note, 0);
    const std::string bytes = Bytes(MQFourCharCode::FromText("PAG1"));
    // The data stream's header comes first.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xC5\xC5\xC5\xC5", 4));

    // Reads the object back through a data stream, which consumes the header itself; Note::Read
    // sees only its number.
    const auto block = MQClipboard::GetData(MQClipboard::EngineScrapDataType(), 0);
    MQIDataStream in(*block);
    Note back;
    in.ReadObject(back);
    EXPECT_EQ(back.mNumber, 0x01020304);
}

TEST_F(ClipboardTest, TheEngineScrapTypeIsNamedByItsFirstFourCharacters)
{
    EXPECT_EQ(MQClipboard::EngineScrapDataType().GetText(), "PAG1");
    EXPECT_EQ(MQClipboard::TextDataType().GetText(), "TEXT");
}

TEST(ClipboardWithoutPlatform, WritesNothingAndFindsNothing)
{
    // This test has no fixture, so it removes any instance first rather than depend on test order.
    MQClipboardImp::DeleteInstance();
    MQClipboard::PutString("lost", 0);
    MQClipboard::Clear(0);
    EXPECT_FALSE(MQClipboard::HasData(MQClipboard::TextDataType(), 0));
    // The result is dereferenced without a check: data that isn't there is a block of length 0,
    // not a null pointer.
    EXPECT_EQ(MQClipboard::GetData(MQClipboard::TextDataType(), 0)->GetLength(), 0);
}

} // namespace
