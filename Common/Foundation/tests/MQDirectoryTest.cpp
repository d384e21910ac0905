// Folders, their entries and walks on temporary folders.
#include "Common/Foundation/MQDirectory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFile.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Foundation/MQFileSysObjIterator.h"
#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

// gtest builds a fresh fixture for each test, so mFolder is new each time and nothing a test
// writes there is left for the next one.
class DirectoryTest : public ::testing::Test {
protected:
    // Gets the folder through the parent of a made-up file "x", which is never created; it only
    // gives GetDirectorySpec a last component to drop. The folder itself need not exist, and
    // several tests pass a missing one on purpose.
    MQDirectory Folder(const std::string& relative = "") const
    {
        return MQDirectory(MQFileSpec(mFolder.Text() + relative + "/x").GetDirectorySpec());
    }

    // The walk's entries as paths below the temporary folder, folders with a
    // trailing "/", in walk order.
    std::vector<std::string> Walk(const MQDirectory& folder, bool recursive) const
    {
        std::vector<std::string> names;
        auto it = folder.GetIterator(recursive);
        // The end has to come from the same MQDirectory as the iterator. Iterators of two
        // directories never compare equal, even for one path, so an end taken from another object
        // would not stop the loop.
        const auto end = folder.End();
        // The guard stops a walk that fails to end after 1000 entries, so that a cycle shows up as
        // a wrong list and not as a hanging test. Cutting off the temporary folder's text turns
        // its "S/one.txt" entry into just that, whatever the folder is called.
        for (int guard = 0; !(*it == *end) && guard < 1000; ++guard, ++*it)
            names.push_back((**it)->GetPath().substr(mFolder.Text().size()));
        return names;
    }

    // Takes a copy, so the caller keeps the walk order. The file system promises no order within a
    // folder, so tests of content compare sorted lists.
    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }

    MQTempFolder mFolder;
};

} // namespace

TEST_F(DirectoryTest, PathsEndInOneSeparator)
{
    fs::create_directories(mFolder.Path() / "Docs");
    const MQDirectory docs = Folder("Docs");
    EXPECT_EQ(docs.GetPath(), mFolder.Text() + "Docs/");
    // The spec's parent path has no trailing separator, while GetPath of the folder adds one.
    EXPECT_EQ(docs.GetDirectorySpec().GetParentPath(), mFolder.Path().native());
    EXPECT_EQ(docs.GetName(), "Docs");
    EXPECT_EQ(docs.GetFileType(), 27);
    EXPECT_FALSE(docs.IsFile());
    EXPECT_TRUE(docs.IsWritable());
    // The root is the exception to one separator: the parent of "/x" gives exactly "//".
    EXPECT_EQ(MQDirectory(MQFileSpec("/x").GetDirectorySpec()).GetPath(), "//");
}

TEST_F(DirectoryTest, GetFileCreatesAndGetFileNamedDoesNot)
{
    MQDirectory folder = Folder();
    // GetFileNamed only builds the object, so nothing may appear on disk until GetFile is called
    // below.
    const MQFile named = folder.GetFileNamed("a.txt");
    EXPECT_FALSE(fs::exists(mFolder.Path() / "a.txt"));
    EXPECT_EQ(named.GetName(), "a.txt");

    const MQFile made = folder.GetFile("a.txt", 21);
    EXPECT_TRUE(fs::is_regular_file(mFolder.Path() / "a.txt"));
    EXPECT_EQ(fs::file_size(mFolder.Path() / "a.txt"), 0u);
    EXPECT_TRUE(made.Equals(named));

    // An existing file is kept as it is.
    mFolder.Write("b.txt", "keep");
    folder.GetFile("b.txt", 21);
    EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "b.txt"), "keep");

    // In a missing folder nothing is made.
    MQDirectory missing = Folder("missing");
    // A missing parent is not an error here: GetFile returns a file object without throwing, and
    // its path names nothing that exists.
    const MQFile none = missing.GetFile("c.txt", 21);
    EXPECT_FALSE(fs::exists(mFolder.Path() / "missing"));
    EXPECT_FALSE(MQFileSpec(none.GetPath()).Exists());
}

TEST_F(DirectoryTest, DeleteEntryCases)
{
    mFolder.Write("file.txt", "x");
    mFolder.Write("full/inner.txt", "x");
    fs::create_directories(mFolder.Path() / "empty");
    fs::create_directories(mFolder.Path() / "target");
    mFolder.Write("target/kept.txt", "x");
    fs::create_directory_symlink(mFolder.Path() / "target", mFolder.Path() / "link");

    MQDirectory folder = Folder();
    struct Case {
        const char* name;
        bool deleted;
    };
    // DeleteEntry reports failure as false and does not throw for a valid name. "full" stays
    // because a folder with content is not removed, while "empty" goes. "link" counts as the link
    // itself, although it leads to a folder that has content.
    const Case cases[] = {{"missing", false}, {"file.txt", true}, {"empty", true}, {"full", false}, {"link", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folder.DeleteEntry(c.name), c.deleted);
    }
    EXPECT_TRUE(fs::exists(mFolder.Path() / "full/inner.txt"));
    // Deleting a link leaves what it points to.
    EXPECT_TRUE(fs::exists(mFolder.Path() / "target/kept.txt"));
    // symlink_status looks at the link itself. A plain exists would follow it, and would also say
    // false for a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(mFolder.Path() / "link")));
}

TEST_F(DirectoryTest, CreateSubdirectoryCases)
{
    MQDirectory folder = Folder();
    const MQDirectory made = folder.CreateSubdirectory("New");
    EXPECT_TRUE(fs::is_directory(mFolder.Path() / "New"));
    EXPECT_EQ(made.GetPath(), mFolder.Text() + "New/");

    // Creating a folder that is already there succeeds and gives an equal object.
    const MQDirectory again = folder.CreateSubdirectory("New");
    EXPECT_TRUE(again.Equals(made));

    mFolder.Write("plain", "x");
    // A plain file in the way still yields a folder object with a non-empty spec, so that spec
    // alone does not prove that a folder exists.
    EXPECT_EQ(folder.CreateSubdirectory("plain").GetPath(), mFolder.Text() + "plain/");

    // In a missing parent: an empty spec, and chains stay empty.
    MQDirectory missing = Folder("missing");
    MQDirectory none = missing.CreateSubdirectory("A");
    EXPECT_TRUE(none.GetDirectorySpec().IsEmpty());
    EXPECT_EQ(none.GetPath(), "");
    EXPECT_EQ(none.GetName(), "");
    EXPECT_TRUE(none.CreateSubdirectory("B").GetDirectorySpec().IsEmpty());
    EXPECT_FALSE(fs::exists(mFolder.Path() / "missing"));

    // A folder that cannot be made inside a file.
    MQDirectory inFile = folder.GetSubdirectory("plain");
    EXPECT_TRUE(inFile.CreateSubdirectory("C").GetDirectorySpec().IsEmpty());
}

TEST_F(DirectoryTest, NamesMustBeOneComponent)
{
    fs::create_directories(mFolder.Path() / "sub");
    mFolder.Write("outside.txt", "keep");
    // The folder is one level down so that "../outside.txt" names a real file. A DeleteEntry that
    // let the name through would remove it, and the check after the loop would see that.
    MQDirectory folder = Folder("sub");
    // The length 3 keeps the zero byte in the last name. Without it the string would end at "a", a
    // valid name, and GetFile would not throw.
    const std::string names[] = {"", ".", "..", "../outside.txt", "a/b", "/", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_THROW(folder.GetFile(name, 21), MQFileException);
        EXPECT_THROW(folder.DeleteEntry(name), MQFileException);
        EXPECT_THROW(folder.GetSubdirectory(name), MQFileException);
        EXPECT_THROW(folder.CreateSubdirectory(name), MQFileException);
    }
    EXPECT_EQ(MQTempFolder::Read(mFolder.Path() / "outside.txt"), "keep");
    // Nothing was created on the way to the exceptions: the names are refused before the disk is
    // changed.
    EXPECT_TRUE(fs::is_empty(mFolder.Path() / "sub"));
}

TEST_F(DirectoryTest, FlatWalkListsFilesFoldersAndHiddenEntries)
{
    mFolder.Write("a.txt", "");
    mFolder.Write("b.rtf", "");
    mFolder.Write(".DS_Store", "");
    mFolder.Write("S/inner.txt", "");
    const MQDirectory folder = Folder();
    // The order is by byte value, so "." comes before capitals and capitals before small letters.
    // "S/inner.txt" is absent because a flat walk does not enter S.
    EXPECT_EQ(Sorted(Walk(folder, false)), (std::vector<std::string>{".DS_Store", "S/", "a.txt", "b.rtf"}));

    // The walk is repeated by hand because Walk returns only paths, and here the entries' kind and
    // type matter.
    auto it = folder.GetIterator(false);
    const auto end = folder.End();
    int folders = 0;
    for (; !(*it == *end); ++*it) {
        if (!(**it)->IsFile()) {
            ++folders;
            EXPECT_EQ((**it)->GetFileType(), 27);
            EXPECT_EQ((**it)->GetName(), "S");
        }
    }
    EXPECT_EQ(folders, 1);
}

TEST_F(DirectoryTest, RecursiveWalkIsPreOrder)
{
    mFolder.Write("a.txt", "");
    mFolder.Write("S/one.txt", "");
    mFolder.Write("S/T/two.txt", "");
    mFolder.Write("z.txt", "");
    const std::vector<std::string> walk = Walk(Folder(), true);
    EXPECT_EQ(Sorted(walk),
              (std::vector<std::string>{"S/", "S/T/", "S/T/two.txt", "S/one.txt", "a.txt", "z.txt"}));
    // Each folder comes before its contents, which follow it as one block.
    const auto s = std::find(walk.begin(), walk.end(), "S/") - walk.begin();
    // S holds three entries at both levels together: T/, T/two.txt and one.txt. So the three
    // places after "S/" must all start with "S/"; rfind with position 0 matches only at the start
    // of the text.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(walk[s + i].rfind("S/", 0), 0u) << walk[s + i];
    const auto t = std::find(walk.begin(), walk.end(), "S/T/") - walk.begin();
    EXPECT_EQ(walk[t + 1], "S/T/two.txt");
}

TEST_F(DirectoryTest, EmptyAndMissingFolders)
{
    fs::create_directories(mFolder.Path() / "only/empty");
    // An empty folder is still listed as an entry, and the walk goes on past it.
    EXPECT_EQ(Walk(Folder("only"), true), (std::vector<std::string>{"only/empty/"}));

    const MQDirectory missing = Folder("missing");
    // A missing folder is walked like an empty one: the iterator starts out equal to the end and
    // nothing is thrown.
    EXPECT_TRUE(*missing.GetIterator(true) == *missing.End());
    EXPECT_TRUE(Walk(Folder("only/empty"), false).empty());
}

TEST_F(DirectoryTest, LinkCyclesEnd)
{
    mFolder.Write("S/file.txt", "");
    // Both links lead back to the folder where the walk begins, one by a relative and one by an
    // absolute target. They are listed as folders but not entered, so four entries remain;
    // following them would run until the guard in Walk.
    fs::create_directory_symlink("..", mFolder.Path() / "S/up");
    fs::create_directory_symlink(mFolder.Path(), mFolder.Path() / "S/root");
    const std::vector<std::string> walk = Walk(Folder(), true);
    EXPECT_EQ(Sorted(walk), (std::vector<std::string>{"S/", "S/file.txt", "S/root/", "S/up/"}));
}

TEST_F(DirectoryTest, IteratorsOfSeparateDirectoriesNeverMeet)
{
    mFolder.Write("a.txt", "");
    const MQDirectory first = Folder();
    const MQDirectory second = Folder();
    EXPECT_TRUE(first.Equals(second));
    // Equal directories do not make equal iterators: the comparison also depends on which
    // MQDirectory object they came from. Two End calls on one object do match.
    EXPECT_FALSE(*first.GetIterator(false) == *second.GetIterator(false));
    EXPECT_FALSE(*first.End() == *second.End());
    EXPECT_TRUE(*first.End() == *first.End());
}
