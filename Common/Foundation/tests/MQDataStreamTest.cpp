/*
 * Pins the byte format the stream classes write and checks that the readers take it back. Write
 * tests run a writer on an empty MQMemObject and compare its content as hex text; read tests load
 * a block from such text and check the values and often the position where reading stops.
 * MQOStream frames an object with its body length alone, while MQODataStream starts with an
 * eight-byte header and puts a link and an id before each length. Reading past the data keeps the
 * target's value, but a count or length larger than its record raises MQException.
 */
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQNullStreamObject.h"
#include "Common/Foundation/MQODataStream.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using streamtest::Bytes;
using streamtest::Hex;
using streamtest::HexOf;
using streamtest::Load;

namespace {

// Writes its values and reads back as many as it has; keeps its defaults
// for the values a record does not hold.
class IntsObject : public MQStreamObject {
public:
    // An id of -1 means no id: MQODataStream then writes FF FF FF FF for both link and id and
    // leaves the record out of the chain.
    explicit IntsObject(std::vector<int32_t> values, int32_t id = -1) : mValues(std::move(values)) { SetStreamID(id); }
    void Read(MQIStream& s) override
    {
        // The vector's size decides how many values are asked for, and reading never changes it,
        // so a caller must size mValues before ReadObject.
        for (int32_t& v : mValues)
            s >> v;
    }
    void Write(MQOStream& s) const override
    {
        for (int32_t v : mValues)
            s << v;
    }
    std::vector<int32_t> mValues;
};

// A value, a nested object and another value.
class OuterObject : public MQStreamObject {
public:
    // With the defaults the body is 1, a nested record holding 2, then 3. In a plain stream that
    // makes 4 + (4 + 4) + 4 = 16 bytes.
    OuterObject(int32_t id, int32_t innerId) : mInner({2}, innerId) { SetStreamID(id); }
    // The order must mirror Write, as the stream carries no field names. ReadObject confines
    // mInner to its own record, so mLast starts where that record ends.
    void Read(MQIStream& s) override
    {
        s >> mFirst;
        s.ReadObject(mInner);
        s >> mLast;
    }
    void Write(MQOStream& s) const override
    {
        s << mFirst;
        s.WriteObject(mInner);
        s << mLast;
    }
    int32_t mFirst = 1;
    IntsObject mInner;
    int32_t mLast = 3;
};

TEST(MQOStream, WritesTheStoredEncoding)
{
    // Each row runs its writer on a new stream. The bytes are compared as plain text, so they need
    // upper-case digits and single spaces, just as HexOf prints them.
    struct Case {
        const char* name;
        std::function<void(MQOStream&)> write;
        const char* bytes;
    };
    // Integers are stored high byte first, but double and float low byte first: 1.0 is
    // 3FF0000000000000 and comes out as 00 ... F0 3F. A bool takes two bytes, and long takes four
    // whatever its size in memory. A rect is stored as edges, so 10, 20, 30, 40 becomes 10, 20,
    // 10+30=40 (28) and 20+40=60 (3C). WriteBytes stores no count, so its reader must know the
    // length by other means.
    const Case cases[] = {
        {"char", [](MQOStream& s) { s << 'A'; }, "41"},
        {"short", [](MQOStream& s) { s << short(0x1234); }, "12 34"},
        {"negativeShort", [](MQOStream& s) { s << short(-2); }, "FF FE"},
        {"intOne", [](MQOStream& s) { s << 1; }, "00 00 00 01"},
        {"intMinusOne", [](MQOStream& s) { s << -1; }, "FF FF FF FF"},
        {"longAs32Bits", [](MQOStream& s) { s << long(0x01020304); }, "01 02 03 04"},
        {"unsignedLongAs32Bits", [](MQOStream& s) { s << 0xC5999999ul; }, "C5 99 99 99"},
        {"boolTrue", [](MQOStream& s) { s << true; }, "00 01"},
        {"boolFalse", [](MQOStream& s) { s << false; }, "00 00"},
        {"doubleOneLittleEndian", [](MQOStream& s) { s << 1.0; }, "00 00 00 00 00 00 F0 3F"},
        {"doubleNegative", [](MQOStream& s) { s << -2.5; }, "00 00 00 00 00 00 04 C0"},
        {"floatOneLittleEndian", [](MQOStream& s) { s << 1.0f; }, "00 00 80 3F"},
        {"string", [](MQOStream& s) { s.WriteString("abc"); }, "00 00 00 03 61 62 63"},
        {"emptyString", [](MQOStream& s) { s.WriteString(""); }, "00 00 00 00"},
        {"mqStringMacRoman", [](MQOStream& s) { s.WriteMQString(MQString("\x8E")); }, "00 00 00 01 8E"},
        {"cString", [](MQOStream& s) { s.WriteCString("hi"); }, "00 00 00 02 68 69"},
        {"stringVector", [](MQOStream& s) { s.WriteStringVector({"a", ""}); },
         "00 00 00 02 00 00 00 01 61 00 00 00 00"},
        {"mqStringVector", [](MQOStream& s) { s.WriteMQStringVector({MQString("xy")}); },
         "00 00 00 01 00 00 00 02 78 79"},
        {"point", [](MQOStream& s) { s.WritePoint(MQGenericPoint<int>(1, -2)); }, "00 00 00 01 FF FF FF FE"},
        {"dimension", [](MQOStream& s) { s.WriteDimension(MQGenericDimension<int>(3, 4)); },
         "00 00 00 03 00 00 00 04"},
        {"range", [](MQOStream& s) { s.WriteRange(MQGenericRange<int>(5, 9)); }, "00 00 00 05 00 00 00 09"},
        {"rectAsEdges", [](MQOStream& s) { s.WriteRect(MQGenericRect<int>(10, 20, 30, 40)); },
         "00 00 00 0A 00 00 00 14 00 00 00 28 00 00 00 3C"},
        {"bytesHaveNoCount", [](MQOStream& s) { s.WriteBytes("\x01\x02", 2); }, "01 02"},
        {"objectFramedByBodyLength", [](MQOStream& s) { s.WriteObject(IntsObject({0x2A})); },
         "00 00 00 04 00 00 00 2A"},
        {"emptyObject", [](MQOStream& s) { s.WriteObject(MQNullStreamObject()); }, "00 00 00 00"},
        {"nestedObject", [](MQOStream& s) { s.WriteObject(OuterObject(-1, -1)); },
         "00 00 00 10 00 00 00 01 00 00 00 04 00 00 00 02 00 00 00 03"},
        {"namedInt",
         [](MQOStream& s) {
             const int32_t v = 300;
             // The name "Size" does not reach the stream: 300 is stored as the bare four bytes 00
             // 00 01 2C.
             WriteNamedInt(s, "Size", &v);
         },
         "00 00 01 2C"},
        {"memObject",
         [](MQOStream& s) {
             MQMemObject block;
             // The block is not rewound before it is written out, yet the count and both bytes are
             // expected: the whole content is stored, not what follows the position.
             block.Write("\xAA\xBB", 2);
             WriteMemObject(s, block);
         },
         "00 00 00 02 AA BB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        MQOStream out(block);
        c.write(out);
        EXPECT_EQ(HexOf(block), c.bytes);
    }
}

// The header is a signature and the position of the first record with an id, or -1 while there is
// none. A record is link, id, body length and body, and its link gives the position of the next
// record with an id, or -1 for the last one.
TEST(MQODataStream, WritesHeaderAndChainedRecords)
{
    struct Case {
        const char* name;
        std::function<void(MQODataStream&)> write;
        const char* bytes;
    };
    const Case cases[] = {
        {"headerAfterConstruction", [](MQODataStream&) {}, "C5 C5 C5 C5 FF FF FF FF"},
        {"olderFormatHeader", [](MQODataStream& s) { s.RewindForOlderFormat(); }, "C5 99 99 99 FF FF FF FF"},
        {"rewindTruncates",
         [](MQODataStream& s) {
             // The value brings the block to 12 bytes; Rewind must cut it back to the 8 of a new
             // header, not just move the position.
             s << 5;
             s.Rewind();
         },
         "C5 C5 C5 C5 FF FF FF FF"},
        {"recordWithoutId", [](MQODataStream& s) { s.WriteObject(IntsObject({7})); },
         "C5 C5 C5 C5 FF FF FF FF  FF FF FF FF FF FF FF FF 00 00 00 04 00 00 00 07"},
        {"recordsWithIdsAreChained",
         [](MQODataStream& s) {
             // The first record fills 8 to 24 and the one without an id 24 to 40, so the first
             // link is 40 (28) and skips the middle record. That link can be known only once the
             // third record is placed, so writing a record also updates the link before it.
             s.WriteObject(IntsObject({1}, 5));
             s.WriteObject(IntsObject({9}));
             s.WriteObject(IntsObject({2}, 6));
         },
         "C5 C5 C5 C5 00 00 00 08 "
         "00 00 00 28 00 00 00 05 00 00 00 04 00 00 00 01 "
         "FF FF FF FF FF FF FF FF 00 00 00 04 00 00 00 09 "
         "FF FF FF FF 00 00 00 06 00 00 00 04 00 00 00 02"},
        {"nestedRecordsJoinTheChain", [](MQODataStream& s) { s.WriteObject(OuterObject(1, 2)); },
         "C5 C5 C5 C5 00 00 00 08 "
         "00 00 00 18 00 00 00 01 00 00 00 18 00 00 00 01 "
         "FF FF FF FF 00 00 00 02 00 00 00 04 00 00 00 02 00 00 00 03"},
    };
    // In the nested case the outer record starts at 8 and its three-word head and first value end
    // at 24 (18), which is where the inner record begins and what the outer link holds. The outer
    // length is also 24: 4 + (12 + 4) + 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        MQODataStream out(block);
        c.write(out);
        // Going through Bytes and Hex evens out the spacing, so the table may use double spaces to
        // set the header apart from the records.
        EXPECT_EQ(HexOf(block), Hex(Bytes(c.bytes)));
    }
}

TEST(MQIStream, ReadsBackEveryValue)
{
    MQMemObject block;
    {
        MQOStream out(block);
        // The negative short and long show that the sign survives: long is stored in 32 bits and
        // must be widened with its sign where long has 64. 3.25 and 0.5 are exact in binary, so
        // they can be compared for equality.
        out << 'z' << short(-300) << long(-70000) << 123456 << 3.25 << true << 0.5f;
        out.WriteString("text");
        out.WriteMQString(MQString("\x8E"));
        out.WriteStringVector({"a", ""});
        out.WriteMQStringVector({MQString("b")});
        out.WritePoint(MQGenericPoint<int>(-7, 8));
        out.WriteRect(MQGenericRect<int>(10, 20, 30, 40));
        out.WriteDimension(MQGenericDimension<int>(640, 480));
        // The start lies above the end and is the largest int; the pair must come back as it is,
        // neither swapped nor clipped.
        out.WriteRange(MQGenericRange<int>(2147483647, 0));
        out.WriteObject(OuterObject(-1, -1));
    }
    MQIStream in(block);
    // The starting values differ from the written ones, so a read that leaves its target alone
    // cannot pass unnoticed.
    char c = 0;
    short s = 0;
    long l = 0;
    int i = 0;
    double d = 0;
    bool b = false;
    float f = 0;
    in >> c >> s >> l >> i >> d >> b >> f;
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(s, -300);
    EXPECT_EQ(l, -70000);
    EXPECT_EQ(i, 123456);
    EXPECT_EQ(d, 3.25);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 0.5f);
    // The old text must be replaced, not added to.
    std::string text = "old";
    in.ReadString(text);
    EXPECT_EQ(text, "text");
    MQString mq("old");
    in.ReadMQString(mq);
    EXPECT_EQ(mq, MQString("\x8E"));
    std::vector<std::string> strings;
    in.ReadStringVector(strings);
    EXPECT_EQ(strings, (std::vector<std::string>{"a", ""}));
    std::vector<MQString> mqStrings;
    in.ReadMQStringVector(mqStrings);
    EXPECT_EQ(mqStrings, (std::vector<MQString>{MQString("b")}));
    MQGenericPoint<int> point;
    in.ReadPoint(point);
    EXPECT_EQ(point, MQGenericPoint<int>(-7, 8));
    MQGenericRect<int> rect;
    in.ReadRect(rect);
    EXPECT_EQ(rect, MQGenericRect<int>(10, 20, 30, 40));
    MQGenericDimension<int> size;
    in.ReadDimension(size);
    EXPECT_EQ(size, MQGenericDimension<int>(640, 480));
    MQGenericRange<int> range;
    in.ReadRange(range);
    EXPECT_EQ(range, MQGenericRange<int>(2147483647, 0));
    OuterObject outer(-1, -1);
    // The constructor sets the very values that were written, so they are cleared first; otherwise
    // the checks would pass without a read.
    outer.mFirst = outer.mLast = 0;
    // One element has to stay, because IntsObject reads as many values as the vector already
    // holds.
    outer.mInner.mValues = {0};
    in.ReadObject(outer);
    EXPECT_EQ(outer.mFirst, 1);
    EXPECT_EQ(outer.mInner.mValues, std::vector<int32_t>{2});
    EXPECT_EQ(outer.mLast, 3);
    // Reaching the end exactly shows that the readers together used as many bytes as the writers
    // produced.
    EXPECT_TRUE(in.AtEnd());
}

TEST(MQIStream, ReadsThatFindNoDataLeaveTheirTargets)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::function<std::string(MQIStream&)> read; // describes what the targets hold
        const char* expected;
        // Where the stream must stand afterwards, which tells bytes that were consumed from bytes
        // left for the next read.
        int32_t position;
    };
    const Case cases[] = {
        {"intAtTheEnd", "",
         [](MQIStream& s) {
             int v = 9;
             s >> v;
             return std::to_string(v);
         },
         "9", 0},
        {"intCutShort", "00 01",
         [](MQIStream& s) {
             // Two bytes are too few for an int. The value stays 9, but the two bytes are used up
             // and the position moves to 2.
             int v = 9;
             s >> v;
             return std::to_string(v);
         },
         "9", 2},
        {"boolAnyNonZeroIsTrue", "01 00",
         [](MQIStream& s) {
             // Only the high byte is set here (256), so testing the low byte alone or comparing
             // with 1 would wrongly give false.
             bool v = false;
             s >> v;
             return std::string(v ? "true" : "false");
         },
         "true", 2},
        {"emptyStringReplacesText", "00 00 00 00",
         [](MQIStream& s) {
             // A count of zero is real, empty text and replaces the old one, unlike the negative
             // count in the next row.
             std::string v = "old";
             s.ReadString(v);
             return "[" + v + "]";
         },
         "[]", 4},
        {"negativeStringCountKeepsText", "FF FF FF FB",
         [](MQIStream& s) {
             // The count is -5: it is consumed, no text follows, and the target keeps what it had.
             MQString v("old");
             s.ReadMQString(v);
             return v.str();
         },
         "old", 4},
        {"objectMinusOneIsNoObject", "FF FF FF FF 00 00 00 05",
         [](MQIStream& s) {
             // A length of -1 has no body, so Read changes nothing and the 5 behind it stays
             // unread at position 4.
             IntsObject o({8});
             s.ReadObject(o);
             return std::to_string(o.mValues[0]);
         },
         "8", 4},
        {"shortRecordKeepsDefaults", "00 00 00 04 00 00 00 01 00 00 00 63",
         [](MQIStream& s) {
             // The record holds four bytes. The first read takes 1; the second meets the record's
             // end and keeps 8, although the stream goes on with 99 (63).
             IntsObject o({7, 8});
             s.ReadObject(o);
             return std::to_string(o.mValues[0]) + "," + std::to_string(o.mValues[1]);
         },
         "1,8", 8},
        {"unreadValuesAreSkipped", "00 00 00 0C 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04",
         [](MQIStream& s) {
             // The object takes one value of a 12-byte body. ReadObject then moves to the record's
             // end at 4 + 12 = 16, so the next int is 4 and not 2.
             IntsObject o({0});
             s.ReadObject(o);
             int after = 0;
             s >> after;
             return std::to_string(o.mValues[0]) + "," + std::to_string(after);
         },
         "1,4", 20},
        {"namedInt", "00 00 00 2A",
         [](MQIStream& s) {
             int32_t v = 0;
             ReadNamedInt(s, "Size", &v);
             return std::to_string(v);
         },
         "42", 4},
        {"namedIntAtTheEnd", "",
         [](MQIStream& s) {
             int32_t v = 5;
             ReadNamedInt(s, "Size", &v);
             return std::to_string(v);
         },
         "5", 0},
        {"memObjectFromItsStart", "00 00 00 03 61 62 63",
         [](MQIStream& s) {
             MQMemObject block;
             // The five old bytes must go, even though the new content is shorter, and the block
             // is left at position 0, ready to be read.
             block.Write("zzzzz", 5);
             ReadMemObject(s, block);
             return streamtest::Content(block) + "@" + std::to_string(block.GetPosition());
         },
         "abc@0", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        Load(block, Bytes(c.bytes));
        MQIStream in(block);
        EXPECT_EQ(c.read(in), c.expected);
        EXPECT_EQ(in.GetPosition(), c.position);
    }
}

TEST(MQIStream, NestedRecordsNestTheirLimits)
{
    // The inner reader wants two values but its record holds one; the
    // outer reader then finds its own last value.
    class Greedy : public OuterObject {
    public:
        // The second element gives the inner reader one value too many; 77 must survive, as a 3
        // there would mean it had read on into the outer body.
        Greedy() : OuterObject(-1, -1) { mInner.mValues = {0, 77}; }
    };
    MQMemObject block;
    // The outer body spans 4 to 20 and the inner one 12 to 16. While the inner object reads, the
    // limit is 16; afterwards it must go back to 20 so that mLast can be read at 16.
    Load(block, Bytes("00 00 00 10 00 00 00 01 00 00 00 04 00 00 00 02 00 00 00 03"));
    MQIStream in(block);
    Greedy g;
    in.ReadObject(g);
    EXPECT_EQ(g.mInner.mValues, (std::vector<int32_t>{2, 77}));
    EXPECT_EQ(g.mLast, 3);
    EXPECT_EQ(in.GetReadEnd(), 20);
}

TEST(MQIStream, BadLengthsRaiseCorruptedFile)
{
    struct Case {
        const char* name;
        const char* bytes;
        std::function<void(MQIStream&)> read;
    };
    const auto readString = [](MQIStream& s) {
        std::string v;
        s.ReadString(v);
    };
    const auto readObject = [](MQIStream& s) {
        IntsObject o({0});
        s.ReadObject(o);
    };
    // The counts are checked against what is left at the position, not against the whole stream:
    // in the second row 5 is less than the stream's 11 bytes but more than the 3 that remain. A
    // length of -1 means no object, so errors begin at -2 (FF FF FF FE).
    const Case cases[] = {
        {"stringCountLargerThanTheStream", "7F FF FF FF 61", readString},
        {"stringCountLargerThanWhatIsLeft", "00 00 00 00 00 00 00 05 61 62 63",
         [](MQIStream& s) {
             int skip = 0;
             s >> skip;
             MQString v;
             s.ReadMQString(v);
         }},
        {"objectLengthPastTheEnd", "00 00 00 10 00 00 00 01", readObject},
        {"objectLengthBelowMinusOne", "FF FF FF FE 00 00 00 01", readObject},
        {"objectLengthHugeNegative", "80 00 00 00 00 00 00 01", readObject},
        {"nestedLengthPastTheEnd", "00 00 00 0C 00 00 00 01 00 00 7F 00 00 00 00 02",
         [](MQIStream& s) {
             // The outer length of 12 fits. The inner one is 32512 (7F00) with four bytes left, so
             // the exception passes through two open records, and both limits have to be undone on
             // the way out.
             OuterObject o(-1, -1);
             s.ReadObject(o);
         }},
        {"vectorCountLargerThanTheData", "7F FF FF FF 00 00 00 00",
         [](MQIStream& s) {
             std::vector<MQString> v;
             s.ReadMQStringVector(v);
         }},
        {"vectorElementTooLong", "00 00 00 01 00 00 00 09 61",
         [](MQIStream& s) {
             std::vector<std::string> v;
             s.ReadStringVector(v);
         }},
        {"blockCountLargerThanWhatIsLeft", "00 00 10 00 61 62",
         [](MQIStream& s) {
             MQMemObject target;
             MQOStream out(target);
             s.ReadBlock(out);
         }},
        {"memObjectCountLargerThanWhatIsLeft", "00 01 00 00 61",
         [](MQIStream& s) {
             MQMemObject target;
             ReadMemObject(s, target);
         }},
        {"memObjectCountNegative", "FF FF FF F0",
         [](MQIStream& s) {
             // A count of -16 is an error here, whereas a negative string count quietly keeps the
             // old text.
             MQMemObject target;
             ReadMemObject(s, target);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        Load(block, Bytes(c.bytes));
        MQIStream in(block);
        try {
            c.read(in);
            // ADD_FAILURE records the miss and goes on, so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const MQException& e) {
            EXPECT_EQ(e.GetMessage(), "Corrupted file");
            EXPECT_EQ(e.GetCode(), 0);
        }
        EXPECT_EQ(in.GetReadEnd(), in.GetLength()); // the record limit is restored
    }
}

// Reads with a function of the test's, so that any reader can be run
// inside a record.
class ReaderObject : public MQStreamObject {
public:
    // ReadObject on this object calls the given function while the record's limit is in force.
    // What the function captures by reference must outlive that call.
    explicit ReaderObject(std::function<void(MQIStream&)> read) : mRead(std::move(read)) {}
    void Read(MQIStream& s) override { mRead(s); }
    void Write(MQOStream&) const override {}

private:
    std::function<void(MQIStream&)> mRead;
};

// A small damaged record must not make a reader allocate what the data
// after the record could hold: each count is bound by its own record.
TEST(MQIStream, CountsAreBoundByTheirRecord)
{
    struct Case {
        const char* name;
        int32_t count;   // the only value of the 4-byte record
        int32_t after;   // bytes of the stream after the record
        std::function<void(MQIStream&)> read;
    };
    // The count fills the whole 4-byte record, so nothing is left for what it announces. The zeros
    // after the record would satisfy each count if the stream's end were the bound: ten million
    // empty strings need 40000000 bytes, and 1000 need 4000.
    const Case cases[] = {
        // Ten million empty strings would take some 600 MB.
        {"stringVector", 10000000, 40000000,
         [](MQIStream& s) {
             std::vector<std::string> v;
             s.ReadStringVector(v);
             ADD_FAILURE() << v.size() << " strings read";
         }},
        {"mqStringVector", 1000, 4000,
         [](MQIStream& s) {
             std::vector<MQString> v;
             s.ReadMQStringVector(v);
         }},
        {"string", 1000, 4000,
         [](MQIStream& s) {
             std::string v;
             s.ReadString(v);
         }},
        {"mqString", 1000, 4000,
         [](MQIStream& s) {
             MQString v;
             s.ReadMQString(v);
         }},
        {"block", 1000, 4000,
         [](MQIStream& s) {
             MQMemObject target;
             MQOStream out(target);
             s.ReadBlock(out);
         }},
        {"memObject", 1000, 4000,
         [](MQIStream& s) {
             MQMemObject target;
             ReadMemObject(s, target);
         }},
        {"nestedObject", 1000, 4000,
         [](MQIStream& s) {
             IntsObject o({0});
             s.ReadObject(o);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        {
            MQOStream out(block);
            // The 4 is the record's length and the count is its body, which makes 8 bytes before
            // the filler.
            out << int32_t(4) << c.count;
            block.SetLength(8 + c.after);
            // The bytes from 8 on exist only after SetLength, so the fill has to follow it.
            std::memset(block.GetData() + 8, 0, std::size_t(c.after));
        }
        MQIStream in(block);
        ReaderObject reader(c.read);
        try {
            in.ReadObject(reader);
            ADD_FAILURE() << "no exception";
        } catch (const MQException& e) {
            EXPECT_EQ(e.GetMessage(), "Corrupted file");
        }
        EXPECT_EQ(in.GetReadEnd(), in.GetLength());
    }
}

// The same counts are sound when the record holds what they count.
TEST(MQIStream, CountsThatFitTheirRecordAreRead)
{
    MQMemObject block;
    {
        MQOStream out(block);
        // A record of a two-string vector, then a trailing value.
        out << int32_t(4 + 4 + 1 + 4 + 2) << int32_t(2);
        out.WriteString("a");
        out.WriteString("bc");
        out << int32_t(9);
    }
    MQIStream in(block);
    std::vector<std::string> strings;
    ReaderObject reader([&](MQIStream& s) { s.ReadStringVector(strings); });
    in.ReadObject(reader);
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "bc"}));
    int32_t last = 0;
    in >> last;
    // The 9 sits right behind the record at 4 + 15 = 19, so reading it shows that the record ended
    // where its length said.
    EXPECT_EQ(last, 9);
}

TEST(MQIStream, BlocksCopyBetweenStreams)
{
    std::string payload(3000, '\0');
    // The cast keeps the low eight bits. As 7 is odd, 256 steps go through every byte value, zero
    // included, so a copy that stopped at a zero byte would show.
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = char(i * 7);
    MQMemObject source;
    Load(source, payload);
    MQMemObject framed;
    {
        MQIStream in(source);
        MQOStream out(framed);
        // WriteStream puts a four-byte count before the data, 3000 being 0BB8; ReadBlock below
        // uses that count and passes on the data without it.
        out.WriteStream(in);
    }
    EXPECT_EQ(streamtest::Content(framed), Bytes("00 00 0B B8") + payload);

    MQMemObject copy;
    MQIStream in(framed);
    MQOStream out(copy);
    in.ReadBlock(out);
    EXPECT_EQ(streamtest::Content(copy), payload);
}

TEST(MQIStream, WriteStreamCountsWhatItCopies)
{
    MQMemObject source;
    Load(source, "abcdef");
    MQMemObject framed;
    MQIStream in(source);
    // Two of the six bytes remain, so the count must be 2: it covers what is copied, not the
    // source's length.
    in.Seek(4);
    MQOStream out(framed);
    out.WriteStream(in);
    EXPECT_EQ(HexOf(framed), "00 00 00 02 65 66");
}

TEST(MQIDataStream, ReadsRecordsAfterTheHeader)
{
    MQMemObject block;
    {
        MQODataStream out(block);
        out.WriteObject(IntsObject({1}, 5));
        out.WriteObject(OuterObject(1, 2));
    }
    MQIDataStream in(block);
    // The constructor has already read the header, so the first ReadObject starts at a record. The
    // chain link is 8 too, since the first record has an id and directly follows the header.
    EXPECT_EQ(in.GetPosition(), 8);
    EXPECT_EQ(in.GetChainLink(), 8);
    // The readers have id -1 while the records carry 5, 1 and 2: records are taken in stream
    // order, and differing ids do not stop a read.
    IntsObject first({0});
    in.ReadObject(first);
    OuterObject outer(-1, -1);
    outer.mFirst = outer.mLast = 0;
    outer.mInner.mValues = {0};
    in.ReadObject(outer);
    EXPECT_EQ(first.mValues, std::vector<int32_t>{1});
    EXPECT_EQ(outer.mFirst, 1);
    EXPECT_EQ(outer.mInner.mValues, std::vector<int32_t>{2});
    EXPECT_EQ(outer.mLast, 3);
    EXPECT_TRUE(in.AtEnd());
}

TEST(MQIDataStream, RecognisesItsSignatures)
{
    const std::string prefix(128, 'p');
    struct Case {
        const char* name;
        std::string bytes;
        bool native;
        bool older;
        bool found;
        int32_t positionAfterFind;
    };
    // The search finds a header after a 128-byte prefix and stops behind it, at 128 + 8 = 136.
    // When it finds none, the position is 8 again, or 0 for an empty stream. The older signature
    // counts as native as well.
    const Case cases[] = {
        {"current", Bytes("C5 C5 C5 C5 00 00 00 08 00"), true, false, true, 8},
        {"older", Bytes("C5 99 99 99 FF FF FF FF"), true, true, true, 8},
        {"other", Bytes("12 34 56 78 FF FF FF FF"), false, false, false, 8},
        {"empty", "", false, false, false, 0},
        {"afterPrefix", prefix + Bytes("C5 C5 C5 C5 00 00 00 10") + std::string(64, 'x'), false, false, true, 136},
        {"olderAfterPrefix", prefix + Bytes("C5 99 99 99 00 00 00 10"), false, false, true, 136},
        {"shortWithoutSignature", std::string(100, 'q'), false, false, false, 8},
        {"prefixWithoutSignature", std::string(200, 'q'), false, false, false, 8},
        {"prefixCutShort", prefix + Bytes("C5 C5"), false, false, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        Load(block, c.bytes);
        MQIDataStream in(block);
        // Both questions come before the search and concern the start of the block: in the prefix
        // rows they say false although a header is found later.
        EXPECT_EQ(in.IsNativeFile(), c.native);
        EXPECT_EQ(in.IsOlderNativeFile(), c.older);
        EXPECT_EQ(in.FindNativeHeader(), c.found);
        EXPECT_EQ(in.GetPosition(), c.positionAfterFind);
    }
}

} // namespace
