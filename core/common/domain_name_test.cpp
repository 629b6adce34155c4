#include "core/common/domain_name.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

TEST(DomainName, ToAsciiAsMailAndTheNetworkWriteIt) {
    struct Case {
        const char* domain;
        std::optional<std::string> ascii;
    };
    const Case cases[] = {
        {"firmă-dunărea.ro", "xn--firm-dunrea-bkbe.ro"},
        {"FIRMĂ.ro", "xn--firm-3sa.ro"},    // mapped to lower case first
        {"Client.RO", "Client.RO"},         // ASCII as it is
        {"straße.de", "xn--strae-oqa.de"},  // non-transitional: ß is kept, not made "ss"
        {"firmă..ro", std::nullopt},        // an empty label
        {"firmă-.ro", std::nullopt},        // a label ending in a hyphen
        {"firmă ro.ro", std::nullopt},      // a blank is no letter of a host name
        {"firm\xC3.ro", std::nullopt},      // not UTF-8
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        EXPECT_EQ(DomainToAscii(c.domain), c.ascii);
    }
}

}  // namespace
}  // namespace tallyvane::common
