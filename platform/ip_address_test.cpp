/*
 * Checks parsing, printing, the loopback test and equality on fixed texts, without touching the
 * network.
 */
#include "platform/ip_address.h"

#include <gtest/gtest.h>

namespace tallyvane::platform {
namespace {

TEST(IpAddressTest, ParsesAddressesAndNothingElse) {
    struct Case {
        const char* text;
        const char* canonical;  // nullptr: not an address
        bool loopback;
    };
    const Case cases[] = {
        {"192.168.1.10", "192.168.1.10", false},
        {"127.0.0.1", "127.0.0.1", true},
        {"127.255.0.9", "127.255.0.9", true},
        {"::1", "::1", true},
        {"0:0:0:0:0:0:0:1", "::1", true},
        {"FE80::0001", "fe80::1", false},
        {"fe80::1%eth0", "fe80::1", false},
        {"::ffff:127.0.0.1", "::ffff:127.0.0.1", false},
        {"fe80::1%", nullptr, false},
        {"256.1.1.1", nullptr, false},
        {"[::1]", nullptr, false},
        {"localhost", nullptr, false},
        {"server-birou", nullptr, false},
        {"", nullptr, false},
        {" 10.0.0.1", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = IpAddress::Parse(c.text);
        ASSERT_EQ(address.has_value(), c.canonical != nullptr);
        // A row that is rightly refused has no address to print or test.
        if (!address) continue;
        EXPECT_EQ(address->ToString(), c.canonical);
        EXPECT_EQ(address->IsLoopback(), c.loopback);
    }
}

TEST(IpAddressTest, EqualityIsByFamilyAndBytes) {
    EXPECT_EQ(IpAddress::Parse("::1"), IpAddress::Parse("0::0:1"));
    EXPECT_EQ(IpAddress::Parse("10.1.2.3"), IpAddress::V4({10, 1, 2, 3}));
    // Both end in a 1, but the IPv4 address holds it in its fourth byte and "::1" in its
    // sixteenth; the families differ too.
    EXPECT_NE(IpAddress::Parse("0.0.0.1"), IpAddress::Parse("::1"));
    EXPECT_NE(IpAddress::Parse("10.1.2.3"), IpAddress::Parse("10.1.2.4"));
}

}  // namespace
}  // namespace tallyvane::platform
