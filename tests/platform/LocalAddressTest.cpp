#include "platform/LocalAddress.h"

#include "support/NetNamespace.h"

#include <gtest/gtest.h>

#include <string>

// The address is read from the network the calling thread sees, so each case
// runs in a namespace of its own with exactly the interfaces it needs.
TEST(LocalAddress, IsTheAddressOfTheFirstInterfaceThatIsUpAndNotLoopback)
{
    CNetNamespace lighting;
    CNetNamespace peer;
    if (!lighting.IsReady() || !peer.IsReady())
    {
        GTEST_SKIP() << "Skipped: no network namespaces here ("
                     << (lighting.IsReady() ? peer.GetFailure() : lighting.GetFailure()) << ")";
    }

    // Only a loopback interface, up: no address to offer.
    ASSERT_TRUE(lighting.Ip("link set lo up")) << lighting.GetFailure();
    std::string address = "unread";
    ASSERT_TRUE(lighting.RunInside([&address]() { address = GetLocalIpv4Address(); }));
    EXPECT_EQ("", address);

    if (!lighting.LinkTo(peer, "2.0.0.1/8", "2.0.0.2/8"))
    {
        GTEST_SKIP() << "Skipped: cannot join the namespaces by a veth pair (" << lighting.GetFailure()
                     << peer.GetFailure() << ")";
    }
    ASSERT_TRUE(lighting.RunInside([&address]() { address = GetLocalIpv4Address(); }));
    EXPECT_EQ("2.0.0.1", address);

    // An interface that goes down is no longer offered; read anew each call.
    ASSERT_TRUE(lighting.Ip("link set tvk0 down")) << lighting.GetFailure();
    ASSERT_TRUE(lighting.RunInside([&address]() { address = GetLocalIpv4Address(); }));
    EXPECT_EQ("", address);
}
