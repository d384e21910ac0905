/*
 * Checks how MCCURL carries a location between Mac Roman text, percent-escaped URL text and native
 * path bytes. File URLs are built from path texts or native paths, web URLs through
 * FromWebAddress, and the tables compare each view of the same object. A URL that names no local
 * file answers path questions with empty values, so callers test the result and need not catch
 * anything.
 */
#include "Common/Foundation/MCCURL.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(MCCURL, FileURLsFromPathTexts)
{
    struct Case {
        const char* name;
        MQString text;
        bool directory;
        const char* url;
        const char* path;
        const char* last;
        const char* parent;
    };
    // In the escaped case the blank becomes %20, and the Mac Roman byte 8E is first turned into
    // UTF-8 C3 A9, then written %C3%A9; the path text turns it back into 8E. The directory flag
    // adds a closing slash to the URL but not to the path, and the root is its own parent.
    const Case cases[] = {
        {"plainFile", "/tmp/notes.txt", false, "file:///tmp/notes.txt", "/tmp/notes.txt", "notes.txt", "/tmp/"},
        {"folderGetsASlash", "/tmp/Scripts", true, "file:///tmp/Scripts/", "/tmp/Scripts", "Scripts", "/tmp/"},
        {"blankAndMacRomanEscaped", "/tmp/My \x8E.mqx", false, "file:///tmp/My%20%C3%A9.mqx", "/tmp/My \x8E.mqx",
         "My \x8E.mqx", "/tmp/"},
        {"urlTextKept", "file:///a/b%20c", false, "file:///a/b%20c", "/a/b c", "b c", "/a/"},
        {"localhostURL", "file://localhost/x", false, "file://localhost/x", "/x", "x", "/"},
        {"root", "/", true, "file:///", "/", "/", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MCCURL url(c.text, c.directory);
        EXPECT_FALSE(url.IsNull());
        EXPECT_EQ(url.GetString(), MQString(c.url));
        EXPECT_EQ(url.GetFileSystemPath(), MQString(c.path));
        EXPECT_EQ(url.GetLastPathComponent(), MQString(c.last));
        EXPECT_EQ(url.GetParentPath(), MQString(c.parent));
        EXPECT_EQ(url.HasDirectoryPath(), c.directory);
    }
}

TEST(MCCURL, PathsWithoutAMacRomanFormGiveEmptyText)
{
    const MCCURL url = MCCURL::FromNativePath("/tmp/\xE6\xBC\xA2.txt", false); // an ideograph
    // Escaping makes the URL text plain ASCII, so it survives where the Mac Roman path cannot.
    // Code that opens files needs the native path, which keeps the bytes.
    EXPECT_EQ(url.GetString(), MQString("file:///tmp/%E6%BC%A2.txt"));
    EXPECT_EQ(url.GetFileSystemPath(), MQString());
    EXPECT_EQ(url.GetNativePath(), std::filesystem::path("/tmp/\xE6\xBC\xA2.txt"));
}

TEST(MCCURL, RelativePathsStandInTheCurrentFolder)
{
    const MCCURL url(MQString("x.txt"), false);
    EXPECT_EQ(url.GetNativePath(), std::filesystem::current_path() / "x.txt");
}

TEST(MCCURL, WebAddresses)
{
    struct Case {
        const char* name;
        MQString text;
        const char* url; // "" for a null URL
    };
    // A percent sign is left alone, so %41 is neither escaped a second time to %2541 nor decoded
    // to A. A byte outside ASCII makes the whole URL null instead of being escaped.
    const Case cases[] = {
        {"keptAsItIs", "https://example.com/a?b=1#top", "https://example.com/a?b=1#top"},
        {"blanksAndBracesEscaped", "http://h/a b{c}", "http://h/a%20b%7Bc%7D"},
        {"percentKept", "http://h/%41", "http://h/%41"},
        {"notAscii", "http://h/\x8E", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MCCURL url = MCCURL::FromWebAddress(c.text);
        EXPECT_EQ(url.GetString(), MQString(c.url));
        EXPECT_EQ(url.IsNull(), *c.url == 0);
        EXPECT_FALSE(url.IsFileURL());
        EXPECT_FALSE(url.IsReachable());
        EXPECT_EQ(url.GetNativePath(), std::filesystem::path());
    }
}

TEST(MCCURL, NullAndOtherHostsNameNothing)
{
    // The second URL is well formed, but its host is neither empty nor localhost, so it has no
    // path on this machine and no children either.
    for (const MCCURL& url : {MCCURL(), MCCURL(MQString("file://server/share/x"), false)}) {
        EXPECT_EQ(url.GetFileSystemPath(), MQString());
        EXPECT_FALSE(url.IsReachable());
        EXPECT_TRUE(url.GetChild("y").IsNull());
    }
}

TEST(MCCURL, ChildrenAndReachability)
{
    const auto folder = std::filesystem::temp_directory_path();
    const MCCURL url = MCCURL::FromNativePath(folder, true);
    EXPECT_TRUE(url.IsReachable());
    // GetChild only joins the name: the child need not exist, and it counts as a file, not a
    // folder.
    const MCCURL child = url.GetChild("mq-url-test-" + std::to_string(::getpid()));
    EXPECT_EQ(child.GetNativePath(), folder / ("mq-url-test-" + std::to_string(::getpid())));
    EXPECT_FALSE(child.IsReachable());
    EXPECT_FALSE(child.HasDirectoryPath());
}

} // namespace
