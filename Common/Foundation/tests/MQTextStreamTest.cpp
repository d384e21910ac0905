/*
 * Checks the two text streams over memory blocks: MQOTextStream writes text, lines and numbers,
 * and MQITextStream reads lines, words and numbers back. Expected output and much of the input are
 * given as hex text, so line ends and high-half bytes can be seen. Each case has its own block,
 * and a stream is built on it after any bytes it should find there. Within a case the order of
 * reads matters, because each one goes on from where the last one ended.
 */
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOTextStream.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using streamtest::Bytes;
using streamtest::HexOf;
using streamtest::Load;

namespace {

TEST(MQOTextStream, WritesTextWithoutCounts)
{
    struct Case {
        const char* name;
        std::function<void(MQOTextStream&)> write;
        const char* bytes;
    };
    const Case cases[] = {
        {"lineWithLineFeed", [](MQOTextStream& s) { s.WriteLine("END", true); }, "45 4E 44 0D 0A"},
        {"lineWithoutLineFeed", [](MQOTextStream& s) { s.WriteLine("END"); }, "45 4E 44 0D"},
        {"negativeNumber", [](MQOTextStream& s) { s << -42; }, "2D 34 32"},
        {"shortAsDecimal", [](MQOTextStream& s) { s << short(7); }, "37"},
        {"noGroupingSeparator", [](MQOTextStream& s) { s << 1234567; }, "31 32 33 34 35 36 37"},
        {"stringsAsBytes",
         [](MQOTextStream& s) {
             // The two strings lie directly one after the other: no length before them and no NUL
             // between them.
             s.WriteString("ab");
             s.WriteMQString(MQString("\x8E"));
         },
         "61 62 8E"},
        {"charIsOneByte", [](MQOTextStream& s) { s << 'x'; }, "78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        // Old bytes in the block show that a new stream starts it over. None of the expected
        // outputs holds them.
        block.Write("stale", 5);
        MQOTextStream out(block);
        c.write(out);
        EXPECT_EQ(HexOf(block), c.bytes);
    }
}

// Text for other programs: Mac Roman characters as UTF-8, no byte order
// mark, ASCII and line ends as they are.
TEST(MQOTextStream, WritesUtf8WhenAsked)
{
    struct Case {
        const char* name;
        std::function<void(MQOTextStream&)> write;
        const char* bytes;
    };
    const Case cases[] = {
        {"accent", [](MQOTextStream& s) { s.WriteMQString(MQString("\x8E")); }, "C3 A9"},
        {"dashAndQuotes", [](MQOTextStream& s) { s.WriteString("\xD0\xD2"); }, "E2 80 93 E2 80 9C"},
        {"asciiLine", [](MQOTextStream& s) { s.WriteLine("Ab", true); }, "41 62 0D 0A"},
        {"mixedRuns", [](MQOTextStream& s) { s.WriteString("a\x8E" "bc\x8E"); }, "61 C3 A9 62 63 C3 A9"},
        {"oneByteAtATime", [](MQOTextStream& s) { s << '\xA5'; }, "E2 80 A2"},
        {"nothing", [](MQOTextStream& s) { s.WriteString(""); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        MQOTextStream out(block);
        EXPECT_EQ(out.GetOutputEncoding(), MQOTextStream::Encoding::kMacRoman);
        // Set before the first write, because a new stream starts out in Mac Roman and 0x8E would
        // then go out as it is.
        out.SetOutputEncoding(MQOTextStream::Encoding::kUTF8);
        // One Mac Roman byte may grow to two or three in UTF-8: 0x8E gives C3 A9, and 0xA5 gives
        // E2 80 A2 even when written as a single char.
        c.write(out);
        EXPECT_EQ(HexOf(block), c.bytes);
    }
}

TEST(MQITextStream, ReadsLinesPassingBlankOnes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
        std::vector<int> emptyLines; // -9: not written
    };
    const Case cases[] = {
        {"crLfWithBlankLine", Bytes("6F 6E 65 0D 0A 0D 0A 74 77 6F"), {"one", "two"}, {1, -9}},
        {"crOnly", Bytes("61 0D 62"), {"a", "b"}, {-9, -9}},
        {"lfOnly", Bytes("61 0A 0A 0A 62 0A"), {"a", "b"}, {2, 0}},
        {"lineLongerThanAScanStep", std::string(250, 'w').append(1, '\r').append(120, 'v'),
         {std::string(250, 'w'), std::string(120, 'v')}, {-9, -9}},
        {"empty", "", {""}, {-9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        Load(block, c.bytes);
        MQITextStream in(block);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            // ReadLine reports how many blank lines it passed after the line, but it sets the
            // number only if a line feed was met. In "a\n\n\nb\n" the 'a' gives 2 and the 'b'
            // gives 0; after a lone CR or at the end of the data the -9 stays.
            int emptyLines = -9;
            EXPECT_EQ(in.ReadLine(emptyLines), c.lines[i]);
            EXPECT_EQ(emptyLines, c.emptyLines[i]);
        }
        // An empty block still gives one empty line before this check, so a loop that must not see
        // it has to ask AtEnd first.
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(MQITextStream, ReadsNumbersAndWords)
{
    struct Case {
        const char* name;
        const char* bytes;
        int number;
        int32_t position; // where the token ended
    };
    const Case cases[] = {
        {"afterSpaces", "20 20 34 32", 42, 4},
        {"negativeStopsAtLetter", "2D 37 78", -7, 2},
        {"letterIsNoNumber", "78", -1, 0},
        {"lastByteBelongsToTheToken", "31 32", 12, 2},
        {"plusSign", "2B 35 0D", 5, 2},
        {"signAlone", "2D 20", -1, 1},
        {"allWhiteSpaceKinds", "09 0A 0B 0C 0D 20 39", 9, 7},
        {"highBytesAreNoDigits", "35 B2", 5, 1},
        {"nonBreakingSpaceIsNoWhiteSpace", "CA 35", -1, 0},
        {"tooLargeSaturates", "39 39 39 39 39 39 39 39 39 39 39", 2147483647, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQMemObject block;
        Load(block, Bytes(c.bytes));
        MQITextStream in(block);
        // No case expects 1000, so the value shows that the read has set the variable, also where
        // it gives -1 for a missing number.
        int value = 1000;
        in >> value;
        EXPECT_EQ(value, c.number);
        // The byte that ends a number is left for the next read: "-7x" stops at 2, on the 'x'. A
        // lone sign is used up, so "- " stops at 1, while a letter in first place leaves the
        // position at 0.
        EXPECT_EQ(in.GetPosition(), c.position);
    }

    MQMemObject block;
    Load(block, "  alpha\tbeta\r\n-3 70000");
    MQITextStream in(block);
    MQString word("x:");
    // Reading a word adds to the string instead of replacing it, so "x:" is kept in front of
    // "alpha".
    in.ReadMQString(word);
    EXPECT_EQ(word, MQString("x:alpha"));
    MQString second;
    in.ReadMQString(second);
    EXPECT_EQ(second, MQString("beta"));
    short s = 0;
    in >> s;
    EXPECT_EQ(s, -3);
    in >> s;
    // 70000 does not fit in a short and keeps its low 16 bits: 70000 - 65536 = 4464. Unlike an int
    // that is too large, it does not stop at the highest value.
    EXPECT_EQ(s, short(70000 & 0xFFFF));
    // With no data left the variable keeps its value. That differs from meeting a byte that is no
    // digit, which gives -1.
    int untouched = 55;
    in >> untouched;
    EXPECT_EQ(untouched, 55);
}

} // namespace
