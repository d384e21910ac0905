#include "Common/Formats/MQTextCleaner.h"

#include "Common/Formats/tests/FormatsTestSupport.h"

#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQMemObject.h"

#include <string>

namespace {

class TextCleanerTest : public formatstest::FormatsTest {
protected:
    // Imports the bytes into the emptied title page, a plain text, step by step;
    // answers its text and whether the stream was read to its end.
    std::string Clean(const std::string& bytes, bool* complete = nullptr)
    {
        MQMemObject block;
        block.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        MQIStream in(block);
        MQRTText& page = document->GetTitlePage();
        page.DeleteRange(MQDocumentRangeSpec());
        MQTextCleaner cleaner(&page, &in, MQString("notes.txt"));
        EXPECT_EQ(cleaner.GetTotalSteps(), static_cast<int>(bytes.size()));
        int progress = 0;
        int steps = 0;
        while (cleaner.TakeAction(&progress) && ++steps < 100000) {
        }
        EXPECT_EQ(progress, static_cast<int>(bytes.size()));
        if (complete != nullptr)
            *complete = in.GetPosition() == in.GetLength();
        return page.GetText(MQDocumentRangeSpec(), false, false).str();
    }
};

TEST_F(TextCleanerTest, LineEndsControlsAndWhiteSpace)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"CR LF", "one\r\ntwo", "one\rtwo"},
        {"LF", "one\ntwo", "one\rtwo"},
        {"CR", "one\rtwo", "one\rtwo"},
        {"two LF", "one\n\ntwo", "one\r\rtwo"},
        {"LF CR is two ends", "one\n\rtwo", "one\r\rtwo"},
        {"CR CR LF", "one\r\r\ntwo", "one\r\rtwo"},
        {"tab and form feed stay", "a\tb\fc\vd", "a\tb\fc\vd"},
        {"NUL, ESC, DEL and BEL go", std::string("a\0b\x1B" "c\x7F" "d\x07", 8), "abcd"},
        {"a dropped byte between CR and LF", std::string("one\r\0\ntwo", 9), "one\r\rtwo"},
        {"decoded first", "caf\xE9\r\n", "caf\x8E\r"},
        {"UTF-8", "\xEF\xBB\xBF" "don\xE2\x80\x99t\n", "don\xD5t\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool complete = false;
        EXPECT_EQ(Clean(c.bytes, &complete), c.text);
        EXPECT_TRUE(complete);
    }
}

TEST_F(TextCleanerTest, EmptyFileIsACompleteImport)
{
    bool complete = false;
    EXPECT_EQ(Clean("", &complete), "");
    EXPECT_TRUE(complete);
}

TEST_F(TextCleanerTest, LineEndSplitAtAChunkBoundaryGivesOneMark)
{
    // The CR is the last byte of the first chunk, its LF the first of the
    // next; and many chunks, more than one step's worth.
    std::string first(MQTextCleaner::kChunkSize - 1, 'a');
    std::string bytes = first + "\r\n" + "b";
    EXPECT_EQ(Clean(bytes), first + "\rb");

    std::string lines;
    std::string expected;
    for (int i = 0; i < 4000; ++i) {
        lines += "line " + std::to_string(i) + "\r\n";
        expected += "line " + std::to_string(i) + "\r";
    }
    EXPECT_EQ(Clean(lines), expected);
}

TEST_F(TextCleanerTest, CleanChunkWorksInPlace)
{
    MQTextCleaner cleaner(nullptr, nullptr, MQString());
    std::string chunk("x\r", 2);
    EXPECT_EQ(cleaner.CleanChunk(chunk.data(), 2), 2);
    // The next chunk's LF belongs to the CR before it.
    std::string next("\ny\x1B", 3);
    EXPECT_EQ(cleaner.CleanChunk(next.data(), 3), 1);
    EXPECT_EQ(next[0], 'y');
}

} // namespace
