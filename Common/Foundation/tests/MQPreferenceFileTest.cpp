/*
 * Exercises MQPreferenceFile at two levels: its text form as plain strings through Encode and
 * Decode, and real files on disk through Set, Get, Remove and Read. The disk tests share one
 * target path chosen in SetUp, and its folder does not exist until a test or a write makes it.
 * They check contents, permissions and leftover files after normal writes, damaged input, failed
 * writes and writes from two processes. One test swaps the writer's write function and has to put
 * it back, and the last one works through environment variables.
 */
#include "Common/Foundation/MQPreferenceFile.h"

#include "Common/Foundation/MQAtomicFileWriter.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MQPreferenceFileTest : public preftest::ConfigFolderFixture {
protected:
    void SetUp() override
    {
        // The base step has to run first, because Folder() is read straight after it.
        ConfigFolderFixture::SetUp();
        mFolder = Folder();
        mPath = mFolder + "/config/com.example.Test.prefs";
    }

    std::string Contents(const std::string& path) const
    {
        // Binary mode keeps the comparison byte for byte. A file that cannot be opened yields an
        // empty string, not an error.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WriteRaw(const std::string& text) const
    {
        // An output stream does not create missing folders, so the parent has to exist before the
        // file is opened.
        fs::create_directories(fs::path(mPath).parent_path());
        std::ofstream(mPath, std::ios::binary) << text;
    }
    static int Mode(const std::string& path)
    {
        // Zeroed so that a failed stat, which is recorded but does not stop the test, returns mode
        // 0 and not leftover memory.
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return static_cast<int>(st.st_mode & 0777);
    }

    std::string mFolder;
    std::string mPath;
};

// One sample for each kind of value plus the awkward cases: empty data, string, map and key, bytes
// that are not valid UTF-8, and text holding the tabs, line ends and backslashes that the text
// form itself relies on.
MQPreferenceFile::Values EveryKind()
{
    return {
        {"Backup Active", MQPrefValue::MakeBool(true)},
        {"Ruler Shown", MQPrefValue::MakeBool(false)},
        {"Backup Maximum Files", MQPrefValue::MakeData(std::string("\xFE\xFF\xFF\xFF", 4))},
        {"Empty Data", MQPrefValue::MakeData("")},
        {"FuS", MQPrefValue::MakeString("UPDATER tab\there\nline\rcr back\\slash \x01 caf\xC3\xA9")},
        {"Color", MQPrefValue::MakeDict({{"blue", "32768"}, {"green", "0"}, {"red", "65535"}})},
        {"Empty Map", MQPrefValue::MakeDict({})},
        {"Odd Map", MQPrefValue::MakeDict({{"", ""}, {"a\tb", "c\nd"}})},
        {"", MQPrefValue::MakeString("")},
    };
}

TEST_F(MQPreferenceFileTest, TextFormIsStable)
{
    // The colour parts are given as red, green, blue but expected as blue, green, red: a map is
    // written in key order, so equal values give equal text.
    const MQPreferenceFile::Values values = {
        {"Backup Active", MQPrefValue::MakeBool(true)},
        {"Backup Maximum Files", MQPrefValue::MakeData(std::string("\xFE\xFF\xFF\xFF", 4))},
        {"Color", MQPrefValue::MakeDict({{"red", "65535"}, {"green", "0"}, {"blue", "32768"}})},
        {"Empty", MQPrefValue::MakeDict({})},
        {"Name\tWith Tab", MQPrefValue::MakeString("two\nlines \\ \x7F")},
    };
    // Tabs separate fields and line ends separate entries, so both are escaped inside names and
    // values: the tab in the name comes out as a backslash and a t. An empty map still keeps its
    // empty third field.
    EXPECT_EQ(MQPreferenceFile::Encode(values),
              "MarrowquillPreferences\t1\n"
              "bool\tBackup Active\ttrue\n"
              "data\tBackup Maximum Files\tfeffffff\n"
              "dict\tColor\tblue\t32768\tgreen\t0\tred\t65535\n"
              "dict\tEmpty\t\n"
              "string\tName\\tWith Tab\ttwo\\nlines \\\\ \\x7f\n");
}

TEST_F(MQPreferenceFileTest, EveryKindSurvivesTheTextForm)
{
    MQPreferenceFile::Values back;
    EXPECT_TRUE(MQPreferenceFile::Decode(MQPreferenceFile::Encode(EveryKind()), back));
    EXPECT_EQ(back, EveryKind());
}

TEST_F(MQPreferenceFileTest, DecodeKeepsWhatItUnderstands)
{
    struct Case {
        const char* name;
        const char* text;
        // The expected result of Decode: true only when nothing in the text had to be dropped.
        bool whole;
        // How many entries remain after decoding. In "unknown kind" the float line is dropped and
        // the bool after it stays, giving false and 1; a wrong header keeps nothing, even when
        // valid lines follow.
        std::size_t kept;
    };
    const Case cases[] = {
        {"empty file", "", true, 0},
        {"header only", "MarrowquillPreferences\t1\n", true, 0},
        {"no final line end", "MarrowquillPreferences\t1\nbool\ta\ttrue", true, 1},
        {"blank lines", "MarrowquillPreferences\t1\n\nbool\ta\ttrue\n\n", true, 1},
        {"foreign file", "[General]\nkey=value\n", false, 0},
        {"later version", "MarrowquillPreferences\t2\nbool\ta\ttrue\n", false, 0},
        {"unknown kind", "MarrowquillPreferences\t1\nfloat\ta\t1.5\nbool\tb\ttrue\n", false, 1},
        {"bad bool", "MarrowquillPreferences\t1\nbool\ta\tyes\nbool\tb\tfalse\n", false, 1},
        {"odd hex", "MarrowquillPreferences\t1\ndata\ta\tabc\nbool\tb\ttrue\n", false, 1},
        {"bad hex digit", "MarrowquillPreferences\t1\ndata\ta\tzz\n", false, 0},
        {"dict missing value", "MarrowquillPreferences\t1\ndict\ta\tred\n", false, 0},
        {"bad escape", "MarrowquillPreferences\t1\nstring\ta\tx\\q\n", false, 0},
        {"cut escape", "MarrowquillPreferences\t1\nstring\ta\tx\\x4\n", false, 0},
        {"extra field", "MarrowquillPreferences\t1\nstring\ta\tx\ty\n", false, 0},
        {"missing value", "MarrowquillPreferences\t1\nstring\ta\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MQPreferenceFile::Values values;
        EXPECT_EQ(MQPreferenceFile::Decode(c.text, values), c.whole);
        EXPECT_EQ(values.size(), c.kept);
    }
}

TEST_F(MQPreferenceFileTest, ReadingNeverCreatesAnything)
{
    MQPreferenceFile file(mPath);
    EXPECT_TRUE(file.Read().empty());
    EXPECT_FALSE(file.Get("Backup Active").has_value());
    // Reading must not even make the folder, let alone a lock file.
    EXPECT_FALSE(fs::exists(fs::path(mPath).parent_path()));
}

TEST_F(MQPreferenceFileTest, WritesArePrivateAndLeaveNoTemporaryFiles)
{
    MQPreferenceFile file(mPath);
    for (const auto& [key, value] : EveryKind())
        file.Set(key, value);
    EXPECT_EQ(file.Read(), EveryKind());
    EXPECT_EQ(Mode(mPath), 0600);
    EXPECT_EQ(Mode(mPath + ".lock"), 0600);
    EXPECT_EQ(Mode(fs::path(mPath).parent_path()), 0700);

    file.Remove("Color");
    // Removing a key that is absent must neither raise nor disturb the other entries.
    file.Remove("never stored");
    MQPreferenceFile::Values expected = EveryKind();
    expected.erase("Color");
    // A second object reads the path afresh, so the result cannot come from anything the first one
    // holds.
    EXPECT_EQ(MQPreferenceFile(mPath).Read(), expected);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(mPath).parent_path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"com.example.Test.prefs", "com.example.Test.prefs.lock"}));
}

TEST_F(MQPreferenceFileTest, DamagedFileIsKeptAsideBeforeItIsReplaced)
{
    // The header and first entry are good; "maybe" is not a bool, so only the last line is
    // damaged.
    const std::string damaged = "MarrowquillPreferences\t1\nbool\tkept\ttrue\nbool\tbroken\tmaybe\n";
    WriteRaw(damaged);
    MQPreferenceFile file(mPath);
    EXPECT_EQ(file.Get("kept"), MQPrefValue::MakeBool(true));

    file.Set("new", MQPrefValue::MakeString("value"));
    // Set rewrites the file from the entries that could be read, which loses the broken line. The
    // copy set aside must hold the original bytes, that line included.
    EXPECT_EQ(Contents(mPath + ".damaged"), damaged);
    EXPECT_EQ(file.Read(), (MQPreferenceFile::Values{{"kept", MQPrefValue::MakeBool(true)},
                                                     {"new", MQPrefValue::MakeString("value")}}));
}

TEST_F(MQPreferenceFileTest, FailedWriteRaisesAndKeepsTheOldFile)
{
    MQPreferenceFile file(mPath);
    file.Set("a", MQPrefValue::MakeBool(true));

    // A file where the folder should be: nothing can be created below it.
    std::string blocked = mFolder + "/blocker";
    std::ofstream(blocked) << "x";
    MQPreferenceFile unwritable(blocked + "/sub/x.prefs");
    EXPECT_THROW(unwritable.Set("a", MQPrefValue::MakeBool(true)), MQFileException);

    // A folder where the file should be: the rename cannot replace it.
    fs::create_directories(mFolder + "/dir.prefs");
    MQPreferenceFile occupied(mFolder + "/dir.prefs");
    EXPECT_THROW(occupied.Set("a", MQPrefValue::MakeBool(true)), MQFileException);

    EXPECT_EQ(file.Read(), (MQPreferenceFile::Values{{"a", MQPrefValue::MakeBool(true)}}));
}

TEST_F(MQPreferenceFileTest, AFullDiskIsToldWithTheFileAndKeepsTheOldOne)
{
    MQPreferenceFile file(mPath);
    file.Set("a", MQPrefValue::MakeBool(true));
    const std::string old = Contents(mPath);
    // Stands in for the system write and fails as a full disk does, with -1 and errno set. It is
    // set on the class, not on one object, so it stays in force until replaced.
    MQAtomicFileWriter::SetWriteFunction([](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    try {
        file.Set("b", MQPrefValue::MakeString("lost"));
        // Reached only if Set returned normally; without it a swallowed error would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const MQDiskFullException& e) {
        // The code every writer gives a full disk.
        EXPECT_EQ(e.GetCode(), -34);
        // The error must name the preference file itself, not a temporary one used on the way.
        EXPECT_EQ(e.GetNativePath(), mPath);
    }
    MQAtomicFileWriter::SetWriteFunction({});
    EXPECT_EQ(Contents(mPath), old);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(mPath).parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The failed attempt must clean up its temporary file; the lock file is expected to stay.
    EXPECT_EQ(names, (std::vector<std::string>{"com.example.Test.prefs", "com.example.Test.prefs.lock"}));
}

TEST_F(MQPreferenceFileTest, TwoProcessesWritingLoseNothing)
{
    constexpr int kWriters = 2;
    constexpr int kKeysEach = 40;
    MQPreferenceFile file(mPath);
    // Written before forking, so the file already exists when the children start, and this key is
    // the extra one in the final count.
    file.Set("shared", MQPrefValue::MakeString("start"));

    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                MQPreferenceFile mine(mPath);
                for (int k = 0; k < kKeysEach; ++k) {
                    // Each writer has its own keys, so an update lost between reading and
                    // replacing the file shows up as a missing key. The value is the single byte
                    // k; the length is explicit because k = 0 is a zero byte.
                    mine.Set("writer " + std::to_string(w) + " key " + std::to_string(k),
                             MQPrefValue::MakeData(std::string(1, static_cast<char>(k))));
                    // Both writers also fight over this one key. Either may win, so its final
                    // value is not checked.
                    mine.Set("shared", MQPrefValue::MakeString("writer " + std::to_string(w)));
                }
            } catch (...) {
                // An exception must not leave the child's branch, or the copied process would
                // carry on running the test code. It is turned into an exit status that the parent
                // checks.
                status = 1;
            }
            ::_exit(status);
        }
        children.push_back(pid);
    }
    // Every child has to finish before the file is read, otherwise the count could be taken
    // halfway.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    MQPreferenceFile::Values values = file.Read();
    // 2 writers times 40 keys plus "shared" makes 81. This check comes before the lookups below,
    // since indexing the map with a missing key would add it and change the size.
    EXPECT_EQ(values.size(), static_cast<std::size_t>(kWriters * kKeysEach + 1));
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeysEach; ++k) {
            EXPECT_EQ(values["writer " + std::to_string(w) + " key " + std::to_string(k)],
                      MQPrefValue::MakeData(std::string(1, static_cast<char>(k))));
        }
    }
}

TEST_F(MQPreferenceFileTest, DomainNamesOneFileInTheConfigFolder)
{
    struct Case {
        const char* name;
        const char* domain;
        const char* file;
    };
    // A domain must stay a single file name. In "../evil" the leading dot becomes %2E and the
    // slash %2F, while the second dot stays, so the result can neither climb out of the folder nor
    // be hidden.
    const Case cases[] = {
        {"bundle id", "com.marrowquill.Marrowquill", "com.marrowquill.Marrowquill.prefs"},
        {"climbs out", "../evil", "%2E.%2Fevil.prefs"},
        {"hidden", ".hidden", "%2Ehidden.prefs"},
        {"blank and slash", "a b/c", "a%20b%2Fc.prefs"},
    };
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQPreferenceFile::PathForDomain(c.domain), std::string("/cfg/") + c.file);
    }
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // Building a string from a null pointer is undefined, hence the test for an unset HOME.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty()) {
        // A relative XDG_CONFIG_HOME is ignored, and the folder falls back to .config under HOME.
        EXPECT_EQ(MQPreferenceFile::ConfigFolder(), home + "/.config");
    }
}

} // namespace
