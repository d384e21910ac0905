// The Help menu: its pages open as https on the configured hosts only,
// each with its usage event; the samples the build writes open through the
// application's open path; the menu's items reach both.
#include "Common/Foundation/MQApplicationLauncher.h"
#include "Common/Foundation/MQDirectoryFactory.h"
#include "Common/Foundation/MQDirectorySpec.h"
#include "Common/Foundation/MQFileSpec.h"
#include "Common/Framework/MQCommandUIObject.h"
#include "Common/ScriptDocuments/MQElement.h"
#include "Common/ScriptDocuments/MQSPDocument.h"
#include "Common/ScriptDocuments/MQSPText.h"
#include "Common/ScriptDocuments/MQScript.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/Shell/MQHelpCommands.h"
#include "Common/XMLFormat/MQXMLDocument.h"
#include "Common/XMLFormat/MQXMLDocumentFactory.h"
#include "Desktop/Foundation/MCApplicationLauncher.h"
#include "Desktop/Framework/MCActionUIObject.h"
#include "Desktop/Framework/MCTags.h"
#include "Desktop/Shell/MCMainMenu.h"
#include "Desktop/Shell/MCMarrowquillApp.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/MCMarrowquillDirectoryFactory.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "TelaText/Common/MQRangeSpec.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What would reach the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Addresses pile up in the order they arrive until a test clears the list, so each case
    // empties it before acting.
    std::vector<std::string> opened;
public slots:
    // QDesktopServices finds this slot by its name, "open", so renaming it means changing the
    // string in SetUp as well. FullyEncoded keeps percent escapes as they would be sent: a space
    // in a path is recorded as %20.
    void open(const QUrl& url) { opened.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }
};

// Qt keeps one handler per scheme, so each needs its own entry. With http listed beside https, a
// plain http page that got through would land in the catcher and fail the test, not start a
// browser.
constexpr const char* kSchemes[] = {"http", "https", "mailto", "file"};

// Puts the real desktop launcher between a catcher for addresses and a recorder for usage events,
// so a test reads what went out from two lists. The launcher, the event sender, the hosts and the
// URL handlers are all process-wide, hence the full undoing in TearDown.
class HelpMenuTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        MQApplicationLauncher::SetInstance(std::make_unique<MCApplicationLauncher>());
        MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
        // Emptied before Install, so the hosts allowed in a test are the ones the next line brings
        // and none left by an earlier test.
        MQApplicationLauncher::SetAllowedSiteHosts({});
        MQHelpSites::Install({"www.marrowquill.test", "guide.marrowquill.test", "connect.marrowquill.test"});
    }
    void TearDown() override
    {
        MQHelpSites::Install({});
        MQApplicationLauncher::SetAllowedSiteHosts({});
        // The recorder reports into the events member, so it has to go while the fixture still
        // exists.
        MQUsageEventSender::DeleteInstance();
        MQApplicationLauncher::DeleteInstance();
        // The handlers point at the catcher, a member of this fixture; left registered, they would
        // outlive it and a later open would call a destroyed object.
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        DesktopUser::TearDown();
    }

    // Registered with Qt by address in SetUp, so it must stay a member that lives through the
    // whole test.
    UrlCatcher catcher;
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

TEST_F(HelpMenuTest, EachNumberSendsItsEventThenOpensItsPage)
{
    // An empty list is an expectation too: nothing may be sent or opened. The two lists vary
    // independently: 1650 has both an event and a page, 6005 a page alone, and 1652 neither.
    const struct {
        const char* name;
        std::int32_t command;
        Strings events;
        Strings opened;
    } cases[] = {
        {"the user guide", -99, {"MQ User Guide"}, {"https://guide.marrowquill.test/"}},
        {"the web site", 1650, {"Web Site"}, {"https://www.marrowquill.test/"}},
        {"feedback", 1661, {"Submit Feedback"}, {"https://www.marrowquill.test/feedback"}},
        {"support, whose page sends no event", 1662, {}, {"https://www.marrowquill.test/support"}},
        {"the cloud service", 6005, {}, {"https://connect.marrowquill.test/"}},
        {"the update check is no page: the application runs it", 1652, {}, {}},
        {"a sample is no page", 1784, {}, {}},
        {"a number of no page", 1651, {}, {}},
        {"zero", 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        catcher.opened.clear();
        OpenHelpPageForCommand(c.command);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(catcher.opened, c.opened);
    }
}

TEST_F(HelpMenuTest, ASiteWithoutAHostOpensNothingButStillSendsTheEvent)
{
    MQApplicationLauncher::SetAllowedSiteHosts({});
    // The hosts stand in the order web site, guide, cloud service. Blanking the first and third
    // takes away the pages of 1650, 1661 and 1662, which share the web host, and that of 6005,
    // while -99 keeps its own.
    MQHelpSites::Install({"", "guide.marrowquill.test", ""});
    for (const std::int32_t command : {1650, 1661, 1662, 6005}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(HelpPageAddress(command), "");
        OpenHelpPageForCommand(command);
    }
    // Nothing clears the events inside the loop, so this is the sum of all four commands: one each
    // from 1650 and 1661, none from 1662 and 6005.
    EXPECT_EQ(events, (Strings{"Web Site", "Submit Feedback"}));
    EXPECT_TRUE(catcher.opened.empty());
    // The counter-check: a page whose host is set still opens, so the silence above comes from the
    // blank hosts and not from a launcher that opens nothing.
    OpenHelpPageForCommand(-99);
    EXPECT_EQ(catcher.opened, Strings{"https://guide.marrowquill.test/"});
}

// Only https on a host of the allow-list: neither a plain http page, nor a
// look-alike host, a user part or a port gets through.
TEST_F(HelpMenuTest, TheLauncherOpensSitePagesOnlyOnItsAllowList)
{
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://www.marrowquill.test/", true},
        {"https://WWW.Marrowquill.TEST/support", true},
        {"https://guide.marrowquill.test/a%20b?x=1#top", true},
        {"http://www.marrowquill.test/", false},
        {"ftp://www.marrowquill.test/", false},
        {"https://www.marrowquill.test.evil.test/", false},
        {"https://evil.test/www.marrowquill.test", false},
        {"https://www.marrowquill.test@evil.test/", false},
        {"https://user@www.marrowquill.test/", false},
        {"https://www.marrowquill.test:8443/", false},
        {"https:www.marrowquill.test/", false},
        {"https://", false},
        {"", false},
    };
    MQApplicationLauncher* launcher = MQApplicationLauncher::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        catcher.opened.clear();
        // Checked on both levels: a refused address gives an empty URL here, and below nothing
        // reaches the catcher.
        EXPECT_EQ(MCApplicationLauncher::URLForSitePage(c.address).isEmpty(), !c.opens);
        launcher->OpenSitePage(c.address);
        // Only the count is compared, because QUrl puts host names in lower case and the address
        // opened need not match the row letter for letter.
        EXPECT_EQ(catcher.opened.size(), c.opens ? 1u : 0u);
    }
    // A document's own links keep their way: any web host, http too.
    catcher.opened.clear();
    // This host is not among the three installed and the scheme is http, so OpenSitePage would
    // refuse it on both grounds; OpenURL does not apply that rule.
    launcher->OpenURL("http://example.com/");
    EXPECT_EQ(catcher.opened, Strings{"http://example.com/"});
}

// The application object stands in for the program's open path.
class OpeningApp : public MCMarrowquillApp {
public:
    OpeningApp() : MCMarrowquillApp({"Marrowquill"}, std::make_unique<shelltest::NoEngine>()) {}
    // Records the request and reports success without calling the base class, so no document is
    // made and nothing has to be closed afterwards.
    bool OpenExistingDocument(const MQFileSpec& file) override
    {
        // Keeps the file name alone, as the folder depends on where the build lies.
        opened.push_back(fs::path(file.GetNativePath()).filename().string());
        return true;
    }
    std::vector<std::string> opened;
};

TEST_F(HelpMenuTest, TheSamplesOpenFromTheTutorialFolderAndAreAlwaysEnabled)
{
    // The build's resources, where the samples are written.
    MQDirectoryFactory::SetInstance(
        std::make_unique<MCMarrowquillDirectoryFactory>(fs::path(MQ_BINARY_DIR) / "bin" / "resources"));
    // Constructing it makes it the current application. The commands below are given no
    // application, so this is how they reach the override.
    OpeningApp app;
    const struct {
        std::int32_t command;
        const char* file;
        const char* event;
    } cases[] = {
        {1784, "Airship - Outline.mqxt", "Sample Outline"},
        {1785, "Airship - Script.mqxt", "Sample Script"},
        {1786, "Airship - Shooting Script.mqxt", "Sample Shooting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        events.clear();
        app.opened.clear();
        MQTutorialCommand command(c.command);
        EXPECT_TRUE(command.Execute());
        EXPECT_EQ(app.opened, Strings{c.file});
        EXPECT_EQ(events, Strings{c.event});
        QAction item(QStringLiteral("Sample"));
        // Disabled beforehand, so that the enabled state checked below can only come from Update.
        item.setEnabled(false);
        EXPECT_TRUE(command.Update(MQCommandUIObject(new MCActionUIObject(&item))));
        EXPECT_TRUE(item.isEnabled());
    }
    // Without the samples: nothing opens, nothing is told, the event goes.
    MQDirectoryFactory::SetInstance(std::make_unique<MCMarrowquillDirectoryFactory>(Home().Path()));
    events.clear();
    app.opened.clear();
    // Execute returns true though no file was opened, so its result does not tell whether a sample
    // was found; the recorded names do.
    EXPECT_TRUE(MQTutorialCommand(1785).Execute());
    EXPECT_TRUE(app.opened.empty());
    EXPECT_EQ(events, Strings{"Sample Script"});
    // Another number does nothing at all.
    events.clear();
    // 1650 is the web site's number, yet run as a tutorial command it sends no "Web Site" event:
    // each command class answers for its own numbers only.
    EXPECT_TRUE(MQTutorialCommand(1650).Execute());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(app.opened.empty());
}

// The samples the build wrote read back as scripts with the story's
// scenes.
TEST_F(HelpMenuTest, TheBuildsSamplesAreScriptsOfTheStory)
{
    MCTelaDependancyMgr engine;
    engine.Start();
    const fs::path tutorial = fs::path(MQ_BINARY_DIR) / "bin" / "resources" / "Data" / "Tutorial";
    for (const char* name : {"Airship - Outline.mqxt", "Airship - Script.mqxt", "Airship - Shooting Script.mqxt"}) {
        SCOPED_TRACE(name);
        const fs::path path = tutorial / name;
        ASSERT_TRUE(fs::exists(path));
        std::unique_ptr<MQXMLDocument> reader = MQXMLDocumentFactory::Get().OpenFile(MQFileSpec(path.native()));
        ASSERT_NE(reader, nullptr);
        // A new document for each sample, so no scenes carry over from the one before.
        MQSPDocument document;
        reader->ReadInto(document);
        EXPECT_TRUE(reader->IsTemplate());
        // A reference into the document, valid only while the document lives.
        const MQSPText& text = document.GetScript().GetText();
        std::vector<std::string> headings;
        // Walks the paragraphs by their start offsets until a negative one marks the end. With
        // paragraphs starting at 0, 25 and 60, s takes those three values, then turns negative and
        // the loop stops.
        for (std::int32_t s = 0; s >= 0; s = text.NextParagraphStart(s))
            if (text.GetElementTypeAt(MQRangeSpec(s)) == MQElement::kSceneHeadingType)
                headings.push_back(text.GetText(MQParagraphRangeSpec(1, MQRangeSpec(s)), false, false).str());
        // One list serves all three samples: outline, script and shooting script must have the
        // same four scenes in the same order.
        EXPECT_EQ(headings, (Strings{"EXT. MOORING FIELD - DAWN", "INT. KESTREL - GONDOLA - DAY",
                                     "EXT. SKY OVER THE ESTUARY - DAY", "EXT. FINISH TOWER - DUSK"}));
    }
    engine.Stop();
}

// The Help menu's items run their commands through the application, with
// "Get Help" for support sent by the menu and the samples enabled with no
// document open.
TEST_F(HelpMenuTest, TheHelpMenuReachesThePagesAndTheSamples)
{
    OpeningApp app;
    MCMarrowquillApplication application;
    const struct {
        std::int32_t command;
        Strings events;
        Strings opened;
    } cases[] = {
        {-99, {"MQ User Guide"}, {"https://guide.marrowquill.test/"}},
        {1650, {"Web Site"}, {"https://www.marrowquill.test/"}},
        {1661, {"Submit Feedback"}, {"https://www.marrowquill.test/feedback"}},
        {1662, {"Get Help"}, {"https://www.marrowquill.test/support"}},
        {6005, {}, {"https://connect.marrowquill.test/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        QAction* item = MCMainMenu::Instance().Action(c.command);
        ASSERT_NE(item, nullptr);
        // Validation has to come before the trigger, because a disabled QAction ignores trigger()
        // and the case would then record nothing.
        application.validateUserInterfaceItem(item);
        EXPECT_TRUE(item->isEnabled());
        // Cleared after validation, so the lists hold only what the trigger causes.
        events.clear();
        catcher.opened.clear();
        item->trigger();
        shelltest::Drain();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(catcher.opened, c.opened);
    }
    for (const std::int32_t sample : {1784, 1785, 1786}) {
        SCOPED_TRACE(sample);
        QAction* item = MCMainMenu::Instance().Action(sample);
        ASSERT_NE(item, nullptr);
        // The samples are only validated here, not triggered; starting from disabled shows that
        // validation itself enables them.
        item->setEnabled(false);
        application.validateUserInterfaceItem(item);
        EXPECT_TRUE(item->isEnabled());
    }
}

} // namespace

#include "MCHelpMenuTest.moc"
