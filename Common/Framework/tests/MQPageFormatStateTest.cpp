// The page-format state's record inside a stream.
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Framework/MQPageFormatState.h"

#include <gtest/gtest.h>

namespace {

// The length is passed on so that zero bytes count; these records are full of them.
std::string Bytes(const MQMemObject& block)
{
    return std::string(block.GetDataConst(), std::size_t(block.GetLength()));
}

// A stream of the values given, each as a big-endian 32-bit value, then raw bytes.
void WriteRecord(MQMemObject& block, const std::vector<int32_t>& values, const std::string& raw, int32_t trailer)
{
    MQOStream out(block);
    // The record opens with the length of its body, not counting these four bytes: three values
    // and "abc" give 3 * 4 + 3 = 15.
    out << int32_t(values.size() * 4 + raw.size());
    for (int32_t v : values)
        out << v;
    out.WriteBytes(raw.data(), int32_t(raw.size()));
    // The trailer stands outside the record. Reading it back correctly shows that the reader
    // stopped exactly at the record's end.
    out << trailer;
}

TEST(PageFormatState, AnEmptyStateHasAnEmptyRecordBody)
{
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(MQPageFormatState());
    }
    // Four zero bytes are a length of 0 with nothing after it, so an empty state writes neither
    // tag nor version.
    EXPECT_EQ(Bytes(block), std::string(4, '\0'));
    MQIStream in(block);
    MQPageFormatState back;
    in.ReadObject(back);
    EXPECT_FALSE(back.HasData());
    EXPECT_EQ(back.GetLength(), 0);
}

TEST(PageFormatState, DataRoundTrips)
{
    MQPageFormatState state;
    state.SetData("\x01\x02\x03\x04\x05", 5);
    MQMemObject block;
    {
        MQOStream out(block);
        out.WriteObject(state);
    }
    // The length 0x11 is 17: tag, version and data length at 4 bytes each, plus 5 bytes of data.
    // With the length field itself that makes 21, given explicitly because the literal contains
    // zero bytes.
    EXPECT_EQ(Bytes(block), std::string("\x00\x00\x00\x11"
                                        "\x00\x00\xC5\xC5"
                                        "\x00\x00\x00\x00"
                                        "\x00\x00\x00\x05"
                                        "\x01\x02\x03\x04\x05",
                                        21));
    MQIStream in(block);
    MQPageFormatState back;
    in.ReadObject(back);
    ASSERT_TRUE(back.HasData());
    EXPECT_EQ(std::string(back.GetData(), std::size_t(back.GetLength())), "\x01\x02\x03\x04\x05");

    const MQPageFormatState copy(back);
    // A copy has its own buffer with the same bytes, so neither object depends on the other's
    // lifetime.
    EXPECT_NE(copy.GetData(), back.GetData());
    EXPECT_EQ(std::string(copy.GetData(), 5), "\x01\x02\x03\x04\x05");
}

TEST(PageFormatState, RecordsItDoesNotUnderstandReadAsEmptyAndAreSkipped)
{
    struct Case {
        const char* name;
        std::vector<int32_t> values;
        std::string raw;
    };
    // The values are tag, version and data length. A record that differs in the first two is not
    // an error: its length field is enough to step over it.
    const Case cases[] = {
        {"another tag", {0x1234, 0, 3}, "abc"},
        {"another version", {0xC5C5, 1, 3}, "abc"},
        {"no bytes", {0xC5C5, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        WriteRecord(block, c.values, c.raw, 77);
        MQIStream in(block);
        MQPageFormatState state;
        in.ReadObject(state);
        EXPECT_FALSE(state.HasData());
        // If the skipped record left any bytes unread, they would turn up here instead of 77.
        int32_t after = 0;
        in >> after;
        EXPECT_EQ(after, 77);
    }
}

TEST(PageFormatState, ALengthBeyondTheRecordIsACorruptedFile)
{
    MQMemObject block;
    // The data claims 1000 bytes while the record's body, 15 bytes long, holds 3. Unlike an
    // unknown tag or version, this must raise an exception.
    WriteRecord(block, {0xC5C5, 0, 1000}, "abc", 0);
    MQIStream in(block);
    MQPageFormatState state;
    try {
        in.ReadObject(state);
        FAIL() << "no exception";
    } catch (const MQException& e) {
        EXPECT_EQ(e.GetMessage(), "Corrupted file");
    }
    // A failed read must not leave a half-filled state behind.
    EXPECT_FALSE(state.HasData());
}

} // namespace
