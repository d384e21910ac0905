/*
 * Checks how the collaboration server settings are put together and whether a real client can
 * connect with them. Settings are loaded from a resource folder and from preferences, turned into
 * an address, and handed to a client whose reported status numbers are collected. The fixture's
 * helper runs one whole connection per call, so a test sees only the list of statuses. The second
 * test changes its preferences and resource file step by step, so its blocks depend on their
 * order.
 */
#include "Common/Collaboration/MQCollabSettings.h"

#include "Common/Collaboration/MQCollabClient.h"
#include "Common/Foundation/MQPreference.h"
#include "Common/Foundation/tests/PreferenceTestSupport.h"
#include "tests/support/MQTestWampRouter.h"

#include <gtest/gtest.h>

namespace {

using mq::io_service::MQPubSubStatus;
using mqtest::MQTestWampRouter;
using namespace std::chrono_literals;

class NoPackets : public MQCollabPacketHandler {
public:
    void ReceivedPacket(const MQCollabPacket&) override {}
};

class CollabSettingsTest : public preftest::ConfigFolderFixture {
protected:
    // The statuses a client reports for the settings' address.
    std::vector<int> Statuses(const MQCollabServerSettings& settings, int until)
    {
        std::mutex lock;
        std::vector<int> seen;
        // The client gets a pointer to the handler and its callback captures the lock and the list
        // by reference. Declaring all three before the client means they are destroyed after it.
        NoPackets handler;
        MQCollabClient client(&handler);
        const MQNetworkIPAddress address = settings.MakeAddress();
        client.Connect(address, [&](MQPubSubStatus& status) {
            std::lock_guard guard(lock);
            seen.push_back(int(status));
        });
        MQTestWampRouter::WaitUntil([&] {
            std::lock_guard guard(lock);
            return std::find(seen.begin(), seen.end(), until) != seen.end();
        });
        // The wait's result is not checked, so the list may lack the awaited status and callers
        // must look for it themselves.
        client.Disconnect();
        std::lock_guard guard(lock);
        return seen;
    }
};

TEST_F(CollabSettingsTest, WithoutAHostTheConnectionFailsAtOnce)
{
    const MQCollabServerSettings settings = MQCollabServerSettings::Load({});
    EXPECT_EQ(settings.GetHost(), "");
    EXPECT_EQ(settings.GetPort(), 8090);
    EXPECT_EQ(settings.GetAuthorities(), "");
    EXPECT_EQ(settings.MakeAddress().GetCertificate(), nullptr);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<int> seen = Statuses(settings, 6);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // Comparing the whole list also rules out any other status before or after the 6.
    EXPECT_EQ(seen, std::vector<int>{6});
}

TEST_F(CollabSettingsTest, TheSettingsAndTheResourceNameTheServerAndItsAuthority)
{
    MQTestWampRouter router;
    // The server certificate is issued for "localhost", the same name the host preference gets
    // below.
    const auto files = mqtest::TestCertificate::WriteFiles(MQTestWampRouter::Authority(),
                                                           MQTestWampRouter::Authority().Issue({"localhost"}, {}));
    const MQPreference preferences;
    preferences.SetString(MQString(kPrefCollabServerHost), "localhost");
    preferences.SetInt(MQString(kPrefCollabServerPort), router.Port());
    preferences.SetString(MQString(kPrefCollabCAFile), MQString(files->authority.native()));

    // An empty resource adds nothing; the setting's file is trusted.
    files->folder.Write("resources/collab-ca.pem", "");
    const MQCollabServerSettings settings = MQCollabServerSettings::Load(files->folder.Path() / "resources");
    EXPECT_EQ(settings.GetHost(), "localhost");
    EXPECT_EQ(settings.GetPort(), router.Port());
    EXPECT_EQ(settings.GetAuthorities(), MQTestWampRouter::Authority().certificatePem);
    // The list is searched for 3 instead of compared whole, because other statuses may surround
    // it.
    const std::vector<int> joined = Statuses(settings, 3);
    EXPECT_NE(std::find(joined.begin(), joined.end(), 3), joined.end());

    // The resource's authorities come first, the setting's after them.
    const std::string other = mqtest::TestCertificate::MakeAuthority().certificatePem;
    files->folder.Write("resources/collab-ca.pem", other);
    EXPECT_EQ(MQCollabServerSettings::Load(files->folder.Path() / "resources").GetAuthorities(),
              other + MQTestWampRouter::Authority().certificatePem);

    // Trusting only another authority fails the handshake.
    preferences.Remove(MQString(kPrefCollabCAFile));
    // The resource file still holds only the other authority, so with the preference gone nothing
    // vouches for the router's certificate.
    const std::vector<int> refused = Statuses(MQCollabServerSettings::Load(files->folder.Path() / "resources"), 6);
    EXPECT_EQ(std::find(refused.begin(), refused.end(), 3), refused.end());
}

} // namespace
