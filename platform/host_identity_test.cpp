/*
 * Runs against the real computer, whose names and addresses are not known beforehand, so it checks
 * properties in place of fixed values: names that are not empty, no dot in the short one, a
 * loopback address.
 */
#include "platform/host_identity.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tallyvane::platform {
namespace {

TEST(HostIdentityTest, NamesThisComputer) {
    const std::string machine = HostIdentity::MachineName();
    EXPECT_FALSE(machine.empty());
    EXPECT_EQ(machine.find('.'), std::string::npos);
    EXPECT_FALSE(HostIdentity::DnsHostName().empty());
}

TEST(HostIdentityTest, ListsTheLoopbackInterfaceAmongTheAddresses) {
    const auto addresses = HostIdentity::InterfaceAddresses();
    EXPECT_TRUE(std::any_of(addresses.begin(), addresses.end(), [](const IpAddress& a) { return a.IsLoopback(); }));
}

}  // namespace
}  // namespace tallyvane::platform
