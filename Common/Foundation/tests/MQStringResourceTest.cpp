// String lists, their files under resources/, and numbered string resources.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQNamedId.h"
#include "Common/Foundation/MQPlistStringMgr.h"
#include "Common/Foundation/MQPosixDirectoryFactory.h"
#include "Common/Foundation/MQStringResList.h"
#include "Common/Foundation/MQStringResource.h"
#include "Common/Foundation/MQStringResourceMgr.h"
#include "Common/Foundation/MQString.h"
#include "Common/Foundation/MQXMLStringMgr.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Turns a temporary folder into an MQDirectory by naming a file "x" in it and asking for that
// file's folder. The file need not exist, but the folder's text must end in a slash, or "x" would
// become part of the folder's name.
MQDirectory FolderOf(const MQTempFolder& folder)
{
    return MQDirectory(MQFileSpec(folder.Text() + "x").GetDirectorySpec());
}

} // namespace

// Comment lines and blank lines take up no index, so "Second" is entry 1. The marks count only
// when doubled: a lone "/" or "#" is ordinary text.
TEST(StringResList, FileFormat)
{
    MQStringResList list;
    for (const char* line : {"// a comment", "##Core", "First", "", "Second", "/", "#", "##Renamed", "Third"})
        list.AddLine(line);
    EXPECT_EQ(list.GetName(), "Renamed"); // a later name line wins
    EXPECT_EQ(list.GetEntries(), (std::vector<std::string>{"First", "Second", "/", "#", "Third"}));
}

TEST(StringResList, Escapes)
{
    struct Case {
        const char* name;
        std::string entry;
        std::string expected;
    };
    // A backslash takes the next character with it. An unknown pair such as \x leaves nothing
    // behind, so "a\xb" gives "ab", and a backslash at the very end is dropped.
    const Case cases[] = {
        {"line feed", "a\\nb", "a\nb"},
        {"return and tab", "\\r\\t", "\r\t"},
        {"backslash", "a\\\\b", "a\\b"},
        {"trailing backslash vanishes", "ab\\", "ab"},
        {"unknown escape vanishes whole", "a\\xb", "ab"},
        {"Mac Roman bytes copied", "caf\x8E", "caf\x8E"},
    };
    MQStringResList list;
    for (const Case& c : cases)
        list.AddLine(c.entry);
    // Each case must have become one entry, as the loop below matches cases and entries by index;
    // it stops here if the counts differ.
    ASSERT_EQ(list.GetResolvedEntries().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQStringResList::ResolveEscapes(c.entry), c.expected);
        // Resolved once as read, as a lookup answers.
        EXPECT_EQ(list.GetResolvedEntries()[i], c.expected);
        // The unresolved text stays available next to the resolved one.
        EXPECT_EQ(list.GetEntries()[i], c.entry);
    }
}

TEST(StringResourceMgr, LoadsListFilesWithAnyLineEnds)
{
    MQTempFolder folder;
    // The blank line between the entries uses no index, and the \t here is a backslash and a
    // letter in the file, turned into a tab by the list.
    folder.Write("crlf.txt", "// comment\r\n##Core\r\nFirst\r\n\r\nSecond\\tTabbed\r\n");
    // Covers three things at once: an extension in capitals, carriage returns alone as line ends,
    // and a last line without an end.
    folder.Write("cr.TXT", "##Other\rOne\rTwo");
    folder.Write("nameless.txt", "Alone\n");
    folder.Write("skipped.rtf", "##Core\nNot a list\n");
    MQStringResourceMgr manager;
    manager.LoadFolder(FolderOf(folder));

    // Four files were written but three lists count, since the .rtf file is passed over in spite
    // of its valid contents.
    EXPECT_EQ(manager.GetListCount(), 3u);
    EXPECT_EQ(manager.GetString({"Core", 0}), "First");
    EXPECT_EQ(manager.GetString({"Core", 1}), "Second\tTabbed");
    // An index past the end and a negative one both give an empty string and no error, so callers
    // cannot tell them from an empty entry.
    EXPECT_EQ(manager.GetString({"Core", 2}), "");
    EXPECT_EQ(manager.GetString({"Core", -1}), "");
    EXPECT_EQ(manager.GetString({"Other", 1}), "Two");
    // List names are matched with their case, so "core" does not find "Core".
    EXPECT_EQ(manager.GetString({"core", 0}), "");
    // A file without a name line is still loaded, under the empty name.
    EXPECT_EQ(manager.GetString({"", 0}), "Alone");
    EXPECT_EQ(manager.GetString({"Missing", 0}), "");
}

// Lists that share a name are not merged. They are asked in the order they were loaded, and one
// too short for the index is passed over.
TEST(StringResourceMgr, FirstListWithTheEntryAnswers)
{
    MQTempFolder shortList;
    MQTempFolder longList;
    shortList.Write("a.txt", "##Core\nshort 0\nshort 1\nshort 2\n");
    std::string lines = "##Core\n";
    for (int i = 0; i < 10; ++i)
        lines += "long " + std::to_string(i) + "\n";
    longList.Write("b.txt", lines);

    MQStringResourceMgr shortFirst;
    shortFirst.LoadFolder(FolderOf(shortList));
    shortFirst.LoadFolder(FolderOf(longList));
    MQStringResourceMgr longFirst;
    longFirst.LoadFolder(FolderOf(longList));
    longFirst.LoadFolder(FolderOf(shortList));

    // The short list ends at index 2, so index 5 comes from the long one whichever was loaded
    // first.
    EXPECT_EQ(shortFirst.GetString({"Core", 5}), "long 5");
    EXPECT_EQ(longFirst.GetString({"Core", 5}), "long 5");
    // Both lists have an index 1, so here the order of loading decides.
    EXPECT_EQ(shortFirst.GetString({"Core", 1}), "short 1");
    EXPECT_EQ(longFirst.GetString({"Core", 1}), "long 1");
}

TEST(StringResourceMgr, MissingFolderLoadsNothing)
{
    MQTempFolder folder;
    MQStringResourceMgr manager;
    // The path leads to a subfolder that was never created; loading it has to be harmless and
    // leave the manager empty.
    manager.LoadFolder(MQDirectory(MQFileSpec(folder.Text() + "missing/x").GetDirectorySpec()));
    EXPECT_EQ(manager.GetListCount(), 0u);
    EXPECT_EQ(manager.GetString({"Core", 0}), "");
}

TEST(StringResourceMgr, ShippedCoreList)
{
    // This factory is used directly and not installed as the shared one, so the test leaves no
    // global state behind.
    MQPosixDirectoryFactory factory(fs::path(MQ_SOURCE_DIR) / "resources");
    MQStringResourceMgr manager;
    manager.LoadFolder(MQDirectory(factory.GetResourcesDirectorySpec()));
    // Code asks for these strings by position, so a line added or removed higher up in the shipped
    // file would shift them and fail here.
    EXPECT_EQ(manager.GetString({"Core", 1}), "Bold");
    EXPECT_EQ(manager.GetString({"Core", 15}), "Undo");
    EXPECT_EQ(manager.GetString({"Core", 16}), "Redo");
    // \xC9 is the ellipsis in Mac Roman, a single character and not three dots.
    EXPECT_EQ(manager.GetString({"Core", 38}), "Reading\xC9");
    // Together with the next check this fixes the length: the last entry is 109, so the list holds
    // 110.
    EXPECT_FALSE(manager.GetString({"Core", 109}).empty());
    EXPECT_EQ(manager.GetString({"Core", 110}), "");
}

TEST(PlistStringMgr, ParsesTheTopDictionary)
{
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- <key>commented</key><string>out</string> -->
  <key>223</key><string>Caf&#xE9; &amp; bar</string>
  <key>nested</key><dict><key>inner</key><string>no</string></dict>
  <key>number</key><integer>5</integer>
  <key>empty</key><string/>
  <key>after</key><string>yes &lt;b&gt;</string>
  <key>beyond</key><string>a&#x110000;b&#xD800;c&#99999999;d</string>
</dict>
</plist>)";
    // The table holds the string values of the outermost dictionary. Nested dictionaries, numbers
    // and anything inside an XML comment must not show up in it, nor throw off the pairing of the
    // keys that follow.
    const auto table = MQPlistStringMgr::ParseDictionary(xml);
    // The reference &#xE9; is e acute and comes out as the Mac Roman byte \x8E.
    EXPECT_EQ(table.at("223"), "Caf\x8E & bar");
    EXPECT_EQ(table.at("after"), "yes <b>");
    // References to no character are dropped.
    EXPECT_EQ(table.at("beyond"), "abcd");
    // at() throws for a missing key, so this also shows that <string/> is kept as an entry with
    // empty text.
    EXPECT_EQ(table.at("empty"), "");
    EXPECT_EQ(table.count("inner"), 0u);
    EXPECT_EQ(table.count("number"), 0u);
    EXPECT_EQ(table.count("commented"), 0u);
}

// Tables are asked in the order of their file names. An empty value counts as no answer, so "b"
// skips 1.plist and is taken from 2.plist.
TEST(PlistStringMgr, FirstNonEmptyValueWins)
{
    MQTempFolder folder;
    folder.Write("1.plist", "<plist><dict><key>a</key><string>first</string>"
                            "<key>b</key><string></string></dict></plist>");
    folder.Write("2.plist", "<plist><dict><key>a</key><string>second</string>"
                            "<key>b</key><string>from second</string><key>61590</key><string>id</string></dict></plist>");
    folder.Write("3.txt", "<plist><dict><key>c</key><string>not a table</string></dict></plist>");
    const MQPlistStringMgr manager(FolderOf(folder));
    EXPECT_EQ(manager.GetString("a"), "first");
    EXPECT_EQ(manager.GetString("b"), "from second");
    // The .txt file holds a well-formed table, but its extension keeps it out.
    EXPECT_EQ(manager.GetString("c"), "");
    // A numeric id is looked up as its decimal text, here the key "61590".
    EXPECT_EQ(manager.GetStringForId(61590), "id");
}

namespace {

// Stands in for the string tables: it notes each key it is asked for and knows the answer to just
// one.
class RecordingStringMgr : public MQXMLStringMgr {
public:
    std::string GetString(const std::string& key) const override
    {
        mKeys.push_back(key);
        return key == "223" ? "Two two three" : "";
    }
    // Mutable because GetString is const in the base class and still has to note the key.
    mutable std::vector<std::string> mKeys;
};

} // namespace

TEST(StringResource, AsksForTheDecimalKey)
{
    // The plain pointer is kept for looking at the keys, while ownership passes to the shared
    // instance on the next line. It is valid until DeleteInstance, so the keys are checked before
    // that call.
    auto* recorder = new RecordingStringMgr;
    MQXMLStringMgr::SetInstance(std::unique_ptr<MQXMLStringMgr>(recorder));
    EXPECT_EQ(MQStringResource(223).GetString(), "Two two three");
    // A negative id keeps its sign in the key, and an unknown key gives an empty string.
    EXPECT_EQ(MQStringResource(-5).GetString(), "");
    EXPECT_EQ(recorder->mKeys, (std::vector<std::string>{"223", "-5"}));
    MQXMLStringMgr::DeleteInstance();
}

// Goes through the shared manager, not a local one as in the tests above, so the factory must be
// installed before the first lookup here.
TEST(StringResourceMgr, StringsFromIdsUseTheShippedLists)
{
    // The manager loads once, from the folder the directory factory names.
    MQDirectoryFactory::SetInstance(std::make_unique<MQPosixDirectoryFactory>(fs::path(MQ_SOURCE_DIR) / "resources"));
    EXPECT_EQ(MQString(MQNamedId("Core", 15)).str(), "Undo");
    EXPECT_EQ(MQStringResourceMgr::LookUp({"Core", 13}), "Can't Undo");
    // An index beyond the end of the list gives an empty MQString by this way too.
    EXPECT_EQ(MQString(MQNamedId("Core", 500)).str(), "");
    // Takes the factory out again, so that later tests in this process do not get the source
    // tree's resources folder from it.
    MQDirectoryFactory::DeleteInstance();
}
