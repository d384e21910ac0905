// The launcher hands only web and mail addresses and existing files on.
#include "Desktop/Foundation/MCApplicationLauncher.h"

#include "tests/support/MQTempFolder.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>

namespace {

// Catches what would reach the desktop: QTextBrowser::setSource is a slot
// taking the URL, so it serves as the handler of every scheme tried here.
class LauncherTest : public ::testing::Test {
protected:
    // Qt keeps these handlers for the whole process, not per test, so the destructor has to take
    // each one out again; otherwise they would name a catcher that no longer exists.
    LauncherTest()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &mCatcher, "setSource");
    }
    ~LauncherTest() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // The address handed over last, or an empty URL while there has been none. It is not cleared
    // between calls within a test.
    QUrl Opened() const { return mCatcher.source(); }

    // Schemes the launcher must refuse are caught too, so that a wrongly accepted one shows up in
    // the catcher instead of starting a program on the desktop.
    static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "javascript", "ftp", "smb"};
    QTextBrowser mCatcher;
    MCApplicationLauncher mLauncher;
};

} // namespace

TEST_F(LauncherTest, WebAndMailAddresses)
{
    // The raw space must arrive percent-encoded rather than make the address invalid.
    mLauncher.OpenURL("https://example.com/help page");
    EXPECT_EQ(Opened().toString(QUrl::FullyEncoded), QStringLiteral("https://example.com/help%20page"));
    mLauncher.OpenURL("mailto:support@example.com");
    EXPECT_EQ(Opened().scheme(), QStringLiteral("mailto"));
}

TEST_F(LauncherTest, RefusedAddressesOpenNothing)
{
    // The entries cover an empty address, schemes other than web and mail, a web address without a
    // host, a byte outside ASCII, a bare path and a mail address without a recipient. The file URL
    // is refused here although OpenFile accepts that form below.
    const char* refused[] = {"",
                             "javascript:alert(1)",
                             "file:///etc/passwd",
                             "ftp://example.com/x",
                             "smb://server/share",
                             "http:///no-host",
                             "https://example.com/caf\x8E",
                             "/usr/bin/xterm",
                             "mailto:"};
    for (const char* address : refused) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(MCApplicationLauncher::URLForAddress(address).isEmpty());
        mLauncher.OpenURL(address);
        // The catcher starts empty and is not reset between rounds, so one accepted address makes
        // the later rounds fail as well; the first trace reported names the culprit.
        EXPECT_TRUE(Opened().isEmpty());
    }
}

TEST_F(LauncherTest, FilesAndFolders)
{
    MQTempFolder folder;
    folder.Write("a b.txt", "x");
    mLauncher.OpenFile(folder.Text() + "a b.txt");
    EXPECT_EQ(Opened(), QUrl::fromLocalFile(QString::fromStdString(folder.Path().native() + "/a b.txt")));
    // A file URL is accepted as well as a plain path, and the folder is expected in the spelling
    // of Path(), without a trailing slash.
    mLauncher.OpenFile("file://" + folder.Text());
    EXPECT_EQ(Opened().toLocalFile(), QString::fromStdString(folder.Path().native()));

    // These ask for the URL only and open nothing, so the folder opened above is still the
    // catcher's source.
    EXPECT_TRUE(MCApplicationLauncher::URLForFile(folder.Text() + "missing").isEmpty());
    EXPECT_TRUE(MCApplicationLauncher::URLForFile("http://example.com/").isEmpty());
    EXPECT_TRUE(MCApplicationLauncher::URLForFile("").isEmpty());
}
