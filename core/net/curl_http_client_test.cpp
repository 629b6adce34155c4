/*
 * Runs CurlHttpClient against a loopback server whose handler lambda decides each reply. Handlers
 * that return no reply keep the client waiting, which the time-out and stop cases depend on. The
 * elapsed-time checks are wide upper bounds that tell the intended ending from a later time-out,
 * not measurements of speed.
 */
#include "core/net/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/common/operation_canceled.h"
#include "testing/net/loopback_http_server.h"

namespace tallyvane::net {
namespace {

using namespace std::chrono_literals;
using testing::HttpExchange;
using testing::HttpReply;
using testing::LoopbackHttpServer;

TEST(CurlHttpClientTest, SendsTheHeadersAndReturnsEveryStatusWithItsHeaders) {
    HttpExchange seen;
    LoopbackHttpServer server([&](const HttpExchange& exchange) -> std::optional<HttpReply> {
        // Holds only the latest exchange, so the checks on it must come before the next Send
        // overwrites it.
        seen = exchange;
        if (exchange.target == "/missing") return HttpReply{404, "text/plain", "gone", {}};
        // The blanks around 0 are there to show that the client trims header values.
        return HttpReply{403, "application/json", "{}", {{"X-RateLimit-Remaining", " 0 "}, {"Retry-After", "60"}}};
    });
    CurlHttpClient client;
    const HttpResponse response =
        client.Send({.url = server.Url("/repos/x/latest"), .headers = {{"User-Agent", "Probe"}, {"Accept", "a/b"}}});
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.headers["user-agent"], "Probe");
    EXPECT_EQ(seen.headers["accept"], "a/b");
    EXPECT_EQ(response.status, 403);
    EXPECT_FALSE(response.IsSuccess());
    EXPECT_EQ(response.body, "{}");
    EXPECT_EQ(response.HeaderValues("x-ratelimit-remaining"), std::vector<std::string>{"0"});
    EXPECT_TRUE(response.HasHeader("RETRY-AFTER"));
    // A name must match whole: Retry is only the beginning of Retry-After.
    EXPECT_FALSE(response.HasHeader("Retry"));

    const HttpResponse missing = client.Send({.url = server.Url("/missing")});
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "gone");

    // The body has a zero byte in its middle, so it arrives complete only if its size, not a
    // terminator, decides where it ends. The handler answers 403 to this path as well.
    const HttpResponse posted = client.Send({.url = server.Url("/post"),
                                             .headers = {{"Content-Type", "application/x"}},
                                             .method = HttpMethod::Post,
                                             .body = std::string("q\0z", 3)});
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.headers["content-type"], "application/x");
    EXPECT_EQ(seen.body, std::string("q\0z", 3));
    EXPECT_EQ(posted.status, 403);
}

TEST(CurlHttpClientTest, NoAnswerIsAnError) {
    CurlHttpClient client;
    // A refused port.
    std::uint16_t closed_port = 0;
    {
        // The inner scope destroys this server before the request is sent, leaving a port number
        // on which no listener is expected.
        LoopbackHttpServer gone([](const HttpExchange&) { return std::optional<HttpReply>(); });
        closed_port = gone.Port();
    }
    EXPECT_THROW(client.Send({.url = "http://127.0.0.1:" + std::to_string(closed_port) + "/"}), HttpRequestError);
    // Anything but http and https.
    EXPECT_THROW(client.Send({.url = "file:///etc/passwd"}), HttpRequestError);

    LoopbackHttpServer silent([](const HttpExchange&) { return std::optional<HttpReply>(); });
    const auto start = std::chrono::steady_clock::now();
    // A try block instead of EXPECT_THROW, because the reason inside the exception is checked too;
    // ADD_FAILURE is reached only if Send returns.
    try {
        client.Send({.url = silent.Url(), .timeout = 300ms});
        ADD_FAILURE() << "no time-out";
    } catch (const HttpRequestError& error) {
        EXPECT_EQ(error.Why(), HttpRequestError::Reason::TimedOut);
    }
    // Five seconds leaves a slow machine ample room over the 300 ms asked for, yet stays below the
    // default time-out of 30 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(CurlHttpClientTest, ABodyOverItsLimitAndAStopRequestEndTheRequest) {
    LoopbackHttpServer server([](const HttpExchange&) {
        return std::optional<HttpReply>(HttpReply{200, "text/plain", std::string(5000, 'x')});
    });
    CurlHttpClient client;
    // The limit is inclusive: 5000 bytes pass a limit of 5000, and a limit one byte lower fails.
    EXPECT_EQ(client.Send({.url = server.Url(), .max_body_bytes = 5000}).body.size(), 5000u);
    try {
        client.Send({.url = server.Url(), .max_body_bytes = 4999});
        ADD_FAILURE() << "no limit";
    } catch (const HttpRequestError& error) {
        EXPECT_EQ(error.Why(), HttpRequestError::Reason::TooLarge);
    }

    LoopbackHttpServer silent([](const HttpExchange&) { return std::optional<HttpReply>(); });
    std::stop_source stop;
    // The delay lets the request get under way, so that the stop is meant to reach the progress
    // callback rather than the check at the start of Send. The thread is declared after the stop
    // source it uses, so it is joined before that source is destroyed.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    // With a time-out of 60 seconds, finishing within 30 shows that the stop request ended the
    // wait.
    EXPECT_THROW(client.Send({.url = silent.Url(), .timeout = 60s}, stop.get_token()), common::OperationCanceled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
}

//! A redirect is followed, five at most: a sixth fails the request rather
//! than answering with a page the program never asked for. (An https request
//! is only ever redirected to https: the client allows no other scheme for it.)
TEST(CurlHttpClientTest, FollowsUpToFiveRedirects) {
    // Filled in only once the server exists and its address is known; the handler captures it by
    // reference and reads it when requests come.
    std::string base;
    LoopbackHttpServer server([&](const HttpExchange& exchange) -> std::optional<HttpReply> {
        // "/<step>/<last>": redirects to the next step until the last answers.
        const auto slash = exchange.target.find('/', 1);
        // For "/0/5" the second slash is at 2, giving step 0 and last 5, so the reply points to
        // "1/5" under the base.
        const int step = std::stoi(exchange.target.substr(1, slash - 1));
        const int last = std::stoi(exchange.target.substr(slash + 1));
        if (step == last) return HttpReply{200, "text/plain", "sosit la " + std::to_string(step), {}};
        return HttpReply{
            302, "text/plain", "", {{"Location", base + std::to_string(step + 1) + "/" + std::to_string(last)}}};
    });
    base = server.Url("/");
    CurlHttpClient client;
    // Steps 0 to 5 take exactly five redirects; "/0/6" would need a sixth.
    const HttpResponse five = client.Send({.url = server.Url("/0/5")});
    EXPECT_EQ(five.status, 200);
    EXPECT_EQ(five.body, "sosit la 5");
    EXPECT_THROW(client.Send({.url = server.Url("/0/6")}), HttpRequestError);
    // With following switched off, the 302 itself is the answer and no error is thrown.
    const HttpResponse held = client.Send({.url = server.Url("/0/1"), .follow_redirects = false});
    EXPECT_EQ(held.status, 302);
}

}  // namespace
}  // namespace tallyvane::net
