// The updater against a local HTTPS server whose certificate a throw-away
// authority issued, with a throw-away signing key and the real archive tool.
#include "Common/Foundation/MQDateTimeUtils.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/LocalHttpServer.h"
#include "Common/Framework/MQDialogFactory.h"
#include "Common/Framework/MQUsageEventSender.h"
#include "Common/ScriptDocuments/tests/MQUsageRecorder.h"
#include "Common/Framework/tests/MQTestDialogFactory.h"
#include "Common/Shell/MQAutoUpdater.h"
#include "Desktop/Framework/MCDialogFactory.h"
#include "Desktop/Framework/MCProgressDialog.h"
#include "Desktop/Shell/MCAutoUpdater.h"
#include "Desktop/Shell/MCMarrowquillApplication.h"
#include "Desktop/Shell/tests/ShellDesktopTestSupport.h"
#include "Desktop/Shell/tests/UpdateTestSupport.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using mqtest::HttpAnswer;
using mqtest::LocalHttpServer;
using mqtest::StreamedAnswer;
using mqtest::TestCertificate;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

constexpr const char* kOffer =
    "An update is available. Marrowquill will need to restart after installation.\n\n"
    "Click Install to begin installation, or click Cancel.";
constexpr const char* kAutomaticOffer = "An update for Marrowquill is available. Would you like to download it?";
constexpr const char* kMostRecent = "You are using the most recent version of this software.";
constexpr const char* kNoConnection = "Failed to connect to Marrowquill update";
constexpr const char* kCheckPath = "/support/newest-version-available-v10";
// 64 KiB, or 65536 bytes: enough for the small test archives, and low enough that the case over
// the cap needs only 65537 bytes.
constexpr std::uint64_t kCap = 64u << 10;

std::string Error(int code) { return "There was an error updating Marrowquill. (" + std::to_string(code) + ")"; }

// Takes what stands between the first two spaces of the request line. For "GET /a HTTP/1.1" the
// start is 4 and the next space is at 6, which gives "/a".
std::string PathOf(const std::string& request)
{
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

// A modified document stands open, or not.
class TestUpdater : public MCAutoUpdater {
public:
    using MCAutoUpdater::MCAutoUpdater;
    // Answers from a flag, so a test can claim unsaved work without opening a document.
    bool HasUnsavedDocuments() const override { return unsaved; }
    bool unsaved = false;
    // What timers of a test run in.
    QObject timerContext;
};

class AutoUpdaterTest : public shelltest::DesktopUser {
protected:
    void SetUp() override
    {
        DesktopUser::SetUp();
        dialogs = &MQTestDialogFactory::Install();
        // A check date left by an earlier test would hold back the automatic offer, and a
        // left-over "FuS" would change where the update comes from. Both are cleared, and
        // automatic checking is switched on, before a test begins.
        MQPreference().Remove(MQAutoUpdater::kLastCheckPreference);
        MQPreference().Remove("FuS");
        MQAppPrefs::SetAutoCheckForUpdates(true);
        archive = updatetest::MakeUpdateArchive(MQZIP_PATH, mWork.Path(), Marker());
    }
    void TearDown() override
    {
        // Deleting the factory leaves the dialogs pointer dangling; SetUp installs a new one for
        // the next test.
        MQAutoUpdater::DeleteInstance();
        MQDialogFactory::DeleteInstance();
        MQPreference().Remove("FuS");
        DesktopUser::TearDown();
    }

    fs::path Marker() const { return mWork.Path() / "marker"; }
    // XDG_DATA_HOME must be set when this is called, since a path cannot be made from a null
    // pointer.
    fs::path Downloads() const { return fs::path(std::getenv("XDG_DATA_HOME")) / "Marrowquill" / "Marrowquill 10"; }

    // Points the updater at the local server and trusts only the throw-away authority and key. The
    // idle limit of 400 milliseconds is short so that a stalled download fails quickly, while
    // connecting and checking get five seconds.
    MQUpdaterSettings Settings(const LocalHttpServer& server) const
    {
        MQUpdaterSettings settings;
        settings.updateHost = server.Host();
        settings.publicKey = key.PublicKey();
        settings.trustedCertificates = {authority.certificatePem};
        settings.archiveTool = MQZIP_PATH;
        settings.limits.maxBytes = kCap;
        settings.limits.connectTimeout = std::chrono::seconds(5);
        settings.limits.idleTimeout = std::chrono::milliseconds(400);
        settings.checkTimeout = std::chrono::seconds(5);
        return settings;
    }

    TestUpdater& Install(const MQUpdaterSettings& settings)
    {
        // The reference is taken before the pointer is moved. MQAutoUpdater owns the updater from
        // then on, so the reference holds only until DeleteInstance or the next SetInstance.
        auto updater = std::make_unique<TestUpdater>(settings);
        TestUpdater& made = *updater;
        MQAutoUpdater::SetInstance(std::move(updater));
        return made;
    }

    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> messages;
        for (const MQTestDialogFactory::Alert& alert : dialogs->alerts)
            messages.push_back(alert.message);
        return messages;
    }

    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> names;
        std::error_code error;
        // The error code keeps a missing folder from throwing: the iteration is then empty, and so
        // is the list. The names are sorted because a directory comes in no fixed order.
        for (const fs::directory_entry& entry : fs::directory_iterator(Downloads(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    MQTempFolder mWork;
    MQTestDialogFactory* dialogs = nullptr;
    updatetest::SigningKey key;
    // Declared before the certificate because members are initialised in order of declaration, and
    // the certificate is issued by this authority.
    TestCertificate authority = TestCertificate::MakeAuthority();
    TestCertificate certificate = authority.Issue("IP:127.0.0.1");
    std::string archive;
};

TEST(AutoUpdaterVersions, TheRuleOffersOnlyANewerVersionOfTheRunningMajor)
{
    EXPECT_EQ(MQAutoUpdater::ParseVersion("10.0.1"), (MQAutoUpdater::Version{10, 0, 1}));
    EXPECT_EQ(MQAutoUpdater::ParseVersion("10.2"), (MQAutoUpdater::Version{10, 2, 0}));
    EXPECT_EQ(MQAutoUpdater::ParseVersion("11"), (MQAutoUpdater::Version{11, 0, 0}));
    // Without a number the major becomes -1, which matches no running version. Missing parts count
    // as 0, while a line ending or a fourth part is ignored.
    EXPECT_EQ(MQAutoUpdater::ParseVersion(""), (MQAutoUpdater::Version{-1, 0, 0}));
    EXPECT_EQ(MQAutoUpdater::ParseVersion("10.0.1\r\n"), (MQAutoUpdater::Version{10, 0, 1}));
    EXPECT_EQ(MQAutoUpdater::ParseVersion("10.1.2.3"), (MQAutoUpdater::Version{10, 1, 2}));

    // No server is needed to compare versions. The table fits a running 10.0.0: 10.0.1 and 10.1
    // are offered, the equal version is not, and 11.0.0 is refused although it is higher, because
    // its major differs.
    const MQAutoUpdater updater{MQUpdaterSettings{}};
    const struct {
        const char* answer;
        bool newer;
    } cases[] = {
        {"10.0.1", true}, {"10.1", true}, {"10.0.0", false}, {"9.9.9", false}, {"11.0.0", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updater.IsNewerVersion(c.answer), c.newer) << c.answer;
}

// Every way a download can go, through the Help menu's check. Only the
// good archives expand and run their script; every other one runs nothing,
// leaves no archive or expansion behind and says what went wrong once.
TEST_F(AutoUpdaterTest, TheHelpCheckInstallsOnlyAWholeSignedNewerArchive)
{
    // What the server gives as signature: a valid one, none at all (a 404), 64 bytes that sign
    // nothing, or a genuine signature made for 9.9.9 and served with a newer version.
    enum class Sig { kGood, kMissing, kGarbage, kForOlder };
    // Fields left out at the end of a row keep their defaults, so a row for a failed download can
    // stop after its alerts: nothing runs, no stale folder is planted and the good archive is
    // served.
    struct Case {
        const char* name;
        const char* version = "10.0.1";
        bool testSwitch = false;
        Sig sig = Sig::kGood;
        // The archive's answer from its bytes; null for a 200 with its length.
        std::function<StreamedAnswer(const std::string& bytes)> answer;
        std::vector<std::string> alerts;
        bool runs = false;
        bool staleFolder = false;
        // Signed and served in place of the good archive.
        std::string other = {};
    };
    const std::string script = "#!/bin/sh\necho ran > '" + Marker().string() + "'\n";
    // Builds the raw answer, so that headers and body may disagree. Without a length only the
    // close of the connection marks the end of the body, which is why a clean close passes and a
    // cut-off one must fail.
    const auto head = [](const std::string& lines, const std::string& body, bool clean = true) {
        StreamedAnswer streamed;
        streamed.head = "HTTP/1.1 " + lines + "\r\nConnection: close\r\n\r\n" + body;
        streamed.cleanClose = clean;
        return streamed;
    };
    // The number in the second alert tells the stage that failed: -1 the transfer, -2 the
    // signature, -3 a signed version that is not newer. Otherwise it is the HTTP status, an errno
    // value from the expansion, or the script's own exit code, 3 in the last row. That last script
    // writes its marker before it fails, so its row counts as having run.
    const std::vector<Case> cases = {
        {"good", "10.0.1", false, Sig::kGood, nullptr, {kOffer}, true},
        {"good without a length, ended by a clean close", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) { return head("200 OK", bytes); }, {kOffer}, true},
        {"unsigned", "10.0.1", false, Sig::kMissing, nullptr, {kOffer, Error(-2)}},
        {"bad signature", "10.0.1", false, Sig::kGarbage, nullptr, {kOffer, Error(-2)}},
        {"a signature of an older version", "10.0.1", false, Sig::kForOlder, nullptr, {kOffer, Error(-2)}},
        {"older signed version under the switch", "9.9.9", true, Sig::kGood, nullptr, {kOffer, Error(-3)}},
        {"equal signed version under the switch", "10.0.0", true, Sig::kGood, nullptr, {kOffer, Error(-3)}},
        {"not found", "10.0.1", false, Sig::kGood,
         [&](const std::string&) { return head("404 Not Found\r\nContent-Length: 9", "not found"); },
         {kOffer, Error(404)}},
        {"chunked", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) {
             // A well-formed chunked body in a single chunk: 5000 bytes would be announced as
             // "1388", in hexadecimal. It is refused for the encoding, not for a framing error.
             std::ostringstream size;
             size << std::hex << bytes.size();
             return head("200 OK\r\nTransfer-Encoding: chunked", size.str() + "\r\n" + bytes + "\r\n0\r\n\r\n");
         },
         {kOffer, Error(-1)}},
        {"short", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) {
             // Promises 100 bytes more than it sends, so the connection ends before the body is
             // whole.
             return head("200 OK\r\nContent-Length: " + std::to_string(bytes.size() + 100), bytes);
         },
         {kOffer, Error(-1)}},
        {"without a length, cut off", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) { return head("200 OK", bytes, false); }, {kOffer, Error(-1)}},
        {"over the cap", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) {
             // The body is padded to exactly the announced 65537 bytes, so the length is true and
             // only the cap can refuse it. The archive must be smaller than that, or the unsigned
             // subtraction would wrap.
             return head("200 OK\r\nContent-Length: " + std::to_string(kCap + 1), bytes + std::string(kCap + 1 - bytes.size(), 'x'));
         },
         {kOffer, Error(-1)}},
        {"a negative length", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) { return head("200 OK\r\nContent-Length: -5", bytes); }, {kOffer, Error(-1)}},
        {"a length of 2^40", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) { return head("200 OK\r\nContent-Length: 1099511627776", bytes); },
         {kOffer, Error(-1)}},
        {"hung", "10.0.1", false, Sig::kGood,
         [&](const std::string& bytes) {
             // Sends ten bytes of a truly announced length and then goes silent, so the idle limit
             // has to end the download.
             StreamedAnswer hung = head("200 OK\r\nContent-Length: " + std::to_string(bytes.size()), bytes.substr(0, 10));
             hung.stall = true;
             return hung;
         },
         {kOffer, Error(-1)}},
        {"a redirect", "10.0.1", false, Sig::kGood,
         [&](const std::string&) { return head("302 Found\r\nLocation: /elsewhere.cmq\r\nContent-Length: 0", ""); },
         {kOffer, Error(302)}},
        {"a stale expansion, then a failed download", "10.0.1", false, Sig::kGood,
         [&](const std::string&) { return head("404 Not Found\r\nContent-Length: 0", ""); }, {kOffer, Error(404)},
         false, true},
        {"a root of another name", "10.0.1", false, Sig::kGood, nullptr, {kOffer, Error(EEXIST)}, false, false,
         updatetest::MakeArchive(MQZIP_PATH, mWork.Path(), "OtherUpdate", script)},
        {"no update script", "10.0.1", false, Sig::kGood, nullptr, {kOffer, Error(ENOENT)}, false, false,
         updatetest::MakeArchive(MQZIP_PATH, mWork.Path(), "MarrowquillUpdate", "", "readme.txt")},
        {"a script that fails", "10.0.1", false, Sig::kGood, nullptr, {kOffer, Error(3)}, true, false,
         updatetest::MakeArchive(MQZIP_PATH, mWork.Path(), "MarrowquillUpdate",
                                 "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$2\" > '" + Marker().string() +
                                     "'\nexit 3\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the member of the same name on purpose: the signature and the server below must
        // both use this case's archive, or the signature would fail before the fault under test is
        // reached.
        const std::string& archive = c.other.empty() ? this->archive : c.other;
        dialogs->alerts.clear();
        dialogs->answers = {kMQAnswerYes};
        fs::remove(Marker());
        fs::remove_all(Downloads());
        // The switch moves the download to another path and lets an older or equal version be
        // offered, as the rows for 9.9.9 and 10.0.0 show. That is how the later check of the
        // signed version is reached, which answers -3.
        MQPreference().SetString("FuS", c.testSwitch ? "UPDATER" : "");
        const std::string version = MQAutoUpdater::VersionText(MQAutoUpdater::ParseVersion(c.version));
        // The signature covers the version text together with the archive's SHA-256. That binding
        // lets the kForOlder case fail although its key and its archive are both right.
        const std::string signature =
            c.sig == Sig::kGood       ? key.SignUpdate(version, updatetest::Sha256(archive))
            : c.sig == Sig::kForOlder ? key.SignUpdate("9.9.9", updatetest::Sha256(archive))
                                      : std::string(64, 'S');
        const std::string archivePath =
            c.testSwitch ? "/files/UpdaterTest/MacMQ10Update.cmq" : "/updaters/MacMQ10Update.cmq";
        LocalHttpServer server(
            LocalHttpServer::StreamHandler([&](const std::string& request) -> std::optional<StreamedAnswer> {
                const std::string path = PathOf(request);
                StreamedAnswer plain;
                // The version is sent with a line ending, which the check has to accept. With
                // kMissing the next condition fails, so the request for the signature falls
                // through to the 404 at the end.
                if (path == kCheckPath)
                    plain.head = HttpAnswer("200 OK", std::string(c.version) + "\n");
                else if (path == archivePath + ".sig" && c.sig != Sig::kMissing)
                    plain.head = HttpAnswer("200 OK", signature);
                else if (path == archivePath)
                    return c.answer ? c.answer(archive) : head("200 OK\r\nContent-Length: " + std::to_string(archive.size()), archive);
                else
                    plain.head = HttpAnswer("404 Not Found", "");
                return plain;
            }),
            &certificate);
        if (c.staleFolder) {
            // Planted in both places where a script might be picked up, and each would write the
            // marker if it ran. The download then fails, so no marker and an empty folder show
            // that the old expansions were neither used nor kept.
            for (const fs::path& stale : {Downloads() / "MarrowquillUpdate", Downloads() / "Expansion" / "MarrowquillUpdate"}) {
                fs::create_directories(stale);
                std::ofstream(stale / "runUpdater.sh") << "#!/bin/sh\necho stale > '" << Marker().string() << "'\n";
                fs::permissions(stale / "runUpdater.sh", fs::perms::owner_all);
            }
        }
        Install(Settings(server));

        // Returns only when the whole attempt is over, so the alerts, the marker and the folder
        // can be examined at once.
        CheckForUpdatesNow();

        EXPECT_EQ(Alerts(), c.alerts);
        EXPECT_EQ(fs::exists(Marker()), c.runs);
        // The three parts are joined without dots: 10.0.1 gives "Marrowquill1001.cmq".
        const std::string archiveName = "Marrowquill" + std::to_string(MQAutoUpdater::ParseVersion(c.version).major) +
                                        std::to_string(MQAutoUpdater::ParseVersion(c.version).minor) +
                                        std::to_string(MQAutoUpdater::ParseVersion(c.version).patch) + ".cmq";
        if (c.runs) {
            // The script was given the archive and its own folder.
            const fs::path root = Downloads() / "Expansion" / "MarrowquillUpdate";
            EXPECT_EQ(updatetest::ReadFile(Marker()),
                      (Downloads() / archiveName).string() + "\n" + root.string() + "\n");
            EXPECT_EQ(Leftovers(), (std::vector<std::string>{"Expansion", archiveName}));
            struct stat info {};
            // lstat looks at the entry itself, so a symbolic link in the script's place would not
            // pass with the mode of its target.
            ASSERT_EQ(::lstat((root / "runUpdater.sh").c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u) << "executable for its owner only";
            ASSERT_EQ(::lstat(Downloads().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        } else {
            EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
        }
        // The signature is asked for first, and without one the archive is never requested. A
        // wrong signature shows only against the archive's hash, so in those cases the archive is
        // still fetched.
        bool fetched = false;
        for (const std::string& request : server.Requests())
            fetched = fetched || PathOf(request) == archivePath;
        EXPECT_EQ(fetched, c.sig != Sig::kMissing) << "the archive is fetched only when it is signed";
        MQAutoUpdater::DeleteInstance();
    }
}

// A certificate for another name is refused at the check (no offer) and
// at the download (no archive).
TEST_F(AutoUpdaterTest, ACertificateForAnotherNameIsNoServer)
{
    // Issued by the trusted authority but for another name, so nothing except the comparison of
    // names can refuse it.
    const TestCertificate other = authority.Issue("DNS:other.invalid");
    LocalHttpServer impostor([](const std::string&) { return HttpAnswer("200 OK", "10.0.1"); }, &other);
    Install(Settings(impostor));
    CheckForUpdatesNow();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kMostRecent}));
    MQAutoUpdater::DeleteInstance();

    dialogs->alerts.clear();
    dialogs->answers = {kMQAnswerYes};
    // Now the check itself succeeds, because this server has the right certificate. The switch
    // sends the download to testUpdateHost, the impostor, so the offer appears and the connection
    // fails after it.
    LocalHttpServer checker([](const std::string&) { return HttpAnswer("200 OK", "10.0.1"); }, &certificate);
    MQUpdaterSettings settings = Settings(checker);
    settings.testUpdateHost = impostor.Host();
    MQPreference().SetString("FuS", "UPDATER");
    Install(settings);
    CheckForUpdatesNow();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kOffer, kNoConnection}));
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_THAT(Leftovers(), ::testing::IsEmpty());
}

// Only a 200 holding a version is an answer: a redirect, an error page or
// another page offer nothing.
TEST_F(AutoUpdaterTest, TheCheckNeedsA200HoldingAVersion)
{
    // The bodies of the redirect and the error page are a valid newer version. A check that
    // ignored the status would therefore make an offer, and the expected alert would differ.
    const struct {
        const char* name;
        std::string answer;
    } cases[] = {
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /support/other\r\nContent-Length: 6\r\n\r\n10.0.1"},
        {"error page", HttpAnswer("500 Internal Server Error", "10.0.1")},
        {"a page", HttpAnswer("200 OK", "<html>10.0.1</html>")},
        {"empty", HttpAnswer("200 OK", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->alerts.clear();
        LocalHttpServer server([&](const std::string&) { return c.answer; }, &certificate);
        Install(Settings(server));
        CheckForUpdatesNow();
        EXPECT_EQ(Alerts(), (std::vector<std::string>{kMostRecent}));
        EXPECT_EQ(server.Requests().size(), 1u) << "no redirect is followed";
        MQAutoUpdater::DeleteInstance();
    }
}

TEST_F(AutoUpdaterTest, WithoutAnUpdateServerNothingIsAsked)
{
    MQAutoUpdater::SetInstance(std::make_unique<MCAutoUpdater>(MQUpdaterSettings{}));
    CheckForUpdatesNow();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"No update server is configured."}));
    EXPECT_FALSE(MQUpdaterSettings::Built().IsConfigured()) << "the default build names no server";
}

// The automatic check: off, nothing is asked; on, an offer at most once in
// more than ten days (264 hours either way); a forced one offers at once.
TEST_F(AutoUpdaterTest, AutomaticOffersWaitMoreThanTenDays)
{
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "10.0.1"); }, &certificate);
    TestUpdater& updater = Install(Settings(server));
    // Declines whatever is offered. The returned true means that an offer was shown, not that it
    // was accepted.
    const auto automatic = [&] {
        dialogs->alerts.clear();
        dialogs->answers = {kMQAnswerNo};
        return updater.CheckForUpdate(kAutomaticOffer, "Yes", "No", false);
    };

    MQAppPrefs::SetAutoCheckForUpdates(false);
    EXPECT_FALSE(automatic());
    EXPECT_TRUE(server.Requests().empty()) << "no request with the preference off";
    MQAppPrefs::SetAutoCheckForUpdates(true);

    EXPECT_TRUE(automatic());
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kAutomaticOffer}));
    MQString written;
    MQPreference().GetString(MQAutoUpdater::kLastCheckPreference, written);
    EXPECT_TRUE(IsValidDateTimeText(written.str())) << "written though the offer was declined";
    EXPECT_FALSE(automatic()) << "not again the same day";

    // 264 hours are 11 whole days, and 263 hours are still only 10. The past case gets an extra
    // minute and the future one an extra hour, because a future date comes nearer while the test
    // runs and must not slip under the limit.
    const boost::posix_time::ptime now = boost::posix_time::second_clock::local_time();
    const struct {
        const char* name;
        std::string stored;
        bool offered;
    } cases[] = {
        {"263 hours ago", TimeToIsoString(now - boost::posix_time::hours(263)), false},
        {"264 hours ago", TimeToIsoString(now - boost::posix_time::hours(264) - boost::posix_time::minutes(1)), true},
        {"264 hours ahead", TimeToIsoString(now + boost::posix_time::hours(265)), true},
        {"the extended form, 263 hours ago", boost::posix_time::to_simple_string(now - boost::posix_time::hours(263)), false},
        {"unreadable: as good as none", "yesterday-ish", true},
        {"none", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, because an offer writes its own date and would hold back the
        // next one.
        MQPreference().SetString(MQAutoUpdater::kLastCheckPreference, MQString(c.stored));
        EXPECT_EQ(automatic(), c.offered);
    }
    // A last check dated now would silence an automatic check, so the offer below can come only
    // from the forced flag.
    MQPreference().SetString(MQAutoUpdater::kLastCheckPreference, MQString(TimeToIsoString(now)));
    dialogs->alerts.clear();
    dialogs->answers = {kMQAnswerNo};
    EXPECT_TRUE(updater.CheckForUpdate(kOffer, "Install", "Cancel", true)) << "a forced check offers at once";
}

TEST_F(AutoUpdaterTest, AForcedUpdateWaitsForUnsavedWork)
{
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "10.0.1"); }, &certificate);
    TestUpdater& updater = Install(Settings(server));
    updater.unsaved = true;
    dialogs->answers = {kMQAnswerYes};
    EXPECT_TRUE(updater.CheckForUpdate(kOffer, "Install", "Cancel", true));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kOffer, "You must save all work before applying an update."}));
    // The one request is the version check. Neither the signature nor the archive is asked for,
    // although the offer was accepted; the call still returns true because the offer was shown.
    ASSERT_EQ(server.Requests().size(), 1u) << "nothing fetched";
    MQString written;
    MQPreference().GetString(MQAutoUpdater::kLastCheckPreference, written);
    EXPECT_FALSE(written.str().empty()) << "the offer still counts as shown";
}

// The launch check returns at once, however slow the server, and the offer
// follows through the event loop.
TEST_F(AutoUpdaterTest, TheLaunchCheckNeverWaitsForTheServer)
{
    LocalHttpServer server([](const std::string&) {
        // Longer than the 200 milliseconds allowed below, so a call that waited for this answer
        // could not pass.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return HttpAnswer("200 OK", "10.0.1");
    }, &certificate);
    TestUpdater& updater = Install(Settings(server));
    dialogs->answers = {kMQAnswerNo};
    QElapsedTimer clock;
    clock.start();
    MQShellServices services;
    services.CheckForUpdate(kAutomaticOffer, "Yes", "No", false);
    EXPECT_LT(clock.elapsed(), 200);
    EXPECT_TRUE(Alerts().empty());
    // Waits for the check alone. The offer is then delivered by the event loop, which is why the
    // spin follows.
    updater.WaitForBackgroundCheck();
    EXPECT_TRUE(shelltest::SpinUntil([&] { return !Alerts().empty(); }));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kAutomaticOffer}));
}

// The bar moves at most twenty times a second however fast the bytes come,
// and under the desktop's progress dialog the event loop keeps turning: a
// main-thread timer goes on firing while the archive comes.
TEST_F(AutoUpdaterTest, ProgressFollowsTheWorkerEveryFiftyMilliseconds)
{
    const auto pattern = std::make_shared<const std::string>(std::string(16u << 10, 'p'));
    const std::uint64_t size = 8u << 20;
    // 8 MiB made of 512 pieces of 16 KiB. The whole is built only to be hashed for the signature;
    // the server sends the same bytes by repeating the pattern.
    std::string whole;
    for (std::uint64_t i = 0; i < size / pattern->size(); ++i)
        whole += *pattern;
    const std::string signature = key.SignUpdate("10.0.1", updatetest::Sha256(whole));
    LocalHttpServer server(
        LocalHttpServer::StreamHandler([&](const std::string& request) -> std::optional<StreamedAnswer> {
            const std::string path = PathOf(request);
            StreamedAnswer answer;
            if (path == "/updaters/MacMQ10Update.cmq.sig") {
                answer.head = HttpAnswer("200 OK", signature);
            } else {
                answer.head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
                answer.pattern = pattern;
                answer.patternBytes = size;
            }
            return answer;
        }),
        &certificate);
    MQUpdaterSettings settings = Settings(server);
    // The usual cap of 64 KiB would refuse the 8 MiB body, so it is raised to 1 GiB here.
    settings.limits.maxBytes = 1u << 30;
    TestUpdater updater(settings);
    const fs::path archivePath = updater.GetDownloadFolder() / "Marrowquill1001.cmq";
    const struct {
        const char* name;
        bool desktopDialog;
    } cases[] = {{"recorded dialog", false}, {"desktop dialog", true}};
    // The recorded dialog comes first, because the desktop factory takes its place in the second
    // round. The recorded log is read only in the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.desktopDialog) {
            MCDialogFactory::Install();
            MCProgressDialog::SetFinishWait([](std::chrono::milliseconds) {});
        }
        int ticks = 0;
        QTimer timer;
        // Runs on the main thread, so it can tick during the download only if the event loop is
        // being served there.
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] { ++ticks; });
        timer.start(10);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(updater.DownloadUpdate(archivePath, "10.0.1"));
        const double seconds = double(clock.elapsed()) / 1000.0;
        timer.stop();
        EXPECT_EQ(updater.VerifyDownload(), 0);
        EXPECT_EQ(fs::file_size(archivePath), size);
        struct stat info {};
        ASSERT_EQ(::lstat(archivePath.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Twenty steps a second, with two to spare for the ends: a download of half a second may
        // move the bar at most 12 times. The count of pieces below shows that the bytes came in
        // many more parts than a small download would need.
        EXPECT_LE(updater.GetProgressSteps(), int(seconds * 20) + 2);
        EXPECT_GE(updater.GetLastDownload().pieces, size / MCHttpDownloadLimits().pieceSize);
        if (c.desktopDialog) {
            EXPECT_GT(ticks, 0) << "the event loop turned";
            MCProgressDialog::SetFinishWait(nullptr);
        } else {
            EXPECT_THAT(dialogs->log, ::testing::Contains(HasSubstr("Downloading Update...")));
        }
    }
}

// The loop turns while the Help check waits for the server; what it
// delivers meanwhile starts no second check and no second offer.
TEST_F(AutoUpdaterTest, ACheckUnderWayRefusesAnother)
{
    LocalHttpServer server([](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return HttpAnswer("200 OK", "10.0.0");
    }, &certificate);
    TestUpdater& updater = Install(Settings(server));
    // Starts as true, so that a false at the end proves both that the timer's code ran and that
    // the offer was refused.
    bool offered = true;
    // Fires at 50 milliseconds, well inside the server's 300, while the first check is still
    // waiting. The context object belongs to the updater, so the call is dropped if the updater
    // goes first.
    QTimer::singleShot(50, &updater.timerContext, [&] {
        CheckForUpdatesNow();
        offered = updater.OfferUpdate("10.0.1", kAutomaticOffer, "Yes", "No", false);
    });
    CheckForUpdatesNow();
    EXPECT_FALSE(offered);
    // The second check leaves no trace, neither an alert nor a request. The single alert is the
    // first check's own answer, since 10.0.0 is not newer.
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kMostRecent}));
    EXPECT_EQ(server.Requests().size(), 1u);
}

// Help > Check for Updates: its usage event first, then the answer that
// nothing is newer.
TEST_F(AutoUpdaterTest, TheHelpCommandSaysWhenNothingIsNewer)
{
    std::vector<std::string> events;
    // The sender in place is taken out, not destroyed, and put back at the end, so the recorder
    // does not outlive the local list it fills.
    std::unique_ptr<MQUsageEventSender> before = MQUsageEventSender::TakeInstance();
    MQUsageEventSender::SetInstance(std::make_unique<MQUsageRecorder>(events));
    LocalHttpServer server([](const std::string&) { return HttpAnswer("200 OK", "10.0.0"); }, &certificate);
    Install(Settings(server));
    EXPECT_TRUE(MCMarrowquillApplication::RunApplicationCommand(MCShellCommands::kCheckForUpdates));
    EXPECT_EQ(events, (std::vector<std::string>{"Check for Updates"}));
    EXPECT_EQ(Alerts(), (std::vector<std::string>{kMostRecent}));
    MQUsageEventSender::SetInstance(std::move(before));
}

} // namespace
