/*
 * Runs the sign-in and version list commands against a test service and checks the state they
 * leave in the manager and the notifications they post. Starting a command only sends it; its
 * reply is handled when mNotify runs the next entry, so results are checked after RunNext. The
 * manager is a singleton that holds the signed-in state, credentials, target and project list,
 * while mRecorder.seen keeps the notification texts in order. The later tests look at what reaches
 * the preferences and stderr, where no password may show up.
 */
#include "Common/Cloud/MQCorvelCommands.h"
#include "Common/Cloud/tests/CorvelTestSupport.h"

namespace {

using corveltest::CorvelCommand;
using corveltest::TestCorvelService;
using namespace std::chrono_literals;

TEST_F(CorvelCommand, SigningInAnnouncesTheCommandAndItsResult)
{
    UseService();
    SignIn();
    EXPECT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_TRUE(MQCorvelMgr::GetInstance().GetProjects().empty());
    // The whole sequence is compared, so an extra or reordered notification fails the test as
    // well.
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{"Corvel Command Sent: Signing in",
                                                        "Corvel Command Complete: Signed in successfully"}));
    EXPECT_FALSE(MQCorvelSendCommand::HasPendingRequests());
}

TEST_F(CorvelCommand, AWrongPasswordIsRefusedAndForgotten)
{
    UseService();
    SignIn("wrong");
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    // A refusal clears the password too, not just the signed-in state.
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Invalid username or password");
}

TEST_F(CorvelCommand, TwoCommandsArePendingTogetherUntilBothReplied)
{
    UseService();
    mService.SetReplyDelay(300ms);
    MQCorvelSignInCommand::Start("anna", "pw");
    MQCorvelSignInCommand::Start("anna", "pw");
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 2);
    // Each RunNext handles one reply and lowers the count by one: 2, then 1, then 0.
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 1);
    EXPECT_TRUE(MQCorvelSendCommand::HasPendingRequests());
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(MQCorvelSendCommand::PendingRequests(), 0);
}

TEST_F(CorvelCommand, AnUnreachableServiceSignsTheUserOutOnce)
{
    UseService();
    SignIn();
    ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    // The top-level domain .invalid is reserved and never resolves, so the connection fails
    // without a service to refuse it.
    UseService("no-such-host.invalid");
    mRecorder.seen.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        MQCorvelSignInCommand::Start("anna", "pw");
        ASSERT_TRUE(mNotify->RunNext());
    }
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");
    // The sign-out shows up in the first failure alone, between its sent and complete texts. The
    // second attempt finds the user already signed out and posts just its own two.
    EXPECT_EQ(mRecorder.seen, (std::vector<std::string>{
                                  "Corvel Command Sent: Signing in",
                                  "Forced or manual sign out of corvel: ",
                                  "Corvel Command Complete: Could not connect",
                                  "Corvel Command Sent: Signing in",
                                  "Corvel Command Complete: Could not connect",
                              }));
}

TEST_F(CorvelCommand, AnUnexpectedActionIsAConnectionError)
{
    UseService();
    SignIn();
    mService.SetHandler([](const MQCorvelData&) {
        MQCorvelData reply;
        // The body below is a well-formed version line, so the action is the sole ground for
        // turning this reply down.
        reply.AddHeader(MQCorvel::kAction, "open file response");
        reply.SetBody("12\tx\ty\t2027-03-05 14:07:09");
        return reply;
    });
    // The command gets the address of this local list, so the list must live until RunNext has
    // handled the reply. Its one entry has to survive the rejected reply.
    MQCorvelVersionList versions{MQCorvelVersion("7", '\t')};
    MQCorvelUpdateVersionListCommand::Start("00", &versions);
    ASSERT_TRUE(mNotify->RunNext());
    EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Connection error. Please try again.");
    EXPECT_EQ(versions, MQCorvelVersionList{MQCorvelVersion("7", '\t')});
}

TEST_F(CorvelCommand, ASignInAnsweredOtherwiseIsRefused)
{
    UseService();
    struct Case {
        const char* action;
        const char* body;
    };
    // A sign-in needs both the login response action and an accepting body: the first case has the
    // wrong action with "yes", the other two the right action with "no" and "error".
    for (const Case c : {Case{"open file response", "yes"}, Case{"login response", "no"}, Case{"login response", "error"}}) {
        SCOPED_TRACE(std::string(c.action) + " " + c.body);
        mService.SetHandler([c](const MQCorvelData&) {
            MQCorvelData reply;
            reply.AddHeader(MQCorvel::kAction, c.action);
            // Each refused reply still carries a project, so the empty list below shows that the
            // header was not taken.
            reply.AddHeader(MQCorvel::kProjectList, "ab\tPilot.mqx\t1");
            reply.SetBody(c.body);
            return reply;
        });
        SignIn();
        EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
        EXPECT_TRUE(MQCorvelMgr::GetInstance().GetProjects().empty());
        EXPECT_EQ(mRecorder.seen.back(), "Corvel Command Complete: Invalid username or password");
    }
}

TEST_F(CorvelCommand, SettingsHaveADefaultPortAndNeverAPassword)
{
    const MQPreference preferences;
    // Plants a stored password before the settings are loaded; it must be gone from the
    // preferences once the user has signed in.
    preferences.SetString(MQString(kPrefCorvelPassword), MQString("left by an old build"));
    MQCorvelMgr::GetInstance().LoadSettings();
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetTarget().port, "59781");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetTarget().host, "");

    UseService();
    SignIn();
    ASSERT_TRUE(MQCorvelMgr::GetInstance().IsSignedIn());
    MQString stored;
    preferences.GetString(MQString(kPrefCorvelPassword), stored);
    EXPECT_EQ(stored.str(), "");
    // Finding the host first proves that the preferences text was written; on an empty text the
    // two absence checks below would pass for nothing.
    ASSERT_NE(PrefsText().find("Corvel Host"), std::string::npos);
    EXPECT_EQ(PrefsText().find("left by an old build"), std::string::npos);
    EXPECT_EQ(PrefsText().find("Corvel Password"), std::string::npos);

    MQCorvelMgr::GetInstance().SignOut();
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");

    // A cleared name box forgets the name and any password with it.
    MQCorvelMgr::GetInstance().SetCredentials("", "pw");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetUserName(), "");
    EXPECT_EQ(MQCorvelMgr::GetInstance().GetPassword(), "");
}

} // namespace

namespace {

TEST_F(CorvelCommand, ASignInTakesTheServiceListAndNoPasswordIsWrittenOut)
{
    mService.AddUser("anna", "s3cret-Passw0rd");
    mService.SetProjectList("7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond\r\nb2\t../x.mqx\t1");
    UseService();
    ::testing::internal::CaptureStderr();
    // Both a successful sign-in and a failed connection run while stderr is captured, so output
    // from either path is searched.
    SignIn("s3cret-Passw0rd");
    UseService("no-such-host.invalid");
    MQCorvelSignInCommand::Start("anna", "s3cret-Passw0rd");
    ASSERT_TRUE(mNotify->RunNext());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Searching for the first part of the password also catches one written out in part.
    EXPECT_EQ(errors.find("s3cret"), std::string::npos);
    EXPECT_EQ(PrefsText().find("s3cret"), std::string::npos);
    EXPECT_FALSE(MQCorvelMgr::GetInstance().IsSignedIn());
}

TEST_F(CorvelCommand, TheServiceListIsKeptAfterSigningIn)
{
    // Records are separated by CR LF and their fields by tabs. The second record names a path,
    // ../x.mqx, and is dropped, so two records leave one project.
    mService.SetProjectList("7f3a\tPilot.mqx\t3\t2027-03-05 14:07:09\tSecond\r\nb2\t../x.mqx\t1");
    UseService();
    SignIn();
    const std::vector<CorvelProjectInfo>& projects = MQCorvelMgr::GetInstance().GetProjects();
    ASSERT_EQ(projects.size(), 1u);
    EXPECT_EQ(projects[0].GetFileName(), "Pilot.mqx");
    EXPECT_EQ(projects[0].GetServerVersion(), 3);
}

} // namespace
