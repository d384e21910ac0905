// The reports' texts come from string lists whose report entries are their
// own tags ("{A432}", "{M89}"), so that a golden shows which entry was
// used whatever the shipped translation says; every other entry is the
// shipped one.
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/XMLFormat/MQXMLUserDataCollection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Entries the reports name, by list.
const std::set<int> kAdditional{427, 429, 431, 432};
// Entry numbers are zero-based positions as CopyTagged counts them, not line numbers in the list
// file.
const std::set<int> kMarrowquill{88, 89, 90, 91, 92, 93, 102, 103, 104, 105, 115, 116, 117, 118, 119, 120};

// Copies a string list line by line and puts a tag such as "{A432}" in place of each entry whose
// number is in tagged.
void CopyTagged(const fs::path& from, const fs::path& to, const std::set<int>& tagged, char letter)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::string line;
    int entry = -1;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with "//" or "##" are copied but not counted, so "##
        // Head", "Yes", "", "No" gives Yes the number 0 and No the number 1.
        const bool isEntry = !line.empty() && line.rfind("//", 0) != 0 && line.rfind("##", 0) != 0;
        // The && matters: ++entry runs for entries alone, which keeps the numbering right past
        // headings and blanks.
        if (isEntry && tagged.count(++entry) != 0)
            line = "{" + std::string(1, letter) + std::to_string(entry) + "}";
        out << line << '\n';
    }
}

class TaggedStrings : public ::testing::Environment {
public:
    void SetUp() override
    {
        const fs::path shipped = fs::path(MQ_SOURCE_DIR) / "resources";
        // mkdtemp overwrites the six X's in place, so after the call pattern holds the real folder
        // name.
        std::string pattern = ::testing::TempDir() + "mqreportsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the folder exists; the assertion above leaves SetUp on failure.
        mFolder = pattern;
        const fs::path lists = mFolder / "Data" / "Resources";
        fs::create_directories(lists);
        for (const auto& file : fs::directory_iterator(shipped / "Data" / "Resources")) {
            const std::string name = file.path().filename().string();
            if (name == "Additional Strings.txt")
                CopyTagged(file.path(), lists / name, kAdditional, 'A');
            else if (name == "Marrowquill.txt")
                CopyTagged(file.path(), lists / name, kMarrowquill, 'M');
            else
                fs::copy_file(file.path(), lists / name);
        }
        // The copies are complete by now, so whatever reads through the new factory finds the
        // tagged lists.
        MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(mFolder));
        MQXMLUserDataCollection::Install();
    }
    void TearDown() override { fs::remove_all(mFolder); }

private:
    fs::path mFolder;
};

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the object and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TaggedStrings);

} // namespace
