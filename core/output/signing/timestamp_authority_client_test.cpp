#include "core/output/signing/timestamp_authority_client.h"

#include "testing/net/loopback_http_server.h"

#include <gtest/gtest.h>

namespace tallyvane::output {
namespace {

TEST(TimestampAuthorityClient, TakesOnlyAbsoluteAddresses) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"tsa.example.ro/tsa", std::nullopt},
        {"/tsa", std::nullopt},
        {"http://tsa.example.ro/tsa", "http://tsa.example.ro/tsa"},
        {"  https://tsa.example.ro:8443/  ", "https://tsa.example.ro:8443/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimestampAuthorityClient::ParseAbsoluteUrl(c.text), c.expected) << c.text;
    }
}

TEST(TimestampAuthorityClient, PostsTheQueryAndReturnsTheAnswer) {
    testing::HttpExchange received;
    testing::LoopbackHttpServer server([&](const testing::HttpExchange& exchange) {
        received = exchange;
        return testing::HttpReply{200, "application/timestamp-reply", std::string("\x30\x03\x02\x01\x00", 5)};
    });
    const TimestampAuthorityClient client(server.Url("/tsa"), {});

    const std::string answer = client.Post(std::string("\x30\x00", 2), {});

    EXPECT_EQ(answer, std::string("\x30\x03\x02\x01\x00", 5));
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/tsa");
    EXPECT_EQ(received.headers["content-type"], "application/timestamp-query");
    EXPECT_EQ(received.body, std::string("\x30\x00", 2));
}

TEST(TimestampAuthorityClient, RefusesProtocolsOtherThanHttp) {
    const TimestampAuthorityClient client("file:///etc/hostname", {});
    EXPECT_THROW(client.Post("query", {}), TimestampRequestError);
}

}  // namespace
}  // namespace tallyvane::output
