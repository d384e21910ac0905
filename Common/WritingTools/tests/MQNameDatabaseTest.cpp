// The names database built from a list and looked up by prefix: case, the
// letter index, the last letter read to the end, requests that beep, and a
// damaged file refused.
#include "Common/WritingTools/MQNameDatabase.h"

#include "Common/Foundation/MQException.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class NameDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(folder.Path() / "names.txt", std::ios::binary)
            << "Aaron\r\nAbigail \t\nBo\nBob\nBonnie\n\nbeatrix\nCarl\n42nd\nZoe\nZora  \n";
        MQNameDatabase::BuildNameDatabase(folder.Path() / "names.txt", File());
    }
    std::filesystem::path File() { return folder.Path() / MQNameDatabase::kFileName; }
    Names Find(const std::string& request) { return MQNameDatabase::LookUp(File(), request, [this] { ++beeps; }); }

    MQTempFolder folder;
    int beeps = 0;
};

TEST_F(NameDatabaseTest, RequestsFindTheNamesThatBeginWithThem)
{
    struct Case {
        const char* request;
        Names names;
    };
    const Case cases[] = {
        {"bo", {"Bo", "Bob", "Bonnie"}},
        {"BO", {"Bo", "Bob", "Bonnie"}},
        {"Bon", {"Bonnie"}},
        // Longer than every name of the letter.
        {"Bonnies", {}},
        // A lower-case first letter is written but starts no letter of its own.
        {"b", {"Bo", "Bob", "Bonnie", "beatrix"}},
        {"a", {"Aaron", "Abigail"}},
        // The last letter reads to the end of the file.
        {"z", {"Zoe", "Zora"}},
        {"q", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.request), c.names) << '"' << c.request << '"';
    EXPECT_EQ(beeps, 0);
}

TEST_F(NameDatabaseTest, ADigitOrASpaceBeepsAndFindsNothing)
{
    EXPECT_EQ(Find("4"), Names{});
    EXPECT_EQ(Find(" Bo"), Names{});
    EXPECT_EQ(beeps, 2);
}

TEST_F(NameDatabaseTest, TheFileHoldsNoNameInPlainTextAndItsIndexPointsAtTheLetters)
{
    std::ifstream in(File(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("Bonnie"), std::string::npos);
    EXPECT_EQ(MQNameDatabase::ScrambleNameString(MQNameDatabase::ScrambleNameString("Bonnie")), "Bonnie");
    // 4 + 104 bytes of index, then "Aaron" as the first record.
    ASSERT_GT(bytes.size(), 108u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\x68", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string("\0\0\0\x6C", 4));
    EXPECT_EQ(MQNameDatabase::ScrambleNameString(bytes.substr(112, 5)), "Aaron");
}

TEST_F(NameDatabaseTest, ADamagedFileIsRefused)
{
    std::string bytes;
    {
        std::ifstream in(File(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first record claims more bytes than the file holds.
    bytes[108] = '\x7F';
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_THROW(Find("a"), MQException);
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << "short";
    EXPECT_THROW(Find("a"), MQException);
    EXPECT_THROW(MQNameDatabase::LookUp(folder.Path() / "none", "a", [] {}), MQFileException);
}

} // namespace

namespace {

// The database the build makes from the shipped list.
TEST(ShippedNameDatabase, FindsNamesOfBothListsInEitherCase)
{
    const std::filesystem::path file =
        std::filesystem::path(MQ_BINARY_DIR) / "bin/resources/Data/Names" / MQNameDatabase::kFileName;
    ASSERT_TRUE(std::filesystem::exists(file));
    int beeps = 0;
    const Names lower = MQNameDatabase::LookUp(file, "bo", [&beeps] { ++beeps; });
    EXPECT_EQ(lower, MQNameDatabase::LookUp(file, "BO", [&beeps] { ++beeps; }));
    EXPECT_NE(std::find(lower.begin(), lower.end(), "Bob"), lower.end());
    EXPECT_NE(std::find(lower.begin(), lower.end(), "Bonnie"), lower.end());
    EXPECT_GT(MQNameDatabase::LookUp(file, "z", [&beeps] { ++beeps; }).size(), 10u);
    EXPECT_EQ(beeps, 0);
}

} // namespace
