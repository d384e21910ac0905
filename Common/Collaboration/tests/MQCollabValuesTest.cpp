/*
 * Pins down what moving and constructing the small collaboration values leaves behind, in the
 * target as well as in the source.
 */
#include "Common/Collaboration/MQCollabValues.h"

#include <gtest/gtest.h>

namespace {

TEST(MQNetworkIPAddressTest, FourNumbersMakeADottedHost)
{
    const MQNetworkIPAddress address(10, 0, 0, 1, 8090);
    EXPECT_EQ(address.GetHost(), "10.0.0.1");
    EXPECT_EQ(address.GetPort(), 8090);
    EXPECT_EQ(address.GetCertificate(), nullptr);
}

TEST(MQNetworkIPAddressTest, AMoveExchangesHostAndCertificateAndTakesThePort)
{
    static const char pem[] = "-----BEGIN CERTIFICATE-----";
    auto record = std::make_unique<MQCollabCertificate>(MQCollabCertificate{pem, sizeof pem - 1});
    // The constructor takes over the certificate from the caller's pointer, which is null
    // afterwards.
    MQNetworkIPAddress source(record, "collab.example", 8090);
    EXPECT_EQ(record, nullptr);

    MQNetworkIPAddress target("old.example", 1);
    target = std::move(source);
    EXPECT_EQ(target.GetHost(), "collab.example");
    EXPECT_EQ(target.GetPort(), 8090);
    ASSERT_NE(target.GetCertificate(), nullptr);
    // The length leaves out the literal's terminating null.
    EXPECT_EQ(target.GetCertificate()->length, sizeof pem - 1);
    // Host and certificate are swapped, so the source ends up with "old.example" and the target's
    // former null certificate. The port is not swapped: the source gets 0, not 1.
    EXPECT_EQ(source.GetPort(), 0);
    EXPECT_EQ(source.GetHost(), "old.example");
    EXPECT_EQ(source.GetCertificate(), nullptr);
}

TEST(MQCollabUserTest, AMoveLeavesTheSourceNameEmpty)
{
    MQCollabUser source(7, "Anna", true);
    MQCollabUser target(0, "", false);
    target = std::move(source);
    EXPECT_EQ(target.sessionId, 7u);
    EXPECT_EQ(target.name, "Anna");
    EXPECT_TRUE(target.hasControl);
    EXPECT_TRUE(source.name.empty());
}

} // namespace
