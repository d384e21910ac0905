// Text helpers over the display scale, measurements, string tables, files
// and the spelling engine.
#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQTextHelpers.h"
#include "Common/Foundation/MQXMLStringMgr.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(TextHelpers, ScalePercentOver125)
{
    struct Case {
        const char* name;
        float scale;
        // The values are 64-bit because 5,000,000,000 at 200 % passes 32 bits, both as input and
        // as result.
        int64_t value;
        int64_t expected;
    };
    const Case cases[] = {
        {"150 % scales", 150.0f, 10, 15},
        {"125 % is left alone", 125.0f, 10, 10},
        {"100 % is left alone", 100.0f, 10, 10},
        {"the percentage is truncated", 150.9f, 10, 15},
        {"the division truncates", 150.0f, 11, 16},
        {"64-bit arithmetic", 200.0f, 5'000'000'000, 10'000'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDisplayScalePercent(c.scale);
        // Scaling starts above 125 %, not at it. The result is cut, not rounded: 11 * 150 / 100 =
        // 16.5 gives 16.
        EXPECT_EQ(ScalePercentOver125(c.value), c.expected);
    }
    // The scale is shared by the whole process, so it goes back to 100 % for the tests that
    // follow.
    SetDisplayScalePercent(100.0f);
}

TEST(TextHelpers, ParseMeasurementToPoints)
{
    struct Case {
        const char* text;
        bool valid;
        int32_t points;
    };
    // A bare number means inches: 7.75 * 72 = 558. Points are rounded to the nearest: 0.0069
    // inches is 0.4968 points and gives 0, 0.00695 is 0.5004 and gives 1.
    const Case cases[] = {
        {"1", true, 72},         {"7.75", true, 558}, {"2.54 cm", true, 72}, {"12 pt", true, 12},
        {"0.5\"", true, 36},     {"0.0069", true, 0}, {"0.00695", true, 1},  {"abc", false, -7},
        {"3 furlongs", false, -7}, {"", false, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The -7 shows whether the output was written: text that cannot be read must leave the
        // caller's value as it was.
        int32_t points = -7;
        EXPECT_EQ(ParseMeasurementToPoints(c.text, points), c.valid);
        EXPECT_EQ(points, c.points);
    }
}

// Stands in for the real string table: it knows one key and answers every other with an empty
// string.
class RecordingStringMgr : public MQXMLStringMgr {
public:
    std::string GetString(const std::string& key) const override { return key == "Greeting" ? "Caf\x8E" : ""; }
};

TEST(TextHelpers, StringFromAStringTableKey)
{
    // The instance is shared by the whole process, so it is installed before the strings are built
    // and deleted at the end, or later tests would read from this table.
    MQXMLStringMgr::SetInstance(std::make_unique<RecordingStringMgr>());
    EXPECT_EQ(MQString(MQStringTableKey{"Greeting"}), MQString("Caf\x8E"));
    EXPECT_EQ(MQString(MQStringTableKey{"Missing"}), MQString());
    MQXMLStringMgr::DeleteInstance();
}

class WriteStringToFileTest : public ::testing::Test {
protected:
    // Joins the name straight onto Text(), which must therefore end in a separator for the spec
    // and mFolder.Path() to mean the same place.
    MQFileSpec SpecAt(const std::string& relative) const { return MQFileSpec(mFolder.Text() + relative); }

    // GoogleTest builds a new fixture object for each test, so each one has its own folder and can
    // count the entries in it.
    MQTempFolder mFolder;
};

TEST_F(WriteStringToFileTest, ReplacesTheWholeFile)
{
    // The old text is longer than the new on purpose: writing over it without shortening the file
    // would leave its tail behind.
    const fs::path path = mFolder.Write("notes.txt", "a much longer old text than the new one");
    WriteStringToFile(MQString("new text"), SpecAt("notes.txt"));
    EXPECT_EQ(MQTempFolder::Read(path), "new text");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder.Path()), fs::directory_iterator()), 1);
}

TEST_F(WriteStringToFileTest, MakesTheFileAndItsFolders)
{
    // Neither folder exists yet. The 0x8E is expected back unchanged, so the file gets the Mac
    // Roman bytes and not UTF-8.
    WriteStringToFile(MQString("Caf\x8E"), SpecAt("Projects/Pilot/draft.txt"));
    EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "Projects/Pilot/draft.txt"), "Caf\x8E");
}

TEST_F(WriteStringToFileTest, AnEmptyTextNeitherMakesNorChangesTheFile)
{
    WriteStringToFile(MQString(), SpecAt("missing.txt"));
    EXPECT_FALSE(fs::exists(mFolder.Path() / "missing.txt"));
    const fs::path path = mFolder.Write("kept.txt", "kept");
    WriteStringToFile(MQString(), SpecAt("kept.txt"));
    EXPECT_EQ(MQTempFolder::Read(path), "kept");
}

TEST_F(WriteStringToFileTest, NamesOutsideMacRomanReachTheSystem)
{
    // A folder and a file whose names Mac Roman cannot hold (Cyrillic).
    const fs::path target = mFolder.Path() / "\xD0\xA1\xD1\x86\xD0\xB5\xD0\xBD\xD1\x8B" / "\xD0\xA1\xD1\x86.txt";
    // The spec is built from the native bytes of the path, as a trip through Mac Roman would lose
    // the Cyrillic letters.
    WriteStringToFile(MQString("draft"), MQFileSpec::FromNativePath(target.native()));
    EXPECT_EQ(MQTempFolder::Read(target), "draft");
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

// A disk that fills up: the new file takes the first byte, then the write
// fails.
TEST_F(WriteStringToFileTest, AFailedWriteKeepsTheOldFile)
{
    const fs::path path = mFolder.Write("notes.txt", "the old text");
    // The lambda is mutable because it remembers its first call. That call really writes one byte
    // of the eight and reports it, so the writer has to call again for the rest and meets the
    // failure with a partly written file.
    MQAtomicFileWriter::SetWriteFunction([taken = false](int fd, const void* data, std::size_t count) mutable -> ssize_t {
        if (!taken) {
            taken = true;
            return ::write(fd, data, std::min<std::size_t>(count, 1));
        }
        // Set before returning -1, since the error number is what tells a full disk from other
        // failures and leads to MQDiskFullException.
        errno = ENOSPC;
        return -1;
    });
    try {
        WriteStringToFile(MQString("new text"), SpecAt("notes.txt"));
        // Without this line the test would go through the try block in silence if nothing were
        // thrown.
        ADD_FAILURE() << "no exception";
    } catch (const MQDiskFullException& e) {
        EXPECT_EQ(e.GetCode(), -34);
        // The exception names the file the caller asked for, in native form.
        EXPECT_EQ(e.GetNativePath(), path.native());
    }
    // An empty function brings back the normal write. It is shared state, so a later test would
    // otherwise still find the disk full.
    MQAtomicFileWriter::SetWriteFunction({});
    EXPECT_EQ(MQTempFolder::Read(path), "the old text");
    EXPECT_EQ(std::distance(fs::directory_iterator(mFolder.Path()), fs::directory_iterator()), 1);
}

TEST(TextHelpers, LearnWordInAllCases)
{
    std::vector<std::string> offered;
    // Makes a callback that notes each word and gives a fixed answer. The answer is captured by
    // value because the outer call has ended by the time the callback runs; the list is captured
    // by reference so that the test can read it.
    auto learner = [&](bool answer) {
        return [&offered, answer](const MQString& word) {
            offered.push_back(word.str());
            return answer;
        };
    };
    EXPECT_TRUE(LearnWordInAllCases(MQString("mcDonald's \x8E"), learner(true)));
    // Title case works on the upper-case form; accented letters keep their case there.
    EXPECT_EQ(offered, (std::vector<std::string>{"mcDonald's \x8E", "MCDONALD'S \x83", "Mcdonald's \x83",
                                                 "mcdonald's \x8E"}));
    offered.clear();
    // A refusal does not stop the round: all four forms are offered, even though the first and the
    // last are both "word".
    EXPECT_FALSE(LearnWordInAllCases(MQString("word"), learner(false)));
    EXPECT_EQ(offered.size(), 4u);
}

} // namespace
