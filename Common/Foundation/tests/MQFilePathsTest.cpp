// Path texts: normalising, parents, URLs and names.
#include "Common/Foundation/MQFilePaths.h"

#include "Common/Foundation/MQException.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(NormalizePath, Cases)
{
    struct Case {
        const char* name;
        const char* path;
        const char* expected;
    };
    // A dot component is removed but the separators on both sides stay: "/a/b/../c" loses "b" and
    // "..", which leaves "/a//c". In "a/../../x" the first ".." uses up "a" and the second has
    // nothing left to cancel, so it is kept as "../x". At the root there is nothing to climb to,
    // so ".." is dropped and both separators remain.
    const Case cases[] = {
        {"parent of absolute keeps the separator", "/a/b/../c", "/a//c"},
        {"dot keeps the separator", "/a/./b", "/a//b"},
        {"relative parent stays relative", "../x", "../x"},
        {"two relative parents", "../../x", "../../x"},
        {"relative component climbed out of", "a/../x", "x"},
        {"two relative components climbed out of", "a/b/../../x", "x"},
        {"climbing past a relative start", "a/../../x", "../x"},
        {"leading dot", "./x", "x"},
        {"root has no parent", "/../x", "//x"},
        {"backslashes without dots", "C:\\a\\b", "C:\\a\\b"},
        {"backslash parent", "\\a\\b\\..\\c", "\\a\\\\c"},
        {"plain", "/Users/me/Script.mqx", "/Users/me/Script.mqx"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalizePath(c.path), c.expected);
    }
}

TEST(ParentPathText, CutsAtLastSlash)
{
    EXPECT_EQ(ParentPathText("/a/b/c.txt"), "/a/b");
    // Without a slash there is nothing to cut and the name comes back unchanged. An empty result
    // means that the only slash was the first character.
    EXPECT_EQ(ParentPathText("name"), "name");
    EXPECT_EQ(ParentPathText("/x"), "");
}

TEST(FilePaths, TextsAsNativePaths)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Plain paths and URLs treat high bytes differently. In a plain path the byte 8E is read as
    // Mac Roman and becomes the UTF-8 pair C3 A9, while the escape %FF in a URL is passed on as
    // the raw byte FF. A host other than localhost gives an empty path, not an exception.
    const Case cases[] = {
        {"plain path", "/tmp/a b", "/tmp/a b"},
        {"file URL", "file:///tmp/a%20b", "/tmp/a b"},
        {"localhost URL", "file://localhost/tmp/x", "/tmp/x"},
        {"other host names nothing", "file://server/tmp/x", ""},
        {"escapes are native bytes", "file:///tmp/%FF", "/tmp/\xFF"},
        {"Mac Roman path becomes UTF-8", "/tmp/caf\x8E", "/tmp/caf\xC3\xA9"},
        {"query dropped", "file:///tmp/x?y=1", "/tmp/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQFilePaths::NativeFromText(c.text).native(), c.expected);
    }
}

TEST(FilePaths, NativeNamesShownAsMacRoman)
{
    EXPECT_EQ(MQFilePaths::NativeToMacRoman("caf\xC3\xA9"), "caf\x8E");
    // An ideograph and a byte that is not UTF-8 both show as a substitute.
    EXPECT_EQ(MQFilePaths::NativeToMacRoman("a\xE6\xBC\xA2" "b"), "a?b");
    // The literal is split because a hex escape takes in all hex digits that follow, and "b" is
    // one of them.
    EXPECT_EQ(MQFilePaths::NativeToMacRoman("a\xFF" "b"), "a?b");
}

TEST(FilePaths, SingleComponents)
{
    EXPECT_TRUE(MQFilePaths::IsSingleComponent("Script.mqx"));
    EXPECT_TRUE(MQFilePaths::IsSingleComponent(".hidden"));
    // Only one and two dots have a special meaning; three are an ordinary name.
    EXPECT_TRUE(MQFilePaths::IsSingleComponent("..."));
    EXPECT_FALSE(MQFilePaths::IsSingleComponent(""));
    EXPECT_FALSE(MQFilePaths::IsSingleComponent("."));
    EXPECT_FALSE(MQFilePaths::IsSingleComponent(".."));
    EXPECT_FALSE(MQFilePaths::IsSingleComponent("a/b"));
    EXPECT_FALSE(MQFilePaths::IsSingleComponent("/"));
    // The explicit length keeps the zero byte in the string, which would otherwise be the valid
    // name "a".
    EXPECT_FALSE(MQFilePaths::IsSingleComponent(std::string("a\0b", 3)));
}

TEST(FilePaths, PathsInADesktopTrash)
{
    struct Case {
        const char* path;
        bool inTrash;
    };
    // The name Trash alone is not enough. The accepted paths have an entry somewhere below the
    // "files" folder of a trash, at the home location or in one of the two layouts on a mounted
    // volume. The "info" folder beside it does not count, nor does a path that ends at "files".
    // The test creates none of these paths, so the text has to decide.
    const Case cases[] = {
        {"/home/ann/.local/share/Trash/files/Pilot.mqx", true},
        {"/home/ann/.local/share/Trash/files/Drafts/Pilot.mqx", true},
        {"/media/usb/.Trash-1000/files/Pilot.mqx", true},
        {"/media/usb/.Trash/1000/files/Pilot.mqx", true},
        {"/home/ann/Scripts/Pilot.mqx", false},
        {"/home/ann/Trash/Pilot.mqx", false},
        {"/home/ann/files/Pilot.mqx", false},
        {"/home/ann/.local/share/Trash/info/Pilot.mqx.trashinfo", false},
        {"/home/ann/Trash/files", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MQFilePaths::IsInTrash(c.path), c.inTrash);
    }
}

// One table codes every file error; the exception's kind follows the errno
// and it names the file.
TEST(FilePaths, ErrnoValuesRaiseOneCodedKind)
{
    enum Kind { kDiskFull, kPathNotFound, kFile };
    struct Case {
        const char* name;
        int error;
        int code;
        Kind kind;
    };
    // Different errno values may share a code, as ENOSPC and EDQUOT share -34. ENOENT and ENOTDIR
    // raise the same kind but keep different codes. A value without an entry is passed on negated,
    // as EXDEV shows.
    const Case cases[] = {
        {"full disk", ENOSPC, -34, kDiskFull},  {"quota", EDQUOT, -34, kDiskFull},
        {"missing", ENOENT, -43, kPathNotFound}, {"not a folder", ENOTDIR, -120, kPathNotFound},
        {"read-only", EROFS, -44, kFile},       {"permission", EACCES, -54, kFile},
        {"input-output", EIO, -36, kFile},      {"other", EXDEV, -EXDEV, kFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MQFilePaths::ResultCodeForErrno(c.error), c.code);
        // The handlers go from derived to base. With MQFileException first, it would catch the
        // other two kinds as well and their cases would fail.
        try {
            MQFilePaths::ThrowForErrno(c.error, "/tmp/\xD0\xA1.prefs", "Cannot write");
        } catch (const MQDiskFullException& e) {
            EXPECT_EQ(c.kind, kDiskFull);
            EXPECT_EQ(e.GetCode(), c.code);
            EXPECT_EQ(e.GetNativePath(), "/tmp/\xD0\xA1.prefs");
        } catch (const MQPathNotFoundException& e) {
            EXPECT_EQ(c.kind, kPathNotFound);
            EXPECT_EQ(e.GetCode(), c.code);
        } catch (const MQFileException& e) {
            EXPECT_EQ(c.kind, kFile);
            EXPECT_EQ(e.GetCode(), c.code);
            // The message shows the file name in Mac Roman, where this letter has no place and
            // becomes "?". GetNativePath above keeps the original bytes, so code that needs the
            // file must use that and not the message. Only the start is compared; what follows the
            // colon is left open.
            EXPECT_EQ(e.GetMessage().rfind("Cannot write \"/tmp/?.prefs\": ", 0), 0u) << e.GetMessage();
        }
    }
}
