// The recent documents list: what its submenu shows from the document
// controller's list, the limit and its stored form, files gone since, and
// the list kept across launches.
#include "Common/Foundation/MQPreference.h"
#include "Desktop/Framework/MCDocumentController.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCRecentOpenedMgr.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

class RecentOpenedMgrTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        MCDocumentController::sharedDocumentController().clearRecentDocuments();
    }
    void TearDown() override
    {
        MCDocumentController::sharedDocumentController().clearRecentDocuments();
        DesktopUser::TearDown();
    }

    // A file in the home folder, noted as opened.
    QUrl Opened(const std::string& name)
    {
        const auto path = Home().Path() / name;
        std::ofstream(path) << "script";
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.string()));
        MCDocumentController::sharedDocumentController().noteNewRecentDocumentURL(url);
        return url;
    }
    // The menu as it shows: item titles, "-" for a separator, "(off)" after a
    // disabled item.
    static QStringList Shown(QMenu& menu)
    {
        emit menu.aboutToShow();
        QStringList shown;
        for (const QAction* item : menu.actions())
            shown << (item->isSeparator() ? QStringLiteral("-")
                                          : item->text() + (item->isEnabled() ? QString() : QStringLiteral(" (off)")));
        return shown;
    }
    static std::string Hex(const std::string& bytes)
    {
        std::string text;
        for (const unsigned char byte : bytes) {
            char digits[4];
            std::snprintf(digits, sizeof digits, "%s%02X", text.empty() ? "" : " ", byte);
            text += digits;
        }
        return text;
    }
};

TEST_F(RecentOpenedMgrTest, TheMenuShowsTheMostRecentUpToTheLimitThenClearMenu)
{
    QMenu menu;
    new MCRecentOpenedMenuDelegate(&menu);
    EXPECT_EQ(Shown(menu), QStringList{"None (off)"}) << "no manager yet";

    MCRecentOpenedMgr manager;
    EXPECT_EQ(manager.GetLimit(), 15);
    EXPECT_EQ(Shown(menu), QStringList{"None (off)"});
    for (const char* name : {"a.mqx", "b.mqx", "c.mqx", "d.mqx", "e.mqx", "f.mqx", "g.mqx"})
        Opened(name);
    manager.SetLimit(3);
    EXPECT_EQ(Shown(menu), (QStringList{"g.mqx", "f.mqx", "e.mqx", "-", "Clear Menu"}));
    EXPECT_EQ(MCGetTag(menu.actions().front()), MCRecentOpenedMgr::kRecentItemTag);
    EXPECT_EQ(MCGetTag(menu.actions().back()), MCRecentOpenedMgr::kClearItemTag);

    menu.actions().back()->trigger();
    EXPECT_EQ(Shown(menu), QStringList{"None (off)"});
    EXPECT_TRUE(MCDocumentController::sharedDocumentController().recentDocumentURLs().isEmpty());
}

TEST_F(RecentOpenedMgrTest, OnlyFilesNotYetListedGoInFrontAndGoneFilesLeave)
{
    MCRecentOpenedMgr manager;
    const QUrl pilot = Opened("pilot.mqx");
    const QUrl second = Opened("second.mqx");
    manager.Sync();
    EXPECT_EQ(manager.URLs(), (QList<QUrl>{second, pilot}));
    // The controller puts pilot first again; the list keeps its order.
    Opened("pilot.mqx");
    const QUrl third = Opened("third.mqx");
    manager.Sync();
    EXPECT_EQ(manager.URLs(), (QList<QUrl>{third, second, pilot}));

    ASSERT_TRUE(QFile::remove(second.toLocalFile()));
    QMenu menu;
    new MCRecentOpenedMenuDelegate(&menu);
    EXPECT_EQ(Shown(menu), (QStringList{"third.mqx", "pilot.mqx", "-", "Clear Menu"}));
    EXPECT_EQ(manager.URLs(), (QList<QUrl>{third, pilot}));
}

// A file a document followed to its new place keeps its place in both
// lists under its new name, also when it moves again; a move onto a file
// listed already leaves one entry.
TEST_F(RecentOpenedMgrTest, AMovedFileKeepsItsPlaceUnderItsNewName)
{
    MCDocumentController& controller = MCDocumentController::sharedDocumentController();
    MCRecentOpenedMgr manager;
    const QUrl pilot = Opened("pilot.mqx");
    const QUrl second = Opened("second.mqx");
    const QUrl third = Opened("third.mqx");
    manager.Sync();
    ASSERT_EQ(manager.URLs(), (QList<QUrl>{third, second, pilot}));
    const auto moveTo = [&](const QUrl& from, const std::string& name) {
        const QUrl to = QUrl::fromLocalFile(QString::fromStdString((Home().Path() / name).string()));
        EXPECT_TRUE(QFile::rename(from.toLocalFile(), to.toLocalFile()));
        controller.noteMovedRecentDocumentURL(from, to);
        return to;
    };
    const QUrl renamed = moveTo(second, "second draft.mqx");
    manager.Sync();
    EXPECT_EQ(manager.URLs(), (QList<QUrl>{third, renamed, pilot}));
    EXPECT_EQ(controller.recentDocumentURLs(), (QList<QUrl>{third, renamed, pilot}));

    const QUrl again = moveTo(renamed, "final.mqx");
    manager.Sync();
    EXPECT_EQ(manager.URLs(), (QList<QUrl>{third, again, pilot}));
    EXPECT_EQ(controller.recentDocumentURLs(), (QList<QUrl>{third, again, pilot}));

    ASSERT_TRUE(QFile::remove(pilot.toLocalFile()));
    moveTo(third, "pilot.mqx");
    manager.Sync();
    EXPECT_EQ(manager.URLs(), (QList<QUrl>{pilot, again}));
    EXPECT_EQ(controller.recentDocumentURLs(), (QList<QUrl>{pilot, again}));
}

TEST_F(RecentOpenedMgrTest, TheLimitAndTheListLastAcrossLaunches)
{
    {
        MCRecentOpenedMgr manager;
        for (int i = 0; i < 8; ++i)
            Opened("script" + std::to_string(i) + ".mqx");
        manager.Sync();
        ASSERT_EQ(manager.URLs().size(), 8);
        manager.SetLimit(5);
        EXPECT_EQ(manager.URLs().size(), 5) << "lowering the limit drops the entries beyond it at once";
    }
    std::string stored;
    MQPreference().GetData("RcnT", stored);
    EXPECT_EQ(Hex(stored), "00 00 00 04 00 00 00 05");

    MCRecentOpenedMgr next;
    EXPECT_EQ(next.GetLimit(), 5);
    ASSERT_EQ(next.URLs().size(), 5);
    EXPECT_EQ(next.URLs().front().fileName(), "script7.mqx");
    EXPECT_EQ(next.URLs().back().fileName(), "script3.mqx");
}

// A stored limit is read as the preference holds it: one below zero (a
// damaged preference) made Trim skip for good and the list grew without
// end; one past the bound grew it too far. Both are kept within 0..100, as
// is a limit set.
TEST_F(RecentOpenedMgrTest, AStoredOrSetLimitIsKeptWithinItsBounds)
{
    struct Case {
        const char* name;
        std::string stored;
        int limit;
    } cases[] = {
        {"negative", std::string("\x00\x00\x00\x04\xff\xff\xff\xfd", 8), 0},
        {"tooLarge", std::string("\x00\x00\x00\x04\x00\x01\x00\x00", 8), 100},
        {"inBounds", std::string("\x00\x00\x00\x04\x00\x00\x00\x07", 8), 7},
    };
    for (int i = 0; i < 3; ++i)
        Opened("kept" + std::to_string(i) + ".mqx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MQPreference().SetData("RcnT", c.stored);
        MCRecentOpenedMgr manager;
        EXPECT_EQ(manager.GetLimit(), c.limit);
        EXPECT_EQ(manager.URLs().size(), std::min(3, c.limit));
    }
    MCRecentOpenedMgr manager;
    manager.SetLimit(-4);
    EXPECT_EQ(manager.GetLimit(), 0);
    EXPECT_TRUE(manager.URLs().isEmpty());
    manager.SetLimit(1000);
    EXPECT_EQ(manager.GetLimit(), 100);
    std::string stored;
    MQPreference().GetData("RcnT", stored);
    EXPECT_EQ(Hex(stored), "00 00 00 04 00 00 00 64");
}

} // namespace
